#pragma once

#include "GoNGRunRecord.h"

#include <QDateTime>
#include <QSqlDatabase>
#include <QString>
#include <QStringList>
#include <QVector>

// The GO/NG result tables: one SQLite file per recorder name in the program's "db" folder,
// each holding one table of the six fields Channel (integer), Setting, Real, Max, Min and Pass
// (texts of at most 20 characters), three rows per step in insertion order. Beside it, the table
// GoNGRun holds when the run was recorded (Recorded: ISO 8601 local time with its UTC offset).
namespace GoNGResultStore {

inline constexpr char kTableName[] = "GoNGResults";
inline constexpr char kRunTableName[] = "GoNGRun";
inline constexpr int kTextWidth = 20;
// how long a store waits at most for a table that another program holds locked, unless told
inline constexpr int kBusyTimeoutMs = 1000;

// One row of a result table: the channel and the texts of Setting, Real, Max, Min and Pass.
struct ResultRow
{
    int channel = 0;
    QStringList texts;
    bool operator==(const ResultRow& other) const
    {
        return channel == other.channel && texts == other.texts;
    }
};
using ResultRows = QVector<ResultRow>;

// What a store has come to: "" or an error text that names the table file and the cause in
// SQLite's words ("database is locked", "file is not a database", ...); `locked` when the cause
// is another program holding the file, which may be over soon.
struct StoreOutcome
{
    QString error;
    bool locked = false;
};

// "<programDir>/db"
QString resultFolder(const QString& programDir);

// The table file for a recorder name: the name as it is when it contains ".DB" in any letter
// case, otherwise the name followed by ".db"; empty when the name is no valid file name.
QString tableFileName(const QString& recorderName);

// Creates an empty result table in the file at `path`; returns an error text or "".
QString CreateGoNGResultTable(const QString& path);

// The rows that a run's rows make: three per step, in step order, the five texts of a channel
// that took no part in its step all "N", texts cut to TextWidth.
ResultRows rowsOf(const QVector<GoNGRunRecord::Row>& rows);
// The same for the whole GO/NG list with its results as they stand.
ResultRows rowsOf(const GoNGListModel& goNG);

// Records `rows` under the recorder name as the run recorded at `recorded`, replacing the rows
// of an earlier run. The table is rewritten in one transaction, so a failure leaves the earlier
// rows as they were. Waits up to `busyTimeoutMs` for a file that another program holds.
StoreOutcome store(const QString& programDir, const QString& recorderName, const ResultRows& rows,
                   const QDateTime& recorded, int busyTimeoutMs = kBusyTimeoutMs);

// Records the whole GO/NG list with its results under the recorder name, now; "" or the error.
QString SaveGoNGResults(const QString& programDir, const QString& recorderName,
                        const GoNGListModel& goNG);

// When the run in the table file open on `database` was recorded; invalid when the file does
// not say.
QDateTime runRecorded(const QSqlDatabase& database);

} // namespace GoNGResultStore
