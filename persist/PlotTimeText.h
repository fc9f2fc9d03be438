#pragma once

#include <QByteArray>
#include <QtGlobal>

#include <limits>
#include <optional>

// Times in plot data files: ISO 8601 local date and time with milliseconds and the offset from
// UTC, "2026-12-13T01:18:53.123+01:00", so that a file reads the same in any time zone and
// across a change to or from summer time. Written and read field by field: a file holds
// millions of them.
class PlotTimeWriter
{
public:
    // appends the text of `msecsSinceEpoch` to `out`
    void append(qint64 msecsSinceEpoch, QByteArray& out);

private:
    // The local offset only changes at a quarter hour in any zone, so one look-up serves every
    // time of the same quarter hour.
    int offsetSeconds(qint64 msecsSinceEpoch);

    qint64 m_quarter = std::numeric_limits<qint64>::min();
    int m_offsetSeconds = 0;
};

// The time a text written by PlotTimeWriter stands for, in milliseconds since the epoch; a
// trailing "Z" stands for the offset +00:00. Nothing when the text is not of that form or names
// no real date and time.
std::optional<qint64> parsePlotTime(const char* text, int length);
