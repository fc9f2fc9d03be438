#include "PlotMarkers.h"

#include "PlotLook.h"

#include <QMouseEvent>
#include <QPainter>
#include <QTime>
#include <qwt_plot.h>
#include <qwt_plot_canvas.h>
#include <qwt_plot_marker.h>
#include <qwt_scale_map.h>
#include <qwt_widget_overlay.h>

#include <cmath>

namespace {

// how close to a line, in pixels, a press grips it
constexpr double kGripPixels = 5;
const QColor kCursorColor(0, 255, 0);
const QColor kLabelColor(Qt::white);
// pixels between a limit line and its label, and between a label and the canvas edge or the
// other limit's label
constexpr double kLabelSpacing = 2;
constexpr double kLabelGap = 8;

} // namespace

// A limit line with its value above it at the right of the canvas. The label of the line given
// as its neighbour stays there; this line's moves to its left where the two would meet, and a
// line inside the canvas keeps its label inside.
class LimitLine : public QwtPlotMarker
{
public:
    explicit LimitLine(const LimitLine* neighbour = nullptr) : m_neighbour(neighbour) {}

    QRectF labelRect(const QwtScaleMap& yMap, const QRectF& canvasRect) const
    {
        const QSizeF size = label().textSize();
        const double y = yMap.transform(yValue());
        double right = canvasRect.right() - kLabelSpacing;
        if (m_neighbour) {
            const QSizeF other = m_neighbour->label().textSize();
            const double distance = std::fabs(y - yMap.transform(m_neighbour->yValue()));
            if (distance < qMax(size.height(), other.height()) + kLabelSpacing)
                right -= other.width() + kLabelGap;
        }
        double top = y - kLabelSpacing - size.height();
        if (y >= canvasRect.top() && y <= canvasRect.bottom())
            top = qBound(canvasRect.top(), top, canvasRect.bottom() - size.height());
        return {QPointF(right - size.width(), top), size};
    }

    void draw(QPainter* painter, const QwtScaleMap& xMap, const QwtScaleMap& yMap,
              const QRectF& canvasRect) const override
    {
        drawLines(painter, canvasRect, QPointF(xMap.transform(xValue()), yMap.transform(yValue())));
        label().draw(painter, labelRect(yMap, canvasRect));
    }

private:
    const LimitLine* m_neighbour;
};

QString peakPeakText(double y1, double y2)
{
    return QStringLiteral("Peak-Peak: %1").arg(valueText(std::fabs(y1 - y2)));
}

QString periodText(double x1, double x2)
{
    // a period as hours, minutes, seconds and milliseconds: polling is faster than a second
    const qint64 ms = std::llround(std::fabs(x1 - x2));
    const QTime time = QTime(0, 0).addMSecs(int(ms % 86400000));
    const qint64 days = ms / 86400000;
    const QString text = time.toString(QStringLiteral("hh:mm:ss.zzz"));
    return QStringLiteral("Period: %1")
        .arg(days ? QStringLiteral("%1d %2").arg(days).arg(text) : text);
}

QString valueXYText(double x, double y, bool withDate)
{
    return QStringLiteral("Value X-Y: %1, %2").arg(timeText(x, withDate), valueText(y));
}

// Draws the shown markers over the canvas with the plot's current scale maps.
class MarkerOverlay : public QwtWidgetOverlay
{
public:
    MarkerOverlay(QwtPlot& plot, const std::vector<std::unique_ptr<QwtPlotMarker>>& items)
        : QwtWidgetOverlay(plot.canvas()), m_plot(plot), m_items(items)
    {
        setMaskMode(NoMask);
        setRenderMode(DrawOverlay);
    }

protected:
    void drawOverlay(QPainter* painter) const override
    {
        const QwtScaleMap xMap = m_plot.canvasMap(QwtPlot::xBottom);
        const QwtScaleMap yMap = m_plot.canvasMap(QwtPlot::yLeft);
        const QRectF canvasRect = m_plot.canvas()->contentsRect();
        // as the plot draws its items: a marker leaves the painter moved to its label
        for (const auto& item : m_items) {
            if (!item->isVisible())
                continue;
            painter->save();
            item->draw(painter, xMap, yMap, canvasRect);
            painter->restore();
        }
    }

private:
    QwtPlot& m_plot;
    const std::vector<std::unique_ptr<QwtPlotMarker>>& m_items;
};

