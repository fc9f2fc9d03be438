#pragma once

#include "CommConfig.h"

#include <QDialog>

#include <array>
#include <optional>

class QComboBox;
class QGroupBox;
class QLabel;
class DecimalEntry;
class QPushButton;
class TextTable;

// The configuration dialog: serial port, baud rate and the knobs' step sizes. It edits a copy
// of the live settings; the caller stores them, gives the knobs their steps and reconnects.
class TForm_Config : public QDialog
{
    Q_OBJECT
public:
    explicit TForm_Config(QWidget* parent = nullptr);

    void LoadCaptions(const TextTable& texts);

    // Probes the ports, shows `config` and lets the operator edit it. Returns the edited
    // settings when confirmed with a port name, nothing when cancelled or the name is empty.
    std::optional<TCommConfig> edit(const TCommConfig& config);

    // the steps of edit around the modal run, for driving the dialog without blocking
    void load(const TCommConfig& config, const QStringList& ports);
    std::optional<TCommConfig> editedConfig(const TCommConfig& config) const;

    // Ok closes the dialog only when the port name fits the settings (11 characters) and every
    // step size is usable; otherwise the dialog says what is wrong and stays open with that
    // entry focused.
    void accept() override;

private:
    // Each shows why Ok is refused and focuses the entry at fault; false when nothing is.
    bool refuseLongPortName();
    bool refuseUnusableStepSize();

    // One group of step entries, for the voltage or the current knobs; entries and labels in
    // the order of KnobSteps::kSteps.
    struct StepGroup
    {
        QGroupBox* box = nullptr;
        std::array<DecimalEntry*, 3> entries{};
        std::array<QLabel*, 3> labels{};
    };
    StepGroup buildStepGroup(Quantity quantity);
    StepGroup& stepGroup(Quantity quantity);
    const StepGroup& stepGroup(Quantity quantity) const;

    QGroupBox* m_commGroup;
    QLabel* m_baudRateLabel;
    QComboBox* m_baudRate;
    QLabel* m_portNameLabel;
    QComboBox* m_portName;
    StepGroup m_voltageSteps;
    StepGroup m_currentSteps;
    QLabel* m_refusal;
    QPushButton* m_ok;
    QPushButton* m_cancel;
};
