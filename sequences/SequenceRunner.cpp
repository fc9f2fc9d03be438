#include "SequenceRunner.h"

#include <QTime>

namespace {

QString timeOfDay()
{
    return QTime::currentTime().toString(QStringLiteral("HH:mm:ss"));
}

} // namespace

SequenceRunner::SequenceRunner(CommandSink sink, const QString& timerName, QObject* parent)
    : QObject(parent), m_sink(std::move(sink))
{
    m_timer.setParent(this);
    m_timer.setObjectName(timerName);
    // A coarse timer may end a step up to 5 % early and rounds long steps to whole seconds; a
    // step, in particular a GO/NG step that judges for its whole time, must never end early.
    m_timer.setTimerType(Qt::PreciseTimer);
}

void SequenceRunner::setStepInterval(int ms)
{
    // A timer with no interval would fire continuously; a step of 0 s simply has no end.
    if (ms <= 0) {
        m_timer.stop();
        return;
    }
    m_timer.start(ms);
}

void SequenceRunner::markStarted(int firstIntervalMs)
{
    m_running = true;
    m_linkInterrupted = false;
    m_owedSetting.clear();
    setStepInterval(firstIntervalMs);
    Q_EMIT started();
}

void SequenceRunner::finish()
{
    // The lists may be edited before the link is back, so the commands are taken now.
    if (m_running && m_linkInterrupted) {
        m_owedSetting = currentSetting();
        m_owedSettingName = currentSettingName();
    }
    stop();
}

void SequenceRunner::queueCurrentSetting()
{
    for (const QByteArray& command : currentSetting())
        m_sink(command);
}

void SequenceRunner::stop()
{
    m_timer.stop();
    if (!m_running)
        return;
    m_running = false;
    Q_EMIT stopped();
}

void SequenceRunner::linkInterrupted(const QString& cause)
{
    if (!m_running)
        return;
    if (!std::exchange(m_linkInterrupted, true))
        Q_EMIT notice(tr("%1 Link lost during %2 (%3); the run goes on and applies its setting "
                         "again when the instrument is back.")
                          .arg(timeOfDay(), currentSettingName(), cause));
}

void SequenceRunner::exchangeStarted()
{
    if (!m_owedSetting.isEmpty()) {
        for (const QByteArray& command : std::exchange(m_owedSetting, {}))
            m_sink(command);
        Q_EMIT notice(tr("%1 Link back: %2 applied again, the last setting of the run that "
                         "ended while the link was lost.")
                          .arg(timeOfDay(), m_owedSettingName));
        return;
    }
    if (!m_running || !std::exchange(m_linkInterrupted, false))
        return;
    queueCurrentSetting();
    Q_EMIT notice(tr("%1 Link back: %2 applied again; the run goes on.")
                      .arg(timeOfDay(), currentSettingName()));
}
