#include "platform/closerequests.h"

#include <QGuiApplication>
#include <QSessionManager>
#include <QSocketNotifier>

#include <cerrno>
#include <csignal>
#include <fcntl.h>
#include <iterator>
#include <sys/socket.h>
#include <unistd.h>

namespace {

// A signal handler may only touch what is async-signal-safe, so it writes a byte into a socket pair and the
// event loop turns that byte into a Qt signal.
int g_pipe[2] = { -1, -1 };
CloseRequests *g_instance = nullptr;

constexpr int watchedSignals[] = { SIGTERM, SIGHUP, SIGINT };
struct sigaction g_previous[std::size(watchedSignals)];

// Set once a close is under way; a signal after that ends the process.
volatile std::sig_atomic_t g_closing = 0;

extern "C" void writeCloseByte(int signalNumber)
{
    if (g_closing) {
        // The close is stuck or slow and the sender insists: end now, the way the signal would have.
        ::signal(signalNumber, SIG_DFL);
        sigset_t own;
        sigemptyset(&own);
        sigaddset(&own, signalNumber);
        // The signal is blocked while its handler runs; let it through now.
        ::sigprocmask(SIG_UNBLOCK, &own, nullptr);
        ::raise(signalNumber);
        ::_exit(128 + signalNumber);
    }
    g_closing = 1;
    const int savedErrno = errno;
    const char byte = 1;
    // A full socket means a request is already waiting; nothing is lost by dropping this one.
    [[maybe_unused]] const ssize_t written = ::write(g_pipe[0], &byte, 1);
    errno = savedErrno;
}

} // namespace

CloseRequests::CloseRequests(QObject *parent)
    : QObject(parent)
{
    Q_ASSERT_X(!g_instance, "CloseRequests", "only one per process");
    if (g_instance) {
        qWarning("CloseRequests: only one per process; this one stays silent");
        return;
    }
    g_instance = this;
    watchSignals();
    watchSession();
}

CloseRequests::~CloseRequests()
{
    if (g_instance != this)
        return;
    for (std::size_t i = 0; i < std::size(watchedSignals); ++i)
        ::sigaction(watchedSignals[i], &g_previous[i], nullptr);
    for (int &fd : g_pipe) {
        if (fd >= 0)
            ::close(fd);
        fd = -1;
    }
    g_instance = nullptr;
    g_closing = 0;
}

void CloseRequests::closeStarted()
{
    if (g_instance == this)
        g_closing = 1;
}

void CloseRequests::watchSignals()
{
    if (::socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, g_pipe) != 0) {
        qWarning("CloseRequests: socketpair failed; termination signals keep their default action");
        return;
    }
    // The handler must never block, whatever piles up.
    ::fcntl(g_pipe[0], F_SETFL, ::fcntl(g_pipe[0], F_GETFL) | O_NONBLOCK);
    ::fcntl(g_pipe[1], F_SETFL, ::fcntl(g_pipe[1], F_GETFL) | O_NONBLOCK);

    auto *notifier = new QSocketNotifier(g_pipe[1], QSocketNotifier::Read, this);
    connect(notifier, &QSocketNotifier::activated, this, [this] {
        char buffer[64];
        while (::read(g_pipe[1], buffer, sizeof buffer) > 0) { }
        emit closeRequested();
    });

    struct sigaction action = {};
    action.sa_handler = writeCloseByte;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;
    for (std::size_t i = 0; i < std::size(watchedSignals); ++i)
        ::sigaction(watchedSignals[i], &action, &g_previous[i]);
}

void CloseRequests::watchSession()
{
    auto *app = qobject_cast<QGuiApplication *>(QCoreApplication::instance());
    if (!app)
        return;
    // The session is ending (logout, shutdown): the program saves and closes as if the user had asked.
    connect(
        app, &QGuiApplication::commitDataRequest, this, [this](QSessionManager &) { emit closeRequested(); });
}
