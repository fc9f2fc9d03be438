#pragma once

#include "Channels.h"
#include "Quantity.h"

#include <QWidget>

class QGroupBox;
class SevenSegmentReadout;
class TextTable;

// The row of the three summary groups "Channel 1" to "Channel 3" under the trend plots, each
// with the channel's measured voltage and current (CH1_Voltage, CH1_Current, ...).
class MeasuredSummary : public QWidget
{
    Q_OBJECT
public:
    explicit MeasuredSummary(QWidget* parent = nullptr);

    void LoadCaptions(const TextTable& texts);
    // the channels' names as the captions give them, from channel 1 on
    PerChannel<QString> channelNames() const;

    void showMeasured(Quantity quantity, const PerChannel<double>& values);

private:
    PerChannel<QGroupBox*> m_groups{};
    PerChannel<SevenSegmentReadout*> m_voltage{};
    PerChannel<SevenSegmentReadout*> m_current{};
};
