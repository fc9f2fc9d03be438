/*
 * Turns chosen Unix signals into a Qt signal. A handler writes the signal number as one byte into
 * a socket pair, and a socket notifier on the other end reads it in the event loop and emits
 * received. The sockets and the watched numbers live at file level, so the handler reaches them
 * without an object.
 */
#include "UnixSignalWatcher.h"

#include <QSocketNotifier>

#include <algorithm>
#include <csignal>
#include <sys/socket.h>
#include <unistd.h>

namespace {

int g_signalSockets[2] = {-1, -1};
// the signals watched, for the handler; -1 marks the unused places
constexpr int kMostSignals = 8;
int g_watchedSignals[kMostSignals] = {-1, -1, -1, -1, -1, -1, -1, -1};

extern "C" void ForwardSignal(int signalNumber)
{
    // Only async-signal-safe work here: the next signal ends the program, and the number goes to
    // the event loop.
    for (const int watched : g_watchedSignals) {
        if (watched >= 0)
            ::signal(watched, SIG_DFL);
    }
    // The handler sends only the low byte of the number; readSignal emits that byte back as an
    // int.
    const auto byte = static_cast<unsigned char>(signalNumber);
    [[maybe_unused]] const ssize_t written = ::write(g_signalSockets[0], &byte, 1);
}

} // namespace

UnixSignalWatcher::UnixSignalWatcher(std::initializer_list<int> signalNumbers, QObject* parent)
    : QObject(parent), m_signalNumbers(signalNumbers)
{
    // Without the socket pair no handler is installed, and the signals keep their earlier
    // disposition.
    if (::socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, g_signalSockets) != 0)
        return;
    m_notifier = new QSocketNotifier(g_signalSockets[1], QSocketNotifier::Read, this);
    connect(m_notifier, &QSocketNotifier::activated, this, &UnixSignalWatcher::readSignal);
    // More than eight numbers are cut to the first eight, so the handler's table, the installed
    // handlers and the destructor's reset cover the same signals.
    m_signalNumbers.resize(std::min<size_t>(m_signalNumbers.size(), kMostSignals));
    std::copy(m_signalNumbers.begin(), m_signalNumbers.end(), g_watchedSignals);
    for (int signalNumber : m_signalNumbers) {
        struct sigaction action = {};
        action.sa_handler = ForwardSignal;
        sigemptyset(&action.sa_mask);
        // SA_RESTART lets slow system calls interrupted by the signal restart instead of failing
        // with EINTR.
        action.sa_flags = SA_RESTART;
        ::sigaction(signalNumber, &action, nullptr);
    }
}

UnixSignalWatcher::~UnixSignalWatcher()
{
    for (int signalNumber : m_signalNumbers)
        ::signal(signalNumber, SIG_DFL);
    // Both ends are closed and set to -1, so a later watcher does not reuse closed descriptors.
    for (int& socket : g_signalSockets) {
        if (socket >= 0)
            ::close(socket);
        socket = -1;
    }
}

void UnixSignalWatcher::readSignal()
{
    unsigned char byte = 0;
    if (::read(g_signalSockets[1], &byte, 1) == 1)
        Q_EMIT received(byte);
}
