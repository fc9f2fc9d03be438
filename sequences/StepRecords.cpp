#include "StepRecords.h"

#include <cstring>

namespace {

// Steps compare as their stored images do: texts up to their terminating zero, times bit for
// bit (so a step holding NaN equals itself).
bool sameBits(double a, double b)
{
    return std::memcmp(&a, &b, sizeof a) == 0;
}

} // namespace

bool TProgramStep::operator==(const TProgramStep& other) const
{
    return Voltage == other.Voltage && Current == other.Current && sameBits(Time, other.Time);
}

bool TGoNGStep::operator==(const TGoNGStep& other) const
{
    return Setting == other.Setting && Max == other.Max && Min == other.Min &&
           sameBits(Time, other.Time);
}
