/*
 * Reports a wall-clock setting as the change in the wall-minus-monotonic offset between two
 * readings.
 */
#include "ClockWatch.h"

#include <cstdlib>
#include <utility>

std::optional<qint64> ClockWatch::take(qint64 wallMs, qint64 monotonicMs)
{
    const qint64 offset = wallMs - monotonicMs;
    const std::optional<qint64> previous = std::exchange(m_offset, offset);
    // Offsets of 5000 and then 3500 return -1500; the first reading returns nothing.
    if (previous && std::abs(offset - *previous) >= kToleranceMs)
        return offset - *previous;
    return std::nullopt;
}
