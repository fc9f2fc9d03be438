#pragma once

#include "HistoryDatabase.h"

#include <memory>

// Puts each finished GO/NG run on the bench's own disk at once, in one synced transaction, before
// anything else happens to it: for a server into the outbox (a local SQLite file of the history's
// tables), from which the delivery takes it; for the local history into that file, or into the
// outbox when the file cannot take it. The server is never touched here, so nothing the network
// does can hold a run up.
//
// A run that not even the outbox takes (a full or read-only disk) is held in memory and tried
// again before the next run and at each retry. Everything runs on the thread that calls, which
// owns the connections.
class RunKeeper
{
public:
    RunKeeper(const QString& outboxPath, const HistoryTarget& target);

    // Later runs are kept for `target`.
    void setTarget(const HistoryTarget& target);
    // Keeps those held in memory, then the run.
    void keep(const HistoryRun& run);
    // Tries again to keep the runs held in memory.
    void keepHeld();

    int held() const { return int(m_held.size()); }
    // The runs in the outbox, as counted after the last run kept.
    qint64 outboxRuns() const { return m_outboxRuns; }
    // Why the last run is not where it belongs, or "".
    const QString& reason() const { return m_reason; }

private:
    bool keepOne(const HistoryRun& run);
    void countOutbox();
    void note(const QString& error);

    HistoryDatabase m_outbox;
    std::unique_ptr<HistoryDatabase> m_localHistory; // when that is where runs go
    QVector<HistoryRun> m_held;                      // in neither, oldest first
    qint64 m_outboxRuns = 0;
    QString m_reason;
};
