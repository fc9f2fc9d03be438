/*
 * Drives a GO/NG run. Each step queues its APP:VOLT command in m_settingsInFlight, and the step
 * timer advances m_stepIndex. A current measured after the step's setting was answered waits in
 * m_pending until the next reply arrives in step. It is then judged against the limits of the step
 * it was taken in. Every way a run ends goes through finish, which drops pending state, snapshots
 * the list into the record and emits ended.
 */
#include "GoNGRunner.h"

#include "GoNGListModel.h"
#include "ScpiCommands.h"

#include <QStringList>

QString GoNGRunEnd::message() const
{
    if (kind == StoppedByFault)
        return GoNGRunner::tr("The GO/NG run was stopped at %1. Nothing of it was recorded.")
            .arg(fault);
    // An operator's stop, or a completed run in which every judged channel was measured, has
    // nothing to tell.
    if (kind == StoppedByOperator || stepsWithoutReading.isEmpty())
        return {};
    QStringList steps;
    for (const int step : stepsWithoutReading)
        steps << QString::number(step);
    return GoNGRunner::tr(
               "The GO/NG run has ended, but no current was measured at the setting of step %1 "
               "(the link to the instrument was silent or out of step). The channels judged in "
               "those steps are recorded as NoPass without a measured current.")
        .arg(steps.join(QStringLiteral(", ")));
}

GoNGRunner::GoNGRunner(GoNGListModel& goNG, CommandSink sink, QObject* parent)
    : StepListRunner(goNG, std::move(sink), QStringLiteral("Timer_RunGoNG"), parent), m_goNG(goNG)
{
    qRegisterMetaType<GoNGRunEnd>();
    connect(&stepTimer(), &QTimer::timeout, this, &GoNGRunner::Timer_RunGoNGTimer);
}

QString GoNGRunner::run()
{
    // The takeStepTimes error is passed on as it is. With no steps that error is empty, so an
    // empty result alone does not mean a run started.
    if (const QString error = takeStepTimes(); !error.isEmpty() || StepCount() == 0)
        return error;
    m_goNG.clearReadings();
    m_record = {};
    m_record.recorderName = m_goNG.recorderName();
    m_record.serialNumber = m_serialNumber;
    m_record.startedUtc = QDateTime::currentDateTimeUtc();
    // Commands and a current left from an earlier run must not be matched or judged in this one.
    m_settingsInFlight.clear();
    m_pending.reset();
    m_stepIndex = 0;
    beginStep();
    markStarted(stepTimeMs());
    return {};
}

void GoNGRunner::stop()
{
    if (isRunning())
        finish({GoNGRunEnd::StoppedByOperator, {}, {}, {}});
    else
        StepListRunner::stop();
}

void GoNGRunner::Timer_RunGoNGTimer()
{
    if (!isRunning())
        return;
    // The index moves on before the check. With 3 steps, the timeout after step index 2 makes it 3
    // and completes the run instead of starting a step.
    if (++m_stepIndex >= StepCount()) {
        complete();
        return;
    }
    setStepInterval(stepTimeMs());
    beginStep();
}

void GoNGRunner::commandAnswered(const QByteArray& command)
{
    if (!isRunning())
        return;
    // This reply was taken in step, so the reading before it stands.
    if (m_pending)
        judge(*std::exchange(m_pending, std::nullopt));
    // Replies are matched against the oldest queued setting only. A reply to any other command
    // just confirms the pending reading above.
    if (m_settingsInFlight.isEmpty() || m_settingsInFlight.constFirst().command != command)
        return;
    // A setting answered after its step has passed is removed without marking the current step as
    // answered.
    if (m_settingsInFlight.takeFirst().step == m_stepIndex)
        m_settingAnswered = true;
}

void GoNGRunner::takeMeasured(Quantity quantity, const PerChannel<double>& values)
{
    // Currents that come before this step's setting is answered are ignored. A newer current
    // replaces one still pending.
    if (quantity == Quantity::Current && isRunning() && m_settingAnswered)
        m_pending = PendingReading{m_stepIndex, values};
}

