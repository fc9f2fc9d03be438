#pragma once

#include <QString>

#include <chrono>
#include <condition_variable>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <thread>

class DurableFile;

// Forces a recording's files to the disk on a thread of its own. A sync can take seconds on a
// busy disk; here it holds up neither the thread that writes the rows (which keeps handing
// every reading to the system within moments) nor the one that serves the serial link.
//
// The file being written is synced at most `intervalMs` after its first bytes that are not on
// the disk yet; a finished file (at a new file or the end of a recording) and the folder that
// got a new file are synced at once.
class FileSyncer
{
public:
    // Called on the syncer's thread with the error of a sync that failed.
    using FailureHandler = std::function<void(const QString& error)>;

    struct Statistics
    {
        int syncs = 0;
        std::chrono::microseconds longestSync{0};
    };

    FileSyncer(int intervalMs, FailureHandler onFailure);
    // Syncs what was handed over, then ends the thread.
    ~FileSyncer();
    FileSyncer(const FileSyncer&) = delete;
    FileSyncer& operator=(const FileSyncer&) = delete;

    // The file being written, or none.
    void watch(std::shared_ptr<const DurableFile> file);
    // The watched file has bytes that are not on the disk yet.
    void written();
    // A file that takes no more bytes: synced once more, then closed.
    void finish(std::shared_ptr<const DurableFile> file);
    // `folder` has a new file in it.
    void syncFolder(const QString& folder);
    // Returns once everything written and handed over before the call is on the disk.
    void waitUntilSynced();

    Statistics statistics() const;

private:
    using Clock = std::chrono::steady_clock;

    void run();
    // the next piece of work, or nothing when there is none now (with the lock held)
    std::function<QString()> nextTask(Clock::time_point now);
    QString timed(const std::function<QString()>& sync);

    const Clock::duration m_interval;
    const FailureHandler m_onFailure;

    mutable std::mutex m_mutex;
    std::condition_variable m_wake;
    std::condition_variable m_idle;
    std::shared_ptr<const DurableFile> m_watched;
    bool m_dirty = false;
    Clock::time_point m_dirtySince;
    bool m_syncNow = false; // waitUntilSynced asks for the watched file's bytes now
    std::deque<std::shared_ptr<const DurableFile>> m_finished;
    std::deque<QString> m_folders;
    bool m_busy = false;
    bool m_stopping = false;
    Statistics m_statistics;
    std::thread m_thread;
};
