/*
 * Runs posted jobs on a dedicated QThread by queuing each one as a call on a context object that
 * lives in that thread, so the thread's event loop runs them in posting order. Shutting down goes
 * through the same queue: a posted quit job stops the loop only after every earlier job.
 * AnswerOutlet sends results back the same way, and guards its receiver with a mutex so that
 * close() and post() never overlap.
 */
#include "JobThread.h"

#include <QSemaphore>

JobThread::JobThread(const QString& name) : m_thread(new QThread), m_context(new QObject)
{
    m_thread->setObjectName(name);
    m_context->moveToThread(m_thread);
    // The context is never deleted directly; it is destroyed through deleteLater once the thread's
    // loop has finished.
    QObject::connect(m_thread, &QThread::finished, m_context, &QObject::deleteLater);
    m_thread->start();
}

JobThread::~JobThread()
{
    if (!m_thread)
        return;
    // the last job: every one posted before it has run
    post([] { QThread::currentThread()->quit(); });
    m_thread->wait();
    delete m_thread;
}

void JobThread::post(std::function<void()> job)
{
    if (m_thread)
        QMetaObject::invokeMethod(m_context, std::move(job), Qt::QueuedConnection);
}

bool JobThread::waitForJobs(int timeoutMs)
{
    if (!m_thread)
        return true;
    const auto ran = std::make_shared<QSemaphore>();
    post([ran] { ran->release(); });
    // The semaphore is shared with the job, so a wait that times out still leaves a live object
    // for the job to release later.
    return ran->tryAcquire(1, timeoutMs);
}

bool JobThread::finish(int timeoutMs)
{
    if (!m_thread)
        return true;
    post([] { QThread::currentThread()->quit(); });
    const bool ended = m_thread->wait(QDeadlineTimer(timeoutMs));
    // A thread still running cannot be deleted; one let go is left to the process's end.
    if (ended)
        delete m_thread;
    // From here on post() drops jobs and the destructor returns at once.
    m_thread = nullptr;
    return ended;
}

void AnswerOutlet::post(std::function<void()> answer)
{
    const std::lock_guard<std::mutex> lock(m_mutex);
    if (m_receiver)
        QMetaObject::invokeMethod(m_receiver, std::move(answer), Qt::QueuedConnection);
}

void AnswerOutlet::close()
{
    const std::lock_guard<std::mutex> lock(m_mutex);
    m_receiver = nullptr;
}
