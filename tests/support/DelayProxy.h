#pragma once

#include <QString>

#include <atomic>
#include <thread>

// A TCP proxy of a test's own on a loopback port in front of a server's Unix socket, for a slow
// or a hanging network: each chunk of bytes goes on `delayMs` after it came, in each direction;
// held, the proxy takes every byte and passes none on until let go, as a link does whose far end
// has stopped answering. It runs on a thread of its own, so that a test waiting for an answer does
// not hold it up.
class DelayProxy
{
public:
    DelayProxy(const QString& serverSocketPath, int delayMs);
    ~DelayProxy();
    DelayProxy(const DelayProxy&) = delete;
    DelayProxy& operator=(const DelayProxy&) = delete;

    // 0 when the proxy could not listen; error() says why.
    int port() const { return m_port; }
    const QString& error() const { return m_error; }
    void hold(bool held) { m_held = held; }

private:
    void run();

    QByteArray m_serverSocketPath;
    const int m_delayMs;
    int m_listener = -1;
    int m_wake[2] = {-1, -1}; // the test's thread wakes the proxy's through it to end it
    int m_port = 0;
    QString m_error;
    std::atomic_bool m_held{false};
    std::thread m_thread;
};

// A loopback port nothing listens on (one the system just gave out and took back): an unreachable
// server for a test, which refuses every connection at once.
int ClosedPort();
