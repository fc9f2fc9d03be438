#pragma once

#include "FileSyncer.h"
#include "RecordingFiles.h"

#include <condition_variable>
#include <deque>
#include <functional>
#include <mutex>
#include <thread>

// Writes recordings on a thread of its own, so that neither a slow disk nor a sync ever holds
// up the thread that serves the serial link: each call hands its work over and returns at once.
// The work runs in the order handed over; whatever was handed over is written within moments
// (every reading is the system's well within a second) and synced by the syncer's thread.
//
// An error stops the recording: it is reported once through the failure handler, with the file
// that keeps what was recorded, and the rest of that recording's work is dropped.
class RecordingWriter
{
public:
    // Called on one of the writer's threads: `recording` is the number given to begin(); `keptIn`
    // is the file that holds what the recording wrote, empty when it made none.
    using FailureHandler =
        std::function<void(quint64 recording, const QString& error, const QString& keptIn)>;
    // Called on the writing thread when a new file has begun.
    using FileHandler = std::function<void()>;

    struct Status
    {
        QString filePath; // empty while no file is written
        qint64 fileBytes = 0;
    };

    RecordingWriter(const QString& folder, int syncIntervalMs, FailureHandler onFailure,
                    FileHandler onNewFile = {});
    // Writes and syncs what was handed over, then ends the threads.
    ~RecordingWriter();
    RecordingWriter(const RecordingWriter&) = delete;
    RecordingWriter& operator=(const RecordingWriter&) = delete;

    // Closes the files of recordings that were never ended, with a note at `time`
    // (RecordingFiles::closeUnfinished).
    void closeUnfinished(qint64 time);
    // Begins recording number `recording` at `time` in a new file whose header holds `note`.
    void begin(quint64 recording, qint64 time, const QString& note);
    void addRow(const TrendRow& row);
    void addNote(qint64 time, const QString& text);
    void end(qint64 time, const QString& note);
    void setFileLimit(qint64 bytes);
    // Runs `task` on the writing thread, after the work handed over before it.
    void run(std::function<void()> task);

    // Returns once what was handed over is written (the system has it).
    void waitUntilWritten();
    // Returns once what was handed over is on the disk.
    void waitUntilSynced();

    Status status() const;
    FileSyncer::Statistics syncStatistics() const { return m_syncer.statistics(); }

private:
    void post(std::function<void()> work);
    void loop();
    // on the writing thread: the outcome of a step of the recording
    void check(const QString& error);
    void publishStatus();

    const FailureHandler m_onFailure;
    const FileHandler m_onNewFile;
    FileSyncer m_syncer;
    RecordingFiles m_files;  // the writing thread's alone
    quint64 m_recording = 0; // the writing thread's alone

    mutable std::mutex m_mutex;
    std::condition_variable m_wake;
    std::condition_variable m_idle;
    std::deque<std::function<void()>> m_work;
    bool m_busy = false;
    bool m_stopping = false;
    Status m_status;
    std::thread m_thread;
};
