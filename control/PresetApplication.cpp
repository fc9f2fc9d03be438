/*
 * Applies a preset caption to a target in two passes. It moves each channel's knob for each
 * quantity the caption gives and shows where it settled. It then queues the commands built from
 * the same caption. SessionPresetTarget carries this out on an Instrument session.
 */
#include "PresetApplication.h"

#include "Channels.h"
#include "Instrument.h"
#include "KnobStepping.h"
#include "PresetCaption.h"

void applyPreset(const QByteArray& caption, PresetTarget& target)
{
    const PresetReading reading = readPreset(caption);
    for (const int channel : kChannels) {
        for (const Quantity quantity : kQuantities) {
            if (const std::optional<double> value = reading[channelSlot(channel)].value(quantity)) {
                // The setpoint shown is the knob's resulting position, which may differ from the
                // caption's number.
                const double position = target.setKnob(channel, quantity, *value);
                target.showSetpoint(channel, quantity, position);
            }
        }
    }
    for (const QByteArray& command : buildPresetCommands(caption))
        target.appendCommand(command);
}

double SessionPresetTarget::setKnob(int channel, Quantity quantity, double value)
{
    // The knob is bounded by the instrument's setpoint limit for this channel and quantity.
    KnobPosition position(Instrument::setpointLimit(channel, quantity));
    position.moveTo(value);
    return position.value();
}

void SessionPresetTarget::showSetpoint(int channel, Quantity quantity, double value)
{
    m_session.showSetpoint(channel, quantity, value);
}

void SessionPresetTarget::appendCommand(const QByteArray& command)
{
    m_session.AppendCommand(command);
}
