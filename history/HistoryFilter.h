#pragma once

#include <QDateTime>
#include <QString>

#include <optional>

// Which runs of the history a search takes. Each part left empty takes every run.
struct HistoryFilter
{
    enum class Outcome
    {
        Any,
        Pass,    // completed with the verdict Pass
        NoPass,  // completed with the verdict NoPass
        Stopped, // stopped before the end of the last step
    };

    QDateTime from;       // runs started at or after this time
    QDateTime to;         // runs started before this time
    QString recorderName; // exactly this recorder name
    QString serialNumber; // exactly this serial number
    Outcome outcome = Outcome::Any;
};

// The runs of one recorder name among those a search takes. Yield is the share of passed runs
// among the judged ones: runs that ran to their end with a verdict.
struct RecorderYield
{
    QString recorderName;
    qint64 runs = 0;
    qint64 stopped = 0;
    qint64 judged = 0;
    qint64 passed = 0;

    // passed / judged in percent; none without a judged run
    std::optional<double> yieldPercent() const;
    bool operator==(const RecorderYield& other) const;
};

// A run's place in a search's list, which is ordered by start time and then by id.
struct RunKey
{
    qint64 startedUtcMs = 0;
    QString runId;
};

// Which part of a search's list of runs to read: `limit` runs, `skip` runs away from a starting
// point. Read towards older runs, the starting point is just after `from`, or the newest run
// without it; read towards newer runs, just before `from`, or the oldest run. Skipping costs a
// step per run, so a reader starts from the nearest run it knows.
struct RunPage
{
    enum class Towards
    {
        Older,
        Newer,
    };
    std::optional<RunKey> from;
    Towards towards = Towards::Older;
    qint64 skip = 0;
    int limit = 0;
};
