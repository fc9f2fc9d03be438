#include "HistoryDatabase.h"

#include "IntegerDivision.h"
#include "SqlErrorCause.h"

#include <QAtomicInt>
#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QMap>
#include <QSqlDriver>
#include <QSqlError>
#include <QSqlQuery>
#include <QVariant>

#include <libpq-fe.h>

#include <algorithm>

namespace {

// The texts of this file, translated in the context "HistoryDatabase".
struct Texts
{
    Q_DECLARE_TR_FUNCTIONS(HistoryDatabase)
};

// The tables and the indexes the searches need: a time range alone, a recorder name with a time
// range, a serial number. The first two hold what the counts per recorder name read, so that
// counting the runs of part of a day needs no visit to the table's rows; whole days are counted
// in gong_run_days, kept with every run stored.
const char* const kSchema[] = {
    "CREATE TABLE IF NOT EXISTS history_schema (version INTEGER NOT NULL)",
    "CREATE TABLE IF NOT EXISTS gong_runs ("
    " run_id VARCHAR(36) NOT NULL PRIMARY KEY,"
    " started_utc_ms BIGINT NOT NULL,"
    " ended_utc_ms BIGINT NOT NULL,"
    " recorder_name TEXT NOT NULL,"
    " serial_number TEXT NOT NULL,"
    " operator_name TEXT NOT NULL,"
    " station TEXT NOT NULL,"
    " verdict VARCHAR(6) NOT NULL,"
    " stopped SMALLINT NOT NULL)",
    "CREATE TABLE IF NOT EXISTS gong_run_rows ("
    " run_id VARCHAR(36) NOT NULL REFERENCES gong_runs (run_id),"
    " step INTEGER NOT NULL,"
    " channel SMALLINT NOT NULL,"
    " setting_v DOUBLE PRECISION,"
    " measured_a DOUBLE PRECISION,"
    " max_a DOUBLE PRECISION,"
    " min_a DOUBLE PRECISION,"
    " verdict VARCHAR(6) NOT NULL,"
    " PRIMARY KEY (run_id, step, channel))",
    "CREATE TABLE IF NOT EXISTS gong_run_days ("
    " recorder_name TEXT NOT NULL,"
    " day BIGINT NOT NULL,"
    " runs BIGINT NOT NULL,"
    " stopped BIGINT NOT NULL,"
    " passed BIGINT NOT NULL,"
    " failed BIGINT NOT NULL,"
    " PRIMARY KEY (recorder_name, day))",
    "CREATE INDEX IF NOT EXISTS gong_runs_by_time"
    " ON gong_runs (started_utc_ms, recorder_name, stopped, verdict)",
    "CREATE INDEX IF NOT EXISTS gong_runs_by_recorder"
    " ON gong_runs (recorder_name, started_utc_ms, stopped, verdict)",
    "CREATE INDEX IF NOT EXISTS gong_runs_by_serial ON gong_runs (serial_number, started_utc_ms)",
};

const QString kRunColumns = QStringLiteral(
    "run_id, started_utc_ms, ended_utc_ms, recorder_name, serial_number, operator_name, station, "
    "verdict, stopped");

// how long an SQLite statement waits for another connection's write to end
const QString kSqliteOptions = QStringLiteral("QSQLITE_BUSY_TIMEOUT=5000");

// Tried again when two benches make the tables of a new server at the same moment: one of them
// fails and then finds the other's tables.
constexpr int kSchemaAttempts = 3;

QString newConnectionName()
{
    static QAtomicInt counter;
    return QStringLiteral("GoNGHistory:%1").arg(counter.fetchAndAddRelaxed(1));
}

// The socket of an open PostgreSQL connection, or -1.
int socketOf(const QSqlDatabase& database)
{
    const QVariant handle = database.driver()->handle();
    if (!handle.isValid() || qstrcmp(handle.typeName(), "PGconn*") != 0)
        return -1;
    PGconn* connection = *static_cast<PGconn* const*>(handle.constData());
    return connection ? PQsocket(connection) : -1;
}

QVariant nullable(const std::optional<double>& value)
{
    return value ? QVariant(*value) : QVariant();
}

std::optional<double> optionalNumber(const QVariant& value)
{
    if (value.isNull())
        return std::nullopt;
    return value.toDouble();
}

QSqlError execute(QSqlQuery& query, const QVariantList& values)
{
    for (const QVariant& value : values)
        query.addBindValue(value);
    return query.exec() ? QSqlError() : query.lastError();
}

// A statement without values is executed as it is: PostgreSQL prepares no table definitions.
QSqlError runStatement(QSqlQuery& query, const QString& statement, const QVariantList& values = {})
{
    query.setForwardOnly(true);
    if (values.isEmpty())
        return query.exec(statement) ? QSqlError() : query.lastError();
    if (!query.prepare(statement))
        return query.lastError();
    return execute(query, values);
}

// Texts go in as texts, never as NULL, which a null QString would bind.
QVariant text(const QString& text)
{
    return text.isNull() ? QString(QLatin1String("")) : text;
}

// The conditions of a filter, each value bound.
struct Condition
{
    QStringList parts;
    QVariantList values;

