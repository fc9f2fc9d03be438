/*
 * Checks and captures every step time of the list before a run starts, and tells the view which
 * rows the current step occupies.
 */
#include "StepListRunner.h"

#include "StepListModel.h"

StepListRunner::StepListRunner(const StepListModel& steps, CommandSink sink,
                               const QString& timerName, QObject* parent)
    : SequenceRunner(std::move(sink), timerName, parent), m_steps(steps)
{
}

QString StepListRunner::takeStepTimes()
{
    QVector<int> times;
    for (int step = 0; step < m_steps.stepCount(); ++step) {
        const double seconds = m_steps.time(step);
        const std::optional<int> ms = ::stepTimeMs(seconds);
        if (!ms)
            return stepTimeError(step + 1, stepSecondsText(seconds));
        times.append(*ms);
    }
    // Times are stored only after all of them pass.
    m_stepTimesMs = times;
    return {};
}

void StepListRunner::showStep()
{
    Q_EMIT stepStarted(StepListModel::firstRow(m_stepIndex));
}
