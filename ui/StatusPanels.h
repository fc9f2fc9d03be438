#pragma once

#include "Instrument.h"

#include <QStatusBar>

#include <array>

class QLabel;
class TextTable;

// The main window's status bar with its four fixed panels: the power type, a spare panel for
// what a run says about its link or what the link could not read of the instrument (shown only
// while it has a text), the communication status and the port's low-latency mode.
class StatusPanels : public QStatusBar
{
    Q_OBJECT
public:
    static constexpr int kPanelCount = 4;

    explicit StatusPanels(QWidget* parent = nullptr);

    // the captions the panels' texts are made of
    void LoadCaptions(const TextTable& texts);

    // the instrument's model, behind the power type's caption
    void showPowerType(const QString& model);
    // what a run says about its link, or what the link could not read of the instrument; ""
    // hides the panel
    void showRunNotice(const QString& text);
    void showLinkStatus(Instrument::LinkStatus status);
    // whether the port's driver passes received bytes on at once
    void showLowLatency(bool on);

    QString panelText(int panel) const;

private:
    void setPanelText(int panel, const QString& text);

    std::array<QLabel*, kPanelCount> m_panels{};
    QString m_powerType;
    QString m_communication;
    QString m_normal;
};