    void add(const char* part, const QVariantList& partValues)
    {
        parts << QLatin1String(part);
        values << partValues;
    }
    QString where() const
    {
        return parts.isEmpty() ? QString() : QStringLiteral(" WHERE ") + parts.join(" AND ");
    }
};

Condition conditionOf(const HistoryFilter& filter)
{
    Condition condition;
    if (filter.from.isValid())
        condition.add("started_utc_ms >= ?", {filter.from.toMSecsSinceEpoch()});
    if (filter.to.isValid())
        condition.add("started_utc_ms < ?", {filter.to.toMSecsSinceEpoch()});
    if (!filter.recorderName.isEmpty())
        condition.add("recorder_name = ?", {filter.recorderName});
    if (!filter.serialNumber.isEmpty())
        condition.add("serial_number = ?", {filter.serialNumber});
    switch (filter.outcome) {
    case HistoryFilter::Outcome::Any:
        break;
    case HistoryFilter::Outcome::Pass:
        condition.add("stopped = ? AND verdict = ?", {0, QLatin1String(HistoryRun::kPass)});
        break;
    case HistoryFilter::Outcome::NoPass:
        condition.add("stopped = ? AND verdict = ?", {0, QLatin1String(HistoryRun::kNoPass)});
        break;
    case HistoryFilter::Outcome::Stopped:
        condition.add("stopped = ?", {1});
        break;
    }
    return condition;
}

constexpr qint64 kDayMs = qint64{24} * 3600 * 1000;

// the day, counted in UTC days since 1970, whose counts a run goes into
qint64 dayOf(const QDateTime& started)
{
    return floorDiv(started.toMSecsSinceEpoch(), kDayMs);
}

using Tallies = QMap<QString, RunTally>;

// The filter without the end of its time range that the run a page starts from makes needless.
// SQLite bounds an index range by one bound on each side: of two upper bounds it may take the
// looser, and then walk every run between the two.
HistoryFilter boundedBy(HistoryFilter filter, const RunPage& page)
{
    if (!page.from)
        return filter;
    const qint64 from = page.from->startedUtcMs;
    if (page.towards == RunPage::Towards::Older && filter.to.isValid() &&
        from < filter.to.toMSecsSinceEpoch())
        filter.to = QDateTime();
    if (page.towards == RunPage::Towards::Newer && filter.from.isValid() &&
        from >= filter.from.toMSecsSinceEpoch())
        filter.from = QDateTime();
    return filter;
}

// The counts a search shows for the runs of a name that end as the filter asks.
RecorderYield yieldOf(const QString& name, const RunTally& tally, HistoryFilter::Outcome outcome)
{
    switch (outcome) {
    case HistoryFilter::Outcome::Pass:
        return {name, tally.passed, 0, tally.passed, tally.passed};
    case HistoryFilter::Outcome::NoPass:
        return {name, tally.failed, 0, tally.failed, 0};
    case HistoryFilter::Outcome::Stopped:
        return {name, tally.stopped, tally.stopped, 0, 0};
    case HistoryFilter::Outcome::Any:
        break;
    }
    return {name, tally.runs, tally.stopped, tally.passed + tally.failed, tally.passed};
}

QVariantList runValues(const HistoryRun& run)
{
    return {text(run.id),
            run.startedUtc.toMSecsSinceEpoch(),
            run.endedUtc.toMSecsSinceEpoch(),
            text(run.recorderName),
            text(run.serialNumber),
            text(run.operatorName),
            text(run.station),
            text(run.verdict),
            run.stopped ? 1 : 0};
}

// A run from a query over kRunColumns, without its rows.
HistoryRun runAt(const QSqlQuery& query)
{
    HistoryRun run;
    run.id = query.value(0).toString();
    run.startedUtc = QDateTime::fromMSecsSinceEpoch(query.value(1).toLongLong(), Qt::UTC);
    run.endedUtc = QDateTime::fromMSecsSinceEpoch(query.value(2).toLongLong(), Qt::UTC);
    run.recorderName = query.value(3).toString();
    run.serialNumber = query.value(4).toString();
    run.operatorName = query.value(5).toString();
    run.station = query.value(6).toString();
    run.verdict = query.value(7).toString();
    run.stopped = query.value(8).toInt() != 0;
    return run;
}

QSqlError writeRun(QSqlDatabase& database, const HistoryRun& run)
{
    QSqlQuery insert(database);
    if (QSqlError error = runStatement(insert,
                                       QStringLiteral("INSERT INTO gong_runs (%1) VALUES "
                                                      "(?, ?, ?, ?, ?, ?, ?, ?, ?) "
                                                      "ON CONFLICT (run_id) DO NOTHING")
                                           .arg(kRunColumns),
                                       runValues(run));
        error.isValid())
        return error;
    // stored before: its rows and counts came with it
    if (insert.numRowsAffected() == 0)
        return {};
    const bool completed = !run.stopped;
    QSqlQuery count(database);
    if (QSqlError error = runStatement(
            count,
            QStringLiteral(
                "INSERT INTO gong_run_days (recorder_name, day, runs, stopped, passed, failed) "
                "VALUES (?, ?, 1, ?, ?, ?) ON CONFLICT (recorder_name, day) DO UPDATE SET "
                "runs = gong_run_days.runs + 1, "
                "stopped = gong_run_days.stopped + excluded.stopped, "
                "passed = gong_run_days.passed + excluded.passed, "
                "failed = gong_run_days.failed + excluded.failed"),
            {text(run.recorderName), dayOf(run.startedUtc), run.stopped ? 1 : 0,
             completed && run.verdict == QLatin1String(HistoryRun::kPass) ? 1 : 0,
             completed && run.verdict == QLatin1String(HistoryRun::kNoPass) ? 1 : 0});
        error.isValid())
        return error;
    QSqlQuery row(database);
    if (!row.prepare(QStringLiteral(
            "INSERT INTO gong_run_rows (run_id, step, channel, setting_v, measured_a, max_a, "
            "min_a, verdict) VALUES (?, ?, ?, ?, ?, ?, ?, ?)")))
        return row.lastError();
    for (const HistoryRow& r : run.rows) {
        if (QSqlError error =
                execute(row, {run.id, r.step, r.channel, nullable(r.settingVolts),
                              nullable(r.measuredAmperes), nullable(r.upperLimitAmperes),
                              nullable(r.lowerLimitAmperes), text(r.verdict)});
            error.isValid())
            return error;
    }
    return {};
}

} // namespace

