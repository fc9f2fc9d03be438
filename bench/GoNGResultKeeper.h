#pragma once

#include "GoNGResultStore.h"
#include "JobThread.h"
#include "ResultRecording.h"

#include <QHash>
#include <QObject>

#include <memory>

// Records the results of each completed GO/NG run in its result table, on a thread of its own,
// and keeps them while they cannot be recorded. A table that another program holds for a while
// is waited for (ResultRecording); when recording fails, the results are held and
// notRecorded() asks what to do with them: try again, record them under another name, or
// discard them. Nothing of a run is lost unless that is the answer.
class GoNGResultKeeper : public QObject
{
    Q_OBJECT
public:
    using Timing = ResultRecordingTiming;

    // The result tables are in the result folder of `dataFolder`.
    explicit GoNGResultKeeper(QString dataFolder, const Timing& timing = Timing(),
                              QObject* parent = nullptr);
    ~GoNGResultKeeper() override;

    // Records `rows` under `recorderName` as the run recorded at `recorded`; returns at once.
    void record(const QString& recorderName, const GoNGResultStore::ResultRows& rows,
                const QDateTime& recorded);
    // The answers for the held results `id` (from notRecorded()).
    void retry(int id);
    void recordUnder(int id, const QString& recorderName);
    void discard(int id);

    // results held and not yet recorded, being written or waiting for an answer
    int pending() const { return int(m_held.size()); }

    // The program closes: the writes handed over are finished, and the results still held are
    // tried once more. Returns the errors of those that could not be recorded.
    QStringList finish();

Q_SIGNALS:
    void recorded(const QString& recorderName);
    // The results `id` meant for `recorderName` could not be recorded (`error` names the table
    // file and the cause); they are held until retry(), recordUnder() or discard().
    void notRecorded(int id, const QString& error, const QString& recorderName);

private:
    struct Held
    {
        QString recorderName;
        GoNGResultStore::ResultRows rows;
        QDateTime recorded;
    };

    void write(int id);
    void written(int id, const QString& recorderName, const GoNGResultStore::StoreOutcome& outcome);

    QString m_dataFolder;
    Timing m_timing;
    QHash<int, Held> m_held;
    int m_lastId = 0;
    bool m_finished = false;
    // goes first, so that every write has ended before what it reports to
    std::unique_ptr<JobThread> m_writer;
};
