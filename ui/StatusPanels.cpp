/*
 * Fills the status bar with four sunken labels stretched by kPanelWidths. Their texts are built
 * from captions kept as members, so LoadCaptions can rebuild them. Panel 0 shows the power-type
 * caption plus the model, panel 1 run notices, panel 2 the communication caption plus a status
 * suffix, and panel 3 the low-latency note. Every text goes through setPanelText, which also shows
 * or hides the zero-width panel.
 */
#include "StatusPanels.h"

#include "TextTable.h"

#include <QLabel>

namespace {

// Stretch factors, not pixels: panels 0, 2 and 3 share the width 400:400:250. A zero marks the
// spare panel, which is hidden until it has text.
constexpr std::array<int, StatusPanels::kPanelCount> kPanelWidths = {400, 0, 400, 250};

} // namespace

StatusPanels::StatusPanels(QWidget* parent)
    : QStatusBar(parent), m_powerType(QStringLiteral("Power Type:")),
      m_communication(QStringLiteral("Communication Status"))
{
    setObjectName(QStringLiteral("TeThemeStatusBar"));
    setSizeGripEnabled(false);
    for (size_t i = 0; i < m_panels.size(); ++i) {
        auto* panel = new QLabel(this);
        panel->setObjectName(QStringLiteral("StatusPanel%1").arg(i));
        panel->setFrameShape(QFrame::StyledPanel);
        panel->setFrameShadow(QFrame::Sunken);
        panel->setVisible(kPanelWidths[i] > 0);
        addWidget(panel, kPanelWidths[i]);
        m_panels[i] = panel;
    }
    setPanelText(0, m_powerType);
    setPanelText(2, m_communication);
}

void StatusPanels::LoadCaptions(const TextTable& texts)
{
    m_powerType = texts.text(25, m_powerType);
    m_communication = texts.text(26, m_communication);
    m_normal = texts.text(132, m_normal);
    // The bare captions replace any model or status shown earlier until those are shown again.
    setPanelText(0, m_powerType);
    setPanelText(2, m_communication);
}

void StatusPanels::showPowerType(const QString& model)
{
    setPanelText(0, m_powerType + model);
}

void StatusPanels::showRunNotice(const QString& text)
{
    setPanelText(1, text);
}

void StatusPanels::showLinkStatus(Instrument::LinkStatus status)
{
    switch (status) {
    case Instrument::LinkStatus::Waiting:
        setPanelText(2, m_communication);
        break;
    case Instrument::LinkStatus::Normal:
        // The Normal suffix from the table is appended directly after the caption.
        setPanelText(2, m_communication + m_normal);
        break;
    case Instrument::LinkStatus::Lost:
        // behind the panel's caption, as text 132 (": Normal") is
        setPanelText(2, m_communication + tr(": Link lost"));
        break;
    }
}

void StatusPanels::showLowLatency(bool on)
{
    // Panel 3 has a nonzero width, so an empty text blanks it but leaves it visible.
    setPanelText(3, on ? tr("Low latency") : QString());
}

void StatusPanels::setPanelText(int panel, const QString& text)
{
    const auto slot = static_cast<size_t>(panel);
    // at() throws std::out_of_range for a panel outside 0 to 3.
    m_panels.at(slot)->setText(text);
    // a spare panel shows while it has something to say
    if (kPanelWidths.at(slot) == 0)
        m_panels.at(slot)->setVisible(!text.isEmpty());
}

QString StatusPanels::panelText(int panel) const
{
    return m_panels.at(static_cast<size_t>(panel))->text();
}
