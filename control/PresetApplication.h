#pragma once

#include "Quantity.h"

#include <QByteArray>

class Instrument;

// What applying a preset acts on: the six set-point knobs with their read-outs, and the command
// queue. Channels are 1 to 3.
class PresetTarget
{
public:
    virtual ~PresetTarget() = default;

    // Moves the knob without raising its change-finished event and returns the position it took,
    // which the knob limits to its range.
    virtual double setKnob(int channel, Quantity quantity, double value) = 0;
    virtual void showSetpoint(int channel, Quantity quantity, double value) = 0;
    virtual void appendCommand(const QByteArray& command) = 0;
};

// Applies a preset caption: every value it gives moves its knob, and the read-out shows where the
// knob stopped; then "APP:VOLT" and "APP:CURR" are queued with the texts as written in the
// caption (BuildPresetCommands).
void applyPreset(const QByteArray& caption, PresetTarget& target);

// The instrument session as a preset target: a knob stops where a knob of its channel and
// quantity would (within Instrument::setpointLimit, on the knob's grid), the session shows that
// set-point and queues the commands.
class SessionPresetTarget : public PresetTarget
{
public:
    explicit SessionPresetTarget(Instrument& session) : m_session(session) {}

    double setKnob(int channel, Quantity quantity, double value) override;
    void showSetpoint(int channel, Quantity quantity, double value) override;
    void appendCommand(const QByteArray& command) override;

private:
    Instrument& m_session;
};
