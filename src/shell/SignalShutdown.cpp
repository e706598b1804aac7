/*
 * Turns SIGTERM and SIGINT into a Qt signal through a self-pipe. The handler only writes one byte
 * to a process-wide pipe. A QSocketNotifier on the read end wakes the event loop, which drains the
 * pipe and emits requested(). arm() installs the handler and can be called again at any time; the
 * destructor puts back the default handling.
 */
#include "shell/SignalShutdown.h"

#include <QSocketNotifier>

#ifndef _WIN32
#include <cerrno>
#include <csignal>
#include <fcntl.h>
#include <unistd.h>
#endif

namespace tamarack::shell {

#ifndef _WIN32
namespace {
// Read end and write end, shared by every SignalShutdown; -1 means the pipe was never created.
int g_pipe[2] = {-1, -1};

void onSignal(int)
{
    // write() may change errno, and the interrupted code may be about to read it.
    const int saved = errno;
    const char byte = 1;
    [[maybe_unused]] const ssize_t n = ::write(g_pipe[1], &byte, 1); // async-signal-safe
    errno = saved;
}
} // namespace
#endif

SignalShutdown::SignalShutdown(QObject *parent)
    : QObject(parent)
{
#ifndef _WIN32
    // The pipe is created once and reused by later instances. If pipe2 fails there is no notifier,
    // and arm() returns early.
    if (g_pipe[0] < 0 && ::pipe2(g_pipe, O_CLOEXEC | O_NONBLOCK) != 0)
        return;
    m_notifier = new QSocketNotifier(g_pipe[0], QSocketNotifier::Read, this);
    connect(m_notifier, &QSocketNotifier::activated, this, [this] {
        char buffer[16];
        // The non-blocking read ends once the pipe is empty, so several signals arriving together
        // give a single requested().
        while (::read(g_pipe[0], buffer, sizeof buffer) > 0) {
        }
        emit requested();
    });
    arm();
#endif
}

SignalShutdown::~SignalShutdown()
{
#ifndef _WIN32
    struct sigaction action {};
    action.sa_handler = SIG_DFL;
    sigemptyset(&action.sa_mask);
    ::sigaction(SIGTERM, &action, nullptr);
    ::sigaction(SIGINT, &action, nullptr);
#endif
}

void SignalShutdown::arm()
{
#ifndef _WIN32
    if (g_pipe[1] < 0)
        return;
    struct sigaction action {};
    action.sa_handler = onSignal;
    sigemptyset(&action.sa_mask);
    // SA_RESTART resumes system calls the signal interrupted instead of failing them with EINTR.
    action.sa_flags = SA_RESTART;
    ::sigaction(SIGTERM, &action, nullptr);
    ::sigaction(SIGINT, &action, nullptr);
#endif
}

} // namespace tamarack::shell
