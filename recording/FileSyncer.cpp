/*
 * FileSyncer runs one thread that syncs files off the thread that writes them. A watched file is
 * synced once its first unsynced write is an interval old; finished files are synced once and then
 * let go; queued folders are synced too. All of this state is shared under m_mutex: m_wake wakes
 * the thread when there is work, and m_idle wakes waitUntilSynced() once nothing is left. The
 * thread works on folders first, then finished files, then the watched file.
 */
#include "FileSyncer.h"

#include "DurableFile.h"

FileSyncer::FileSyncer(int intervalMs, FailureHandler onFailure)
    : m_interval(std::chrono::milliseconds(intervalMs)), m_onFailure(std::move(onFailure)),
      m_thread([this] { run(); })
{
}

FileSyncer::~FileSyncer()
{
    {
        const std::lock_guard<std::mutex> lock(m_mutex);
        m_stopping = true;
        // m_syncNow makes a dirty watched file due at once, so its sync runs before the thread
        // returns; run() returns only when no task is left.
        m_syncNow = true;
    }
    m_wake.notify_all();
    m_thread.join();
}

void FileSyncer::watch(std::shared_ptr<const DurableFile> file)
{
    const std::lock_guard<std::mutex> lock(m_mutex);
    m_watched = std::move(file);
    // A newly watched file starts clean; its first written() marks it dirty.
    m_dirty = false;
}

void FileSyncer::written()
{
    {
        const std::lock_guard<std::mutex> lock(m_mutex);
        // Later writes keep the earlier m_dirtySince, so the interval counts from the first
        // unsynced write. With 1000 ms, writes at 0, 300 and 900 ms bring a sync at 1000 ms.
        if (m_dirty || !m_watched)
            return;
        m_dirty = true;
        m_dirtySince = Clock::now();
    }
    m_wake.notify_all();
}

void FileSyncer::finish(std::shared_ptr<const DurableFile> file)
{
    {
        const std::lock_guard<std::mutex> lock(m_mutex);
        // A finished file's own queued sync covers whatever it had left unsynced.
        if (m_watched == file) {
            m_watched.reset();
            m_dirty = false;
        }
        m_finished.push_back(std::move(file));
    }
    m_wake.notify_all();
}

void FileSyncer::syncFolder(const QString& folder)
{
    {
        const std::lock_guard<std::mutex> lock(m_mutex);
        m_folders.push_back(folder);
    }
    m_wake.notify_all();
}

void FileSyncer::waitUntilSynced()
{
    std::unique_lock<std::mutex> lock(m_mutex);
    m_syncNow = true;
    m_wake.notify_all();
    // Waits until no task is running and nothing is queued or dirty; m_syncNow makes the watched
    // file's sync due without waiting out the interval.
    m_idle.wait(lock,
                [this] { return !m_busy && !m_dirty && m_finished.empty() && m_folders.empty(); });
}

FileSyncer::Statistics FileSyncer::statistics() const
{
    const std::lock_guard<std::mutex> lock(m_mutex);
    return m_statistics;
}

std::function<QString()> FileSyncer::nextTask(Clock::time_point now)
{
    // A new file's name first: its rows are of no use after a power cut without it.
    if (!m_folders.empty()) {
        const QString folder = m_folders.front();
        m_folders.pop_front();
        return [folder] { return ::syncFolder(folder); };
    }
    if (!m_finished.empty()) {
        std::shared_ptr<const DurableFile> file = std::move(m_finished.front());
        m_finished.pop_front();
        // the file closes when the last owner lets go of it, here after its sync
        return [file = std::move(file)] { return file->sync(); };
    }
    if (m_dirty && (m_syncNow || now >= m_dirtySince + m_interval)) {
        // Cleared before the sync runs, so a write arriving during the sync marks the file dirty
        // again.
        m_dirty = false;
        return [file = m_watched] { return file->sync(); };
    }
    return {};
}

QString FileSyncer::timed(const std::function<QString()>& sync)
{
    const Clock::time_point start = Clock::now();
    QString error = sync();
    const auto took = std::chrono::duration_cast<std::chrono::microseconds>(Clock::now() - start);
    const std::lock_guard<std::mutex> lock(m_mutex);
    ++m_statistics.syncs;
    m_statistics.longestSync = std::max(m_statistics.longestSync, took);
    return error;
}

void FileSyncer::run()
{
    std::unique_lock<std::mutex> lock(m_mutex);
    for (;;) {
        if (std::function<QString()> task = nextTask(Clock::now())) {
            m_busy = true;
            lock.unlock();
            const QString error = timed(task);
            task = nullptr; // a finished file closes outside the lock
            if (!error.isEmpty() && m_onFailure)
                m_onFailure(error);
            lock.lock();
            m_busy = false;
            continue;
        }
        // Cleared only once no task is left, so a requested immediate sync lasts through the whole
        // queue.
        m_syncNow = false;
        m_idle.notify_all();
        if (m_stopping)
            return;
        // When dirty, the wait ends at the sync's due time at the latest; the loop checks for work
        // again on any wakeup.
        if (m_dirty)
            m_wake.wait_until(lock, m_dirtySince + m_interval);
        else
            m_wake.wait(lock);
    }
}
