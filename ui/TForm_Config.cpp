/*
 * Builds the modal settings dialog: a comm group with a baud rate list and an editable port name,
 * and a voltage group and a current group of three step size entries each. edit() fills the
 * controls from a TCommConfig and freshly probed ports, runs the dialog, and on acceptance returns
 * a copy of the config with the edited fields. accept() checks the port name length, then every
 * step size, and keeps the dialog open showing the first refusal. LoadCaptions retitles the
 * controls from the text table and can run independently of edit().
 */
#include "TForm_Config.h"

#include "DecimalEntry.h"
#include "NumberText.h"
#include "SerialPortProbe.h"
#include "TextTable.h"

#include <QComboBox>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include <limits>

namespace {

// The position in this list is the stored BaudRateIndex, so index 1 means 9600.
const QStringList kBaudRates = {QStringLiteral("4800"), QStringLiteral("9600"),
                                QStringLiteral("19200"), QStringLiteral("38400")};

// A step size entry: three decimals shown, the loaded value kept exactly until edited (0.0125
// or 1e10 are stored unchanged), and no practical limits, a step being stored as entered.
DecimalEntry* newStepSizeEntry(const char* name, const QString& unit)
{
    auto* entry = new DecimalEntry;
    entry->setObjectName(QLatin1String(name));
    entry->setDecimals(3);
    entry->setSuffix(unit);
    // The wide range keeps the entry from clamping what is typed; whether a step is usable is
    // decided only when the dialog is accepted.
    entry->setRange(-std::numeric_limits<int>::max(), std::numeric_limits<int>::max());
    return entry;
}

} // namespace

TForm_Config::TForm_Config(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("Form_Config"));
    setWindowTitle(QStringLiteral("Config"));
    setModal(true);

    m_baudRate = new QComboBox;
    m_baudRate->setObjectName(QStringLiteral("TeThemeComboBoxBaudRate"));
    m_baudRate->addItems(kBaudRates);
    // Exactly four rows are visible, so the whole list shows without scrolling.
    m_baudRate->setMaxVisibleItems(kBaudRates.size());
    m_portName = new QComboBox;
    m_portName->setObjectName(QStringLiteral("TeThemeComboBoxComm"));
    m_portName->setEditable(true);
    // Typed names are not added to the list; editedConfig reads the field's text directly.
    m_portName->setInsertPolicy(QComboBox::NoInsert);
    m_baudRateLabel = new QLabel(QStringLiteral("BaudRate"));
    m_portNameLabel = new QLabel(QStringLiteral("CommPort"));

    m_commGroup = new QGroupBox(QStringLiteral("Comm"));
    auto* comm = new QFormLayout(m_commGroup);
    comm->addRow(m_baudRateLabel, m_baudRate);
    comm->addRow(m_portNameLabel, m_portName);
    m_voltageSteps = buildStepGroup(Quantity::Voltage);
    m_currentSteps = buildStepGroup(Quantity::Current);

    m_refusal = new QLabel;
    m_refusal->setObjectName(QStringLiteral("refusalMessage"));
    m_refusal->hide();

    auto* buttons = new QDialogButtonBox;
    m_ok = buttons->addButton(QStringLiteral("Ok"), QDialogButtonBox::AcceptRole);
    m_cancel = buttons->addButton(QStringLiteral("Cancel"), QDialogButtonBox::RejectRole);
    // Ok is the default button, so Enter also accepts; the connection to the virtual
    // QDialog::accept reaches this class's accept and its checks.
    m_ok->setDefault(true);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);

    auto* steps = new QHBoxLayout;
    steps->addWidget(m_voltageSteps.box);
    steps->addWidget(m_currentSteps.box);
    auto* column = new QVBoxLayout(this);
    column->addWidget(m_commGroup);
    column->addLayout(steps);
    column->addWidget(m_refusal);
    column->addWidget(buttons);
    resize(385, 257);
}

TForm_Config::StepGroup TForm_Config::buildStepGroup(Quantity quantity)
{
    const bool voltage = quantity == Quantity::Voltage;
    // the form's entry names: KA (arrow), KP (page), MW (wheel); 1 voltage, 2 current
    const char* const names[2][3] = {{"iAnalogOutputKA1", "iAnalogOutputKP1", "iAnalogOutputMW1"},
                                     {"iAnalogOutputKA2", "iAnalogOutputKP2", "iAnalogOutputMW2"}};
    const QString labels[] = {QStringLiteral("Key--Arrow"), QStringLiteral("Key--Page"),
                              QStringLiteral("Mouse--wheel")};
    StepGroup group;
    group.box =
        new QGroupBox(voltage ? QStringLiteral("VoltageStep") : QStringLiteral("CurrentStep"));
    auto* rows = new QFormLayout(group.box);
    // Entry i uses column i of names, label i and, in load and editedConfig, the field
    // KnobSteps::kSteps[i], so all three must keep the arrow, page, wheel order.
    for (size_t i = 0; i < group.entries.size(); ++i) {
        group.entries[i] = newStepSizeEntry(names[voltage ? 0 : 1][i],
                                            voltage ? QStringLiteral(" V") : QStringLiteral(" A"));
        group.labels[i] = new QLabel(labels[i]);
        rows->addRow(group.labels[i], group.entries[i]);
    }
    return group;
}