PlotMarkers::PlotMarkers(QwtPlot& plot) : QObject(&plot), m_plot(plot)
{
    const auto cursorLine = [this](int style) {
        return addLine(std::make_unique<QwtPlotMarker>(), style, kCursorColor, Qt::SolidLine);
    };
    m_cursors[0] = {cursorLine(QwtPlotMarker::HLine), cursorLine(QwtPlotMarker::HLine)};
    m_cursors[1] = {cursorLine(QwtPlotMarker::VLine), cursorLine(QwtPlotMarker::VLine)};
    m_cursors[2] = {cursorLine(QwtPlotMarker::Cross), nullptr};
    auto limit1 = std::make_unique<LimitLine>();
    auto limit2 = std::make_unique<LimitLine>(limit1.get());
    m_limits = {limit1.get(), limit2.get()};
    addLine(std::move(limit1), QwtPlotMarker::HLine, Qt::red, Qt::DashLine);
    addLine(std::move(limit2), QwtPlotMarker::HLine, Qt::blue, Qt::DashLine);
    m_limits[0]->setYValue(kLimit1);
    m_limits[1]->setYValue(kLimit2);
    m_overlay = new MarkerOverlay(plot, m_items);
    m_overlay->show();
    plot.canvas()->installEventFilter(this);
    plot.canvas()->setMouseTracking(true);
    refreshLabels();
}

// The markers are the plot's items only while it renders; otherwise they are this object's. The
// overlay draws them, so it goes with them.
PlotMarkers::~PlotMarkers()
{
    m_plot.canvas()->removeEventFilter(this);
    delete m_overlay;
}

QwtPlotMarker* PlotMarkers::addLine(std::unique_ptr<QwtPlotMarker> marker, int style,
                                    const QColor& color, Qt::PenStyle pen)
{
    marker->setLineStyle(QwtPlotMarker::LineStyle(style));
    marker->setLinePen(color, 0, pen);
    marker->setLabelAlignment(Qt::AlignRight | Qt::AlignTop);
    marker->setVisible(false);
    m_items.push_back(std::move(marker));
    return m_items.back().get();
}

void PlotMarkers::setCursorShown(int cursor, bool shown)
{
    if (cursor < 1 || cursor > 3)
        return;
    if (shown && !m_cursorShown[size_t(cursor - 1)])
        placeInside(cursor);
    m_cursorShown[size_t(cursor - 1)] = shown;
    for (QwtPlotMarker* line : m_cursors[size_t(cursor - 1)])
        if (line)
            line->setVisible(shown);
    refreshLabels();
}

bool PlotMarkers::isCursorShown(int cursor) const
{
    return cursor >= 1 && cursor <= 3 && m_cursorShown[size_t(cursor - 1)];
}

void PlotMarkers::setLimitsShown(bool shown)
{
    const QwtInterval y = m_plot.axisInterval(QwtPlot::yLeft).normalized();
    const double shares[] = {0.75, 0.5};
    for (size_t i = 0; i < m_limits.size(); ++i) {
        LimitLine* line = m_limits[i];
        if (shown && !m_limitsShown && !y.contains(line->yValue()))
            line->setYValue(y.minValue() + y.width() * shares[i]);
        line->setVisible(shown);
    }
    m_limitsShown = shown;
    refreshLabels();
}

bool PlotMarkers::limitsShown() const
{
    return m_limitsShown;
}

QString PlotMarkers::cursorText(int cursor) const
{
    if (!isCursorShown(cursor))
        return QString();
    const auto& lines = m_cursors[size_t(cursor - 1)];
    switch (cursor) {
    case PeakPeak:
        return peakPeakText(lines[0]->yValue(), lines[1]->yValue());
    case Period:
        return periodText(lines[0]->xValue(), lines[1]->xValue());
    default:
        return valueXYText(lines[0]->xValue(), lines[0]->yValue(),
                           timesNeedDate(m_plot.axisInterval(QwtPlot::xBottom).width()));
    }
}

LimitLine& PlotMarkers::limitLine(int line) const
{
    return *m_limits[size_t(qBound(1, line, 2) - 1)];
}

double PlotMarkers::limit(int line) const
{
    return limitLine(line).yValue();
}

void PlotMarkers::moveLimit(int line, double y)
{
    limitLine(line).setYValue(y);
    refreshLabels();
}

QRect PlotMarkers::limitLabelRect(int line) const
{
    return limitLine(line)
        .labelRect(m_plot.canvasMap(QwtPlot::yLeft), m_plot.canvas()->contentsRect())
        .toAlignedRect();
}

int PlotMarkers::limitLabelAt(const QPoint& position) const
{
    if (!m_limitsShown)
        return 0;
    for (int line = 1; line <= 2; ++line)
        if (limitLabelRect(line).contains(position))
            return line;
    return 0;
}

// The axes may have changed, and with them whether the cursor shows the date.
void PlotMarkers::update()
{
    refreshLabels();
}

void PlotMarkers::renderBegins()
{
    for (const auto& item : m_items)
        item->attach(&m_plot);
}

void PlotMarkers::renderEnds()
{
    for (const auto& item : m_items)
        item->detach();
}

