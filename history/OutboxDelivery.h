#pragma once

#include "HistoryDatabase.h"

#include <functional>
#include <memory>

// Delivers the runs the bench's outbox holds to the history, oldest first, and removes each from
// the outbox once the history has it. Should the removal fail after the history took the run, the
// next delivery stores it again, which the history ignores (the run id is its key), so each run is
// there exactly once. Everything runs on the thread that calls, which owns the connections; on a
// server each operation is bounded by the guard given.
class OutboxDelivery
{
public:
    // Told after each run delivered, and when a delivery starts, how many runs the outbox
    // holds; returns whether to deliver the next one.
    using Progress = std::function<bool(qint64 outboxRuns)>;

    OutboxDelivery(const QString& outboxPath, const HistoryTarget& target,
                   std::shared_ptr<ServerCallGuard> guard = {});

    const HistoryTarget& target() const { return m_history->target(); }
    void setTarget(const HistoryTarget& target);

    // Delivers until the outbox is empty, the history fails, or `progress` says to end.
    void deliver(const Progress& progress = {});

    // The runs in the outbox after the last delivery.
    qint64 waiting() const { return m_outboxRuns; }
    // Why the runs in the outbox wait: why the last delivery that failed did, until a run goes
    // through or none waits; "" when none failed.
    const QString& reason() const { return m_reason; }
    // How the last attempt to reach a server went.
    ServerProbe::Outcome lastProbe() const { return m_history->lastProbe(); }

private:
    bool deliverBatch(const Progress& progress);
    bool deliverRun(const QString& id, const Progress& progress);
    bool countOutbox();
    bool note(const QString& error);

    HistoryDatabase m_outbox;
    std::shared_ptr<ServerCallGuard> m_guard;
    std::unique_ptr<HistoryDatabase> m_history;
    qint64 m_outboxRuns = 0;
    QString m_reason;
    QString m_failure; // of the delivery under way
};
