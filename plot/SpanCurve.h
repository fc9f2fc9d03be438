#pragma once

#include "TrendDecimation.h"

#include <qwt_plot_curve.h>
#include <qwt_series_data.h>

class TrendSpan;

// The points of one channel of a TrendSpan as a curve draws them: reduced to the range and width
// it is about to be drawn at, whether on the screen or rendered into a page or image of another
// size. No point is copied out of the store beyond what the pixels show. Where the store has a
// break between rows, the curve is drawn in pieces; a piece of a single point is a dot.
class SpanCurve : public QwtPlotCurve
{
public:
    // `channel` 1..3; `span` must outlive the curve
    SpanCurve(const TrendSpan& span, int channel, const QString& title);

    // The span shows another store or other rows: the next drawing reduces afresh.
    void invalidate() { m_current = false; }

protected:
    void drawSeries(QPainter* painter, const QwtScaleMap& xMap, const QwtScaleMap& yMap,
                    const QRectF& canvasRect, int from, int to) const override;

private:
    void update(qint64 from, qint64 to, int pixels) const;
    void drawPiece(QPainter* painter, const QwtScaleMap& xMap, const QwtScaleMap& yMap,
                   const QRectF& canvasRect, int from, int to) const;

    const TrendSpan& m_span;
    const int m_channel;
    // what the points were reduced for
    mutable bool m_current = false;
    mutable quint64 m_revision = 0;
    mutable TrendViewRequest m_request{};
    mutable QVector<QPointF> m_points;
};
