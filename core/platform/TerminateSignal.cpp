/*
 * Turns SIGTERM and SIGHUP into a Qt signal through a socket pair. The handler writes each
 * signal's number as one byte into one end, and a QSocketNotifier on the other end wakes
 * readSignals in the event loop, which emits received() once per byte. The pair is process-wide,
 * so while one object holds it the constructor of another refuses. The destructor gives both
 * signals their default action back before it closes the pair, so the handler never writes to a
 * closed descriptor.
 */
#include "core/platform/TerminateSignal.h"

#include <QLoggingCategory>
#include <QSocketNotifier>

#include <cerrno>
#include <csignal>
#include <fcntl.h>
#include <sys/socket.h>
#include <unistd.h>

Q_LOGGING_CATEGORY(lcTerminate, "tolvane.terminate")

namespace {

// The write end is all the handler touches: it only writes the signal's
// number, which is safe in a signal handler.
int g_pipe[2] = {-1, -1};

void onSignal(int signal)
{
    // errno is saved and restored so that the interrupted code never sees the write's errno; a
    // failed write, such as into a full pair, only drops that signal.
    const int saved = errno;
    const unsigned char number = static_cast<unsigned char>(signal);
    [[maybe_unused]] const ssize_t written = ::write(g_pipe[0], &number, 1);
    errno = saved;
}

void setAction(void (*handler)(int))
{
    struct sigaction action = {};
    action.sa_handler = handler;
    sigemptyset(&action.sa_mask);
    // SA_RESTART resumes system calls the signal interrupts instead of letting them fail with
    // EINTR.
    action.sa_flags = SA_RESTART;
    for (const int signal : {SIGTERM, SIGHUP})
        ::sigaction(signal, &action, nullptr);
}

} // namespace

TerminateSignal::TerminateSignal(QObject *parent) : QObject(parent)
{
    // A pair that is already open means another object is catching, so this one stays without a
    // notifier and isCatching() is false.
    if (g_pipe[0] >= 0 || ::socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, g_pipe) != 0) {
        qCWarning(lcTerminate) << "the terminate signals cannot be caught; they end the program at once";
        return;
    }
    // A full pipe drops a signal rather than blocking the handler.
    ::fcntl(g_pipe[0], F_SETFL, ::fcntl(g_pipe[0], F_GETFL) | O_NONBLOCK);
    ::fcntl(g_pipe[1], F_SETFL, ::fcntl(g_pipe[1], F_GETFL) | O_NONBLOCK);
    m_notifier = new QSocketNotifier(g_pipe[1], QSocketNotifier::Read, this);
    connect(m_notifier, &QSocketNotifier::activated, this, &TerminateSignal::readSignals);
    setAction(onSignal);
}

TerminateSignal::~TerminateSignal()
{
    if (!m_notifier)
        return;
    setAction(SIG_DFL);
    delete m_notifier;
    m_notifier = nullptr;
    ::close(g_pipe[0]);
    ::close(g_pipe[1]);
    g_pipe[0] = g_pipe[1] = -1;
}

void TerminateSignal::readSignals()
{
    unsigned char numbers[16];
    for (;;) {
        // Reads until the non-blocking read returns -1 (nothing left) or 0, so one activation
        // drains every queued number: 40 queued bytes take reads of 16, 16 and 8.
        const ssize_t count = ::read(g_pipe[1], numbers, sizeof numbers);
        if (count <= 0)
            return;
        for (ssize_t i = 0; i < count; ++i) {
            qCInfo(lcTerminate) << "terminate signal" << int(numbers[i]);
            emit received(int(numbers[i]));
        }
    }
}