// One operation on the history. On a server its time runs from the outermost one's start, and
// the connection's socket is watched while it is open.
class HistoryDatabase::Call
{
public:
    explicit Call(HistoryDatabase& database) : m_database(database)
    {
        if (m_database.m_guard && m_database.m_callDepth++ == 0) {
            m_database.m_guard->begin();
            m_database.watchSocket();
        }
    }
    ~Call()
    {
        if (m_database.m_guard && --m_database.m_callDepth == 0)
            m_database.m_guard->end();
    }
    Call(const Call&) = delete;
    Call& operator=(const Call&) = delete;

private:
    HistoryDatabase& m_database;
};

HistoryDatabase::HistoryDatabase(HistoryTarget target, std::shared_ptr<ServerCallGuard> guard)
    : m_target(std::move(target)), m_guard(std::move(guard)), m_connectionName(newConnectionName())
{
    if (m_target.isServer() && !m_guard)
        m_guard = std::make_shared<ServerCallGuard>();
    if (!m_target.isServer())
        m_guard.reset();
}

HistoryDatabase::~HistoryDatabase()
{
    close();
}

bool HistoryDatabase::isOpen() const
{
    return m_database.isOpen() && !m_broken;
}

void HistoryDatabase::close()
{
    m_broken = false;
    if (!m_database.isValid())
        return;
    // the socket is about to be closed, and its number may soon belong to another
    if (m_guard)
        m_guard->watchSocket(-1);
    m_database.close();
    m_database = QSqlDatabase();
    QSqlDatabase::removeDatabase(m_connectionName);
}

