#include "ServerProbe.h"

#include "ServerCallGuard.h"

#include <QCoreApplication>

#include <libpq-fe.h>
#include <poll.h>

#include <algorithm>
#include <utility>
#include <vector>

namespace {

// How often a connection attempt looks whether its guard was interrupted.
constexpr int kInterruptCheckMs = 100;

// Keepalives from 5 s of silence on, every 2 s, two unanswered: a peer gone from the network is
// noticed on an idle connection within about 9 s; bytes unacknowledged for as long end it too.
std::vector<std::pair<const char*, QByteArray>> connectOptions(const HistoryServer& server)
{
    return {{"sslmode", server.tlsMode.toUtf8()},
            {"connect_timeout", QByteArray::number(kServerConnectTimeoutSeconds)},
            {"application_name", "psu-control"},
            {"keepalives", "1"},
            {"keepalives_idle", "5"},
            {"keepalives_interval", "2"},
            {"keepalives_count", "2"},
            {"tcp_user_timeout", "9000"}};
}

constexpr int kConnectLimitMs = kServerConnectTimeoutSeconds * 1000;

// How long an attempt may take at most.
int attemptLimitMs(const ServerCallGuard* guard)
{
    return guard ? std::min(kConnectLimitMs, guard->limitMs()) : kConnectLimitMs;
}

// Drives a started connection attempt to its end; false when the time ran out first or the
// guard was interrupted.
bool completeConnection(PGconn* connection, const ServerCallGuard* guard)
{
    QDeadlineTimer deadline(attemptLimitMs(guard));
    if (guard)
        deadline = std::min(deadline, guard->deadline());
    PostgresPollingStatusType status = PGRES_POLLING_WRITING;
    while (status != PGRES_POLLING_OK && status != PGRES_POLLING_FAILED) {
        if (deadline.hasExpired() || (guard && guard->isInterrupted()))
            return false;
        pollfd socket{PQsocket(connection),
                      short(status == PGRES_POLLING_READING ? POLLIN : POLLOUT), 0};
        const int waitMs = int(std::min<qint64>(deadline.remainingTime(), kInterruptCheckMs));
        if (::poll(&socket, 1, waitMs) != 0)
            status = PQconnectPoll(connection);
    }
    return true;
}

} // namespace

QString serverConnectOptions(const HistoryServer& server, QChar separator)
{
    QStringList options;
    for (const auto& [key, value] : connectOptions(server))
        options << QLatin1String(key) + QLatin1Char('=') + QString::fromUtf8(value);
    return options.join(separator);
}

QString noAnswerText(int limitMs)
{
    return QCoreApplication::translate("ServerProbe",
                                       "the server does not answer (no answer within %1 s)")
        .arg(QString::number(limitMs / 1000.0, 'g', 3));
}

ServerProbe probeServer(const HistoryServer& server, const QString& password,
                        const ServerCallGuard* guard)
{
    // libpq takes an empty value as not given, so that its defaults apply
    std::vector<std::pair<const char*, QByteArray>> parameters = {
        {"host", server.host.toUtf8()},       {"port", QByteArray::number(server.port)},
        {"dbname", server.database.toUtf8()}, {"user", server.user.toUtf8()},
        {"password", password.toUtf8()},
    };
    for (auto& option : connectOptions(server))
        parameters.push_back(std::move(option));
    std::vector<const char*> keys;
    std::vector<const char*> values;
    for (const auto& [key, value] : parameters) {
        keys.push_back(key);
        values.push_back(value.constData());
    }
    keys.push_back(nullptr);
    values.push_back(nullptr);
    PGconn* connection = PQconnectStartParams(keys.data(), values.data(), 0);
    ServerProbe probe;
    if (!connection)
        return probe;
    if (PQstatus(connection) == CONNECTION_BAD) {
        probe.message = QString::fromUtf8(PQerrorMessage(connection)).trimmed();
    } else if (!completeConnection(connection, guard)) {
        probe.outcome = ServerProbe::NoAnswer;
        probe.message = noAnswerText(attemptLimitMs(guard));
    } else if (PQstatus(connection) == CONNECTION_OK) {
        probe.outcome = ServerProbe::Connected;
    } else {
        if (PQconnectionNeedsPassword(connection))
            probe.outcome = ServerProbe::PasswordMissing;
        else if (PQconnectionUsedPassword(connection))
            probe.outcome = ServerProbe::PasswordRefused;
        probe.message = QString::fromUtf8(PQerrorMessage(connection)).trimmed();
    }
    PQfinish(connection);
    return probe;
}
