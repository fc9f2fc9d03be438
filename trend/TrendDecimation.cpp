/*
 * Implements decimateTrend with one PixelReducer per call: run() walks the top level's kept
 * entries in time order, and visit() descends through the store's levels only where an entry
 * overlaps the requested times and rows without fitting one pixel. Each row or bucket taken passes
 * through enterPixel, which closes the previous pixel through flushPixel when the entry falls into
 * a new one. The open pixel's per-column extremes and a running order counter are the only state
 * carried from one entry to the next. An invalid request yields empty point lists instead.
 */
#include "TrendDecimation.h"

#include <cmath>
#include <limits>

namespace {

constexpr double kInfinity = std::numeric_limits<double>::infinity();

// Walks the store's levels from the top and gathers, pixel by pixel, the extremes of every
// requested column. Entries arrive in time order, so only the current pixel is open at a time.
class PixelReducer
{
public:
    PixelReducer(const TrendStore& store, const TrendViewRequest& request);

    QVector<QVector<QPointF>> run();

private:
    // Extremes of one column in the open pixel, with the position at which each occurred.
    struct Extremes
    {
        double min;
        double max;
        // minOrder and maxOrder hold the value of m_order when each extreme was taken, so
        // flushPixel can tell which came first.
        qint64 minOrder;
        qint64 maxOrder;
    };

    void visit(int level, qint64 index);
    bool childrenKept(int level, qint64 index) const;
    int pixelOf(qint64 time) const;
    void addRow(const TrendRow& row);
    void addBucket(const TrendBucket& bucket, qint64 rows);
    void enterPixel(qint64 firstTime, qint64 lastTime, qint64 rows);
    void flushPixel();

    const TrendStore& m_store;
    const TrendViewRequest m_request;
    const double m_pixelsPerMs;
    QVector<QVector<QPointF>> m_points;

