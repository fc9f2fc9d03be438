#include "HistoryRecorder.h"

HistoryRecorder::HistoryRecorder(const QString& outboxPath, HistoryTarget target)
    : m_outbox(LocalTarget(outboxPath)),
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
    // A run for a server is kept on disk before the network is tried.
    if (m_history->target().isServer())
        keepUnsavedInOutbox();
    if (deliverOutbox())
        deliverUnsaved();
    keepUnsavedInOutbox();
    countOutbox();
}

// False when the history failed; trouble with the outbox itself does not keep the runs held in
// memory from the history.
bool HistoryRecorder::deliverOutbox()
{
    QStringList ids;
    if (const QString error = m_outbox.runIds(&ids); !error.isEmpty()) {
        note(error);
        return true;
    }
    for (const QString& id : ids) {
        HistoryRun run;
        bool found = false;
        if (const QString error = m_outbox.readRun(id, &run, &found); !error.isEmpty()) {
            note(error);
            return true;
        }
        if (!found)
            continue;
        if (const QString error = m_history->storeRun(run); !error.isEmpty()) {
            note(error);
            return false;
        }
        if (const QString error = m_outbox.removeRun(id); !error.isEmpty()) {
            note(error);
            return true;
        }
    }
    return true;
}

bool HistoryRecorder::deliverUnsaved()
{
    while (!m_unsaved.isEmpty()) {
        if (const QString error = m_history->storeRun(m_unsaved.first()); !error.isEmpty()) {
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
        if (const QString error = m_outbox.storeRun(m_unsaved.first()); !error.isEmpty()) {
            note(error);
            return;
        }
        m_unsaved.removeFirst();
    }
}

void HistoryRecorder::countOutbox()
{
    QStringList ids;
    if (const QString error = m_outbox.runIds(&ids); !error.isEmpty()) {
        note(error);
        return;
    }
    m_outboxRuns = int(ids.size());
}

void HistoryRecorder::note(const QString& error)
{
    // the first failure is the cause; what failed after it followed from it
    if (m_reason.isEmpty())
        m_reason = error;
}
