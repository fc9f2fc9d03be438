#include "GoNGRunner.h"

#include "GoNGListModel.h"
#include "NumberText.h"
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

void GoNGRunner::Judge(const std::array<double, 3>& currents)
{
    if (!isRunning())
        return;
    for (int channel = 1; channel <= 3; ++channel) {
        if (!m_goNG.isJudged(m_stepIndex, channel))
            continue;
        const double current = currents[static_cast<size_t>(channel - 1)];
        const double upper = ParseReplyNumber(m_goNG.upperLimit(m_stepIndex, channel));
        const double lower = ParseReplyNumber(m_goNG.lowerLimit(m_stepIndex, channel));
        const bool pass = upper >= current && lower <= current;
        m_goNG.setResult(m_stepIndex, channel,
                         {FormatGeneralLocal(current),
                          pass ? QStringLiteral("Pass") : QStringLiteral("NoPass")});
        Q_EMIT judged(m_stepIndex, channel, current, pass);
    }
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