QString HistoryDatabase::failure(const QString& cause)
{
    return Texts::tr("GO/NG run history in %1: %2").arg(m_target.describe(), cause.trimmed());
}

QString HistoryDatabase::failure(const QSqlError& error)
{
    // Whatever went wrong, the next use starts on a fresh connection; this one is closed then,
    // once the queries of the failed operation are gone. A transaction ends now, so that it holds
    // no lock meanwhile.
    if (m_inTransaction)
        m_database.rollback();
    m_inTransaction = false;
    m_broken = true;
    // a call cut off by its guard fails with words about a lost connection; the cause is the
    // server's silence
    if (m_guard && m_guard->isOverdue()) {
        m_lastProbe = ServerProbe::NoAnswer;
        return failure(noAnswerText(m_guard->limitMs()));
    }
    return failure(sqlErrorCause(error));
}

void HistoryDatabase::watchSocket()
{
    if (m_guard)
        m_guard->watchSocket(m_database.isOpen() ? socketOf(m_database) : -1);
}

QString HistoryDatabase::open()
{
    const Call call(*this);
    if (isOpen())
        return {};
    close();
    if (QString error = connect(); !error.isEmpty())
        return error;
    return makeSchema();
}

QString HistoryDatabase::connect()
{
    if (m_target.isServer())
        return connectServer();
    QDir().mkpath(QFileInfo(m_target.filePath).absolutePath());
    m_database = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), m_connectionName);
    m_database.setDatabaseName(m_target.filePath);
    m_database.setConnectOptions(kSqliteOptions);
    if (!m_database.open())
        return failure(m_database.lastError());
    // Readers go on while a bench writes; a completed transaction survives a power cut.
    QSqlQuery pragma(m_database);
    for (const char* statement : {"PRAGMA journal_mode=WAL", "PRAGMA synchronous=FULL"}) {
        if (QSqlError error = runStatement(pragma, QLatin1String(statement)); error.isValid())
            return failure(error);
    }
    return {};
}

