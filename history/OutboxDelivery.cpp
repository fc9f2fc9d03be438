#include "OutboxDelivery.h"

#include <QFileInfo>

#include <algorithm>

namespace {

// ids read from the outbox at a time, so that a large backlog is never read at once
constexpr int kBatchRuns = 100;

} // namespace

OutboxDelivery::OutboxDelivery(const QString& outboxPath, const HistoryTarget& target,
                               std::shared_ptr<ServerCallGuard> guard)
    : m_outbox(localTarget(outboxPath)), m_guard(std::move(guard)),
      m_history(std::make_unique<HistoryDatabase>(target, m_guard))
{
}

void OutboxDelivery::setTarget(const HistoryTarget& target)
{
    if (target != m_history->target())
        m_history = std::make_unique<HistoryDatabase>(target, m_guard);
}

void OutboxDelivery::deliver(const Progress& progress)
{
    m_failure.clear();
    while (countOutbox() && m_outboxRuns > 0 && (!progress || progress(m_outboxRuns)) &&
           deliverBatch(progress)) {
    }
    // the count is taken again, with the runs kept meanwhile
    countOutbox();
    // the reason of an earlier delivery holds until a run goes through or none waits
    if (!m_failure.isEmpty())
        m_reason = m_failure;
    else if (m_outboxRuns == 0)
        m_reason.clear();
}

// False when the delivery is to end.
bool OutboxDelivery::deliverBatch(const Progress& progress)
{
    QStringList ids;
    return note(m_outbox.runIds(&ids, kBatchRuns)) &&
           std::all_of(ids.cbegin(), ids.cend(),
                       [&](const QString& id) { return deliverRun(id, progress); });
}

// False when the delivery is to end.
bool OutboxDelivery::deliverRun(const QString& id, const Progress& progress)
{
    HistoryRun run;
    bool found = false;
    if (!note(m_outbox.readRun(id, &run, &found)))
        return false;
    // gone since the ids were read
    if (!found)
        return true;
    if (!note(m_history->storeRun(run)) || !note(m_outbox.removeRun(id)))
        return false;
    m_reason.clear();
    m_outboxRuns = qMax<qint64>(0, m_outboxRuns - 1);
    return !progress || progress(m_outboxRuns);
}

// False when the outbox cannot be counted.
bool OutboxDelivery::countOutbox()
{
    // the outbox file is made by the first run that goes into it
    if (!QFileInfo::exists(m_outbox.target().filePath)) {
        m_outboxRuns = 0;
        return true;
    }
    return note(m_outbox.runCount(&m_outboxRuns));
}

// True when `error` is none; the first failure is the cause, what failed after it followed.
bool OutboxDelivery::note(const QString& error)
{
    if (!error.isEmpty() && m_failure.isEmpty())
        m_failure = error;
    return error.isEmpty();
}
