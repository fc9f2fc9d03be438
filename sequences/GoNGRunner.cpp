#include "GoNGRunner.h"

#include "GoNGListModel.h"
#include "ScpiCommands.h"

GoNGRunner::GoNGRunner(GoNGListModel& goNG, CommandSink sink, QObject* parent)
    : StepListRunner(goNG, std::move(sink), QStringLiteral("Timer_RunGoNG"), parent), m_goNG(goNG)
{
    connect(&stepTimer(), &QTimer::timeout, this, &GoNGRunner::Timer_RunGoNGTimer);
}

QString GoNGRunner::Run()
{
    if (const QString error = takeStepTimes(); !error.isEmpty() || StepCount() == 0)
        return error;
    m_stepIndex = 0;
    // The first step sends only the channels that are judged; later steps send every
    // channel with a voltage.
    queueStep(true);
    markStarted(stepTimeMs());
    return {};
}

void GoNGRunner::Timer_RunGoNGTimer()
{
    if (!isRunning())
        return;
    if (++m_stepIndex >= StepCount()) {
        Stop();
        Q_EMIT completed();
        return;
    }
    setStepInterval(stepTimeMs());
    queueStep(false);
}

void GoNGRunner::Judge(const PerChannel<double>& currents)
{
    if (!isRunning())
        return;
    for (const int channel : kChannels) {
        if (!m_goNG.isJudged(m_stepIndex, channel))
            continue;
        const double current = currents[channelSlot(channel)];
        const GoNGLimits limits = m_goNG.limits(m_stepIndex, channel);
        const bool pass = limits.upper >= current && limits.lower <= current;
        m_goNG.setReading(m_stepIndex, channel, GoNGReading{current, pass});
        Q_EMIT judged(m_stepIndex, channel, current, pass);
    }
}

void GoNGRunner::takeMeasured(Quantity quantity, const PerChannel<double>& values)
{
    if (quantity == Quantity::Current)
        Judge(values);
}

QString GoNGRunner::stepVoltage(int channel, bool fullTest) const
{
    const QString setting = m_goNG.setting(m_stepIndex, channel);
    return ValueOrN(setting, fullTest ? m_goNG.isJudged(m_stepIndex, channel) : TakesPart(setting));
}

void GoNGRunner::queueStep(bool fullTest)
{
    showStep();
    m_sink(BuildAppVoltCommand(stepVoltage(1, fullTest), stepVoltage(2, fullTest),
                               stepVoltage(3, fullTest)));
}
