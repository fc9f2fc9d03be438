#pragma once

#include "StepListRunner.h"

#include "Channels.h"
#include "GoNGRunRecord.h"
#include "Quantity.h"

#include <QVector>

#include <optional>

class GoNGListModel;

// How a GO/NG run ended, for whatever follows its end (recording the results, telling the
// operator, keeping a history), with the run's record.
struct GoNGRunEnd
{
    enum Kind
    {
        Completed,         // the last step's time ran out: the results are to be recorded
        StoppedByOperator, // nothing is recorded
        StoppedByFault     // nothing is recorded; `fault` says why
    };

    Kind kind = Completed;
    // which step, and what went wrong
    QString fault;
    // Completed: the steps (from 1) in which a judged channel got no current at the step's
    // setting, and stands as NoPass without a measured value
    QVector<int> stepsWithoutReading;
    GoNGRunRecord record;

    // What the operator is told of this end; empty when there is nothing to tell.
    QString message() const;
};
Q_DECLARE_METATYPE(GoNGRunEnd)

// Tests a device under the steps of the GO/NG list: each step's voltages go out as one
// "APP:VOLT" command, and while the step lasts the measured currents are judged against the
// step's upper and lower limits, the results written into the list. After the last step's time
// the run stops and completes.
//
// A result is only ever what was measured at its step's setting in this run:
// - run() empties every step's results;
// - a step's currents are judged only once its "APP:VOLT" command has been answered, so a poll
//   that was on its way when the step began is not judged against it;
// - a reading counts once the link has taken the next reply in step after it; one the link then
//   finds out of step (it may have been a stray line) is dropped;
// - a judged channel that got no reading in its step is NoPass without a measured current;
// - a step's setting that the instrument never takes (its command given up), or a link that is
//   lost, stops the run with nothing recorded.
class GoNGRunner : public StepListRunner
{
    Q_OBJECT
public:
    GoNGRunner(GoNGListModel& goNG, CommandSink sink, QObject* parent = nullptr);

    // The unit the next run tests, recorded with it.
    void setSerialNumber(const QString& serialNumber) { m_serialNumber = serialNumber; }
    // A list without any step starts nothing.
    QString run() override;
    // The operator's Stop.
    void stop() override;
    void Timer_RunGoNGTimer();

    // What the link reports, in the order it happens. A reply to `command` has been taken in
    // (before the values it carries).
    void commandAnswered(const QByteArray& command);
    // Measured values taken in from the instrument: currents are judged, voltages are not.
    void takeMeasured(Quantity quantity, const PerChannel<double>& values);
    void commandGivenUp(const QByteArray& command, const QString& reason);
    // The reading taken last may have been a stray line.
    void readingsInDoubt();
    void linkInterrupted(const QString& cause) override;

Q_SIGNALS:
    // The run has ended and stopped (after `stopped`), however it ended.
    void ended(const GoNGRunEnd& end);

protected:
    QByteArrayList currentSetting() const override;
    void queueCurrentSetting() override;
    QString currentSettingName() const override;

private:
    // a step's "APP:VOLT" command, from being queued until it is answered
    struct SettingInFlight
    {
        QByteArray command;
        int step = 0;
    };
    // currents measured in a step, until the link has shown it was in step when they came
    struct PendingReading
    {
        int step = 0;
        PerChannel<double> currents{};
    };

    QString stepVoltage(int channel) const;
    void beginStep();
    void judge(const PendingReading& reading);
    void complete();
    void stopForFault(int step, const QString& what);
    void finish(GoNGRunEnd end);

    GoNGListModel& m_goNG;
    QString m_serialNumber;
    GoNGRunRecord m_record; // of the run going on: its names and start
    QVector<SettingInFlight> m_settingsInFlight;
    bool m_settingAnswered = false; // of the step in progress
    std::optional<PendingReading> m_pending;
};
