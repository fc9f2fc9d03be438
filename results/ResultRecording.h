#pragma once

#include "GoNGResultStore.h"

// How a completed run's results wait for a table that another program holds for a moment (a
// copy, a viewer reading it): each try waits at most attemptTimeoutMs for the file, and tries
// follow each other every retryIntervalMs for up to lockWaitMs.
struct ResultRecordingTiming
{
    int attemptTimeoutMs = 100;
    int retryIntervalMs = 200;
    int lockWaitMs = 10000;
};

// Records `rows` under `recorderName` as the run recorded at `recorded`, trying again while the
// file is locked, as `timing` says. Returns when the rows are in the table or it gives up; so it
// runs beside the window, never on its thread. Any other failure, or a lock that outlasts the
// wait, is the outcome's error.
GoNGResultStore::StoreOutcome recordWaitingForLock(const QString& programDir,
                                                   const QString& recorderName,
                                                   const GoNGResultStore::ResultRows& rows,
                                                   const QDateTime& recorded,
                                                   const ResultRecordingTiming& timing);
