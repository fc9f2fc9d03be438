#pragma once

#include "KnobSteps.h"
#include "Quantity.h"

#include <QWidget>

class QGroupBox;
class QLabel;
class SetpointKnob;
class SevenSegmentReadout;
class TextTable;

// One tab of the channel page control: a "Voltage Setting" and a "Current Setting" group,
// each with its knob, the measured value ("Present Value") and the set-point ("Setup Value").
// The page shows what it is told and reports the set-points the operator chooses; it keeps no
// state of the instrument.
class ChannelPage : public QWidget
{
    Q_OBJECT
public:
    explicit ChannelPage(int channel, QWidget* parent = nullptr);

    void LoadCaptions(const TextTable& texts);

    // the measured value of the channel, repeated from the summary read-outs
    void showMeasured(Quantity quantity, double value);
    // What the knob last sent or the instrument reported: the read-out shows it as it is, the
    // knob moves to it and stops at the end of its range. Raises no setpointChosen.
    void showSetpoint(Quantity quantity, double value);
    void setStepSizes(const KnobStepSizes& steps);

Q_SIGNALS:
    // The operator finished a gesture on a knob that moved it to `value`.
    void setpointChosen(Quantity quantity, double value);

private:
    struct Group
    {
        QGroupBox* box = nullptr;
        SetpointKnob* knob = nullptr;
        SevenSegmentReadout* present = nullptr;
        SevenSegmentReadout* setup = nullptr;
        QLabel* presentLabel = nullptr;
        QLabel* setupLabel = nullptr;
        QLabel* hint = nullptr;
    };
    Group buildGroup(int channel, Quantity quantity);
    const Group& group(Quantity quantity) const;

    Group m_voltage;
    Group m_current;
};
