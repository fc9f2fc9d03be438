#include "RunKeeper.h"

#include <QFileInfo>

RunKeeper::RunKeeper(const QString& outboxPath, const HistoryTarget& target)
    : m_outbox(localTarget(outboxPath))
{
    setTarget(target);
}

void RunKeeper::setTarget(const HistoryTarget& target)
{
    if (target.isServer())
        m_localHistory.reset();
    else if (!m_localHistory || m_localHistory->target() != target)
        m_localHistory = std::make_unique<HistoryDatabase>(target);
}

void RunKeeper::keep(const HistoryRun& run)
{
    m_held.append(run);
    keepHeld();
}

void RunKeeper::keepHeld()
{
    m_reason.clear();
    while (!m_held.isEmpty() && keepOne(m_held.first()))
        m_held.removeFirst();
    countOutbox();
}

bool RunKeeper::keepOne(const HistoryRun& run)
{
    if (m_localHistory) {
        const QString error = m_localHistory->storeRun(run);
        if (error.isEmpty())
            return true;
        note(error);
    }
    const QString error = m_outbox.storeRun(run);
    note(error);
    return error.isEmpty();
}

void RunKeeper::countOutbox()
{
    // the outbox file is made by the first run that goes into it
    if (!QFileInfo::exists(m_outbox.target().filePath)) {
        m_outboxRuns = 0;
        return;
    }
    note(m_outbox.runCount(&m_outboxRuns));
}

void RunKeeper::note(const QString& error)
{
    // the first failure is the cause; what failed after it followed from it
    if (m_reason.isEmpty())
        m_reason = error;
}
