#pragma once

#include "SequenceRunner.h"

#include "Channels.h"

class ScanTableModel;

// Raises the voltage of up to three channels from start to stop in fixed increments, one
// "APP:VOLT" command per interval, until every channel has reached its stop value. The table
// is read afresh at every step, so a table loaded during a scan takes effect at the next one.
class VoltageScanRunner : public SequenceRunner
{
    Q_OBJECT
public:
    VoltageScanRunner(const ScanTableModel& table, CommandSink sink, QObject* parent = nullptr);

    QString run() override;
    void Timer_VoltScanTimer();

protected:
    QByteArrayList currentSetting() const override;
    QString currentSettingName() const override;

private:
    bool channelTakesPart(int channel) const;
    // advances one channel; true when it has reached its stop value
    bool advance(int channel);

    const ScanTableModel& m_table;
    PerChannel<QString> m_scanVoltage;
};
