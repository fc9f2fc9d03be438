#include "TForm_Config.h"

#include "DecimalEntry.h"
#include "NumberText.h"
#include "TextTable.h"

#include <QCollator>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QSerialPort>
#include <QSerialPortInfo>
#include <QVBoxLayout>

#include <algorithm>
#include <limits>

namespace {

const QStringList kBaudRates = {QStringLiteral("4800"), QStringLiteral("9600"),
                                QStringLiteral("19200"), QStringLiteral("38400")};
constexpr int kStepSizeRefusalText = 164;
constexpr int kPortNameRefusalText = 165;

// A step size entry: three decimals shown, the loaded value kept exactly until edited (0.0125
// or 1e10 are stored unchanged), and no practical limits, a step being stored as entered.
DecimalEntry* NewStepSizeEntry(const char* name, const QString& unit)
{
    auto* entry = new DecimalEntry;
    entry->setObjectName(QLatin1String(name));
    entry->setDecimals(3);
    entry->setSuffix(unit);
    entry->setRange(-std::numeric_limits<int>::max(), std::numeric_limits<int>::max());
    return entry;
}

} // namespace

QStringList ProbeSerialPorts()
{
    QStringList ports;
    for (const QSerialPortInfo& info : QSerialPortInfo::availablePorts()) {
        // Only a port that opens now is offered; one in use (also by this program) is not.
        QSerialPort port(info);
        if (port.open(QIODevice::ReadWrite)) {
            ports << info.portName();
            port.close();
        }
    }
    QCollator byNumber;
    byNumber.setNumericMode(true);
    std::sort(ports.begin(), ports.end(), byNumber);
    return ports;
}

TForm_Config::TForm_Config(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("Form_Config"));
    setWindowTitle(tr("Config"));
    setModal(true);

    TeThemeComboBoxRaudRate = new QComboBox;
    TeThemeComboBoxRaudRate->setObjectName(QStringLiteral("TeThemeComboBoxRaudRate"));
    TeThemeComboBoxRaudRate->addItems(kBaudRates);
    TeThemeComboBoxRaudRate->setMaxVisibleItems(kBaudRates.size());
    TeThemeComboBoxComm = new QComboBox;
    TeThemeComboBoxComm->setObjectName(QStringLiteral("TeThemeComboBoxComm"));
    TeThemeComboBoxComm->setEditable(true);
    TeThemeComboBoxComm->setInsertPolicy(QComboBox::NoInsert);

    const char* names[] = {"iAnalogOutputKA1", "iAnalogOutputKP1", "iAnalogOutputMW1",
                           "iAnalogOutputKA2", "iAnalogOutputKP2", "iAnalogOutputMW2"};
    for (size_t i = 0; i < m_steps.size(); ++i)
        m_steps[i] =
            NewStepSizeEntry(names[i], i < 3 ? QStringLiteral(" V") : QStringLiteral(" A"));

    const QStringList labelTexts = {tr("BaudRate"),  tr("CommPort"),     tr("Key--Arrow"),
                                    tr("Key--Page"), tr("Mouse--wheel"), tr("Key--Arrow"),
                                    tr("Key--Page"), tr("Mouse--wheel")};
    for (size_t i = 0; i < m_labels.size(); ++i)
        m_labels[i] = new QLabel(labelTexts[static_cast<int>(i)]);

    m_commGroup = new QGroupBox(tr("Comm"));
    auto* comm = new QFormLayout(m_commGroup);
    comm->addRow(m_labels[0], TeThemeComboBoxRaudRate);
    comm->addRow(m_labels[1], TeThemeComboBoxComm);
    m_voltageGroup = new QGroupBox(tr("VoltageStep"));
    m_currentGroup = new QGroupBox(tr("CurrentStep"));
    for (size_t group = 0; group < 2; ++group) {
        auto* rows = new QFormLayout(group == 0 ? m_voltageGroup : m_currentGroup);
        for (size_t i = 0; i < 3; ++i)
            rows->addRow(m_labels[2 + 3 * group + i], m_steps[3 * group + i]);
    }

    m_refusal = new QLabel;
    m_refusal->setObjectName(QStringLiteral("refusalMessage"));
    m_refusal->hide();
    m_stepSizeRefusal =
        tr("%1 %2: '%3' is not a valid step size.\nA knob steps by a number above 0.");
    m_portNameRefusal = tr("The port name '%1' has %2 characters; the settings hold at most %3.");

    auto* buttons = new QDialogButtonBox;
    m_ok = buttons->addButton(tr("Ok"), QDialogButtonBox::AcceptRole);
    m_cancel = buttons->addButton(tr("Cancel"), QDialogButtonBox::RejectRole);
    m_ok->setDefault(true);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);

    auto* steps = new QHBoxLayout;
    steps->addWidget(m_voltageGroup);
    steps->addWidget(m_currentGroup);
    auto* column = new QVBoxLayout(this);
    column->addWidget(m_commGroup);
    column->addLayout(steps);
    column->addWidget(m_refusal);
    column->addWidget(buttons);
    resize(385, 257);
}

