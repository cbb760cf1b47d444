#include "platform/closerequests.h"

#include <QSignalSpy>
#include <QTest>

#include <csignal>
#include <memory>

class TestCloseRequests : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();
    void signalAsksToClose_data();
    void signalAsksToClose();

private:
    // One per process, as in the program.
    std::unique_ptr<CloseRequests> m_requests;
};

void TestCloseRequests::initTestCase()
{
    // Created here rather than with the test object: Qt Test installs its own crash handlers for these
    // signals when the run starts, and ours have to replace them.
    m_requests = std::make_unique<CloseRequests>();
}

void TestCloseRequests::cleanupTestCase()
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

QTEST_MAIN(TestCloseRequests)
#include "tst_closerequests.moc"
