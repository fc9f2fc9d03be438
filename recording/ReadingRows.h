#pragma once

#include "Channels.h"
#include "Quantity.h"
#include "TrendStore.h"

#include <array>
#include <optional>

// Pairs the replies of a polling cycle, the three voltages and the three currents, into one
// reading. A reading holds only values of its own cycle: when a reply of the same quantity comes
// again before the other one (a refused or lost query), the reading so far is complete as it is,
// with the other quantity's columns empty (NaN). A reading bears the time of its last reply.
class ReadingAssembler
{
public:
    // Takes the values of one reply at `time`; returns the reading it completes or ends.
    std::optional<TrendRow> take(Quantity quantity, const PerChannel<double>& values, qint64 time);
    // Ends the reading begun, returning it if there is one.
    std::optional<TrendRow> takePartial();
    // the time of the reading begun, if there is one
    std::optional<qint64> partialTime() const;

private:
    static TrendRow emptyRow();

    TrendRow m_row = emptyRow();
    std::array<bool, kQuantities.size()> m_taken{}; // by Quantity
};

// Which readings become rows: every reading, or one every N seconds. With N seconds the first
// reading of each N-second stretch of the clock is taken, so a row is written as soon as its
// reading comes in, and rows stand N seconds apart while the readings flow.
class RowPacer
{
public:
    // `intervalSeconds` 0 takes every reading.
    explicit RowPacer(int intervalSeconds = 0) : m_intervalMs(qint64(intervalSeconds) * 1000) {}

    // Whether the reading at `time` becomes a row; a row taken counts from now on.
    bool admits(qint64 time);
    // The next reading becomes a row (after a gap, so that the rows go on at once).
    void restart() { m_lastStretch.reset(); }

private:
    qint64 m_intervalMs;
    std::optional<qint64> m_lastStretch;
};
