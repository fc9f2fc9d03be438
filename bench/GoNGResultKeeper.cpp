/*
 * Keeps each run's results from record() until a write reports success. Every record gets a fresh
 * id and a slot in m_held. Writes are jobs posted to m_writer's thread, and each outcome returns
 * to this object's thread as a queued call to written(). A failed write emits notRecorded() and
 * leaves the results held until retry(), recordUnder() or discard() comes. finish() stops the
 * writer, delivers the outcomes still queued, then stores what remains once more directly.
 */
#include "GoNGResultKeeper.h"

#include <QCoreApplication>

GoNGResultKeeper::GoNGResultKeeper(QString dataFolder, const Timing& timing, QObject* parent)
    : QObject(parent), m_dataFolder(std::move(dataFolder)), m_timing(timing),
      m_writer(std::make_unique<JobThread>(QStringLiteral("GO/NG results")))
{
}

GoNGResultKeeper::~GoNGResultKeeper()
{
    // without a close that reports them, the errors go where a program's warnings go
    for (const QString& error : finish())
        qWarning("%s", qPrintable(error));
}

void GoNGResultKeeper::record(const QString& recorderName, const GoNGResultStore::ResultRows& rows,
                              const QDateTime& recorded)
{
    // Ids start at 1 and only grow, so a discarded id is never given to new results.
    const int id = ++m_lastId;
    m_held.insert(id, {recorderName, rows, recorded});
    write(id);
}

void GoNGResultKeeper::retry(int id)
{
    if (m_held.contains(id))
        write(id);
}

void GoNGResultKeeper::recordUnder(int id, const QString& recorderName)
{
    const auto held = m_held.find(id);
    if (held == m_held.end())
        return;
    held->recorderName = recorderName;
    write(id);
}

void GoNGResultKeeper::discard(int id)
{
    m_held.remove(id);
}

void GoNGResultKeeper::write(int id)
{
    if (m_finished)
        return;
    // The held results are copied when the job is posted, so a later recordUnder() does not change
    // a write already queued; it posts a write of its own.
    m_writer->post([this, id, held = m_held.value(id)] {
        const GoNGResultStore::StoreOutcome outcome = recordWaitingForLock(
            m_dataFolder, held.recorderName, held.rows, held.recorded, m_timing);
        // Queued with this object as context, written() runs on this object's thread, never on the
        // writer's.
        QMetaObject::invokeMethod(
            this, [this, id, name = held.recorderName, outcome] { written(id, name, outcome); },
            Qt::QueuedConnection);
    });
}

void GoNGResultKeeper::written(int id, const QString& recorderName,
                               const GoNGResultStore::StoreOutcome& outcome)
{
    if (outcome.error.isEmpty()) {
        m_held.remove(id);
        Q_EMIT recorded(recorderName);
        return;
    }
    // discarded meanwhile, or finished: no one is asked any more
    if (m_held.contains(id) && !m_finished)
        Q_EMIT notRecorded(id, outcome.error, recorderName);
}

QStringList GoNGResultKeeper::finish()
{
    // A second call returns nothing, so the destructor's call after the close's call reports
    // nothing twice.
    if (std::exchange(m_finished, true))
        return {};
    m_writer.reset();
    // what the writes reported, before their results are tried again
    QCoreApplication::sendPostedEvents(this, QEvent::MetaCall);
    QStringList errors;
    for (const Held& held : std::as_const(m_held)) {
        // At the close this stores directly, without waiting for a held table's lock.
        const QString error =
            GoNGResultStore::store(m_dataFolder, held.recorderName, held.rows, held.recorded).error;
        if (!error.isEmpty())
            errors << error;
    }
    m_held.clear();
    return errors;
}
