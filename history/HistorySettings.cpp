/*
 * Reads and writes the History group of the program's INI settings file, and turns those settings
 * into the target that one history connection reaches. readHistorySettings falls back to
 * HistoryServer's defaults for a port outside 1..65535 or a TLS mode not in tlsModes().
 * writeHistorySettings writes every key and returns a translated message when the sync fails.
 * targetOf picks the local history file when no server is used, and otherwise the server with the
 * session's password. The local history and the outbox sit side by side in the result folder.
 */
#include "HistorySettings.h"

#include "GoNGResultStore.h"
#include "WorkbookFolderSetting.h"

#include <QCoreApplication>
#include <QDir>
#include <QSettings>

namespace {

// The texts of this file, translated in the context "HistorySettings".
struct Texts
{
    // Gives Texts a static tr(), so these messages share one translation context without needing a
    // QObject.
    Q_DECLARE_TR_FUNCTIONS(HistorySettings)
};

} // namespace

bool HistoryServer::operator==(const HistoryServer& other) const
{
    // Compares every field; the password is not part of a server and is compared in HistoryTarget
    // instead.
    return host == other.host && port == other.port && database == other.database &&
           user == other.user && tlsMode == other.tlsMode;
}

const QStringList& tlsModes()
{
    // A function-local static is built once, on the first call, so the returned reference stays
    // valid for the program's life.
    static const QStringList kModes = {QStringLiteral("disable"),   QStringLiteral("allow"),
                                       QStringLiteral("prefer"),    QStringLiteral("require"),
                                       QStringLiteral("verify-ca"), QStringLiteral("verify-full")};
    return kModes;
}

QString historySettingsPath(const QString& dataFolder)
{
    // The history keys go into the same file that WorkbookFolderSetting names.
    return QDir(dataFolder).filePath(QLatin1String(WorkbookFolderSetting::kFileName));
}

HistorySettings readHistorySettings(const QString& path)
{
    const QSettings file(path, QSettings::IniFormat);
    HistorySettings settings;
    const HistoryServer defaults;
    // A missing key gives the second argument, so UseServer and AskSerialEachRun read false on a
    // fresh file.
    settings.useServer = file.value(QStringLiteral("History/UseServer"), false).toBool();
    settings.server.host = file.value(QStringLiteral("History/Host")).toString();
    bool portRead = false;
    const int port = file.value(QStringLiteral("History/Port")).toInt(&portRead);
    // A port of "abc" fails toInt, and "0" or "70000" fall outside 1..65535; each of these gives
    // defaults.port (5432).
    settings.server.port = portRead && port > 0 && port <= 65535 ? port : defaults.port;
    settings.server.database =
        file.value(QStringLiteral("History/Database"), defaults.database).toString();
    settings.server.user = file.value(QStringLiteral("History/User")).toString();
    const QString tlsMode = file.value(QStringLiteral("History/TlsMode")).toString();
    // A missing key reads as "", and the check is case-sensitive; both "" and "Require" are not
    // listed, so they become defaults.tlsMode.
    settings.server.tlsMode = tlsModes().contains(tlsMode) ? tlsMode : defaults.tlsMode;
    settings.askSerialEachRun =
        file.value(QStringLiteral("History/AskSerialEachRun"), false).toBool();
    return settings;
}

QString writeHistorySettings(const QString& path, const HistorySettings& settings)
{
    QSettings file(path, QSettings::IniFormat);
    file.setValue(QStringLiteral("History/UseServer"), settings.useServer);
    file.setValue(QStringLiteral("History/Host"), settings.server.host);
    file.setValue(QStringLiteral("History/Port"), settings.server.port);
    file.setValue(QStringLiteral("History/Database"), settings.server.database);
    file.setValue(QStringLiteral("History/User"), settings.server.user);
    file.setValue(QStringLiteral("History/TlsMode"), settings.server.tlsMode);
    file.setValue(QStringLiteral("History/AskSerialEachRun"), settings.askSerialEachRun);
    // Flushes now so that status() reports this write; without it, errors would only surface when
    // the object is destroyed.
    file.sync();
    if (file.status() == QSettings::NoError)
        return {};
    return Texts::tr("Cannot write the history settings \"%1\".")
        .arg(QDir::toNativeSeparators(path));
}

QString HistoryTarget::describe() const
{
    if (!server)
        return Texts::tr("the file %1").arg(QDir::toNativeSeparators(filePath));
    // Only the text shows "localhost"; the stored host stays "", which libpq takes as a local
    // connection.
    const QString host = server->host.isEmpty() ? QStringLiteral("localhost") : server->host;
    // Example: host "" and port 5433 give "psu_history on localhost:5433".
    return Texts::tr("%1 on %2:%3").arg(server->database, host).arg(server->port);
}

bool HistoryTarget::operator==(const HistoryTarget& other) const
{
    // Targets that differ only in password count as different, so callers that compare targets
    // (such as OutboxDelivery::setTarget) reconnect on a new password.
    return filePath == other.filePath && server == other.server && password == other.password;
}

QString localHistoryPath(const QString& dataFolder)
{
    return QDir(GoNGResultStore::resultFolder(dataFolder)).filePath(QStringLiteral("History.db"));
}

QString historyOutboxPath(const QString& dataFolder)
{
    return QDir(GoNGResultStore::resultFolder(dataFolder))
        .filePath(QStringLiteral("HistoryOutbox.db"));
}

HistoryTarget localTarget(const QString& path)
{
    return {path, std::nullopt, QString()};
}

HistoryTarget targetOf(const HistorySettings& settings, const QString& dataFolder,
                       const QString& password)
{
    // A local target has no server and an empty password; a server target has an empty filePath.
    if (!settings.useServer)
        return localTarget(localHistoryPath(dataFolder));
    return {QString(), settings.server, password};
}
