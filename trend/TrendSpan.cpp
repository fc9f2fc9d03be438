/*
 * Implements the span's bookkeeping: open() seeds each channel from the store's own totals and
 * ranges so released rows still count, and catchUp() then reads only the rows appended since,
 * passing each value to SpanStatistics::take, which skips NaN. Clearing a channel restarts its
 * first row and statistics at the current end, and the span-wide times and request() combine the
 * per-channel state.
 */
#include "TrendSpan.h"

#include <algorithm>
#include <cmath>

void SpanStatistics::take(qint64 time, double value)
{
    // Skipping NaN keeps count to the numbers only, so mean() divides by them.
    if (std::isnan(value))
        return;
    if (count == 0) {
        // The first number seeds min and max so the zero defaults never take part.
        min = max = value;
        firstTime = time;
    }
    min = qMin(min, value);
    max = qMax(max, value);
    sum += value;
    lastTime = time;
    ++count;
}

void TrendSpan::open(const TrendStore& store, int firstColumn)
{
    m_store = &store;
    // The clamp keeps all three columns from m_firstColumn within kTrendColumns.
    m_firstColumn = qBound(0, firstColumn, kTrendColumns - kChannelCount);
    m_following = true;
    m_endRow = store.rowCount();
    m_firstRows.fill(0);
    // The store's own totals cover every row since clearing, however many have been released.
    for (int i = 0; i < kChannelCount; ++i) {
        const TrendTotal total = store.columnTotal(m_firstColumn + i);
        const TrendRange range = store.columnRange(m_firstColumn + i);
        SpanStatistics& statistics = m_statistics[size_t(i)];
        statistics = SpanStatistics();
        if (total.count == 0)
            continue;
        statistics = {total.count, total.sum,         range.min,
                      range.max,   store.firstTime(), store.lastTime()};
    }
}

bool TrendSpan::catchUp()
{
    if (!m_store || !m_following)
        return false;
    if (m_store->rowCount() < m_endRow) {
        // the store was cleared under the span: it starts again with what the store holds now
        open(*m_store, m_firstColumn);
        return true;
    }
    // A view catches up many times a second, far more often than the store releases rows.
    const qint64 first = qMax(m_endRow, m_store->firstKept(0));
    const qint64 end = m_store->rowCount();
    for (qint64 index = first; index < end; ++index) {
        const TrendRow& row = m_store->row(index);
        for (int i = 0; i < kChannelCount; ++i)
            m_statistics[size_t(i)].take(row.time, row.values[size_t(m_firstColumn + i)]);
    }
    // joined is true whenever rows were appended since the last call, even if every one was NaN.
    const bool joined = end != m_endRow;
    m_endRow = end;
    return joined;
}

qint64 TrendSpan::beginRow() const
{
    // Clamped to m_endRow, so a channel cleared at the end does not place the begin past it.
    return qMin(m_endRow, *std::min_element(m_firstRows.begin(), m_firstRows.end()));
}

void TrendSpan::clearChannel(int channel)
{
    m_firstRows[slot(channel)] = m_endRow;
    m_statistics[slot(channel)] = SpanStatistics();
}

bool TrendSpan::hasNumbers() const
{
    for (const SpanStatistics& statistics : m_statistics)
        if (!statistics.isEmpty())
            return true;
    return false;
}

qint64 TrendSpan::firstTime() const
{
    qint64 time = std::numeric_limits<qint64>::max();
    for (const SpanStatistics& statistics : m_statistics)
        time = statistics.isEmpty() ? time : qMin(time, statistics.firstTime);
    return time;
}

qint64 TrendSpan::lastTime() const
{
    qint64 time = std::numeric_limits<qint64>::min();
    for (const SpanStatistics& statistics : m_statistics)
        time = statistics.isEmpty() ? time : qMax(time, statistics.lastTime);
    return time;
}

TrendViewRequest TrendSpan::request(int channel, qint64 from, qint64 to, int pixels) const
{
    // One column, from the channel's first row up to m_endRow, so rows not yet caught up or
    // appended after stopFollowing() stay out of the drawing.
    return {from, to, pixels, m_firstColumn + int(slot(channel)), 1, firstRow(channel), m_endRow};
}
