#include "GoNGResultStore.h"

#include "GoNGListModel.h"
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
QString ConnectionName(const QString& path)
{
    return QStringLiteral("GoNGRecorder:") + QFileInfo(path).absoluteFilePath();
}

QString Tr(const char* text)
{
    return QCoreApplication::translate("GoNGResultStore", text);
}

// Holds the store's named connection for the time of one operation.
class Connection
{
public:
    Connection(const QString& path, int busyTimeoutMs) : m_name(ConnectionName(path))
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

QString StoreError(const QString& path, const QSqlError& error)
{
    return Tr("Cannot record the GO/NG results in \"%1\": %2")
        .arg(QDir::toNativeSeparators(path), SqlErrorCause(error));
}

// SQLITE_BUSY and SQLITE_LOCKED, with their extended codes
bool IsLock(const QSqlError& error)
{
    bool number = false;
    const int code = error.nativeErrorCode().toInt(&number) & 0xFF;
    return number && (code == 5 || code == 6);
}

StoreOutcome Failed(const QString& path, const QSqlError& error)
{
    return {StoreError(path, error), IsLock(error)};
}

// A statement on the result table: `text` with %1 standing for the table's name.
QString OnTable(const char* text)
{
    return QString::fromLatin1(text).arg(QLatin1String(TableName));
}

// Preparing is checked as well as executing: SQLite reads the file first when it prepares a
// statement, so a locked file or one that is no database fails there, and executing the
// unprepared query would only say "No query".
QSqlError Prepare(QSqlQuery& query, const QString& statement)
{
    return query.prepare(statement) ? QSqlError() : query.lastError();
}

QSqlError Execute(QSqlQuery& query)
{
    return query.exec() ? QSqlError() : query.lastError();
}

// Prepares and executes a statement that takes no values.
QSqlError Run(QSqlDatabase& database, const QString& statement)
{
    QSqlQuery query(database);
    if (const QSqlError error = Prepare(query, statement); error.isValid())
        return error;
    return Execute(query);
}

// The five texts of a channel in a step: Setting, Real, Max, Min and Pass when the channel was
// judged, "N" otherwise.
QStringList RowTexts(const GoNGListModel& goNG, int step, int channel)
{
    const GoNGResult result = goNG.result(step, channel);
    const QStringList cells = {goNG.setting(step, channel), result.measured,
                               goNG.upperLimit(step, channel), goNG.lowerLimit(step, channel),
                               result.verdict};
    const bool judged = goNG.isJudged(step, channel);
    QStringList texts;
    for (const QString& cell : cells)
        texts << (judged ? cell.left(TextWidth) : QStringLiteral("N"));
    return texts;
}

QSqlError WriteRows(QSqlDatabase& database, const ResultRows& rows)
{
    if (const QSqlError error = Run(database, OnTable("DELETE FROM %1")); error.isValid())
        return error;
    QSqlQuery insert(database);
    if (const QSqlError error =
            Prepare(insert, OnTable("INSERT INTO %1 (Channel, Setting, Real, Max, Min, Pass) "
                                    "VALUES (?, ?, ?, ?, ?, ?)"));
        error.isValid())
        return error;
    for (const ResultRow& row : rows) {
        insert.addBindValue(row.channel);
        for (const QString& text : row.texts)
            insert.addBindValue(text);
        if (const QSqlError error = Execute(insert); error.isValid())
            return error;
    }
    return {};
}

// The time of the run, in the table beside the results, which is made where it is missing.
QSqlError WriteRecorded(QSqlDatabase& database, const QDateTime& recorded)
{
    const QString table = QLatin1String(RunTableName);
    QSqlError error = Run(database, QStringLiteral("CREATE TABLE IF NOT EXISTS %1 "
                                                   "(Recorded VARCHAR(32))")
                                        .arg(table));
    if (!error.isValid())
        error = Run(database, QStringLiteral("DELETE FROM %1").arg(table));
    if (error.isValid())
        return error;
    QSqlQuery insert(database);
    if (error = Prepare(insert, QStringLiteral("INSERT INTO %1 (Recorded) VALUES (?)").arg(table));
        error.isValid())
        return error;
    insert.addBindValue(recorded.toOffsetFromUtc(recorded.offsetFromUtc()).toString(Qt::ISODate));
    return Execute(insert);
}

} // namespace

QString ResultFolder(const QString& programDir)
{
    return QDir(programDir).filePath(QStringLiteral("db"));
}

QString TableFileName(const QString& recorderName)
{
    // Names that would leave the result folder or that no common file system accepts.
    static const QRegularExpression invalid(QStringLiteral("[\\\\/:*?\"<>|\\x00-\\x1F]"));
    const QString trimmed = recorderName.trimmed();
    if (trimmed.isEmpty() || trimmed != recorderName || recorderName.contains(invalid) ||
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
        return StoreError(path, database.lastError());
    const QSqlError error =
        Run(database, OnTable("CREATE TABLE %1 (Channel INTEGER, Setting VARCHAR(20), "
                              "Real VARCHAR(20), Max VARCHAR(20), Min VARCHAR(20), "
                              "Pass VARCHAR(20))"));
    return error.isValid() ? StoreError(path, error) : QString();
}

ResultRows RowsOf(const GoNGListModel& goNG)
{
    ResultRows rows;
    for (int step = 0; step < goNG.stepCount(); ++step) {
        for (int channel = 1; channel <= 3; ++channel)
            rows << ResultRow{channel, RowTexts(goNG, step, channel)};
    }
    return rows;
}

StoreOutcome Store(const QString& programDir, const QString& recorderName, const ResultRows& rows,
                   const QDateTime& recorded, int busyTimeoutMs)
{
    const QString fileName = TableFileName(recorderName);
    if (fileName.isEmpty())
        return {Tr("The recorder name \"%1\" is not a valid file name; the GO/NG results were "
                   "not recorded.")
                    .arg(recorderName),
                false};
    const QString folder = ResultFolder(programDir);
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
        return Failed(path, database.lastError());
    QSqlError error = WriteRows(database, rows);
    if (!error.isValid())
        error = WriteRecorded(database, recorded);
    if (!error.isValid() && !database.commit())
        error = database.lastError();
    if (error.isValid()) {
        database.rollback();
        return Failed(path, error);
    }
    return {};
}

QString SaveGoNGResults(const QString& programDir, const QString& recorderName,
                        const GoNGListModel& goNG)
{
    return Store(programDir, recorderName, RowsOf(goNG), QDateTime::currentDateTime()).error;
}

QDateTime RunRecorded(const QSqlDatabase& database)
{
    QSqlQuery query(database);
    query.setForwardOnly(true);
    if (!query.exec(
            QStringLiteral("SELECT Recorded FROM %1 LIMIT 1").arg(QLatin1String(RunTableName))) ||
        !query.next())
        return {};
    return QDateTime::fromString(query.value(0).toString(), Qt::ISODate);
}

} // namespace GoNGResultStore
