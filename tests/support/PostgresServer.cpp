/*
 * Sets up, starts, stops, pauses and resumes a PostgreSQL cluster in a temporary folder by running
 * the installed server tools as child processes. The constructor picks the newest installed bin
 * folder. setUp then runs initdb and writes the settings, and start runs pg_ctl only when setUp
 * succeeded. The destructor stops the server, resuming it first if it is paused. Failures never
 * throw; they leave their reason in m_error. pause and resume signal the server's processes, found
 * through postmaster.pid and /proc. createDatabase opens Qt SQL connections through the socket
 * folder to make a database and the password role.
 */
#include "PostgresServer.h"

#include <QDir>
#include <QFile>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QVersionNumber>

#include <csignal>
#include <pwd.h>
#include <unistd.h>

namespace {

// The socket's file name carries this port, so socketPath and server() agree with the port written
// into postgresql.conf only while all three use this one value.
constexpr int kPort = 5432;
// Each tool run may take three minutes, while pg_ctl itself is told to wait at most 120 seconds
// for the server.
constexpr int kToolTimeoutMs = 180000;

// The bin folder of the newest PostgreSQL that Debian's packages installed.
QString PostgresBin()
{
    const QDir versions(QStringLiteral("/usr/lib/postgresql"));
    QString newest;
    QVersionNumber newestVersion;
    // Each subfolder name is read as a version and compared number by number, so "16" beats "9.6".
    // A name that is not a version is null and never exceeds the starting null version, and a
    // folder without bin/initdb is skipped. With no match the result stays empty, which setUp
    // reports.
    for (const QString& entry : versions.entryList(QDir::Dirs | QDir::NoDotAndDotDot)) {
        const QVersionNumber version = QVersionNumber::fromString(entry);
        if (QFile::exists(versions.filePath(entry + QStringLiteral("/bin/initdb"))) &&
            version > newestVersion) {
            newest = versions.filePath(entry + QStringLiteral("/bin"));
            newestVersion = version;
        }
    }
    return newest;
}

// Appended to the postgresql.conf that initdb wrote, so these lines come after the defaults and
// take effect. An empty listen_addresses turns TCP off, leaving only the socket in %1. Turning off
// fsync and the related settings trades crash safety for speed.
const char kServerSettings[] = "listen_addresses = ''\n"
                               "unix_socket_directories = '%1'\n"
                               "port = %2\n"
                               "max_connections = 40\n"
                               "shared_buffers = 32MB\n"
                               "fsync = off\n"
                               "synchronous_commit = off\n"
                               "full_page_writes = off\n";

// Password checks for the one role that needs one; any other local connection gets in.
const char kClientAuthentication[] = "local all %1 scram-sha-256\n"
                                     "local all all trust\n";

// True only if the file opened in `mode` and every byte was written.
bool WriteText(const QString& path, const QByteArray& text, QIODevice::OpenMode mode)
{
    QFile file(path);
    return file.open(mode) && file.write(text) == text.size();
}

} // namespace

// m_folder is declared before m_bin and m_data, so it already exists here and its path can be
// used. A failed setUp skips start, leaving m_running false and m_error set.
PostgresServer::PostgresServer() : m_bin(PostgresBin())
{
    m_data = m_folder.filePath(QStringLiteral("data"));
    if (setUp())
        start();
}

PostgresServer::~PostgresServer()
{
    // stop resumes a paused server before stopping it, since a stopped process would not act on
    // pg_ctl's shutdown request.
    stop();
}

// Runs a tool from m_bin in the server folder with standard output and error merged, so a
// failure's captured output lands in m_error beside the process's error string. Success needs a
// finish within timeoutMs, a normal exit and exit code 0. A tool that never started also fails,
// since waitForFinished then returns false.
bool PostgresServer::run(const QString& tool, const QStringList& arguments, int timeoutMs)
{
    QProcess process;
    process.setWorkingDirectory(m_folder.path());
    process.setProcessChannelMode(QProcess::MergedChannels);
    const QString program = QDir(m_bin).filePath(tool);
    // As root, the tool is started through setpriv as "nobody" with no supplementary groups,
    // because the PostgreSQL tools refuse to run as root. The tool and its arguments follow "--".
    if (geteuid() == 0) {
        const passwd* nobody = getpwnam("nobody");
        if (!nobody) {
            m_error = QStringLiteral("running as root, and there is no user \"nobody\"");
            return false;
        }
        process.start(QStringLiteral("setpriv"),
                      QStringList{QStringLiteral("--reuid=%1").arg(nobody->pw_uid),
                                  QStringLiteral("--regid=%1").arg(nobody->pw_gid),
                                  QStringLiteral("--clear-groups"), QStringLiteral("--"), program} +
                          arguments);
    } else {
        process.start(program, arguments);
    }
    if (!process.waitForFinished(timeoutMs) || process.exitStatus() != QProcess::NormalExit ||
        process.exitCode() != 0) {
        m_error = QStringLiteral("%1 failed: %2 %3")
                      .arg(tool, process.errorString(),
                           QString::fromLocal8Bit(process.readAll()).trimmed());
        return false;
    }
    return true;
}

