#pragma once

#include "PresetApplication.h"

#include <QByteArray>
#include <QObject>

class HotkeyPanel;
class HotkeyPresets;
class TForm_FastKey;

// The two hotkey gestures. A left press applies the button's preset (ApplyPreset).
// Any other press edits it in the set-up dialog; OK makes the entries the preset's new caption
// and hint, and nothing is sent.
class HotkeyController : public QObject
{
    Q_OBJECT
public:
    // Connects to the panel's requests. The panel, presets, dialog and target must outlive the
    // controller.
    HotkeyController(HotkeyPanel* panel, HotkeyPresets* presets, TForm_FastKey* dialog,
                     PresetTarget* target, QObject* parent = nullptr);

    void applyPreset(int index);
    void editPreset(int index);

private:
    QByteArray captionBytes(int index) const;

    HotkeyPresets* m_presets;
    TForm_FastKey* m_dialog;
    PresetTarget* m_target;
};
