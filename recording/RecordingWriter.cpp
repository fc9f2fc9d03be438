/*
 * Runs every recording step on one worker thread. Each public call wraps its step in a closure,
 * and post() queues it under m_mutex. loop() takes the whole queue at once, runs it, flushes the
 * files, then publishes the status. m_files and m_recording are touched only by queued work, so
 * they need no lock, while m_work, m_busy, m_stopping and m_status are shared under m_mutex. Step
 * errors and sync errors both reach check() on the writing thread, which abandons the files and
 * calls the failure handler.
 */
#include "RecordingWriter.h"

RecordingWriter::RecordingWriter(const QString& folder, int syncIntervalMs,
                                 FailureHandler onFailure, FileHandler onNewFile)
    : m_onFailure(std::move(onFailure)), m_onNewFile(std::move(onNewFile)),
      m_syncer(syncIntervalMs,
               [this](const QString& error) { post([this, error] { check(error); }); }),
      m_files(folder, m_syncer), m_thread([this] { loop(); })
{
}

RecordingWriter::~RecordingWriter()
{
    // A sync that fails meanwhile posts its report, which is handled before the thread ends.
    post([this] { m_syncer.waitUntilSynced(); });
    {
        const std::lock_guard<std::mutex> lock(m_mutex);
        m_stopping = true;
    }
    m_wake.notify_all();
    m_thread.join();
}

void RecordingWriter::post(std::function<void()> work)
{
    {
        const std::lock_guard<std::mutex> lock(m_mutex);
        m_work.push_back(std::move(work));
    }
    m_wake.notify_all();
}

void RecordingWriter::closeUnfinished(qint64 time)
{
    post([this, time] { m_files.closeUnfinished(time); });
}

void RecordingWriter::begin(quint64 recording, qint64 time, const QString& note)
{
    post([this, recording, time, note] {
        m_recording = recording;
        check(m_files.begin(time, note));
    });
}

void RecordingWriter::addRow(const TrendRow& row)
{
    post([this, row] { check(m_files.addRow(row)); });
}

void RecordingWriter::addNote(qint64 time, const QString& text)
{
    post([this, time, text] { m_files.addNote(time, text); });
}

void RecordingWriter::end(qint64 time, const QString& note)
{
    post([this, time, note] { check(m_files.end(time, note)); });
}

void RecordingWriter::setFileLimit(qint64 bytes)
{
    post([this, bytes] { m_files.setFileLimit(bytes); });
}

void RecordingWriter::run(std::function<void()> task)
{
    post(std::move(task));
}

void RecordingWriter::waitUntilWritten()
{
    std::unique_lock<std::mutex> lock(m_mutex);
    // Waits for an empty queue and no running batch; m_busy must be checked too, because loop()
    // empties m_work before it runs the batch.
    m_idle.wait(lock, [this] { return m_work.empty() && !m_busy; });
}

void RecordingWriter::waitUntilSynced()
{
    waitUntilWritten();
    m_syncer.waitUntilSynced();
}

RecordingWriter::Status RecordingWriter::status() const
{
    const std::lock_guard<std::mutex> lock(m_mutex);
    return m_status;
}

void RecordingWriter::check(const QString& error)
{
    if (error.isEmpty())
        return;
    const QString keptIn = m_files.filePath();
    m_files.abandon();
    if (m_onFailure)
        m_onFailure(m_recording, error, keptIn);
}

void RecordingWriter::publishStatus()
{
    const Status status{m_files.filePath(), m_files.fileSize()};
    bool newFile = false;
    {
        const std::lock_guard<std::mutex> lock(m_mutex);
        // Only a change to a non-empty path counts as a new file, so ending a recording calls no
        // handler; the handler itself runs outside the lock.
        newFile = status.filePath != m_status.filePath && !status.filePath.isEmpty();
        m_status = status;
    }
    if (newFile && m_onNewFile)
        m_onNewFile();
}

void RecordingWriter::loop()
{
    std::unique_lock<std::mutex> lock(m_mutex);
    for (;;) {
        m_wake.wait(lock, [this] { return m_stopping || !m_work.empty(); });
        // An empty queue after waking means m_stopping is set; work queued before stopping is
        // still drained, since the wait returns while any remains.
        if (m_work.empty())
            return;
        // everything handed over so far goes to the system in one write
        std::deque<std::function<void()>> batch;
        batch.swap(m_work);
        m_busy = true;
        lock.unlock();
        for (const std::function<void()>& work : batch)
            work();
        batch.clear();
        // A flush error goes through check() just like the error of a step.
        check(m_files.flush());
        publishStatus();
        lock.lock();
        m_busy = false;
        // m_idle is notified only when no newer work arrived during the batch; otherwise waiters
        // go on waiting through the next batch.
        if (m_work.empty())
            m_idle.notify_all();
    }
}
