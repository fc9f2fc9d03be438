#pragma once

#include <QDeadlineTimer>

#include <condition_variable>
#include <mutex>
#include <thread>

// How long a history server may take to answer one operation (connecting included) before it is
// given up. A server that hangs (stopped, behind a dead switch, waiting on a lock) is noticed
// within this time, whatever the network does meanwhile.
inline constexpr int kServerAnswerLimitMs = 6000;

// Bounds the blocking calls one thread makes on a server connection. A call that gets no answer
// within the limit, and every call once interrupt() has been called, has its socket shut down
// from the guard's own watching thread: the blocked call then returns at once with an error and
// its thread goes on. Keepalives and the server's statement timeout cannot do this for a server
// that is stopped: its host still acknowledges every byte, and its own timers do not run.
//
// begin(), watchSocket() and end() belong to the thread that makes the calls; interrupt() may be
// called from any thread. The socket is only ever shut down between watchSocket() and end() or
// the next watchSocket(), so that a closed and reused descriptor is never touched.
class ServerCallGuard
{
public:
    explicit ServerCallGuard(int limitMs = kServerAnswerLimitMs);
    ~ServerCallGuard();
    ServerCallGuard(const ServerCallGuard&) = delete;
    ServerCallGuard& operator=(const ServerCallGuard&) = delete;

    int limitMs() const { return m_limitMs; }

    // A call begins; it has until limitMs() from now.
    void begin();
    // The call goes on on `socket` (-1: none, while connecting or once closed). A call already
    // past its time has the socket shut down at once.
    void watchSocket(int socket);
    void end();
    // When the call in flight runs out of time: the connection attempt's own limit.
    QDeadlineTimer deadline() const;
    // The call in flight, or the last one, ran out of time or was interrupted.
    bool isOverdue() const;

    // Ends the call in flight now, and every later call at its start: the caller is closing.
    void interrupt();
    bool isInterrupted() const;

private:
    void watch();
    void cut() const;

    const int m_limitMs;
    mutable std::mutex m_mutex;
    std::condition_variable m_wake;
    QDeadlineTimer m_deadline{QDeadlineTimer::Forever}; // Forever while no call is in flight
    int m_socket = -1;
    bool m_overdue = false;
    bool m_interrupted = false;
    bool m_quit = false;
    std::thread m_watcher; // last: starts once the state above is there
};
