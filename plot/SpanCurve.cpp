#include "SpanCurve.h"

#include "TrendSpan.h"

#include <qwt_scale_map.h>

#include <cmath>

namespace {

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
    const QVector<QPointF>& m_points;
};

} // namespace

SpanCurve::SpanCurve(const TrendSpan& span, int channel, const QString& title)
    : QwtPlotCurve(title), m_span(span), m_channel(channel)
{
    setData(new ReducedPoints(m_points));
    setItemAttribute(Legend, false);
}

void SpanCurve::update(qint64 from, qint64 to, int pixels) const
{
    const TrendStore* store = m_span.store();
    if (!store) {
        m_points.clear();
        return;
    }
    const TrendViewRequest request = m_span.request(m_channel, from, to, pixels);
    if (m_current && m_revision == store->revision() && request == m_request)
        return;
    m_points = DecimateTrend(*store, request).value(0);
    m_request = request;
    m_revision = store->revision();
    m_current = true;
}

void SpanCurve::drawSeries(QPainter* painter, const QwtScaleMap& xMap, const QwtScaleMap& yMap,
                           const QRectF& canvasRect, int, int) const
{
    const double first = qMin(xMap.s1(), xMap.s2());
    const double last = qMax(xMap.s1(), xMap.s2());
    const int pixels = qMax(1, int(std::ceil(xMap.pDist())));
    update(qint64(std::floor(first)), qint64(std::ceil(last)), pixels);
    QwtPlotCurve::drawSeries(painter, xMap, yMap, canvasRect, 0, -1);
}
