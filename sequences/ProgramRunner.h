#pragma once

#include "StepListRunner.h"

class ProgramListModel;

// Plays the program list: each step's voltages and currents go out as one "APP:VOLT" and one
// "APP:CURR" command when the step begins, and the step lasts its own time; the list is
// played once, again and again, or a chosen number of times.
class ProgramRunner : public StepListRunner
{
    Q_OBJECT
public:
    enum RunMode
    {
        Once,
        Repeat,
        Custom
    };

    ProgramRunner(const ProgramListModel& program, CommandSink sink, QObject* parent = nullptr);

    // Read at the end of every pass, so a change during a run takes effect then.
    RunMode runMode() const { return m_mode; }
    void setRunMode(RunMode mode) { m_mode = mode; }
    void setCustomPasses(int passes) { m_customPasses = passes; }

    // A list without any step starts nothing.
    QString run() override;
    void Timer_RunProgramTimer();

Q_SIGNALS:
    // a new pass began (RunNumber from 1)
    void passStarted(int runNumber);

protected:
    QByteArrayList currentSetting() const override;
    QString currentSettingName() const override;

private:
    bool passesComplete() const;
    void beginStep();

    const ProgramListModel& m_program;
    RunMode m_mode = Once;
    int m_customPasses = 2;
    int m_runNumber = 0;
};
