#pragma once

#include <QGroupBox>

class LedIndicator;
class QLabel;
class TextTable;
class ToggleSwitch;

// The output group along the bottom of the main window: the output switch with the labels of
// the channel it acts on, the receive and transmit LEDs and the note on PC control mode.
class OutputGroup : public QGroupBox
{
    Q_OBJECT
public:
    explicit OutputGroup(QWidget* parent = nullptr);

    void LoadCaptions(const TextTable& texts);

    // The instrument's output state, shown without an outputToggled.
    void showOutput(bool on);
    // the channel the switch acts on, in the labels' fixed English texts
    void showOutputChannel(int channel);
    // traffic: a receive event, a command written
    void showReceived();
    void showSent();

Q_SIGNALS:
    // the operator switched the output
    void outputToggled(bool on);

private:
    ToggleSwitch* m_switch;
    QLabel* m_onLabel;
    QLabel* m_offLabel;
    LedIndicator* m_receiveLed;
    LedIndicator* m_transmitLed;
    QLabel* m_pcControlNote;
};
