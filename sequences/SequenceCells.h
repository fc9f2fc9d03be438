#pragma once

#include <QByteArray>
#include <QString>

#include <functional>
#include <optional>

// Where a runner puts the commands it queues for the instrument.
using CommandSink = std::function<void(const QByteArray&)>;

// A channel takes part in a step when each of its relevant cells is neither empty nor "N".
bool takesPart(const QString& cellText);

// The value a channel sends: the cell's text when the channel takes part, "N" otherwise.
QString valueOrN(const QString& cellText, bool takesPart);

// How a typed step time or scan interval becomes seconds, for runs and files alike: the number
// the text reads as (ParseReplyNumber, with "." or "," as the decimal point), or NaN, no time,
// when the text holds no digit.
double stepSeconds(const QString& text);

// The cell text of a step time: empty for no time, the general number format with the locale's
// decimal separator otherwise.
QString stepSecondsText(double seconds);

// A time a run can wait, as milliseconds for a timer: a whole number of seconds from 0 to
// 2147483. Nothing for any other time.
std::optional<int> stepTimeMs(double seconds);

// The message for a step time that stepTimeMs refuses, quoting the cell's text; `step` counts
// from 1.
QString stepTimeError(int step, const QString& cellText);
