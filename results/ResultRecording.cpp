/*
 * Stores a completed run's rows, and while the result table is locked tries again after a pause,
 * until a further pause would carry the whole wait past its limit.
 */
#include "ResultRecording.h"

#include <QElapsedTimer>
#include <QThread>

GoNGResultStore::StoreOutcome recordWaitingForLock(const QString& programDir,
                                                   const QString& recorderName,
                                                   const GoNGResultStore::ResultRows& rows,
                                                   const QDateTime& recorded,
                                                   const ResultRecordingTiming& timing)
{
    QElapsedTimer waited;
    waited.start();
    while (true) {
        const GoNGResultStore::StoreOutcome outcome = GoNGResultStore::store(
            programDir, recorderName, rows, recorded, timing.attemptTimeoutMs);
        // Gives up before a pause that would end past lockWaitMs: with 200 ms pauses and a 10000
        // ms wait, a locked try made after 9800 ms is the last, and its locked outcome is
        // returned.
        if (!outcome.locked || waited.elapsed() + timing.retryIntervalMs >= timing.lockWaitMs)
            return outcome;
        QThread::msleep(static_cast<unsigned long>(timing.retryIntervalMs));
    }
}
