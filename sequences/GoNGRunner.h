#pragma once

#include "StepListRunner.h"

#include "Channels.h"
#include "Quantity.h"

class GoNGListModel;

// Tests a device under the steps of the GO/NG list: each step's voltages go out as one
// "APP:VOLT" command, and while the step lasts every measured current is judged against the
// step's upper and lower limits, the results written into the list. After the last step's time
// the run stops and completes.
class GoNGRunner : public StepListRunner
{
    Q_OBJECT
public:
    GoNGRunner(GoNGListModel& goNG, CommandSink sink, QObject* parent = nullptr);

    // A list without any step starts nothing.
    QString Run() override;
    void Timer_RunGoNGTimer();

    // The verdict rule, for the measured currents of channels 1..3 just taken in.
    void Judge(const PerChannel<double>& currents);
    // Measured values taken in from the instrument: currents are judged, voltages are not.
    void takeMeasured(Quantity quantity, const PerChannel<double>& values);

Q_SIGNALS:
    // The last step's time has run out; the run has stopped and its results are to be recorded.
    void completed();
    // The verdict rule judged `channel` (1..3) of step `step` (from 0) on the measured `current`.
    void judged(int step, int channel, double current, bool pass);

private:
    QString stepVoltage(int channel, bool fullTest) const;
    void queueStep(bool fullTest);

    GoNGListModel& m_goNG;
};
