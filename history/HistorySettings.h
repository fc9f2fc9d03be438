#pragma once

#include <QString>
#include <QStringList>

#include <optional>

// A PostgreSQL server that many benches share for their run history.
struct HistoryServer
{
    QString host; // a name, an address, or a folder that holds the server's socket; "" for local
    int port = 5432;
    QString database = QStringLiteral("psu_history");
    QString user; // "" for the operator's login name
    QString tlsMode = QStringLiteral("prefer");

    bool operator==(const HistoryServer& other) const;
    bool operator!=(const HistoryServer& other) const { return !(*this == other); }
};

// The TLS modes a server connection may ask for, weakest first ("prefer" by default).
const QStringList& tlsModes();

// Where the run history is kept and whether the GO/NG page asks for the serial number at each
// Run. Kept in the program's own settings file (group History), apart from "Config.dat", never
// with a password in it.
struct HistorySettings
{
    bool useServer = false;
    HistoryServer server;
    bool askSerialEachRun = false;
};

// "<data folder>/psu-control.ini", the program's own settings file beside "Config.dat"
QString historySettingsPath(const QString& dataFolder);

// The settings the file holds; a missing file, or a missing or unusable value in it, gives the
// default for that value.
HistorySettings readHistorySettings(const QString& path);
// "" or the reason the file could not be written.
QString writeHistorySettings(const QString& path, const HistorySettings& settings);

// What one connection to the history reaches: the local history file, or a server with the
// password of this session ("" to let the server's password file, if any, give it).
struct HistoryTarget
{
    QString filePath;
    std::optional<HistoryServer> server;
    QString password;

    bool isServer() const { return server.has_value(); }
    // "the file /home/op/.local/share/psu-control/db/History.db", "psu_history on db1:5432"
    QString describe() const;
    bool operator==(const HistoryTarget& other) const;
    bool operator!=(const HistoryTarget& other) const { return !(*this == other); }
};

// "<data folder>/db/History.db": the history when no server is used.
QString localHistoryPath(const QString& dataFolder);
// "<data folder>/db/HistoryOutbox.db": runs on their way to the server.
QString historyOutboxPath(const QString& dataFolder);

HistoryTarget localTarget(const QString& path);
HistoryTarget targetOf(const HistorySettings& settings, const QString& dataFolder,
                       const QString& password);