void GoNGRunner::commandGivenUp(const QByteArray& command, const QString& reason)
{
    // Only the oldest queued setting can fault the run, and the fault names the step that queued
    // it.
    if (!isRunning() || m_settingsInFlight.isEmpty() ||
        m_settingsInFlight.constFirst().command != command)
        return;
    stopForFault(m_settingsInFlight.constFirst().step,
                 tr("its setting \"%1\" was not taken: %2")
                     .arg(QString::fromLatin1(command.trimmed()), reason));
}

void GoNGRunner::readingsInDoubt()
{
    m_pending.reset();
}

void GoNGRunner::linkInterrupted(const QString& cause)
{
    if (isRunning())
        stopForFault(m_stepIndex, tr("the link to the instrument was lost: %1").arg(cause));
}

QByteArrayList GoNGRunner::currentSetting() const
{
    return {BuildAppVoltCommand(stepVoltage(1), stepVoltage(2), stepVoltage(3))};
}

void GoNGRunner::queueCurrentSetting()
{
    for (const QByteArray& command : currentSetting()) {
        m_settingsInFlight.append({command, m_stepIndex});
        // Each setting sent makes the step wait for an answer again before its currents count.
        m_settingAnswered = false;
        m_sink(command);
    }
}

QString GoNGRunner::currentSettingName() const
{
    return tr("step %1").arg(m_stepIndex + 1);
}

QString GoNGRunner::stepVoltage(int channel) const
{
    // The first step sends only the channels that are judged; later steps send every channel
    // with a voltage.
    const QString setting = m_goNG.setting(m_stepIndex, channel);
    return valueOrN(setting,
                    m_stepIndex == 0 ? m_goNG.isJudged(m_stepIndex, channel) : takesPart(setting));
}

void GoNGRunner::beginStep()
{
    showStep();
    queueCurrentSetting();
}

void GoNGRunner::judge(const PendingReading& reading)
{
    for (const int channel : kChannels) {
        if (!m_goNG.isJudged(reading.step, channel))
            continue;
        const double current = reading.currents[channelSlot(channel)];
        const GoNGLimits limits = m_goNG.limits(reading.step, channel);
        // Both limits are inclusive: with upper 2.0 and lower 1.0, a current of 2.0 passes and
        // 2.01 does not.
        const bool pass = limits.upper >= current && limits.lower <= current;
        m_goNG.setReading(reading.step, channel, GoNGReading{current, pass});
    }
}

void GoNGRunner::complete()
{
    // The last reading has not been shown to be in step yet: it does not count.
    m_pending.reset();
    GoNGRunEnd end;
    for (int step = 0; step < StepCount(); ++step) {
        bool withoutReading = false;
        for (const int channel : kChannels) {
            // Only judged channels still without a reading get the NoPass placeholder. A step is
            // listed once, however many of its channels lack a reading.
            if (!m_goNG.isJudged(step, channel) || m_goNG.reading(step, channel))
                continue;
            m_goNG.setReading(step, channel, GoNGReading::none());
            withoutReading = true;
        }
        if (withoutReading)
            end.stepsWithoutReading << step + 1;
    }
    finish(end);
}

void GoNGRunner::stopForFault(int step, const QString& what)
{
    finish({GoNGRunEnd::StoppedByFault, tr("step %1: %2").arg(step + 1).arg(what), {}, {}});
}

void GoNGRunner::finish(GoNGRunEnd end)
{
    m_pending.reset();
    m_settingsInFlight.clear();
    // The list holds this run's readings alone: they were emptied when it started.
    end.record = m_record;
    end.record.endedUtc = QDateTime::currentDateTimeUtc();
    end.record.completed = end.kind == GoNGRunEnd::Completed;
    end.record.rows = GoNGRunRecord::rowsOf(m_goNG);
    StepListRunner::stop();
    Q_EMIT ended(end);
}
