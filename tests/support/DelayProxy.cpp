/*
 * Relays bytes between loopback TCP clients and a Unix-socket server on one background thread,
 * holding each received chunk in a queue per direction until its due time. run() polls a wake
 * pipe, the listener and both sockets of every connection. It pairs each accepted client with a
 * new server connection, then calls Receive and Send for each direction. Shutdown goes through the
 * wake pipe: the destructor writes a byte, run() returns, and its connections are destroyed, which
 * closes their sockets. Holding only stops Send, so bytes are still read and queued while held.
 */
#include "DelayProxy.h"

#include <QByteArray>

#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstring>
#include <deque>
#include <memory>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;

// how often a held proxy looks whether it has been let go
constexpr int kHeldCheckMs = 20;

// The bytes of one recv() and the time they may be forwarded; Send trims the bytes already sent
// from the front.
struct Chunk
{
    QByteArray bytes;
    Clock::time_point due;
};

// One direction of a connection: what came from `from` and goes on to `to`.
struct Stream
{
    int from = -1;
    int to = -1;
    std::deque<Chunk> waiting;
    bool ended = false; // `from` has closed; `to` is told once the bytes have gone
};

struct Connection
{
    Stream up;   // client to server
    Stream down; // server to client

    // Owns both sockets: up.from is the client and down.from is the server, so closing the two
    // from-ends closes the whole pair.
    ~Connection()
    {
        ::close(up.from);
        ::close(down.from);
    }
    // A connection is over once either direction has ended and has forwarded everything it queued;
    // dropping it then closes both sockets, which is how the other end learns of the close.
    bool isOver() const
    {
        return (up.ended && up.waiting.empty()) || (down.ended && down.waiting.empty());
    }
};

// Returns the negative result of socket() unchanged, or -1 when connect fails.
int ConnectToServer(const QByteArray& path)
{
    const int socket = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    // Copies at most sizeof(sun_path) - 1 bytes, so the zeroed address keeps a terminating nul
    // even for a long path.
    std::strncpy(address.sun_path, path.constData(), sizeof(address.sun_path) - 1);
    if (socket >= 0 &&
        ::connect(socket, reinterpret_cast<const sockaddr*>(&address), sizeof(address)) != 0) {
        ::close(socket);
        return -1;
    }
    return socket;
}

void Receive(Stream& stream, int delayMs)
{
    char buffer[65536];
    // One non-blocking read of up to 64 KiB per call; with a delay of 300 ms, bytes read at time t
    // become a chunk due at t + 300.
    const ssize_t read = ::recv(stream.from, buffer, sizeof(buffer), MSG_DONTWAIT);
    // Zero means the peer closed; any error other than EAGAIN or EINTR also ends the direction.
    if (read > 0)
        stream.waiting.push_back(
            {QByteArray(buffer, int(read)), Clock::now() + std::chrono::milliseconds(delayMs)});
    else if (read == 0 || (errno != EAGAIN && errno != EINTR))
        stream.ended = true;
}

void Send(Stream& stream)
{
    // Sends only chunks that are due, oldest first; a partial send keeps the rest at the front,
    // and a failing send, such as EAGAIN on a full socket, leaves it for a later pass of run().
    while (!stream.waiting.empty() && stream.waiting.front().due <= Clock::now()) {
        Chunk& chunk = stream.waiting.front();
        const ssize_t sent = ::send(stream.to, chunk.bytes.constData(), size_t(chunk.bytes.size()),
                                    MSG_DONTWAIT | MSG_NOSIGNAL);
        if (sent < 0)
            return;
        chunk.bytes.remove(0, int(sent));
        if (chunk.bytes.isEmpty())
            stream.waiting.pop_front();
    }
}

// Milliseconds until the first chunk of `stream` is due, or `longest`.
int UntilDue(const Stream& stream, int longest)
{
    if (stream.waiting.empty())
        return longest;
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
        stream.waiting.front().due - Clock::now());
    // An overdue chunk gives 0, so poll returns at once; a chunk due in 350 ms with longest at
    // 1000 gives 350.
    return int(std::clamp<qint64>(left.count(), 0, longest));
}

} // namespace