// Must come before start. As root, it hands the temporary folder to "nobody" so that initdb,
// running as that user, can make the data folder inside it.
bool PostgresServer::setUp()
{
    if (m_bin.isEmpty()) {
        m_error =
            QStringLiteral("no PostgreSQL server in /usr/lib/postgresql (package postgresql)");
        return false;
    }
    if (!m_folder.isValid()) {
        m_error = m_folder.errorString();
        return false;
    }
    if (geteuid() == 0) {
        const passwd* nobody = getpwnam("nobody");
        if (!nobody || chown(QFile::encodeName(m_folder.path()).constData(), nobody->pw_uid,
                             nobody->pw_gid) != 0) {
            m_error = QStringLiteral("cannot hand the server's folder to the user \"nobody\"");
            return false;
        }
    }
    // The cluster's superuser is User. The C locale and UTF8 keep it independent of the host's
    // locale, and --no-sync skips flushing a cluster that is thrown away.
    if (!run(QStringLiteral("initdb"),
             {QStringLiteral("-D"), m_data, QStringLiteral("-U"), QLatin1String(User),
              QStringLiteral("-E"), QStringLiteral("UTF8"), QStringLiteral("--locale=C"),
              QStringLiteral("--no-sync")},
             kToolTimeoutMs))
        return false;
    const QDir data(m_data);
    // pg_hba.conf is truncated and replaced, so only the two local rules apply, and since the
    // first matching line wins, the password rule for PasswordUser must stay above the trust line.
    if (!WriteText(data.filePath(QStringLiteral("postgresql.conf")),
                   QString::fromLatin1(kServerSettings).arg(m_folder.path()).arg(kPort).toUtf8(),
                   QIODevice::Append) ||
        !WriteText(
            data.filePath(QStringLiteral("pg_hba.conf")),
            QString::fromLatin1(kClientAuthentication).arg(QLatin1String(PasswordUser)).toUtf8(),
            QIODevice::WriteOnly | QIODevice::Truncate)) {
        m_error = QStringLiteral("cannot write the server's settings");
        return false;
    }
    return true;
}

bool PostgresServer::start()
{
    if (m_running)
        return true;
    // -w makes pg_ctl wait until the server accepts connections, so m_running becomes true only
    // once the server is usable.
    m_running = run(QStringLiteral("pg_ctl"),
                    {QStringLiteral("-D"), m_data, QStringLiteral("-l"),
                     m_folder.filePath(QStringLiteral("server.log")), QStringLiteral("-w"),
                     QStringLiteral("-t"), QStringLiteral("120"), QStringLiteral("start")},
                    kToolTimeoutMs);
    return m_running;
}

bool PostgresServer::stop()
{
    if (!m_running)
        return true;
    resume();
    // m_running stays true when the stop fails, so a later stop can try again.
    m_running = !run(QStringLiteral("pg_ctl"),
                     {QStringLiteral("-D"), m_data, QStringLiteral("-m"), QStringLiteral("fast"),
                      QStringLiteral("-w"), QStringLiteral("-t"), QStringLiteral("120"),
                      QStringLiteral("stop")},
                     kToolTimeoutMs);
    return !m_running;
}

QString PostgresServer::socketPath() const
{
    // With port 5432 this is <folder>/.s.PGSQL.5432, the name PostgreSQL gives its socket inside
    // unix_socket_directories.
    return m_folder.filePath(QStringLiteral(".s.PGSQL.%1").arg(kPort));
}

bool PostgresServer::pause()
{
    // Pausing a server that is not running, or one already paused, changes nothing and reports the
    // current state.
    if (!m_running || m_paused)
        return m_paused;
    m_paused = signalAll(SIGSTOP);
    return m_paused;
}

bool PostgresServer::resume()
{
    if (!m_paused)
        return true;
    // When SIGCONT fails, m_paused stays true, so a later resume or stop retries.
    m_paused = !signalAll(SIGCONT);
    return !m_paused;
}