// A cursor's lines appear at 30 % and 70 % of the axes' current ranges, the cross in the middle,
// so that their labels stay apart.
void PlotMarkers::placeInside(int cursor)
{
    const QwtInterval x = m_plot.axisInterval(QwtPlot::xBottom).normalized();
    const QwtInterval y = m_plot.axisInterval(QwtPlot::yLeft).normalized();
    const auto& lines = m_cursors[size_t(cursor - 1)];
    for (size_t part = 0; part < lines.size(); ++part) {
        QwtPlotMarker* line = lines[part];
        if (!line || (x.contains(line->xValue()) && y.contains(line->yValue())))
            continue;
        const double share = cursor == ValueXY ? 0.5 : part == 0 ? 0.3 : 0.7;
        line->setValue(x.minValue() + x.width() * share, y.minValue() + y.width() * share);
    }
}

void PlotMarkers::refreshLabels()
{
    for (int cursor = 1; cursor <= 3; ++cursor) {
        QwtText label(isCursorShown(cursor) ? cursorText(cursor) : QString());
        label.setColor(kLabelColor);
        m_cursors[size_t(cursor - 1)][0]->setLabel(label);
    }
    for (LimitLine* line : m_limits) {
        QwtText label(valueText(line->yValue()));
        // lighter than the line, to read on the black canvas; in the canvas's font, which the
        // label's place is worked out with
        label.setColor(line->linePen().color().lighter(160));
        label.setFont(m_plot.canvas()->font());
        line->setLabel(label);
    }
    m_overlay->updateOverlay();
}

std::optional<PlotMarkers::Grip> PlotMarkers::gripAt(const QPoint& position) const
{
    const QwtScaleMap xMap = m_plot.canvasMap(QwtPlot::xBottom);
    const QwtScaleMap yMap = m_plot.canvasMap(QwtPlot::yLeft);
    std::optional<Grip> nearest;
    double nearestDistance = kGripPixels;
    for (const auto& item : m_items) {
        if (!item->isVisible())
            continue;
        const QwtPlotMarker::LineStyle style = item->lineStyle();
        const bool horizontal = style != QwtPlotMarker::VLine;
        const bool vertical = style != QwtPlotMarker::HLine;
        const double dy = std::fabs(yMap.transform(item->yValue()) - position.y());
        const double dx = std::fabs(xMap.transform(item->xValue()) - position.x());
        const double distance =
            qMin(horizontal ? dy : kGripPixels * 2, vertical ? dx : kGripPixels * 2);
        if (distance <= nearestDistance) {
            nearestDistance = distance;
            nearest = Grip{item.get(), vertical, horizontal};
        }
    }
    return nearest;
}

void PlotMarkers::drag(const Grip& grip, const QPoint& position)
{
    const double x = m_plot.canvasMap(QwtPlot::xBottom).invTransform(position.x());
    const double y = m_plot.canvasMap(QwtPlot::yLeft).invTransform(position.y());
    grip.marker->setValue(grip.movesX ? x : grip.marker->xValue(),
                          grip.movesY ? y : grip.marker->yValue());
    refreshLabels();
}

bool PlotMarkers::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == m_plot.canvas() && mouseEvent(event))
        return true;
    return QObject::eventFilter(watched, event);
}

// Grips a line under a left press, moves it with the mouse and lets go on release; shows on
// hover which way a line under the mouse moves, or that a limit's label can be typed into; reports
// a double-click on a limit's label. Returns whether the event was used.
bool PlotMarkers::mouseEvent(QEvent* event)
{
    QWidget* canvas = m_plot.canvas();
    switch (event->type()) {
    case QEvent::MouseButtonPress: {
        auto* mouse = static_cast<QMouseEvent*>(event);
        if (mouse->button() != Qt::LeftButton)
            return false;
        m_dragged = gripAt(mouse->pos());
        return m_dragged.has_value();
    }
    case QEvent::MouseMove: {
        auto* mouse = static_cast<QMouseEvent*>(event);
        if (m_dragged) {
            drag(*m_dragged, mouse->pos());
            return true;
        }
        const std::optional<Grip> grip = gripAt(mouse->pos());
        if (!grip && limitLabelAt(mouse->pos()))
            canvas->setCursor(Qt::IBeamCursor);
        else if (!grip)
            canvas->unsetCursor();
        else
            canvas->setCursor(grip->movesX && grip->movesY ? Qt::SizeAllCursor
                              : grip->movesX               ? Qt::SizeHorCursor
                                                           : Qt::SizeVerCursor);
        return false;
    }
    case QEvent::MouseButtonRelease:
        if (!m_dragged)
            return false;
        m_dragged.reset();
        return true;
    case QEvent::MouseButtonDblClick: {
        auto* mouse = static_cast<QMouseEvent*>(event);
        const int line = mouse->button() == Qt::LeftButton ? limitLabelAt(mouse->pos()) : 0;
        if (line)
            Q_EMIT limitLabelDoubleClicked(line);
        return line != 0;
    }
    default:
        return false;
    }
}