DelayProxy::DelayProxy(const QString& serverSocketPath, int delayMs)
    : m_serverSocketPath(serverSocketPath.toLocal8Bit()), m_delayMs(delayMs)
{
    m_listener = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    // Port 0 in the zeroed address lets the system pick a free loopback port, which getsockname
    // then reads back.
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t length = sizeof(address);
    if (m_listener < 0 ||
        ::bind(m_listener, reinterpret_cast<const sockaddr*>(&address), sizeof(address)) != 0 ||
        ::listen(m_listener, 16) != 0 ||
        ::getsockname(m_listener, reinterpret_cast<sockaddr*>(&address), &length) != 0 ||
        ::pipe2(m_wake, O_CLOEXEC) != 0) {
        // After any failure no thread starts and m_port stays 0.
        m_error = QString::fromLocal8Bit(std::strerror(errno));
        return;
    }
    m_port = ntohs(address.sin_port);
    m_thread = std::thread([this] { run(); });
}

DelayProxy::~DelayProxy()
{
    if (m_thread.joinable()) {
        // Wakes the poll in run() so that the thread returns; without this byte, join would wait
        // on a thread that never ends.
        [[maybe_unused]] const ssize_t written = ::write(m_wake[1], "x", 1);
        m_thread.join();
    }
    for (const int descriptor : {m_listener, m_wake[0], m_wake[1]}) {
        if (descriptor >= 0)
            ::close(descriptor);
    }
}

void DelayProxy::run()
{
    std::vector<std::unique_ptr<Connection>> connections;
    for (;;) {
        // The wake pipe and the listener come first; the streams of each connection known at poll
        // time follow, at 2 + 2 * index for up and one more for down.
        std::vector<pollfd> watched = {{m_wake[0], POLLIN, 0}, {m_listener, POLLIN, 0}};
        int waitMs = 1000;
        for (const auto& connection : connections) {
            for (const Stream* stream : {&connection->up, &connection->down}) {
                // An ended direction is still listed, with no events requested, so the indexes of
                // later connections stay in step.
                watched.push_back({stream->from, short(stream->ended ? 0 : POLLIN), 0});
                // The previous wait is passed to UntilDue as its cap, so this keeps the smallest
                // wait over all streams; while held, the loop wakes every kHeldCheckMs to notice
                // release.
                waitMs = m_held ? kHeldCheckMs : UntilDue(*stream, waitMs);
            }
        }
        ::poll(watched.data(), watched.size(), waitMs);
        if (watched[0].revents != 0)
            return;
        if (watched[1].revents & POLLIN) {
            const int client = ::accept4(m_listener, nullptr, nullptr, SOCK_CLOEXEC);
            // If either side fails, the accepted client is closed at once.
            const int server = ConnectToServer(m_serverSocketPath);
            if (client >= 0 && server >= 0) {
                auto connection = std::make_unique<Connection>();
                connection->up = {client, server, {}, false};
                connection->down = {server, client, {}, false};
                connections.push_back(std::move(connection));
            } else {
                ::close(client);
                ::close(server);
            }
        }
        for (size_t at = 0; at < connections.size(); ++at) {
            Connection& connection = *connections[at];
            for (Stream* stream : {&connection.up, &connection.down}) {
                if (watched[2 + 2 * at + (stream == &connection.up ? 0 : 1)].revents != 0)
                    Receive(*stream, m_delayMs);
                // While held, queued chunks stay put and keep growing.
                if (!m_held)
                    Send(*stream);
            }
        }
        connections.erase(std::remove_if(connections.begin(), connections.end(),
                                         [](const auto& c) { return c->isOver(); }),
                          connections.end());
    }
}

int ClosedPort()
{
    const int socket = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t length = sizeof(address);
    const bool bound =
        ::bind(socket, reinterpret_cast<const sockaddr*>(&address), sizeof(address)) == 0 &&
        ::getsockname(socket, reinterpret_cast<sockaddr*>(&address), &length) == 0;
    ::close(socket);
    // 0 when the socket could not be bound or its port read.
    return bound ? ntohs(address.sin_port) : 0;
}
