#pragma once

#include <QByteArray>
#include <QString>

#include <functional>
#include <optional>

// Where a runner puts the commands it queues for the instrument.
using CommandSink = std::function<void(const QByteArray&)>;

// A channel takes part in a step when each of its relevant cells is neither empty nor "N".
bool TakesPart(const QString& cellText);

// The value a channel sends: the cell's text when the channel takes part, "N" otherwise.
QString ValueOrN(const QString& cellText, bool takesPart);

// A step time in whole seconds from 0 to 2147483, as milliseconds for a timer.
std::optional<int> StepTimeMs(const QString& cellText);

// The message for a step time that StepTimeMs refuses; `step` counts from 1.
QString StepTimeError(int step, const QString& cellText);
