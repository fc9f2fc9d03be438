/*
 * Builds one channel's tab from two groups, voltage on the left and current on the right. Each
 * group is a knob, a measured and a set-point seven-segment read-out, their labels, unit labels
 * and a hint, placed in a grid inside a group box. Every element gets an object name, either from
 * kNames or with the channel number as a suffix. A knob's finished gesture becomes setpointChosen
 * carrying that group's quantity. showMeasured, showSetpoint and setStepSizes find the group by
 * quantity through group(), and LoadCaptions puts text table entries in place of the English
 * captions.
 */
#include "ChannelPage.h"

#include "AccessibleNames.h"
#include "Channels.h"
#include "Instrument.h"
#include "SetpointKnob.h"
#include "SevenSegmentReadout.h"
#include "TextTable.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>

namespace {

// The form's element names, per channel (index 0..2) and quantity (voltage, current).
struct GroupNames
{
    const char* box;
    const char* presentLabel;
    const char* setupLabel;
    const char* hint;
};

// Read as kNames[channelSlot(channel)][0 for voltage, 1 for current] by buildGroup, so each row
// must follow the order of the channel slots.
constexpr GroupNames kNames[kChannelCount][2] = {
    {{"TeThemeGroupBoxVoltage", "TeThemeLabelVoltagePreset", "TeThemeLabelVoltageSetup",
      "TeThemeLabel13"},
     {"TeThemeGroupBoxCurrent", "TeThemeLabelCurrentPreset", "TeThemeLabelCurrentSetup",
      "TeThemeLabel14"}},
    {{"TeThemeGroupBox1", "TeThemeLabel2", "TeThemeLabel1", "TeThemeLabel3"},
     {"TeThemeGroupBox2", "TeThemeLabel5", "TeThemeLabel4", "TeThemeLabel6"}},
    {{"TeThemeGroupBox3", "TeThemeLabel8", "TeThemeLabel7", "TeThemeLabel9"},
     {"TeThemeGroupBox4", "TeThemeLabel11", "TeThemeLabel10", "TeThemeLabel12"}}};

} // namespace

ChannelPage::ChannelPage(int channel, QWidget* parent) : QWidget(parent)
{
    m_voltage = buildGroup(channel, Quantity::Voltage);
    m_current = buildGroup(channel, Quantity::Current);
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(4, 4, 4, 4);
    row->addWidget(m_voltage.box);
    row->addWidget(m_current.box);
}

ChannelPage::Group ChannelPage::buildGroup(int channel, Quantity quantity)
{
    const bool voltage = quantity == Quantity::Voltage;
    const GroupNames& names = kNames[channelSlot(channel)][voltage ? 0 : 1];
    // For channel 2 the suffix is "_2", so the voltage knob is named "iKnobVoltage_2" and its
    // measured read-out "iSevenSegmentAnalogVoltage_2".
    const QString suffix = QStringLiteral("_%1").arg(channel);
    const QString unit = voltage ? QStringLiteral("V") : QStringLiteral("A");

    Group g;
    g.box = named(new QGroupBox(voltage ? QStringLiteral("Voltage Setting")
                                        : QStringLiteral("Current Setting")),
                  QLatin1String(names.box));
    g.knob =
        named(new SetpointKnob(quantity, Instrument::setpointLimit(channel, quantity)),
              (voltage ? QStringLiteral("iKnobVoltage") : QStringLiteral("iKnobCurrent")) + suffix);
    // Only positionChangeFinished is passed on. The captured quantity tells the page's one
    // setpointChosen signal which group's knob sent it.
    connect(g.knob, &SetpointKnob::positionChangeFinished, this,
            [this, quantity](double position) { Q_EMIT setpointChosen(quantity, position); });
    g.knob->setMinimumSize(110, 110);
    g.present =
        named(new SevenSegmentReadout, (voltage ? QStringLiteral("iSevenSegmentAnalogVoltage")
                                                : QStringLiteral("iSevenSegmentAnalogCurrent")) +
                                           suffix);
    g.setup =
        named(new SevenSegmentReadout, (voltage ? QStringLiteral("iSevenSegmentAnalogPresetV")
                                                : QStringLiteral("iSevenSegmentAnalogPresetA")) +
                                           suffix);
    g.presentLabel =
        named(new QLabel(QStringLiteral("Present Value")), QLatin1String(names.presentLabel));
    g.setupLabel =
        named(new QLabel(QStringLiteral("Setup Value")), QLatin1String(names.setupLabel));
    g.hint =
        named(new QLabel(QStringLiteral("You can use the Mouse wheel ,Arrow or Page Up/Down key to "
                                        "change the setup value.")),
              QLatin1String(names.hint));
    g.hint->setWordWrap(true);
    QFont small = g.hint->font();
    // The hint is drawn at 0.8 of the box's font size: a 10 pt font gives 8 pt.
    small.setPointSizeF(small.pointSizeF() * 0.8);
    g.hint->setFont(small);

    // The knob fills rows 0 to 4 of column 0, and row 4 holds nothing else. The captions span
    // columns 1 and 2, each read-out sits in column 1 with its unit in column 2, and the hint
    // spans row 5. Only column 0 stretches, so extra width goes to the knob.
    auto* grid = new QGridLayout(g.box);
    grid->addWidget(g.knob, 0, 0, 5, 1);
    grid->addWidget(g.presentLabel, 0, 1, 1, 2);
    grid->addWidget(g.present, 1, 1);
    grid->addWidget(new QLabel(unit), 1, 2);
    grid->addWidget(g.setupLabel, 2, 1, 1, 2);
    grid->addWidget(g.setup, 3, 1);
    grid->addWidget(new QLabel(unit), 3, 2);
    grid->addWidget(g.hint, 5, 0, 1, 3);
    grid->setColumnStretch(0, 1);
    return g;
}

void ChannelPage::LoadCaptions(const TextTable& texts)
{
    for (Group* g : {&m_voltage, &m_current}) {
        // The group titles are table entries 13 (voltage) and 17 (current), while entries 14 to 16
        // serve both groups. Each call is also handed the text shown now.
        g->box->setTitle(texts.text(g == &m_voltage ? 13 : 17, g->box->title()));
        g->presentLabel->setText(texts.text(14, g->presentLabel->text()));
        g->setupLabel->setText(texts.text(15, g->setupLabel->text()));
        g->hint->setText(texts.text(16, g->hint->text()));
    }
}

const ChannelPage::Group& ChannelPage::group(Quantity quantity) const
{
    return quantity == Quantity::Voltage ? m_voltage : m_current;
}

void ChannelPage::showMeasured(Quantity quantity, double value)
{
    group(quantity).present->setValue(value);
}

void ChannelPage::showSetpoint(Quantity quantity, double value)
{
    const Group& g = group(quantity);
    g.setup->setValue(value);
    // One value drives both the set-point read-out and the knob's position.
    g.knob->setPosition(value);
}

void ChannelPage::setStepSizes(const KnobStepSizes& steps)
{
    // Each quantity's knob gets its own entry of the step sizes.
    for (const Quantity quantity : kQuantities)
        group(quantity).knob->setStepSizes(steps[quantity]);
}
