#pragma once

#include <QtGlobal>

// Division that rounds toward minus and plus infinity, for splitting times before 1970 (negative
// milliseconds) into days and stretches the same way as times after it; C++'s own division
// rounds toward zero. The divisor is positive.
constexpr qint64 floorDiv(qint64 value, qint64 divisor)
{
    return value / divisor - (value % divisor < 0 ? 1 : 0);
}

constexpr qint64 ceilDiv(qint64 value, qint64 divisor)
{
    return -floorDiv(-value, divisor);
}

static_assert(floorDiv(-1, 10) == -1 && floorDiv(10, 10) == 1 && floorDiv(-10, 10) == -1,
              "floorDiv rounds toward minus infinity");
static_assert(ceilDiv(1, 10) == 1 && ceilDiv(-1, 10) == 0 && ceilDiv(10, 10) == 1,
              "ceilDiv rounds toward plus infinity");
