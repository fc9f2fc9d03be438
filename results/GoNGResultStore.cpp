#include "GoNGResultStore.h"

#include "SqlErrorCause.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>

namespace GoNGResultStore {
namespace {

// Each table file has a connection name of its own, so that a window browsing one table and
// the store recording another, or the same one, never share or close each other's connection.
QString connectionName(const QString& path)
{
    return QStringLiteral("GoNGRecorder:") + QFileInfo(path).absoluteFilePath();
}

// The texts of this file, translated in the context "GoNGResultStore".
struct Texts
{
    Q_DECLARE_TR_FUNCTIONS(GoNGResultStore)
};

// Holds the store's named connection for the time of one operation.
class Connection
{
public:
    Connection(const QString& path, int busyTimeoutMs) : m_name(connectionName(path))
    {
        m_database = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), m_name);
        m_database.setDatabaseName(path);
        m_database.setConnectOptions(QStringLiteral("QSQLITE_BUSY_TIMEOUT=%1").arg(busyTimeoutMs));
        m_database.open();
    }
    ~Connection()
    {
        m_database.close();
        m_database = QSqlDatabase();
        QSqlDatabase::removeDatabase(m_name);
    }
    QSqlDatabase& database() { return m_database; }

private:
    QString m_name;
    QSqlDatabase m_database;
};

QString storeError(const QString& path, const QSqlError& error)
{
    return Texts::tr("Cannot record the GO/NG results in \"%1\": %2")
        .arg(QDir::toNativeSeparators(path), sqlErrorCause(error));
}

// SQLITE_BUSY and SQLITE_LOCKED, with their extended codes
bool isLock(const QSqlError& error)
{
    bool number = false;
    const int code = error.nativeErrorCode().toInt(&number) & 0xFF;
    return number && (code == 5 || code == 6);
}

StoreOutcome failed(const QString& path, const QSqlError& error)
{
    return {storeError(path, error), isLock(error)};
}

// A statement on the result table: `text` with %1 standing for the table's name.
QString onTable(const char* text)
{
    return QString::fromLatin1(text).arg(QLatin1String(kTableName));
}

// Preparing is checked as well as executing: SQLite reads the file first when it prepares a
// statement, so a locked file or one that is no database fails there, and executing the
// unprepared query would only say "No query".
QSqlError prepare(QSqlQuery& query, const QString& statement)
{
    return query.prepare(statement) ? QSqlError() : query.lastError();
}

QSqlError execute(QSqlQuery& query)
{
    return query.exec() ? QSqlError() : query.lastError();
}

// Prepares and executes a statement that takes no values.
QSqlError run(QSqlDatabase& database, const QString& statement)
{
    QSqlQuery query(database);
    if (const QSqlError error = prepare(query, statement); error.isValid())
        return error;
    return execute(query);
}

// The five texts of a channel in a step: Setting, Real, Max, Min and Pass when the channel was
// judged, "N" otherwise.
QStringList rowTexts(const GoNGRunRecord::Row& row)
{
    const GoNGResult result = row.result();
    const QStringList cells = {row.setting, result.measured, row.upperLimit, row.lowerLimit,
                               result.verdict};
    QStringList texts;
    for (const QString& cell : cells)
        texts << (row.judged ? cell.left(kTextWidth) : QStringLiteral("N"));
    return texts;
}

QSqlError writeRows(QSqlDatabase& database, const ResultRows& rows)
{
    if (const QSqlError error = run(database, onTable("DELETE FROM %1")); error.isValid())
        return error;
    QSqlQuery insert(database);
    if (const QSqlError error =
            prepare(insert, onTable("INSERT INTO %1 (Channel, Setting, Real, Max, Min, Pass) "
                                    "VALUES (?, ?, ?, ?, ?, ?)"));
        error.isValid())
        return error;
    for (const ResultRow& row : rows) {
        insert.addBindValue(row.channel);
        for (const QString& text : row.texts)
            insert.addBindValue(text);
        if (const QSqlError error = execute(insert); error.isValid())
            return error;
    }
    return {};
}

