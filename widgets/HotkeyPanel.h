#pragma once

#include <QGroupBox>
#include <QVector>

class HotkeyButton;
class HotkeyPresets;

// The hotkey group: ten latching buttons showing the hotkey presets, each with its preset's caption
// and hint, in two columns (1, 3, 5, 7, 9 on the left, 2, 4, 6, 8, 10 on the right). At most one
// button is down: a left click latches a button and releases the others, a left click on the
// latched one releases it. A press with the left mouse button asks for the preset to be applied,
// a press with any other button for it to be edited.
// Captions that do not fit at the group's font are shown in a smaller one, the same on all
// buttons, down to 70 % of it; beyond that they are elided.
// Buttons are addressed by index 0 to 9 (tbFastKey1 to tbFastKey10).
class HotkeyPanel : public QGroupBox
{
    Q_OBJECT
public:
    // The presets must outlive the panel.
    explicit HotkeyPanel(const HotkeyPresets& presets, QWidget* parent = nullptr);

    HotkeyButton* button(int index) const;

protected:
    void resizeEvent(QResizeEvent* event) override;
    void changeEvent(QEvent* event) override;

Q_SIGNALS:
    void applyRequested(int index);
    void editRequested(int index);

private:
    void showCaption(int index);
    void showHint(int index);
    void tbFastKey1MouseDown(HotkeyButton* pressed, Qt::MouseButton mouseButton);
    void latch(HotkeyButton* clicked, bool down);
    void fitCaptionFont();
    bool allCaptionsFit(const QFont& font) const;

    const HotkeyPresets& m_presets;
    QVector<HotkeyButton*> m_buttons;
};