QString HistoryDatabase::connectServer()
{
    const ServerProbe probe = probeServer(*m_target.server, m_target.password, m_guard.get());
    m_lastProbe = probe.outcome;
    if (probe.outcome != ServerProbe::Connected)
        return failure(probe.message);
    m_database = QSqlDatabase::addDatabase(QStringLiteral("QPSQL"), m_connectionName);
    const HistoryServer& server = *m_target.server;
    m_database.setHostName(server.host);
    m_database.setPort(server.port);
    m_database.setDatabaseName(server.database);
    m_database.setUserName(server.user);
    m_database.setPassword(m_target.password);
    m_database.setConnectOptions(serverConnectOptions(server, QLatin1Char(';')));
    const bool opened = m_database.open();
    watchSocket();
    if (!opened)
        return failure(m_database.lastError());
    // "already exists, skipping" and other notices are no news to the operator; a statement
    // the server takes most of the time limit for it ends itself
    QSqlQuery session(m_database);
    if (QSqlError error = runStatement(session, QStringLiteral("SET client_min_messages TO "
                                                               "warning; SET statement_timeout "
                                                               "TO %1")
                                                    .arg(m_guard->limitMs() * 3 / 4));
        error.isValid())
        return failure(error);
    return {};
}

QString HistoryDatabase::makeSchema()
{
    for (int attempt = 1;; ++attempt) {
        {
            QSqlQuery version(m_database);
            if (!runStatement(version, QStringLiteral("SELECT version FROM history_schema"))
                     .isValid() &&
                version.next()) {
                const int found = version.value(0).toInt();
                if (found <= kSchemaVersion)
                    return {};
                const QString cause =
                    Texts::tr(
                        "its tables are of version %1, which this program (version %2) does not "
                        "know")
                        .arg(found)
                        .arg(kSchemaVersion);
                m_broken = true;
                return failure(cause);
            }
        }
        if (!beginWrite())
            return failure(m_database.lastError());
        QSqlError error;
        QSqlQuery ddl(m_database);
        for (const char* statement : kSchema) {
            error = runStatement(ddl, QLatin1String(statement));
            if (error.isValid())
                break;
        }
        if (!error.isValid())
            error = runStatement(
                ddl,
                QStringLiteral("INSERT INTO history_schema (version) SELECT ? WHERE NOT "
                               "EXISTS (SELECT version FROM history_schema)"),
                {kSchemaVersion});
        if (!error.isValid() && commit())
            return {};
        if (!error.isValid())
            error = m_database.lastError();
        if (attempt == kSchemaAttempts)
            return failure(error);
        m_database.rollback();
        m_inTransaction = false;
    }
}

bool HistoryDatabase::beginWrite()
{
    if (m_target.isServer()) {
        m_inTransaction = m_database.transaction();
        return m_inTransaction;
    }
    // Takes the write lock at once: a transaction that reads first and writes later cannot
    // wait for another writer without the risk of a deadlock, so SQLite would give up at once.
    QSqlQuery begin(m_database);
    m_inTransaction = begin.exec(QStringLiteral("BEGIN IMMEDIATE"));
    return m_inTransaction;
}

bool HistoryDatabase::commit()
{
    m_inTransaction = !m_database.commit();
    return !m_inTransaction;
}

QString HistoryDatabase::storeRun(const HistoryRun& run)
{
    const Call call(*this);
    if (QString error = open(); !error.isEmpty())
        return error;
    if (!beginWrite())
        return failure(m_database.lastError());
    QSqlError error = writeRun(m_database, run);
    if (!error.isValid() && !commit())
        error = m_database.lastError();
    return error.isValid() ? failure(error) : QString();
}

QString HistoryDatabase::readRun(const QString& id, HistoryRun* run, bool* found)
{
    const Call call(*this);
    *found = false;
    if (QString error = open(); !error.isEmpty())
        return error;
    QSqlQuery query(m_database);
    if (QSqlError error = runStatement(
            query, QStringLiteral("SELECT %1 FROM gong_runs WHERE run_id = ?").arg(kRunColumns),
            {id});
        error.isValid())
        return failure(error);
    if (!query.next())
        return {};
    *run = runAt(query);
    *found = true;
    return rows(id, &run->rows);
}

