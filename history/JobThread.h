#pragma once

#include <QThread>

#include <functional>

// A thread of its own that runs the jobs posted to it one after another, in the order they were
// posted. What a job touches belongs to this thread (a database connection, say); a job that
// reports back posts to an object of the poster's thread, which must outlive this one.
class JobThread
{
public:
    explicit JobThread(const QString& name);
    // Runs the jobs posted so far, then ends the thread.
    ~JobThread();
    JobThread(const JobThread&) = delete;
    JobThread& operator=(const JobThread&) = delete;

    void post(std::function<void()> job);

private:
    QThread m_thread;
    QObject* m_context; // lives in m_thread; the jobs run as its queued calls
};
