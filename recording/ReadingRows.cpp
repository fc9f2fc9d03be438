/*
 * Pairs voltage and current replies into readings and decides which readings become rows. The
 * assembler keeps one row filled with NaN until a quantity's values arrive; `m_taken` records
 * which quantities the row holds. A reading is handed out when both are in, or when one repeats.
 * The pacer splits the clock into fixed stretches and admits the first reading of each.
 */
#include "ReadingRows.h"

#include "IntegerDivision.h"
#include "PlotDataFile.h"

#include <QtNumeric>

#include <utility>

TrendRow ReadingAssembler::emptyRow()
{
    TrendRow row{};
    row.values.fill(qQNaN());
    return row;
}

std::optional<TrendRow> ReadingAssembler::take(Quantity quantity, const PerChannel<double>& values,
                                               qint64 time)
{
    const auto taken = static_cast<size_t>(quantity);
    std::optional<TrendRow> ended;
    // A second reply of a quantity already held ends the reading so far before its values are
    // overwritten.
    if (m_taken[taken])
        ended = takePartial();
    for (const int channel : kChannels)
        m_row.values[size_t(quantityColumn(quantity)) + channelSlot(channel)] =
            values[channelSlot(channel)];
    m_row.time = time;
    m_taken[taken] = true;
    if (m_taken[0] && m_taken[1])
        return takePartial();
    return ended;
}

std::optional<TrendRow> ReadingAssembler::takePartial()
{
    if (!m_taken[0] && !m_taken[1])
        return std::nullopt;
    // The row is swapped for a fresh NaN row, so a later reading that gets only one quantity keeps
    // the other one's columns empty.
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
    // With 10 seconds, times 25000 and 29000 both fall in stretch 2, so only the first becomes a
    // row; 30000 starts stretch 3 and is admitted.
    const qint64 stretch = floorDiv(time, m_intervalMs);
    if (m_lastStretch == stretch)
        return false;
    m_lastStretch = stretch;
    return true;
}