QString HistoryDatabase::runIds(QStringList* ids, int limit)
{
    const Call call(*this);
    ids->clear();
    if (QString error = open(); !error.isEmpty())
        return error;
    QSqlQuery query(m_database);
    const QString all =
        QStringLiteral("SELECT run_id FROM gong_runs ORDER BY started_utc_ms, run_id");
    if (QSqlError error = limit < 0
                              ? runStatement(query, all)
                              : runStatement(query, all + QStringLiteral(" LIMIT ?"), {limit});
        error.isValid())
        return failure(error);
    while (query.next())
        *ids << query.value(0).toString();
    return {};
}

QString HistoryDatabase::runCount(qint64* count)
{
    const Call call(*this);
    *count = 0;
    if (QString error = open(); !error.isEmpty())
        return error;
    QSqlQuery query(m_database);
    if (QSqlError error = runStatement(query, QStringLiteral("SELECT COUNT(*) FROM gong_runs"));
        error.isValid())
        return failure(error);
    if (query.next())
        *count = query.value(0).toLongLong();
    return {};
}

QString HistoryDatabase::removeRun(const QString& id)
{
    const Call call(*this);
    if (QString error = open(); !error.isEmpty())
        return error;
    if (!beginWrite())
        return failure(m_database.lastError());
    QSqlQuery remove(m_database);
    QSqlError error =
        runStatement(remove, QStringLiteral("DELETE FROM gong_run_rows WHERE run_id = ?"), {id});
    if (!error.isValid())
        error =
            runStatement(remove, QStringLiteral("DELETE FROM gong_runs WHERE run_id = ?"), {id});
    if (!error.isValid() && !commit())
        error = m_database.lastError();
    return error.isValid() ? failure(error) : QString();
}

QString HistoryDatabase::yields(const HistoryFilter& filter, QVector<RecorderYield>* yields)
{
    const Call call(*this);
    yields->clear();
    if (QString error = open(); !error.isEmpty())
        return error;
    Tallies tallies;
    QString error =
        filter.serialNumber.isEmpty() ? tallyByDays(filter, &tallies) : tallyRuns(filter, &tallies);
    if (!error.isEmpty())
        return error;
    for (auto name = tallies.cbegin(); name != tallies.cend(); ++name) {
        const RecorderYield yield = yieldOf(name.key(), name.value(), filter.outcome);
        if (yield.runs > 0)
            yields->append(yield);
    }
    return {};
}

// The filter's runs counted one by one, by how they ended.
QString HistoryDatabase::tallyRuns(HistoryFilter filter, Tallies* tallies)
{
    filter.outcome = HistoryFilter::Outcome::Any;
    const Condition condition = conditionOf(filter);
    return addTallies(
        QStringLiteral("SELECT recorder_name, COUNT(*),"
                       " SUM(CASE WHEN stopped = 1 THEN 1 ELSE 0 END),"
                       " SUM(CASE WHEN stopped = 0 AND verdict = 'Pass' THEN 1 ELSE 0 END),"
                       " SUM(CASE WHEN stopped = 0 AND verdict = 'NoPass' THEN 1 ELSE 0 END)"
                       " FROM gong_runs%1 GROUP BY recorder_name")
            .arg(condition.where()),
        condition.values, tallies);
}

