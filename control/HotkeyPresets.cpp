/*
 * Holds ten captions, all starting as the default, and ten empty hints. Each setter stores and
 * emits its change signal only when the new text differs from the stored one.
 */
#include "HotkeyPresets.h"

const QString HotkeyPresets::kDefaultCaption = QStringLiteral("0V/0A;0V/0A;0V/0A");

HotkeyPresets::HotkeyPresets(QObject* parent) : QObject(parent)
{
    for (int index = 0; index < kCount; ++index) {
        m_captions << kDefaultCaption;
        m_hints << QString();
    }
}

void HotkeyPresets::setCaption(int index, const QString& caption)
{
    // `index` must lie in 0 to kCount - 1, since the lists hold exactly kCount entries.
    if (m_captions.at(index) == caption)
        return;
    m_captions[index] = caption;
    Q_EMIT captionChanged(index);
}

void HotkeyPresets::setHint(int index, const QString& hint)
{
    if (m_hints.at(index) == hint)
        return;
    m_hints[index] = hint;
    Q_EMIT hintChanged(index);
}
