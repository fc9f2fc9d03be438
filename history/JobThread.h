#pragma once

#include <QObject>
#include <QThread>

#include <functional>
#include <memory>
#include <mutex>

// A thread of its own that runs the jobs posted to it one after another, in the order they were
// posted. What a job touches belongs to this thread (a database connection, say), or is shared
// with it through the job itself (a std::shared_ptr it holds), so that a thread let go by
// finish() never touches what its owner freed.
class JobThread
{
public:
    explicit JobThread(const QString& name);
    // Runs the jobs posted so far, then ends the thread; unless finish() let it go.
    ~JobThread();
    JobThread(const JobThread&) = delete;
    JobThread& operator=(const JobThread&) = delete;

    // Jobs posted after finish() are dropped.
    void post(std::function<void()> job);
    // True once the jobs posted so far have run, false when they have not within `timeoutMs`.
    bool waitForJobs(int timeoutMs);
    // Ends the thread once the jobs posted so far have run. True when it has ended within
    // `timeoutMs` (-1: however long it takes); otherwise it is let go: it runs its jobs on by
    // itself, or ends with the process, and nothing waits for it.
    bool finish(int timeoutMs);

private:
    QThread* m_thread;  // let go by finish() when its jobs do not end in time
    QObject* m_context; // lives in m_thread; the jobs run as its queued calls
};

// Hands the answers of a worker thread to an object of another thread for as long as that object
// takes them: the object closes the outlet before it goes, and answers posted after that are
// dropped. Shared between the object and the jobs of its worker thread.
class AnswerOutlet
{
public:
    explicit AnswerOutlet(QObject* receiver) : m_receiver(receiver) {}

    // From any thread: `answer` runs in the receiver's thread, if it is still there then.
    void post(std::function<void()> answer);
    // From the receiver's thread.
    void close();

private:
    std::mutex m_mutex;
    QObject* m_receiver;
};
