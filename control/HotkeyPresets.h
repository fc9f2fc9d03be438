#pragma once

#include <QObject>
#include <QStringList>

// The ten hotkey presets. A preset is its caption, "5V/1.5A;12V/0.2A;3.3V/1A" (PresetCaption.h),
// and it has a hint besides: editing a preset sets both, while a caption read from a file leaves
// the hint as it was. Presets are addressed by index 0 to 9 (tbFastKey1 to tbFastKey10).
class HotkeyPresets : public QObject
{
    Q_OBJECT
public:
    static constexpr int kCount = 10;
    static const QString kDefaultCaption;

    explicit HotkeyPresets(QObject* parent = nullptr);

    QString caption(int index) const { return m_captions.at(index); }
    void setCaption(int index, const QString& caption);
    QString hint(int index) const { return m_hints.at(index); }
    void setHint(int index, const QString& hint);

Q_SIGNALS:
    void captionChanged(int index);
    void hintChanged(int index);

private:
    QStringList m_captions;
    QStringList m_hints;
};
