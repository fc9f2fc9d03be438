#pragma once

#include "HistoryFilter.h"
#include "HistoryRun.h"
#include "HistorySettings.h"
#include "ServerCallGuard.h"
#include "ServerProbe.h"

#include <QMap>
#include <QSqlDatabase>
#include <QStringList>
#include <QVariant>
#include <QVector>

#include <memory>
#include <optional>

// How the runs of one recorder name ended: what a search's counts are made of.
struct RunTally
{
    qint64 runs = 0;
    qint64 stopped = 0;
    qint64 passed = 0; // completed with the verdict Pass
    qint64 failed = 0; // completed with the verdict NoPass
};

// One connection to a run history: an SQLite file (write-ahead log) or a PostgreSQL server, with
// the same tables on both, made when missing:
//
//   history_schema (version)                      the tables' version, SchemaVersion
//   gong_runs      (run_id, started_utc_ms, ended_utc_ms, recorder_name, serial_number,
//                   operator_name, station, verdict, stopped)
//   gong_run_rows  (run_id, step, channel, setting_v, measured_a, max_a, min_a, verdict)
//   gong_run_days  (recorder_name, day, runs, stopped, passed, failed)
//                                                 the runs of each recorder name and UTC day by
//                                                 how they ended, kept with each run stored
//
// Times are milliseconds since 1970 in UTC; a verdict is "Pass", "NoPass" or "" (not judged);
// stopped is 1 for a run stopped before its end. Every value goes into a statement as a bound
// parameter.
//
// The connection belongs to the thread that opens it. It is opened on first use; after a failed
// statement it is closed, so that the next use connects anew (a server that went away and came
// back is reached again). Each operation returns "" or an error text that names the history and
// the cause.
//
// On a server every operation, connecting included, is bounded by a ServerCallGuard: one the
// caller gives, so that it can interrupt the operation from another thread, or one of the
// database's own with the usual limit. The server also ends a statement that runs longer than
// most of that limit itself, so that a server that merely works slowly answers with its own
// error and keeps the connection.
class HistoryDatabase
{
public:
    static constexpr int kSchemaVersion = 1;

    explicit HistoryDatabase(HistoryTarget target, std::shared_ptr<ServerCallGuard> guard = {});
    ~HistoryDatabase();
    HistoryDatabase(const HistoryDatabase&) = delete;
    HistoryDatabase& operator=(const HistoryDatabase&) = delete;

    const HistoryTarget& target() const { return m_target; }
    // Connects unless connected, and makes the tables unless they are there.
    QString open();
    void close();
    bool isOpen() const;
    // How the last attempt to reach the server went (Connected for a file).
    ServerProbe::Outcome lastProbe() const { return m_lastProbe; }

    // Stores the run and its rows in one transaction. A run whose id is there already is left
    // as it is, so a run stored twice is kept once.
    QString storeRun(const HistoryRun& run);
    // Reads the run with its rows; `found` tells whether it is there.
    QString readRun(const QString& id, HistoryRun* run, bool* found);
    // The ids of the `limit` earliest started runs (all without a limit), the earliest first.
    QString runIds(QStringList* ids, int limit = -1);
    QString runCount(qint64* count);
    QString removeRun(const QString& id);

    // The runs the filter takes, counted per recorder name in the order of the names; names
    // without such runs are left out.
    QString yields(const HistoryFilter& filter, QVector<RecorderYield>* yields);
    // The part `page` of the list of runs the filter takes, without their rows, the latest
    // started first.
    QString runs(const HistoryFilter& filter, const RunPage& page, QVector<HistoryRun>* runs);
    // The rows of a run in step and channel order.
    QString rows(const QString& runId, QVector<HistoryRow>* rows);

private:
    class Call;

    QString connect();
    QString connectServer();
    void watchSocket();
    QString tallyRuns(HistoryFilter filter, QMap<QString, RunTally>* tallies);
    QString tallyByDays(const HistoryFilter& filter, QMap<QString, RunTally>* tallies);
    QString addTallies(const QString& statement, const QVariantList& values,
                       QMap<QString, RunTally>* tallies);
    QString makeSchema();
    QString failure(const QString& cause);
    QString failure(const class QSqlError& error);
    bool beginWrite();
    bool commit();

    HistoryTarget m_target;
    std::shared_ptr<ServerCallGuard> m_guard; // on a server only
    int m_callDepth = 0;
    QString m_connectionName;
    QSqlDatabase m_database;
    ServerProbe::Outcome m_lastProbe = ServerProbe::Connected;
    bool m_broken = false; // a statement failed; closed at the next use
    bool m_inTransaction = false;
};