    // -1 means no pixel is open yet, so the first flushPixel() emits nothing.
    int m_pixel = -1;
    qint64 m_pixelFirstTime = 0;
    qint64 m_pixelLastTime = 0;
    qint64 m_pixelRows = 0;
    qint64 m_order = 0;
    std::array<Extremes, kTrendColumns> m_extremes{};
};

PixelReducer::PixelReducer(const TrendStore& store, const TrendViewRequest& request)
    : m_store(store), m_request(request),
      m_pixelsPerMs(request.pixels / double(qMax<qint64>(request.to - request.from, 1))),
      m_points(request.columnCount)
{
}

QVector<QVector<QPointF>> PixelReducer::run()
{
    const int top = m_store.levelCount() - 1;
    for (qint64 index = m_store.firstKept(top); index < m_store.entryCount(top); ++index)
        visit(top, index);
    flushPixel();
    return m_points;
}

void PixelReducer::visit(int level, qint64 index)
{
    if (level == 0) {
        const TrendRow& row = m_store.row(index);
        // Rows are filtered one by one against both the time range and the row range.
        if (row.time >= m_request.from && row.time <= m_request.to && index >= m_request.firstRow &&
            index < m_request.endRow)
            addRow(row);
        return;
    }
    const TrendBucket& bucket = m_store.bucket(level, index);
    const qint64 rows = m_store.rowsIn(level, index);
    const qint64 firstRow = m_store.firstRowIn(level, index);
    // A bucket lying wholly outside either range is skipped with all its rows.
    if (bucket.lastTime < m_request.from || bucket.firstTime > m_request.to ||
        firstRow + rows <= m_request.firstRow || firstRow >= m_request.endRow)
        return;
    const bool inside = bucket.firstTime >= m_request.from && bucket.lastTime <= m_request.to &&
                        firstRow >= m_request.firstRow && firstRow + rows <= m_request.endRow;
    // A bucket is taken whole when it lies inside both ranges and within one pixel, or when its
    // children have been released, even if it only partly overlaps.
    if ((inside && pixelOf(bucket.firstTime) == pixelOf(bucket.lastTime)) ||
        !childrenKept(level, index)) {
        addBucket(bucket, rows);
        return;
    }
    // The children of entry index lie at index * kTrendFanOut onward on the level below; the
    // newest bucket may have fewer, hence the clamp to the entry count.
    const qint64 firstChild = index * kTrendFanOut;
    const qint64 endChild = qMin(firstChild + kTrendFanOut, m_store.entryCount(level - 1));
    for (qint64 child = firstChild; child < endChild; ++child)
        visit(level - 1, child);
}

bool PixelReducer::childrenKept(int level, qint64 index) const
{
    // Only the first child is checked, against the first entry still held on the level below.
    return index * kTrendFanOut >= m_store.firstKept(level - 1);
}

int PixelReducer::pixelOf(qint64 time) const
{
    // With from = 0 and 0.1 pixel per ms, time 25 lands in floor(2.5) = pixel 2; the bound puts
    // time == to (pixel 1000 of 1000) into the last pixel, 999.
    const double pixel = std::floor(static_cast<double>(time - m_request.from) * m_pixelsPerMs);
    return int(qBound(0.0, pixel, double(m_request.pixels - 1)));
}

void PixelReducer::addRow(const TrendRow& row)
{
    enterPixel(row.time, row.time, 1);
    for (int i = 0; i < m_request.columnCount; ++i) {
        // A NaN fails both comparisons below, so it never becomes an extreme.
        const double value = row.values[size_t(m_request.firstColumn + i)];
        Extremes& extremes = m_extremes[size_t(i)];
        if (value < extremes.min) {
            extremes.min = value;
            extremes.minOrder = m_order;
        }
        if (value > extremes.max) {
            extremes.max = value;
            extremes.maxOrder = m_order;
        }
    }
}

void PixelReducer::addBucket(const TrendBucket& bucket, qint64 rows)
{
    enterPixel(bucket.firstTime, bucket.lastTime, rows);
    for (int i = 0; i < m_request.columnCount; ++i) {
        const size_t column = size_t(m_request.firstColumn + i);
        const bool minFirst = bucket.minComesFirst(int(column));
        Extremes& extremes = m_extremes[size_t(i)];
        if (bucket.min[column] < extremes.min) {
            extremes.min = bucket.min[column];
            // The bucket's two extremes get m_order and m_order + 1 in the order they occurred;
            // the next entry starts 2 higher, so orders never collide.
            extremes.minOrder = m_order + (minFirst ? 0 : 1);
        }
        if (bucket.max[column] > extremes.max) {
            extremes.max = bucket.max[column];
            extremes.maxOrder = m_order + (minFirst ? 1 : 0);
        }
    }
}

// Moves on to the pixel of an entry about to be added, closing the previous pixel when the entry
// lies in another one.
void PixelReducer::enterPixel(qint64 firstTime, qint64 lastTime, qint64 rows)
{
    // The pixel is chosen by the entry's first time, so a bucket taken whole because its children
    // were released counts in that pixel only.
    const int pixel = pixelOf(firstTime);
    if (pixel != m_pixel) {
        flushPixel();
        m_pixel = pixel;
        m_pixelFirstTime = firstTime;
        m_pixelRows = 0;
        // Infinite sentinels let the first number replace both extremes; a column left with min >
        // max had no number.
        m_extremes.fill(Extremes{kInfinity, -kInfinity, 0, 0});
    }
    m_pixelLastTime = lastTime;
    m_pixelRows += rows;
    m_order += 2; // room for the two extremes of a bucket
}

void PixelReducer::flushPixel()
{
    if (m_pixel < 0)
        return;
    for (int i = 0; i < m_request.columnCount; ++i) {
        const Extremes& extremes = m_extremes[size_t(i)];
        if (extremes.min > extremes.max)
            continue; // no number in this pixel
        QVector<QPointF>& points = m_points[i];
        // A single row has min equal to max, so it yields one point.
        if (m_pixelRows == 1) {
            points.append(QPointF(double(m_pixelFirstTime), extremes.min));
            continue;
        }
        // Equal orders mean both extremes came from one row; the min is then written first.
        const bool minFirst = extremes.minOrder <= extremes.maxOrder;
        points.append(QPointF(double(m_pixelFirstTime), minFirst ? extremes.min : extremes.max));
        // Rows at 100 (5), 104 (9) and 108 (2) give max order 4 and min order 6, so the points are
        // (100, 9) and (108, 2).
        points.append(QPointF(double(m_pixelLastTime), minFirst ? extremes.max : extremes.min));
    }
}

bool isValid(const TrendViewRequest& request)
{
    // A request is valid with at least one pixel, ordered time and row bounds, and columns within
    // kTrendColumns.
    return request.pixels > 0 && request.from <= request.to && request.firstRow <= request.endRow &&
           request.firstColumn >= 0 && request.columnCount >= 0 &&
           request.firstColumn + request.columnCount <= kTrendColumns;
}

} // namespace

QVector<QVector<QPointF>> decimateTrend(const TrendStore& store, const TrendViewRequest& request)
{
    if (!isValid(request))
        return QVector<QVector<QPointF>>(qBound(0, request.columnCount, kTrendColumns));
    return PixelReducer(store, request).run();
}
