#pragma once

#include "GoNGResultStore.h"

#include <QElapsedTimer>
#include <QObject>
#include <QTimer>

// The recording of one completed run's results, which it holds until they are in a table file.
//
// A table that another program holds for a moment (a copy, a viewer reading it) is tried again
// and again for up to lockWaitMs, each try waiting at most attemptTimeoutMs for the file and the
// event loop running in between, so that polling and the other timers go on meanwhile. Any
// other failure, or a lock that outlasts the wait, is told by failed(); the results are still
// held then, to be recorded again under the same name or another one.
class ResultRecording : public QObject
{
    Q_OBJECT
public:
    struct Timing
    {
        int attemptTimeoutMs = 100;
        int retryIntervalMs = 200;
        int lockWaitMs = 10000;
    };

    ResultRecording(QString programDir, QString recorderName, GoNGResultStore::ResultRows rows,
                    QDateTime recorded, Timing timing, QObject* parent = nullptr);

    // Records the results under `recorderName` (the name they came with unless another is
    // given), trying again while the file is locked.
    void record();
    void record(const QString& recorderName);

    // One last try, waiting for the file as long as a store does; "" or the error.
    QString recordLastTime();

    const QString& recorderName() const { return m_recorderName; }
    bool isRecorded() const { return m_recorded; }
    // whether a try is waiting for a locked file to be free
    bool isWaiting() const { return m_retry.isActive(); }

Q_SIGNALS:
    void recorded(const QString& recorderName);
    // the error names the table file and the cause
    void failed(const QString& error);

private:
    void attempt();

    QString m_programDir;
    QString m_recorderName;
    GoNGResultStore::ResultRows m_rows;
    QDateTime m_time;
    Timing m_timing;
    QTimer m_retry;
    QElapsedTimer m_waited;
    bool m_recorded = false;
};
