#pragma once

#include "SequenceRunner.h"

#include <QVector>

class StepListModel;

// What the program and GO/NG runners share: they play a step list step by step, each step
// lasting its own time.
class StepListRunner : public SequenceRunner
{
    Q_OBJECT
public:
    int StepIndex() const { return m_stepIndex; }
    int StepCount() const { return m_stepTimesMs.size(); }

Q_SIGNALS:
    // A step began; its rows start at `firstRow` of the list, which the list's view follows.
    void stepStarted(int firstRow);

protected:
    StepListRunner(const StepListModel& steps, CommandSink sink, const QString& timerName,
                   QObject* parent);

    // Takes the time of every step for a run that starts. Every time is checked before anything
    // is queued: the list cannot change while the run goes on, so a run that starts also runs to
    // its end. Returns the message for the first time a run cannot wait (::stepTimeMs), and takes
    // nothing then.
    QString takeStepTimes();
    int stepTimeMs() const { return m_stepTimesMs.at(m_stepIndex); }
    // the view of the list follows the step in progress
    void showStep();

    int m_stepIndex = 0;

private:
    const StepListModel& m_steps;
    QVector<int> m_stepTimesMs;
};
