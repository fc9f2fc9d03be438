/*
 * Cuts a hotkey preset caption into per-channel voltage and current texts, then turns those texts
 * into knob values or into queued commands; buildPresetCaption goes the other way, from six
 * numbers to a caption. readPreset and buildPresetCommands both start from splitPresetCaption, so
 * the knobs and the commands read any caption the same way.
 */
#include "PresetCaption.h"

#include "NumberText.h"
#include "ScpiCommands.h"

#include <QStringList>

#include <algorithm>

namespace {

// Keeps the text before the first unit letter, case-sensitive: "1.5A" with 'A' gives "1.5", while
// "1.5" or "1.5a" gives an empty text.
QByteArray cutBefore(const QByteArray& part, char unitLetter)
{
    const int letter = part.indexOf(unitLetter);
    return letter < 0 ? QByteArray() : part.left(letter);
}

PresetChannelTexts splitSegment(const QByteArray& segment)
{
    // For "5V/1.5A", the slash is at 2, so the voltage is "5" and the current is "1.5". For "1.5A"
    // there is no slash, so the voltage is empty and the current is "1.5".
    const int slash = segment.indexOf('/');
    const QByteArray voltagePart = slash < 0 ? QByteArray() : segment.left(slash);
    const QByteArray currentPart = slash < 0 ? segment : segment.mid(slash + 1);
    return {cutBefore(voltagePart, 'V'), cutBefore(currentPart, 'A')};
}

// The builders take text; Latin-1 carries the caption's bytes through unchanged.
QString commandText(const QByteArray& part)
{
    return QString::fromLatin1(part);
}

} // namespace

PresetTexts splitPresetCaption(const QByteArray& caption)
{
    PresetTexts texts;
    // channels 1 and 2 take the segments ending in ";", channel 3 the rest
    int segmentStart = 0;
    int channel = 1;
    // Trace of "5V/1.5A;12V/0.2A;3.3V/1A": the ';' at 7 gives channel 1 "5V/1.5A", the ';' at 16
    // gives channel 2 "12V/0.2A", and the loop ends. segmentStart moves past every ';', even
    // ignored ones.
    for (int end = caption.indexOf(';'); end >= 0; end = caption.indexOf(';', segmentStart)) {
        // Only channels 1 and 2 take ';'-ended segments; channel 3 is kept for the rest.
        if (channel < kChannelCount)
            texts[channelSlot(channel)] =
                splitSegment(caption.mid(segmentStart, end - segmentStart));
        ++channel;
        segmentStart = end + 1;
    }
    const QByteArray rest = caption.mid(segmentStart);
    // A trailing ';' leaves an empty rest, so channel 3 gets nothing and buildPresetCommands sends
    // no commands.
    if (rest.contains('/'))
        texts[channelSlot(kChannelCount)] = splitSegment(rest);
    return texts;
}

std::optional<double> presetPartValue(const QByteArray& part)
{
    const bool hasDigit =
        std::any_of(part.begin(), part.end(), [](char c) { return c >= '0' && c <= '9'; });
    // With no digit at all ("", "N"), the part is not handed to the number parser.
    if (!hasDigit)
        return std::nullopt;
    return ParseReplyNumber(part);
}

PresetReading readPreset(const QByteArray& caption)
{
    const PresetTexts texts = splitPresetCaption(caption);
    PresetReading reading;
    for (size_t slot = 0; slot < texts.size(); ++slot) {
        if (const std::optional<PresetChannelTexts>& channel = texts[slot])
            reading[slot] = {presetPartValue(channel->voltage), presetPartValue(channel->current)};
    }
    return reading;
}

QByteArrayList buildPresetCommands(const QByteArray& caption)
{
    const PresetTexts texts = splitPresetCaption(caption);
    // "5V/1A;" gives channel 3 no texts, so nothing is queued.
    if (!texts[channelSlot(kChannelCount)])
        return {};
    PerChannel<QString> voltages;
    PerChannel<QString> currents;
    for (size_t slot = 0; slot < texts.size(); ++slot) {
        // A channel 1 or 2 without a segment still fills its argument, with empty texts.
        const PresetChannelTexts channel = texts[slot].value_or(PresetChannelTexts());
        voltages[slot] = commandText(channel.voltage);
        currents[slot] = commandText(channel.current);
    }
    return {BuildAppVoltCommand(voltages[0], voltages[1], voltages[2]),
            BuildAppCurrCommand(currents[0], currents[1], currents[2])};
}

QString buildPresetCaption(const PresetValues& values)
{
    QStringList pieces;
    // Slot order is channel order, so channel 1 comes first in the caption.
    for (const PresetChannelValues& channel : values) {
        pieces.append(formatGeneralLocal(channel.voltage) + QLatin1String("V/") +
                      formatGeneralLocal(channel.current) + QLatin1Char('A'));
    }
    return pieces.join(QLatin1Char(';'));
}
