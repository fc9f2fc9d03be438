/*
 * Routes the panel's two requests to one preset by index. Apply passes the caption's 8-bit bytes
 * with the target to the free applyPreset. Edit loads the parsed caption into the dialog and runs
 * it modally; only on OK does it write the rebuilt caption back, as both caption and hint.
 */
#include "HotkeyController.h"

#include "HotkeyPanel.h"
#include "HotkeyPresets.h"
#include "PresetCaption.h"
#include "TForm_FastKey.h"

HotkeyController::HotkeyController(HotkeyPanel* panel, HotkeyPresets* presets,
                                   TForm_FastKey* dialog, PresetTarget* target, QObject* parent)
    : QObject(parent), m_presets(presets), m_dialog(dialog), m_target(target)
{
    connect(panel, &HotkeyPanel::applyRequested, this, &HotkeyController::applyPreset);
    connect(panel, &HotkeyPanel::editRequested, this, &HotkeyController::editPreset);
}

void HotkeyController::applyPreset(int index)
{
    ::applyPreset(captionBytes(index), *m_target);
}

void HotkeyController::editPreset(int index)
{
    m_dialog->setEntries(readPreset(captionBytes(index)));
    if (m_dialog->exec() != QDialog::Accepted)
        return;
    const QString caption = buildPresetCaption(m_dialog->entries());
    m_presets->setCaption(index, caption);
    m_presets->setHint(index, caption);
}

QByteArray HotkeyController::captionBytes(int index) const
{
    // The grammar reads 8-bit text; characters outside ASCII never match its letters or digits.
    return m_presets->caption(index).toLocal8Bit();
}
