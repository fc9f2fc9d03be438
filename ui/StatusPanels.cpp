#include "StatusPanels.h"

#include <QLabel>

namespace {

constexpr std::array<int, StatusPanels::kPanelCount> kPanelWidths = {400, 0, 400, 250};

} // namespace

StatusPanels::StatusPanels(QWidget* parent) : QStatusBar(parent)
{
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
}

void StatusPanels::setPanelText(int panel, const QString& text)
{
    const auto slot = static_cast<size_t>(panel);
    m_panels.at(slot)->setText(text);
    // a spare panel shows while it has something to say
    if (kPanelWidths.at(slot) == 0)
        m_panels.at(slot)->setVisible(!text.isEmpty());
}

QString StatusPanels::panelText(int panel) const
{
    return m_panels.at(static_cast<size_t>(panel))->text();
}
