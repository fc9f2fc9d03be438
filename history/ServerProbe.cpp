#include "ServerProbe.h"

#include <libpq-fe.h>

#include <array>

ServerProbe probeServer(const HistoryServer& server, const QString& password)
{
    const QByteArray host = server.host.toUtf8();
    const QByteArray port = QByteArray::number(server.port);
    const QByteArray database = server.database.toUtf8();
    const QByteArray user = server.user.toUtf8();
    const QByteArray secret = password.toUtf8();
    const QByteArray tlsMode = server.tlsMode.toUtf8();
    const QByteArray timeout = QByteArray::number(kServerConnectTimeoutSeconds);
    // libpq takes an empty value as not given, so that its defaults apply
    const std::array<const char*, 8> keys = {"host",     "port",    "dbname",          "user",
                                             "password", "sslmode", "connect_timeout", nullptr};
    const std::array<const char*, 8> values = {
        host.constData(),   port.constData(),    database.constData(), user.constData(),
        secret.constData(), tlsMode.constData(), timeout.constData(),  nullptr};
    PGconn* connection = PQconnectdbParams(keys.data(), values.data(), 0);
    ServerProbe probe;
    if (!connection)
        return probe;
    if (PQstatus(connection) == CONNECTION_OK)
        probe.outcome = ServerProbe::Connected;
    else if (PQconnectionNeedsPassword(connection))
        probe.outcome = ServerProbe::PasswordMissing;
    else if (PQconnectionUsedPassword(connection))
        probe.outcome = ServerProbe::PasswordRefused;
    probe.message = QString::fromUtf8(PQerrorMessage(connection)).trimmed();
    PQfinish(connection);
    return probe;
}
