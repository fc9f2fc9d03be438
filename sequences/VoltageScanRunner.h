#pragma once

#include "SequenceRunner.h"

#include <array>

class ScanTableModel;

// Raises the voltage of up to three channels from start to stop in fixed increments, one
// "APP:VOLT" command per interval, until every channel has reached its stop value. The table
// is read afresh at every step, so a table loaded during a scan takes effect at the next one.
class VoltageScanRunner : public SequenceRunner
{
    Q_OBJECT
public:
    VoltageScanRunner(const ScanTableModel& table, CommandSink sink, QObject* parent = nullptr);

    // Starts the scan; returns an error text and starts nothing when the interval is invalid.
    QString Run();
    void Timer_VoltScanTimer();

private:
    bool channelTakesPart(int channel) const;
    // advances one channel; true when it has reached its stop value
    bool advance(int channel);
    void queueCommand();

    const ScanTableModel& m_table;
    std::array<QString, 3> m_scanVoltage;
};