// The server's first process (its pid is the first line of postmaster.pid) first, so that it
// starts no other meanwhile, then the others it started.
bool PostgresServer::signalAll(int signalNumber)
{
    QFile pidFile(QDir(m_data).filePath(QStringLiteral("postmaster.pid")));
    if (!pidFile.open(QIODevice::ReadOnly)) {
        m_error =
            QStringLiteral("cannot read the server's process id: %1").arg(pidFile.errorString());
        return false;
    }
    // An unreadable first line gives 0, which is refused rather than passed to kill, where 0 would
    // mean the whole process group.
    const pid_t server = pid_t(pidFile.readLine().trimmed().toInt());
    if (server <= 0 || ::kill(server, signalNumber) != 0) {
        m_error = QStringLiteral("cannot signal the server's process %1").arg(server);
        return false;
    }
    // Only direct children of the server are signalled, and failures to signal them are ignored.
    // Entries that are not numbers, such as "self", or that vanished meanwhile, are skipped.
    for (const QString& entry : QDir(QStringLiteral("/proc")).entryList(QDir::Dirs)) {
        bool isProcess = false;
        const pid_t pid = pid_t(entry.toInt(&isProcess));
        QFile stat(QStringLiteral("/proc/%1/stat").arg(entry));
        if (!isProcess || !stat.open(QIODevice::ReadOnly))
            continue;
        // "pid (name) state ppid ...": the name may hold spaces and parentheses
        const QByteArray line = stat.readAll();
        // Skipping two characters past the last ')' lands on the state, so fields[1] is the parent
        // pid. For example, "123 (postgres: x) S 100 ..." gives "S", "100".
        const QList<QByteArray> fields = line.mid(line.lastIndexOf(')') + 2).split(' ');
        if (fields.size() > 1 && fields[1].toInt() == server)
            ::kill(pid, signalNumber);
    }
    return true;
}

HistoryServer PostgresServer::server(const QString& database, const QString& user) const
{
    HistoryServer server;
    // A folder path as the host makes libpq connect through the Unix socket in that folder.
    server.host = m_folder.path();
    server.port = kPort;
    server.database = database;
    server.user = user;
    return server;
}

QString PostgresServer::createDatabase(const QString& name)
{
    // The names depend on the database name, so calls for different databases never share a
    // connection. Both connections are removed at the end, even when opening failed.
    const QString connection = QStringLiteral("PostgresServer:") + name;
    QString error;
    {
        QSqlDatabase database = QSqlDatabase::addDatabase(QStringLiteral("QPSQL"), connection);
        // Connects as the superuser to the built-in postgres database without a password, as the
        // trust rule allows.
        const HistoryServer admin = server(QStringLiteral("postgres"));
        database.setHostName(admin.host);
        database.setPort(admin.port);
        database.setDatabaseName(admin.database);
        database.setUserName(admin.user);
        if (!database.open()) {
            error = database.lastError().text();
        } else {
            // names of the test's own making; a statement of the server's own language
            QSqlQuery query(database);
            // Runs the statements in order and stops at the first failure, whose text is returned.
            // The role is created only when it is missing, so later databases reuse it, but CREATE
            // DATABASE fails for a name already taken. Quotes in the password are doubled for the
            // SQL literal: it's becomes it''s.
            for (const QString& statement :
                 {QStringLiteral("CREATE DATABASE %1").arg(name),
                  QStringLiteral("DO $$BEGIN IF NOT EXISTS (SELECT FROM pg_roles WHERE rolname = "
                                 "'%1') THEN CREATE ROLE %1 LOGIN; END IF; END$$")
                      .arg(QLatin1String(PasswordUser)),
                  QStringLiteral("ALTER ROLE %1 PASSWORD '%2'")
                      .arg(QLatin1String(PasswordUser),
                           QString::fromLatin1(Password).replace('\'', QStringLiteral("''"))),
                  QStringLiteral("GRANT ALL ON DATABASE %1 TO %2")
                      .arg(name, QLatin1String(PasswordUser))}) {
                if (!query.exec(statement)) {
                    error = query.lastError().text();
                    break;
                }
            }
            // the role makes its tables in the database's public schema
            if (error.isEmpty()) {
                // Schema rights belong to one database, so this grant must come from a connection
                // into the new database itself.
                QSqlDatabase inside = QSqlDatabase::addDatabase(QStringLiteral("QPSQL"),
                                                                connection + QStringLiteral(":in"));
                inside.setHostName(admin.host);
                inside.setPort(admin.port);
                inside.setDatabaseName(name);
                inside.setUserName(admin.user);
                if (!inside.open() ||
                    !QSqlQuery(inside).exec(QStringLiteral("GRANT ALL ON SCHEMA public TO %1")
                                                .arg(QLatin1String(PasswordUser))))
                    error = inside.lastError().text();
                inside.close();
            }
        }
        database.close();
    }
    // The QSqlDatabase objects ended with the block above, so neither connection is still in use
    // when its name is removed.
    QSqlDatabase::removeDatabase(connection + QStringLiteral(":in"));
    QSqlDatabase::removeDatabase(connection);
    return error;
}
