#include "HistoryRecorder.h"

#include <QFileInfo>

HistoryRecorder::HistoryRecorder(const QString& outboxPath, HistoryTarget target)
    : m_outbox(localTarget(outboxPath)),
      m_history(std::make_unique<HistoryDatabase>(std::move(target)))
{
    countOutbox();
}

void HistoryRecorder::setTarget(const HistoryTarget& target)
{
    if (target != m_history->target())
        m_history = std::make_unique<HistoryDatabase>(target);
}

void HistoryRecorder::record(const HistoryRun& run)
{
    m_unsaved.append(run);
    deliver();
}

void HistoryRecorder::deliver()
{
    m_reason.clear();
    const bool server = m_history->target().isServer();
    // A run for a server is kept on disk before the network is tried.
    if (server)
        keepUnsavedInOutbox();
    if (!(server && m_serverHeldBack) && deliverOutbox())
        deliverUnsaved();
    keepUnsavedInOutbox();
    countOutbox();
}

// False when the history failed; trouble with the outbox itself does not keep the runs held in
// memory from the history.
bool HistoryRecorder::deliverOutbox()
{
    if (!outboxExists())
        return true;
    QStringList ids;
    if (QString error = m_outbox.runIds(&ids); !error.isEmpty()) {
        note(error);
        return true;
    }
    for (const QString& id : ids) {
        HistoryRun run;
        bool found = false;
        if (QString error = m_outbox.readRun(id, &run, &found); !error.isEmpty()) {
            note(error);
            return true;
        }
        if (!found)
            continue;
        if (QString error = m_history->storeRun(run); !error.isEmpty()) {
            note(error);
            return false;
        }
        if (QString error = m_outbox.removeRun(id); !error.isEmpty()) {
            note(error);
            return true;
        }
    }
    return true;
}

bool HistoryRecorder::deliverUnsaved()
{
    while (!m_unsaved.isEmpty()) {
        if (QString error = m_history->storeRun(m_unsaved.first()); !error.isEmpty()) {
            note(error);
            return false;
        }
        m_unsaved.removeFirst();
    }
    return true;
}

void HistoryRecorder::keepUnsavedInOutbox()
{
    while (!m_unsaved.isEmpty()) {
        if (QString error = m_outbox.storeRun(m_unsaved.first()); !error.isEmpty()) {
            note(error);
            return;
        }
        m_unsaved.removeFirst();
    }
}

void HistoryRecorder::countOutbox()
{
    if (!outboxExists()) {
        m_outboxRuns = 0;
        return;
    }
    QStringList ids;
    if (QString error = m_outbox.runIds(&ids); !error.isEmpty()) {
        note(error);
        return;
    }
    m_outboxRuns = int(ids.size());
}

// The outbox file is made by the first run that goes into it.
bool HistoryRecorder::outboxExists() const
{
    return QFileInfo::exists(m_outbox.target().filePath);
}

void HistoryRecorder::note(const QString& error)
{
    // the first failure is the cause; what failed after it followed from it
    if (m_reason.isEmpty())
        m_reason = error;
}
