/*
 * Plays the program list through StepListRunner. run begins step 0 of pass 1, and each timer tick
 * moves to the next step, wrapping into a new pass after the last one. At the last step,
 * passesComplete decides whether to stop.
 */
#include "ProgramRunner.h"

#include "Channels.h"
#include "ProgramListModel.h"
#include "ScpiCommands.h"

ProgramRunner::ProgramRunner(const ProgramListModel& program, CommandSink sink, QObject* parent)
    : StepListRunner(program, std::move(sink), QStringLiteral("Timer_RunProgram"), parent),
      m_program(program)
{
    connect(&stepTimer(), &QTimer::timeout, this, &ProgramRunner::Timer_RunProgramTimer);
}

QString ProgramRunner::run()
{
    if (const QString error = takeStepTimes(); !error.isEmpty() || StepCount() == 0)
        return error;
    m_stepIndex = 0;
    m_runNumber = 1;
    beginStep();
    markStarted(stepTimeMs());
    Q_EMIT passStarted(m_runNumber);
    return {};
}

void ProgramRunner::Timer_RunProgramTimer()
{
    if (!isRunning())
        return;
    // The mode is checked only when the last step's time runs out. In Custom mode with 2 passes,
    // the tick after pass 2's last step finishes the run and pass 3 never starts.
    if (m_stepIndex + 1 >= StepCount() && passesComplete()) {
        finish();
        return;
    }
    if (++m_stepIndex >= StepCount()) {
        m_stepIndex = 0;
        Q_EMIT passStarted(++m_runNumber);
    }
    setStepInterval(stepTimeMs());
    beginStep();
}

bool ProgramRunner::passesComplete() const
{
    switch (m_mode) {
    case Once:
        return true;
    case Custom:
        // A count of 1 or less ends after the first pass, like Once.
        return m_runNumber >= m_customPasses;
    case Repeat:
        break;
    }
    return false;
}

void ProgramRunner::beginStep()
{
    showStep();
    queueCurrentSetting();
}

QByteArrayList ProgramRunner::currentSetting() const
{
    PerChannel<QString> volts;
    PerChannel<QString> amps;
    for (const int channel : kChannels) {
        const QString voltage = m_program.voltage(m_stepIndex, channel);
        const QString current = m_program.current(m_stepIndex, channel);
        // A channel counts only when both its voltage and current take part; otherwise both go to
        // valueOrN as inactive.
        const bool active = takesPart(voltage) && takesPart(current);
        volts[channelSlot(channel)] = valueOrN(voltage, active);
        amps[channelSlot(channel)] = valueOrN(current, active);
    }
    return {BuildAppVoltCommand(volts[0], volts[1], volts[2]),
            BuildAppCurrCommand(amps[0], amps[1], amps[2])};
}

QString ProgramRunner::currentSettingName() const
{
    return tr("step %1 of pass %2").arg(m_stepIndex + 1).arg(m_runNumber);
}
