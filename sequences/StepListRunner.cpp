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
        const QString time = m_steps.timeText(step);
        const std::optional<int> ms = StepTimeMs(time);
        if (!ms)
            return StepTimeError(step + 1, time);
        times.append(*ms);
    }
    m_stepTimesMs = times;
    return {};
}

void StepListRunner::showStep()
{
    Q_EMIT stepStarted(StepListModel::firstRow(m_stepIndex));
}
