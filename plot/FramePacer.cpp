/*
 * The constructor parents and connects the timer; setRunning starts it only before takeOver, and
 * takeOver stops it for good, since nothing clears m_takenOver.
 */
#include "FramePacer.h"

FramePacer::FramePacer(QObject* owner, const std::function<void()>& tick)
{
    m_timer.setParent(owner);
    m_timer.setObjectName(QStringLiteral("frameTimer"));
    m_timer.setInterval(kFrameMs);
    QObject::connect(&m_timer, &QTimer::timeout, owner, tick);
}

void FramePacer::setRunning(bool running)
{
    if (running && !m_takenOver)
        m_timer.start();
    else
        m_timer.stop();
}

void FramePacer::takeOver()
{
    m_takenOver = true;
    m_timer.stop();
}
