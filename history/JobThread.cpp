#include "JobThread.h"

JobThread::JobThread(const QString& name) : m_context(new QObject)
{
    m_thread.setObjectName(name);
    m_context->moveToThread(&m_thread);
    QObject::connect(&m_thread, &QThread::finished, m_context, &QObject::deleteLater);
    m_thread.start();
}

JobThread::~JobThread()
{
    // the last job: every one posted before it has run
    post([] { QThread::currentThread()->quit(); });
    m_thread.wait();
}

void JobThread::post(std::function<void()> job)
{
    QMetaObject::invokeMethod(m_context, std::move(job), Qt::QueuedConnection);
}
