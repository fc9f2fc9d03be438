/*
 * SpanCurve draws one channel of a TrendSpan by reducing the store's rows to the visible time
 * range and pixel width on each draw, and it keeps the last reduction while the request and the
 * store's revision stay the same. ReducedPoints hands m_points to Qwt by reference, so each new
 * reduction is seen by the base curve without setting the data again. drawSeries first brings the
 * points up to date, then splits them where the store's gaps fall and hands each run to drawPiece.
 * drawPiece draws a run of two or more points as a line and a lone point as a dot.
 */
#include "SpanCurve.h"

#include "TrendSpan.h"

#include <qwt_painter.h>
#include <qwt_scale_map.h>

#include <algorithm>
#include <cmath>

namespace {

// Compares the seven fields of a request; update() reduces afresh whenever any of them differs.
bool operator==(const TrendViewRequest& a, const TrendViewRequest& b)
{
    return a.from == b.from && a.to == b.to && a.pixels == b.pixels &&
           a.firstColumn == b.firstColumn && a.columnCount == b.columnCount &&
           a.firstRow == b.firstRow && a.endRow == b.endRow;
}

// Hands the curve's reduced points to Qwt. The bounds are left open: the plot sets its axes
// itself.
class ReducedPoints : public QwtSeriesData<QPointF>
{
public:
    explicit ReducedPoints(const QVector<QPointF>& points) : m_points(points) {}
    size_t size() const override { return size_t(m_points.size()); }
    QPointF sample(size_t i) const override { return m_points.at(int(i)); }
    QRectF boundingRect() const override { return QRectF(1.0, 1.0, -2.0, -2.0); }

private:
    // A reference to the curve's own m_points, not a copy; the curve owns this object through
    // setData(), so the vector outlives it.
    const QVector<QPointF>& m_points;
};

} // namespace

SpanCurve::SpanCurve(const TrendSpan& span, int channel, const QString& title)
    : QwtPlotCurve(title), m_span(span), m_channel(channel)
{
    setData(new ReducedPoints(m_points));
    setItemAttribute(Legend, false);
}

// Const because drawSeries() is const; the cached state it changes is all mutable.
void SpanCurve::update(qint64 from, qint64 to, int pixels) const
{
    const TrendStore* store = m_span.store();
    if (!store) {
        m_points.clear();
        return;
    }
    const TrendViewRequest request = m_span.request(m_channel, from, to, pixels);
    // A reduction is kept only while it is still marked current, was made from the same store
    // revision and was made for an equal request.
    if (m_current && m_revision == store->revision() && request == m_request)
        return;
    // One channel is requested; value(0) takes the first column's points, or an empty vector if
    // the result holds none.
    m_points = decimateTrend(*store, request).value(0);
    m_request = request;
    m_revision = store->revision();
    m_current = true;
}

void SpanCurve::drawSeries(QPainter* painter, const QwtScaleMap& xMap, const QwtScaleMap& yMap,
                           const QRectF& canvasRect, int, int) const
{
    // The scale may run right to left, so the ends are ordered before use.
    const double first = qMin(xMap.s1(), xMap.s2());
    const double last = qMax(xMap.s1(), xMap.s2());
    // The width is rounded up and kept at least 1: a width of 799.3 pixels asks for 800 columns,
    // and a zero width still asks for one.
    const int pixels = qMax(1, int(std::ceil(xMap.pDist())));
    // Flooring the start and ceiling the end widen the range to whole milliseconds, so the edges
    // of the view are covered.
    update(qint64(std::floor(first)), qint64(std::ceil(last)), pixels);
    // Points lie in time order, and so do the breaks: two neighbours lie apart when a break
    // falls between their times. Within a pixel that holds rows on both sides of a break, the
    // pixel's two extremes lie apart too.
    static const std::vector<TrendGap> kNone;
    const std::vector<TrendGap>& gaps = m_span.store() ? m_span.store()->gaps() : kNone;
    const int count = m_points.size();
    // Finds the first gap whose timeBefore is not earlier than the first point; this binary search
    // needs the gaps sorted by timeBefore.
    auto gap = count == 0 ? gaps.end()
                          : std::lower_bound(gaps.begin(), gaps.end(), m_points[0].x(),
                                             [](const TrendGap& g, double x) {
                                                 return double(g.timeBefore) < x;
                                             });
    int start = 0;
    // i runs one past the last point, so the final run is drawn when i equals count; with no
    // points nothing is drawn, and with one point a single dot is drawn.
    for (int i = 1; i <= count; ++i) {
        if (i < count) {
            const double before = m_points[i - 1].x();
            gap = std::find_if(gap, gaps.end(), [before](const TrendGap& g) {
                return double(g.timeBefore) >= before;
            });
            // Points at 10 and 20 with a gap from 12 to 18: the gap is found (12 ≥ 10) and 18 ≤
            // 20, so the run ends at 10. A gap from 30 to 40 has timeAfter past 20, so the run
            // goes on and the gap is kept for later pairs.
            if (gap == gaps.end() || double(gap->timeAfter) > m_points[i].x())
                continue;
            // A gap that has split the points is passed, so it cannot split them again.
            ++gap;
        }
        drawPiece(painter, xMap, yMap, canvasRect, start, i - 1);
        start = i;
    }
}

void SpanCurve::drawPiece(QPainter* painter, const QwtScaleMap& xMap, const QwtScaleMap& yMap,
                          const QRectF& canvasRect, int from, int to) const
{
    // Two or more points go through Qwt with the curve's own style; one point would make no
    // visible line.
    if (from < to) {
        QwtPlotCurve::drawSeries(painter, xMap, yMap, canvasRect, from, to);
        return;
    }
    const QPointF point = m_points.at(from);
    // The pen is set between save() and restore() so the painter's state is left as it was for the
    // next piece.
    painter->save();
    painter->setPen(pen());
    QwtPainter::drawPoint(painter, QPointF(xMap.transform(point.x()), yMap.transform(point.y())));
    painter->restore();
}
