/*
 * Gives a recorder name's yield as passed over judged runs in percent, and compares two yields
 * field by field.
 */
#include "HistoryFilter.h"

std::optional<double> RecorderYield::yieldPercent() const
{
    if (judged <= 0)
        return std::nullopt;
    return 100.0 * double(passed) / double(judged);
}

bool RecorderYield::operator==(const RecorderYield& other) const
{
    return recorderName == other.recorderName && runs == other.runs && stopped == other.stopped &&
           judged == other.judged && passed == other.passed;
}