TForm_Config::StepGroup& TForm_Config::stepGroup(Quantity quantity)
{
    // Any quantity other than Voltage selects the current group.
    return quantity == Quantity::Voltage ? m_voltageSteps : m_currentSteps;
}

const TForm_Config::StepGroup& TForm_Config::stepGroup(Quantity quantity) const
{
    return quantity == Quantity::Voltage ? m_voltageSteps : m_currentSteps;
}

void TForm_Config::LoadCaptions(const TextTable& texts)
{
    setWindowTitle(texts.text(1, windowTitle()));
    const auto caption = [&texts](QLabel* label, int index) {
        label->setText(texts.text(index, label->text()));
    };
    m_commGroup->setTitle(texts.text(62, m_commGroup->title()));
    caption(m_baudRateLabel, 63);
    caption(m_portNameLabel, 64);
    for (const Quantity quantity : kQuantities) {
        StepGroup& group = stepGroup(quantity);
        // The groups take titles 66 and 70 but share label texts 67 to 69.
        group.box->setTitle(
            texts.text(quantity == Quantity::Voltage ? 66 : 70, group.box->title()));
        const int labelIndices[] = {67, 68, 69};
        for (size_t i = 0; i < group.labels.size(); ++i)
            caption(group.labels[i], labelIndices[i]);
    }
    m_ok->setText(texts.text(71, m_ok->text()));
    m_cancel->setText(texts.text(72, m_cancel->text()));
}

std::optional<TCommConfig> TForm_Config::edit(const TCommConfig& config)
{
    // The ports are probed again on every edit, so the list shows the ports found at that moment.
    load(config, ProbeSerialPorts());
    if (exec() != QDialog::Accepted)
        return std::nullopt;
    // Even after Ok, an empty port name gives no result, which the caller cannot tell apart from
    // Cancel.
    return editedConfig(config);
}

void TForm_Config::load(const TCommConfig& config, const QStringList& ports)
{
    m_portName->clear();
    m_portName->addItems(ports);
    // An empty probe still sets a count of one instead of zero.
    m_portName->setMaxVisibleItems(qMax(1, ports.size()));
    m_baudRate->setCurrentIndex(config.BaudRateIndex);
    // the port in use shows although it could not be opened for the list
    m_portName->setEditText(config.portNameText());
    for (const Quantity quantity : kQuantities)
        for (size_t i = 0; i < KnobSteps::kSteps.size(); ++i)
            stepGroup(quantity).entries[i]->load(config.knobSteps[quantity].*KnobSteps::kSteps[i]);
    // This hides a refusal left over from the previous run of the dialog.
    m_refusal->hide();
}

std::optional<TCommConfig> TForm_Config::editedConfig(const TCommConfig& config) const
{
    const QString portName = m_portName->currentText();
    if (portName.isEmpty())
        return std::nullopt;
    // Working on a copy keeps every field the dialog does not show as it was.
    TCommConfig edited = config;
    // the selected list item counts, -1 when none is (an index from a file outside the list);
    // text typed into the field is not read
    edited.BaudRateIndex = m_baudRate->currentIndex();
    edited.setPortName(portName);
    for (const Quantity quantity : kQuantities)
        for (size_t i = 0; i < KnobSteps::kSteps.size(); ++i)
            edited.knobSteps[quantity].*KnobSteps::kSteps[i] =
                stepGroup(quantity).entries[i]->enteredValue();
    return edited;
}

void TForm_Config::accept()
{
    // The || stops at the first refusal, so the port name is checked before any step and only one
    // message is shown; the dialog closes only when neither check sets the text.
    m_refusal->setVisible(refuseLongPortName() || refuseUnusableStepSize());
    if (m_refusal->isHidden())
        QDialog::accept();
}

bool TForm_Config::refuseLongPortName()
{
    // A longer name would be cut, and "/dev/ttyUSB10" would open /dev/ttyUSB1.
    const QString portName = m_portName->currentText();
    // size() counts UTF-16 code units, and a name of exactly kPortNameSize units is still
    // accepted.
    if (portName.size() <= TCommConfig::kPortNameSize)
        return false;
    m_refusal->setText(tr("The port name '%1' has %2 characters; the settings hold at most %3.")
                           .arg(portName)
                           .arg(portName.size())
                           .arg(TCommConfig::kPortNameSize));
    m_portName->setFocus();
    return true;
}

bool TForm_Config::refuseUnusableStepSize()
{
    for (const Quantity quantity : kQuantities) {
        const StepGroup& group = stepGroup(quantity);
        for (size_t i = 0; i < group.entries.size(); ++i) {
            // An entry that was not edited returns its loaded value exactly, so a stored 0.0125 is
            // checked as 0.0125 rather than as the 0.013 on display.
            const double step = group.entries[i]->enteredValue();
            // The search takes the voltage group before the current group and arrow, page, wheel
            // within each, and focus goes to the first unusable entry.
            if (isUsableStepSize(step))
                continue;
            // %1 the group's title, %2 the entry's label
            m_refusal->setText(
                tr("%1 %2: '%3' is not a valid step size.\nA knob steps by a number above 0.")
                    .arg(group.box->title(), group.labels[i]->text(), formatGeneralLocal(step)));
            group.entries[i]->setFocus();
            return true;
        }
    }
    return false;
}
