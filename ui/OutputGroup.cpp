/*
 * Builds the output group on a grid. The switch spans two rows at the left, the on and off labels
 * sit beside it, the RX and TX LEDs with their tags follow, and the PC control note fills a
 * stretching last column. Operator toggles of the switch are forwarded as outputToggled, while
 * showOutput sets the switch silently. Each showReceived or showSent call flips its LED.
 */
#include "OutputGroup.h"

#include "AccessibleNames.h"
#include "LedIndicator.h"
#include "TextTable.h"
#include "ToggleSwitch.h"

#include <QGridLayout>
#include <QLabel>
#include <QSignalBlocker>

OutputGroup::OutputGroup(QWidget* parent)
    : QGroupBox(parent), m_switch(named(new ToggleSwitch, QStringLiteral("iSwitchToggleRun"))),
      m_onLabel(named(new QLabel(QStringLiteral("Channel 1 Output On")),
                      QStringLiteral("TeThemeLabelOutputOn"))),
      m_offLabel(named(new QLabel(QStringLiteral("Channel 1 Output Off")),
                       QStringLiteral("TeThemeLabelOutputOff"))),
      m_receiveLed(named(new LedIndicator(Qt::green), QStringLiteral("iLedRectangleRx"))),
      m_transmitLed(named(new LedIndicator(Qt::red), QStringLiteral("iLedRectangleTx"))),
      m_pcControlNote(
          named(new QLabel(QStringLiteral("All Control Operation Must Be On PC Control Mode")),
                QStringLiteral("StaticTextPCCtrl")))
{
    setObjectName(QStringLiteral("TeThemeGroupBoxCtrl"));
    m_switch->setToolTip(tr("Output on or off"));
    nameAfterCaptions({m_switch});
    m_pcControlNote->setWordWrap(true);
    auto* grid = new QGridLayout(this);
    grid->setContentsMargins(6, 4, 6, 4);
    // The switch occupies rows 0 and 1 of column 0, so the on label lines up with its upper half
    // and the off label with its lower half.
    grid->addWidget(m_switch, 0, 0, 2, 1);
    grid->addWidget(m_onLabel, 0, 1);
    grid->addWidget(m_offLabel, 1, 1);
    grid->addWidget(new QLabel(QStringLiteral("RX")), 0, 2, Qt::AlignRight);
    grid->addWidget(m_receiveLed, 0, 3);
    grid->addWidget(new QLabel(QStringLiteral("TX")), 1, 2, Qt::AlignRight);
    grid->addWidget(m_transmitLed, 1, 3);
    grid->addWidget(m_pcControlNote, 0, 4, 2, 1, Qt::AlignCenter);
    // Only column 4 stretches, so the word-wrapped note takes all spare width and the controls
    // keep their natural size.
    grid->setColumnStretch(4, 1);
    connect(m_switch, &QAbstractButton::toggled, this, &OutputGroup::outputToggled);
}

void OutputGroup::LoadCaptions(const TextTable& texts)
{
    // Text table entries 20, 21 and 24 go to the on label, the off label and the note, each lookup
    // also given the label's current text.
    for (const auto& [label, index] :
         {std::pair{m_onLabel, 20}, std::pair{m_offLabel, 21}, std::pair{m_pcControlNote, 24}})
        label->setText(texts.text(index, label->text()));
}

void OutputGroup::showOutput(bool on)
{
    // Blocking the switch's signals keeps this programmatic change from coming back as
    // outputToggled.
    const QSignalBlocker quiet(m_switch);
    m_switch->setChecked(on);
}

void OutputGroup::showOutputChannel(int channel)
{
    // This overwrites whatever LoadCaptions put in the two labels; channel 2, for example, gives
    // "Channel 2 Output On" and "Channel 2 Output Off".
    m_onLabel->setText(QStringLiteral("Channel %1 Output On").arg(channel));
    m_offLabel->setText(QStringLiteral("Channel %1 Output Off").arg(channel));
}

void OutputGroup::showReceived()
{
    // toggle flips the LED's state, so it alternates with each event instead of holding one state.
    m_receiveLed->toggle();
}

void OutputGroup::showSent()
{
    m_transmitLed->toggle();
}
