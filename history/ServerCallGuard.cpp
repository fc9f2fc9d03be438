/*
 * Watches one server call at a time from a watcher thread that sleeps on a condition variable
 * until the call's deadline. When the deadline passes, the watcher marks the call overdue and
 * shuts down the registered socket. The calling thread brackets each call with begin(),
 * watchSocket() and end(). All state is read and written under one mutex, which the watcher holds
 * except while it waits. interrupt() makes the call under way, and every later begin(), overdue at
 * once.
 */
#include "ServerCallGuard.h"

#include <sys/socket.h>

#include <chrono>

ServerCallGuard::ServerCallGuard(int limitMs) : m_limitMs(limitMs), m_watcher([this] { watch(); })
{
}

ServerCallGuard::~ServerCallGuard()
{
    {
        const std::lock_guard<std::mutex> lock(m_mutex);
        m_quit = true;
    }
    m_wake.notify_all();
    // Joins the watcher so that it never reads members after they are destroyed.
    m_watcher.join();
}

void ServerCallGuard::begin()
{
    const std::lock_guard<std::mutex> lock(m_mutex);
    m_socket = -1;
    m_overdue = m_interrupted;
    // After interrupt(), begin() returns with the call already overdue, so the next watchSocket()
    // shuts its socket down at once.
    m_deadline = m_interrupted ? QDeadlineTimer(0) : QDeadlineTimer(m_limitMs);
    // Wakes the watcher so it picks up the new deadline instead of staying in its untimed wait.
    m_wake.notify_all();
}

void ServerCallGuard::watchSocket(int socket)
{
    const std::lock_guard<std::mutex> lock(m_mutex);
    m_socket = socket;
    if (m_overdue)
        cut();
}

void ServerCallGuard::end()
{
    const std::lock_guard<std::mutex> lock(m_mutex);
    m_socket = -1;
    // A Forever deadline sends the watcher into an untimed wait until the next begin().
    m_deadline = QDeadlineTimer(QDeadlineTimer::Forever);
}

QDeadlineTimer ServerCallGuard::deadline() const
{
    const std::lock_guard<std::mutex> lock(m_mutex);
    return m_deadline;
}

bool ServerCallGuard::isOverdue() const
{
    const std::lock_guard<std::mutex> lock(m_mutex);
    return m_overdue;
}

void ServerCallGuard::interrupt()
{
    const std::lock_guard<std::mutex> lock(m_mutex);
    m_interrupted = true;
    m_overdue = true;
    m_deadline = QDeadlineTimer(0);
    cut();
}

bool ServerCallGuard::isInterrupted() const
{
    const std::lock_guard<std::mutex> lock(m_mutex);
    return m_interrupted;
}

// Called with the mutex held. Shutting the socket down, unlike closing it, leaves the descriptor
// to its owner, and wakes a call blocked on it in any thread.
void ServerCallGuard::cut() const
{
    if (m_socket >= 0)
        ::shutdown(m_socket, SHUT_RDWR);
}

void ServerCallGuard::watch()
{
    std::unique_lock<std::mutex> lock(m_mutex);
    while (!m_quit) {
        // An overdue call has already been cut; waiting here until begin() resets the state avoids
        // shutting the same socket down again.
        if (m_deadline.isForever() || m_overdue) {
            m_wake.wait(lock);
            continue;
        }
        if (!m_deadline.hasExpired()) {
            // Wakes at the deadline or on a notify; either way the loop checks the state again, so
            // spurious wakeups do no harm.
            m_wake.wait_for(lock, std::chrono::milliseconds(m_deadline.remainingTime()));
            continue;
        }
        m_overdue = true;
        // The mutex is still held, so watchSocket() or end() cannot swap the socket between the
        // check and the shutdown.
        cut();
    }
}