// The time of the run, in the table beside the results, which is made where it is missing.
QSqlError writeRecorded(QSqlDatabase& database, const QDateTime& recorded)
{
    const QString table = QLatin1String(kRunTableName);
    QSqlError error = run(database, QStringLiteral("CREATE TABLE IF NOT EXISTS %1 "
                                                   "(Recorded VARCHAR(32))")
                                        .arg(table));
    if (!error.isValid())
        error = run(database, QStringLiteral("DELETE FROM %1").arg(table));
    if (error.isValid())
        return error;
    QSqlQuery insert(database);
    if (error = prepare(insert, QStringLiteral("INSERT INTO %1 (Recorded) VALUES (?)").arg(table));
        error.isValid())
        return error;
    insert.addBindValue(recorded.toOffsetFromUtc(recorded.offsetFromUtc()).toString(Qt::ISODate));
    return execute(insert);
}

} // namespace

QString resultFolder(const QString& programDir)
{
    return QDir(programDir).filePath(QStringLiteral("db"));
}

QString tableFileName(const QString& recorderName)
{
    // Names that would leave the result folder or that no common file system accepts.
    static const QRegularExpression kInvalid(QStringLiteral("[\\\\/:*?\"<>|\\x00-\\x1F]"));
    const QString trimmed = recorderName.trimmed();
    if (trimmed.isEmpty() || trimmed != recorderName || recorderName.contains(kInvalid) ||
        recorderName == QLatin1String(".") || recorderName == QLatin1String(".."))
        return {};
    if (recorderName.toUpper().contains(QLatin1String(".DB")))
        return recorderName;
    return recorderName + QStringLiteral(".db");
}

QString CreateGoNGResultTable(const QString& path)
{
    Connection connection(path, kBusyTimeoutMs);
    QSqlDatabase& database = connection.database();
    if (!database.isOpen())
        return storeError(path, database.lastError());
    const QSqlError error =
        run(database, onTable("CREATE TABLE %1 (Channel INTEGER, Setting VARCHAR(20), "
                              "Real VARCHAR(20), Max VARCHAR(20), Min VARCHAR(20), "
                              "Pass VARCHAR(20))"));
    return error.isValid() ? storeError(path, error) : QString();
}

ResultRows rowsOf(const QVector<GoNGRunRecord::Row>& rows)
{
    ResultRows texts;
    texts.reserve(rows.size());
    for (const GoNGRunRecord::Row& row : rows)
        texts << ResultRow{row.channel, rowTexts(row)};
    return texts;
}

ResultRows rowsOf(const GoNGListModel& goNG)
{
    return rowsOf(GoNGRunRecord::rowsOf(goNG));
}

StoreOutcome store(const QString& programDir, const QString& recorderName, const ResultRows& rows,
                   const QDateTime& recorded, int busyTimeoutMs)
{
    const QString fileName = tableFileName(recorderName);
    if (fileName.isEmpty())
        return {
            Texts::tr("The recorder name \"%1\" is not a valid file name; the GO/NG results were "
                      "not recorded.")
                .arg(recorderName),
            false};
    const QString folder = resultFolder(programDir);
    QDir().mkpath(folder);
    const QString path = QDir(folder).filePath(fileName);
    // An empty file holds no table: a creation cut short (a full disk, a killed program) leaves
    // one behind, and the next run creates the table in it.
    if (!QFile::exists(path) || QFileInfo(path).size() == 0) {
        if (const QString error = CreateGoNGResultTable(path); !error.isEmpty())
            return {error, false};
    }

    Connection connection(path, busyTimeoutMs);
    QSqlDatabase& database = connection.database();
    if (!database.isOpen() || !database.transaction())
        return failed(path, database.lastError());
    QSqlError error = writeRows(database, rows);
    if (!error.isValid())
        error = writeRecorded(database, recorded);
    if (!error.isValid() && !database.commit())
        error = database.lastError();
    if (error.isValid()) {
        database.rollback();
        return failed(path, error);
    }
    return {};
}

QString SaveGoNGResults(const QString& programDir, const QString& recorderName,
                        const GoNGListModel& goNG)
{
    return store(programDir, recorderName, rowsOf(goNG), QDateTime::currentDateTime()).error;
}

QDateTime runRecorded(const QSqlDatabase& database)
{
    QSqlQuery query(database);
    query.setForwardOnly(true);
    if (!query.exec(
            QStringLiteral("SELECT Recorded FROM %1 LIMIT 1").arg(QLatin1String(kRunTableName))) ||
        !query.next())
        return {};
    return QDateTime::fromString(query.value(0).toString(), Qt::ISODate);
}

} // namespace GoNGResultStore
