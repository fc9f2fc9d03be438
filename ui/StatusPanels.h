#pragma once

#include <QStatusBar>

#include <array>

class QLabel;

// The main window's status bar with its four fixed panels (power type, spare, communication
// status, spare). The second panel, spare in the layout, shows only while it has a text: what a
// run says about its link, or what the link could not read of the instrument.
class StatusPanels : public QStatusBar
{
    Q_OBJECT
public:
    static constexpr int kPanelCount = 4;

    explicit StatusPanels(QWidget* parent = nullptr);

    void setPanelText(int panel, const QString& text);
    QString panelText(int panel) const;

private:
    std::array<QLabel*, kPanelCount> m_panels{};
};
