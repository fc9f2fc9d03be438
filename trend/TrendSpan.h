#pragma once

#include "Channels.h"
#include "TrendDecimation.h"
#include "TrendStore.h"

#include <array>

// Smallest, largest and mean number of one column over some rows, with the times of the first
// and last row that held one.
struct SpanStatistics
{
    qint64 count = 0;
    double sum = 0;
    double min = 0;
    double max = 0;
    qint64 firstTime = 0;
    qint64 lastTime = 0;

    bool isEmpty() const { return count == 0; }
    double mean() const { return sum / double(count); }
    void take(qint64 time, double value);
};

// Which rows of a trend store a view shows of three consecutive columns (channels 1, 2 and 3),
// without copying any: every channel starts at a row of its own and all end at the same row.
// While the span follows the store, the rows appended later join it; once it stops, its end
// stays where it is. It keeps the statistics of each channel over its rows up to date, reading
// only the rows that joined.
class TrendSpan
{
public:
    // Shows every row `store` holds since it was cleared, of the columns `firstColumn` ..
    // `firstColumn` + 2, and follows the rows appended from now on. `store` must outlive the
    // span or the next open().
    void open(const TrendStore& store, int firstColumn);
    const TrendStore* store() const { return m_store; }
    int firstColumn() const { return m_firstColumn; }

    // Takes the rows appended since the last call into the span while it follows the store;
    // returns whether any joined.
    bool catchUp();
    void stopFollowing() { m_following = false; }
    bool isFollowing() const { return m_following; }

    // the first row of any channel, and the row after the span's last one
    qint64 beginRow() const;
    qint64 endRow() const { return m_endRow; }
    // `channel` 1..3
    qint64 firstRow(int channel) const { return m_firstRows[slot(channel)]; }
    const SpanStatistics& statistics(int channel) const { return m_statistics[slot(channel)]; }
    // The channel starts again after the span's last row: its rows so far leave the view.
    void clearChannel(int channel);

    // whether any channel has a number in the span, and the times of the first and last row
    bool hasNumbers() const;
    qint64 firstTime() const;
    qint64 lastTime() const;

    // what to ask the store for to draw `channel` over [from, to] across `pixels` pixels
    TrendViewRequest request(int channel, qint64 from, qint64 to, int pixels) const;

private:
    // a channel out of 1..3 is taken as the nearest one
    static size_t slot(int channel) { return channelSlot(qBound(1, channel, kChannelCount)); }

    const TrendStore* m_store = nullptr;
    int m_firstColumn = 0;
    bool m_following = false;
    qint64 m_endRow = 0;
    PerChannel<qint64> m_firstRows{};
    PerChannel<SpanStatistics> m_statistics{};
};