void TForm_Config::LoadCaptions(const TextTable& texts)
{
    setWindowTitle(texts.text(1, windowTitle()));
    m_commGroup->setTitle(texts.text(62, m_commGroup->title()));
    m_voltageGroup->setTitle(texts.text(66, m_voltageGroup->title()));
    m_currentGroup->setTitle(texts.text(70, m_currentGroup->title()));
    const int labelIndices[] = {63, 64, 67, 68, 69, 67, 68, 69};
    for (size_t i = 0; i < m_labels.size(); ++i)
        m_labels[i]->setText(texts.text(labelIndices[i], m_labels[i]->text()));
    m_ok->setText(texts.text(71, m_ok->text()));
    m_cancel->setText(texts.text(72, m_cancel->text()));
    m_stepSizeRefusal = texts.text(kStepSizeRefusalText, m_stepSizeRefusal);
    m_portNameRefusal = texts.text(kPortNameRefusalText, m_portNameRefusal);
}

std::optional<TCommConfig> TForm_Config::Edit(const TCommConfig& config)
{
    Load(config, ProbeSerialPorts());
    if (exec() != QDialog::Accepted)
        return std::nullopt;
    return Result(config);
}

void TForm_Config::Load(const TCommConfig& config, const QStringList& ports)
{
    TeThemeComboBoxComm->clear();
    TeThemeComboBoxComm->addItems(ports);
    TeThemeComboBoxComm->setMaxVisibleItems(qMax(1, ports.size()));
    TeThemeComboBoxRaudRate->setCurrentIndex(config.BaudRateIndex);
    // the port in use shows although it could not be opened for the list
    TeThemeComboBoxComm->setEditText(config.portNameText());
    const double steps[] = {config.VoltageKeyArrowStep,   config.VoltageKeyPageStep,
                            config.VoltageMouseWheelStep, config.CurrentKeyArrowStep,
                            config.CurrentKeyPageStep,    config.CurrentMouseWheelStep};
    for (size_t i = 0; i < m_steps.size(); ++i)
        m_steps[i]->load(steps[i]);
    m_refusal->hide();
}

std::optional<TCommConfig> TForm_Config::Result(const TCommConfig& config) const
{
    const QString portName = TeThemeComboBoxComm->currentText();
    if (portName.isEmpty())
        return std::nullopt;
    TCommConfig edited = config;
    // the selected list item counts, -1 when none is (an index from a file outside the list);
    // text typed into the field is not read
    edited.BaudRateIndex = TeThemeComboBoxRaudRate->currentIndex();
    edited.setPortName(portName);
    double* steps[] = {&edited.VoltageKeyArrowStep,   &edited.VoltageKeyPageStep,
                       &edited.VoltageMouseWheelStep, &edited.CurrentKeyArrowStep,
                       &edited.CurrentKeyPageStep,    &edited.CurrentMouseWheelStep};
    for (size_t i = 0; i < m_steps.size(); ++i)
        *steps[i] = m_steps[i]->enteredValue();
    return edited;
}

void TForm_Config::accept()
{
    m_refusal->setVisible(refuseLongPortName() || refuseUnusableStepSize());
    if (m_refusal->isHidden())
        QDialog::accept();
}

bool TForm_Config::refuseLongPortName()
{
    // A longer name would be cut, and "/dev/ttyUSB10" would open /dev/ttyUSB1.
    const QString portName = TeThemeComboBoxComm->currentText();
    if (portName.size() <= TCommConfig::PortNameSize)
        return false;
    m_refusal->setText(
        m_portNameRefusal.arg(portName).arg(portName.size()).arg(TCommConfig::PortNameSize));
    TeThemeComboBoxComm->setFocus();
    return true;
}

bool TForm_Config::refuseUnusableStepSize()
{
    for (size_t i = 0; i < m_steps.size(); ++i) {
        if (IsUsableStepSize(m_steps[i]->enteredValue()))
            continue;
        const QGroupBox* group = i < 3 ? m_voltageGroup : m_currentGroup;
        m_refusal->setText(m_stepSizeRefusal.arg(group->title(), m_labels[2 + i]->text(),
                                                 FormatGeneralLocal(m_steps[i]->enteredValue())));
        m_steps[i]->setFocus();
        return true;
    }
    return false;
}
