#include "ReadingRows.h"

#include <QtNumeric>

#include <utility>

namespace {

qint64 FloorDiv(qint64 value, qint64 divisor)
{
    return value / divisor - (value % divisor < 0);
}

} // namespace

TrendRow ReadingAssembler::emptyRow()
{
    TrendRow row{};
    row.values.fill(qQNaN());
    return row;
}

std::optional<TrendRow> ReadingAssembler::take(Quantity quantity,
                                               const std::array<double, 3>& values, qint64 time)
{
    const size_t slot = quantity == Quantity::Voltage ? 0 : 1;
    std::optional<TrendRow> ended;
    if (m_taken[slot])
        ended = takePartial();
    for (size_t channel = 0; channel < values.size(); ++channel)
        m_row.values[slot * 3 + channel] = values[channel];
    m_row.time = time;
    m_taken[slot] = true;
    if (m_taken[0] && m_taken[1])
        return takePartial();
    return ended;
}

std::optional<TrendRow> ReadingAssembler::takePartial()
{
    if (!m_taken[0] && !m_taken[1])
        return std::nullopt;
    m_taken = {};
    return std::exchange(m_row, emptyRow());
}

std::optional<qint64> ReadingAssembler::partialTime() const
{
    if (!m_taken[0] && !m_taken[1])
        return std::nullopt;
    return m_row.time;
}

bool RowPacer::admits(qint64 time)
{
    if (m_intervalMs <= 0)
        return true;
    const qint64 stretch = FloorDiv(time, m_intervalMs);
    if (m_lastStretch == stretch)
        return false;
    m_lastStretch = stretch;
    return true;
}
