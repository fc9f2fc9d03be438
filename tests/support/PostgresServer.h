#pragma once

#include "HistorySettings.h"

#include <QProcess>
#include <QString>
#include <QTemporaryDir>

// A throwaway PostgreSQL server for a test: a cluster that initdb makes in a temporary folder,
// listening only on a Unix socket in that folder (so no port is shared with anything), stopped at
// the end and removed with its folder. PostgreSQL refuses to run as root; a test that runs as root
// runs initdb and the server as the unprivileged user "nobody".
//
// Every local connection as the superuser User gets in without a password; the role
// PasswordUser needs its password Password.
class PostgresServer
{
public:
    static constexpr char User[] = "psu";
    static constexpr char PasswordUser[] = "bench_with_password";
    static constexpr char Password[] = "it's a 'secret'";

    // Makes the cluster and starts the server; error() says why when it did not.
    PostgresServer();
    ~PostgresServer();
    PostgresServer(const PostgresServer&) = delete;
    PostgresServer& operator=(const PostgresServer&) = delete;

    bool isRunning() const { return m_running; }
    const QString& error() const { return m_error; }
    bool start();
    bool stop();
    // Stops every process of the running server with SIGSTOP, as a server hangs behind a dead
    // switch or on a full disk: connections are still taken by the system, and nothing answers.
    bool pause();
    // Lets the processes go on (SIGCONT).
    bool resume();
    bool isPaused() const { return m_paused; }
    // Where the server's socket is, for a proxy of the test's own in front of it.
    QString socketPath() const;

    // A new, empty database owned by the superuser and open to PasswordUser; "" or the error.
    QString createDatabase(const QString& name);
    // How the history reaches `database` as `user` (the superuser unless given).
    HistoryServer server(const QString& database, const QString& user = QLatin1String(User)) const;

private:
    bool run(const QString& tool, const QStringList& arguments, int timeoutMs);
    bool setUp();
    bool signalAll(int signalNumber);

    QTemporaryDir m_folder;
    QString m_bin;
    QString m_data;
    bool m_running = false;
    bool m_paused = false;
    QString m_error;
};