// Whole days from their counts, the part days at the ends of the time range run by run, so that
// counting a year takes as long as counting a day.
QString HistoryDatabase::tallyByDays(const HistoryFilter& filter, Tallies* tallies)
{
    // the whole days in the range: from firstDay to before endDay
    std::optional<qint64> firstDay;
    std::optional<qint64> endDay;
    if (filter.from.isValid())
        firstDay = ceilDiv(filter.from.toMSecsSinceEpoch(), kDayMs);
    if (filter.to.isValid())
        endDay = floorDiv(filter.to.toMSecsSinceEpoch(), kDayMs);
    if (firstDay && endDay && *firstDay >= *endDay)
        return tallyRuns(filter, tallies);
    if (firstDay) {
        HistoryFilter head = filter;
        head.to = QDateTime::fromMSecsSinceEpoch(*firstDay * kDayMs, Qt::UTC);
        if (QString error = tallyRuns(head, tallies); !error.isEmpty())
            return error;
    }
    if (endDay) {
        HistoryFilter tail = filter;
        tail.from = QDateTime::fromMSecsSinceEpoch(*endDay * kDayMs, Qt::UTC);
        if (QString error = tallyRuns(tail, tallies); !error.isEmpty())
            return error;
    }
    Condition condition;
    if (firstDay)
        condition.add("day >= ?", {*firstDay});
    if (endDay)
        condition.add("day < ?", {*endDay});
    if (!filter.recorderName.isEmpty())
        condition.add("recorder_name = ?", {filter.recorderName});
    return addTallies(QStringLiteral("SELECT recorder_name, SUM(runs), SUM(stopped), SUM(passed), "
                                     "SUM(failed) FROM gong_run_days%1 GROUP BY recorder_name")
                          .arg(condition.where()),
                      condition.values, tallies);
}

// Adds what a query of name, runs, stopped, passed and failed counts.
QString HistoryDatabase::addTallies(const QString& statement, const QVariantList& values,
                                    Tallies* tallies)
{
    QSqlQuery query(m_database);
    if (QSqlError error = runStatement(query, statement, values); error.isValid())
        return failure(error);
    while (query.next()) {
        RunTally& tally = (*tallies)[query.value(0).toString()];
        tally.runs += query.value(1).toLongLong();
        tally.stopped += query.value(2).toLongLong();
        tally.passed += query.value(3).toLongLong();
        tally.failed += query.value(4).toLongLong();
    }
    return {};
}

QString HistoryDatabase::runs(const HistoryFilter& filter, const RunPage& page,
                              QVector<HistoryRun>* runs)
{
    const Call call(*this);
    runs->clear();
    if (QString error = open(); !error.isEmpty())
        return error;
    const bool older = page.towards == RunPage::Towards::Older;
    Condition condition = conditionOf(boundedBy(filter, page));
    // The bound on the start time alone, which the condition after it implies, lets the
    // indexes start at the run given instead of walking the runs before it.
    if (page.from) {
        const RunKey& from = *page.from;
        condition.add(older ? "started_utc_ms <= ? AND (started_utc_ms < ? OR run_id < ?)"
                            : "started_utc_ms >= ? AND (started_utc_ms > ? OR run_id > ?)",
                      {from.startedUtcMs, from.startedUtcMs, from.runId});
    }
    const QLatin1String order(older ? "DESC" : "ASC");
    QSqlQuery query(m_database);
    if (QSqlError error = runStatement(
            query,
            QStringLiteral("SELECT %1 FROM gong_runs%2 ORDER BY started_utc_ms %3, run_id %3 "
                           "LIMIT ? OFFSET ?")
                .arg(kRunColumns, condition.where(), order),
            condition.values + QVariantList{page.limit, page.skip});
        error.isValid())
        return failure(error);
    while (query.next())
        runs->append(runAt(query));
    if (!older)
        std::reverse(runs->begin(), runs->end());
    return {};
}

QString HistoryDatabase::rows(const QString& runId, QVector<HistoryRow>* rows)
{
    const Call call(*this);
    rows->clear();
    if (QString error = open(); !error.isEmpty())
        return error;
    QSqlQuery query(m_database);
    if (QSqlError error = runStatement(
            query,
            QStringLiteral("SELECT step, channel, setting_v, measured_a, max_a, min_a, verdict "
                           "FROM gong_run_rows WHERE run_id = ? ORDER BY step, channel"),
            {runId});
        error.isValid())
        return failure(error);
    while (query.next())
        rows->append({query.value(0).toInt(), query.value(1).toInt(),
                      optionalNumber(query.value(2)), optionalNumber(query.value(3)),
                      optionalNumber(query.value(4)), optionalNumber(query.value(5)),
                      query.value(6).toString()});
    return {};
}
