#include "platform/closerequests.h"

#include <QSignalSpy>
#include <QTest>

#include <csignal>
#include <memory>
#include <sys/wait.h>
#include <unistd.h>

class TestCloseRequests : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();
    void signalAsksToClose_data();
    void signalAsksToClose();
    void signalWhileClosingEndsAtOnce_data();
    void signalWhileClosingEndsAtOnce();

private:
    // One per process, as in the program; made for each test so that each starts with no close under way.
    // Qt Test installs its own crash handlers for these signals when the run starts, and ours replace them.
    std::unique_ptr<CloseRequests> m_requests;
};

void TestCloseRequests::init()
{
    m_requests = std::make_unique<CloseRequests>();
}

void TestCloseRequests::cleanup()
{
    m_requests.reset();
}

void TestCloseRequests::signalAsksToClose_data()
{
    QTest::addColumn<int>("signalNumber");
    QTest::newRow("SIGTERM") << SIGTERM;
    QTest::newRow("SIGHUP") << SIGHUP;
    QTest::newRow("SIGINT") << SIGINT;
}

void TestCloseRequests::signalAsksToClose()
{
    QFETCH(int, signalNumber);

    QSignalSpy requests(m_requests.get(), &CloseRequests::closeRequested);
    QCOMPARE(std::raise(signalNumber), 0);
    // The handler only writes a byte; the request arrives through the event loop.
    QCOMPARE(requests.count(), 0);
    QVERIFY(requests.wait());
    QCOMPARE(requests.count(), 1);
}

void TestCloseRequests::signalWhileClosingEndsAtOnce_data()
{
    QTest::addColumn<bool>("closeStartedByTheProgram");
    QTest::addColumn<int>("secondSignal");
    QTest::newRow("SIGTERM after SIGTERM") << false << SIGTERM;
    QTest::newRow("SIGINT after SIGTERM") << false << SIGINT;
    QTest::newRow("SIGHUP after SIGTERM") << false << SIGHUP;
    QTest::newRow("SIGTERM while the user's close runs") << true << SIGTERM;
}

void TestCloseRequests::signalWhileClosingEndsAtOnce()
{
    QFETCH(bool, closeStartedByTheProgram);
    QFETCH(int, secondSignal);

    // The signal ends the process, so it is sent in a child; the child never returns to the test.
    const pid_t child = ::fork();
    QVERIFY(child >= 0);
    if (child == 0) {
        if (closeStartedByTheProgram)
            m_requests->closeStarted();
        else
            std::raise(SIGTERM);
        std::raise(secondSignal);
        ::_exit(0); // still running: the signal did not end it
    }
    int status = 0;
    QCOMPARE(::waitpid(child, &status, 0), child);
    QVERIFY2(WIFSIGNALED(status), "the process outlived the second signal");
    QCOMPARE(WTERMSIG(status), secondSignal);
}

QTEST_MAIN(TestCloseRequests)
#include "tst_closerequests.moc"
