#pragma once

#include "HistoryDatabase.h"

#include <memory>

// Keeps every GO/NG run a bench completes or stops, and loses none: in the history, or, while
// the history cannot take it, in the bench's outbox (a local SQLite file of the same tables) until
// a later delivery. A run for a server goes into the outbox first, so that it is on disk before
// the network is tried; a run for the local history file goes there directly.
//
// Delivery takes the outbox's runs oldest first and removes each once the history has it.
// Should the removal fail after the history took the run, the next delivery stores it again,
// which the history ignores (the run id is its key), so each run is there exactly once.
//
// Runs neither the history nor the outbox could take are held in memory and tried again at each
// delivery. Everything runs on the thread that calls, which owns the connections.
class HistoryRecorder
{
public:
    HistoryRecorder(const QString& outboxPath, HistoryTarget target);

    const HistoryTarget& target() const { return m_history->target(); }
    // Later runs and deliveries go to `target`.
    void setTarget(const HistoryTarget& target);

    // Keeps the run and delivers what waits.
    void record(const HistoryRun& run);
    // Delivers what waits, until the history fails.
    void deliver();
    // From now on runs for a server only go into the outbox, and nothing is sent: the program is
    // closing, and an unreachable server would keep it waiting.
    void holdBackServer() { m_serverHeldBack = true; }

    // Runs that the history does not hold yet.
    int waiting() const { return m_outboxRuns + int(m_unsaved.size()); }
    // Why they wait, or "" when none does.
    const QString& reason() const { return m_reason; }
    // How the last attempt to reach a server went.
    ServerProbe::Outcome lastProbe() const { return m_history->lastProbe(); }

private:
    bool deliverOutbox();
    bool deliverUnsaved();
    void keepUnsavedInOutbox();
    void countOutbox();
    bool outboxExists() const;
    void note(const QString& error);

    HistoryDatabase m_outbox;
    std::unique_ptr<HistoryDatabase> m_history;
    QVector<HistoryRun> m_unsaved; // in neither the history nor the outbox, oldest first
    int m_outboxRuns = 0;
    QString m_reason;
    bool m_serverHeldBack = false;
};
