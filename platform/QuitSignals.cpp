// The signal handler only writes a byte to a pipe; the event loop reads it and emits the request.
#include "QuitSignals.h"

#include <QGuiApplication>
#include <QSessionManager>
#include <cerrno>
#include <csignal>
#include <fcntl.h>
#include <unistd.h>

namespace {

constexpr int kQuitSignals[] = {SIGTERM, SIGINT, SIGHUP};

volatile std::sig_atomic_t g_writeEnd = -1;

extern "C" void onQuitSignal(int signal)
{
    const int savedErrno = errno;
    const char byte = static_cast<char>(signal);
    // A full pipe already holds a request: the byte may be dropped.
    [[maybe_unused]] const ssize_t written = ::write(g_writeEnd, &byte, 1);
    errno = savedErrno;
}

} // namespace

QuitSignals::QuitSignals(QObject* parent)
    : QObject(parent)
{
    if (::pipe2(pipe_, O_CLOEXEC | O_NONBLOCK) != 0) {
        qWarning("Tavrin: no pipe for the quit signals; they end the program without saving");
        return;
    }
    g_writeEnd = pipe_[1];
    notifier_ = new QSocketNotifier(pipe_[0], QSocketNotifier::Read, this);
    connect(notifier_, &QSocketNotifier::activated, this, &QuitSignals::drain);

    struct sigaction action {};
    action.sa_handler = onQuitSignal;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;
    for (const int signal : kQuitSignals) {
        // One ignored from the start stays so: `nohup` keeps the program through a hang-up.
        struct sigaction before {};
        if (::sigaction(signal, nullptr, &before) == 0 && before.sa_handler == SIG_IGN)
            continue;
        ::sigaction(signal, &action, nullptr);
        caught_.push_back(signal);
    }
    // A blocked mask outlives exec: a parent that blocked these would keep every one away.
    sigset_t caught;
    sigemptyset(&caught);
    for (const int signal : caught_)
        sigaddset(&caught, signal);
    ::pthread_sigmask(SIG_UNBLOCK, &caught, nullptr);

    // At once: the session manager takes the request as answered when the handler returns.
    if (auto* app = qobject_cast<QGuiApplication*>(QCoreApplication::instance()))
        connect(app, &QGuiApplication::commitDataRequest, this, &QuitSignals::quitRequested);
}

QuitSignals::~QuitSignals()
{
    if (pipe_[0] < 0)
        return;
    struct sigaction action {};
    action.sa_handler = SIG_DFL;
    sigemptyset(&action.sa_mask);
    for (const int signal : caught_)
        ::sigaction(signal, &action, nullptr);
    g_writeEnd = -1;
    ::close(pipe_[0]);
    ::close(pipe_[1]);
}

void QuitSignals::drain()
{
    char bytes[64];
    bool caught = false;
    while (::read(pipe_[0], bytes, sizeof bytes) > 0)
        caught = true;
    // From the posted events, so the notifier is free again for a second signal during the close.
    if (caught)
        QMetaObject::invokeMethod(this, &QuitSignals::quitRequested, Qt::QueuedConnection);
}
