#pragma once

#include <QtGlobal>

#include <optional>

// Tells when the wall clock was set (a time server's step, an operator changing the time) by
// comparing how far it moved with a monotonic clock, which no setting of the time moves. Both run
// at the same rate otherwise: a time server that slews the clock slews both.
class ClockWatch
{
public:
    // steps smaller than this are not told apart from the moment between reading the two clocks
    static constexpr qint64 kToleranceMs = 1000;

    // Takes a reading of both clocks, in milliseconds; returns by how much the wall clock was
    // set since the last reading, forward (positive) or back (negative), if it was by
    // kToleranceMs or more.
    std::optional<qint64> take(qint64 wallMs, qint64 monotonicMs);
    // The next reading starts anew.
    void reset() { m_offset.reset(); }

private:
    std::optional<qint64> m_offset; // wall minus monotonic at the last reading
};
