/*
 * Turns left-button drags on the bottom and left scale widgets into new ranges for those axes. The
 * constructor installs this object as event filter on both scale widgets. A press records the
 * axis, the press position and that axis's range. Each later move on the same axis goes to dragTo,
 * which works from that recorded start rather than from the last move, so steps never add up. A
 * release ends the drag by setting m_axis back to -1.
 */
#include "AxisDragger.h"

#include "AxisRanges.h"

#include <QMouseEvent>
#include <qwt_plot.h>
#include <qwt_scale_widget.h>

AxisDragger::AxisDragger(QwtPlot& plot, std::function<void()> moved)
    : QObject(&plot), m_plot(plot), m_moved(std::move(moved))
{
    for (const int axis : {QwtPlot::xBottom, QwtPlot::yLeft}) {
        plot.axisWidget(axis)->installEventFilter(this);
        plot.axisWidget(axis)->setCursor(Qt::OpenHandCursor);
    }
}

int AxisDragger::axisOf(QObject* widget) const
{
    for (const int axis : {QwtPlot::xBottom, QwtPlot::yLeft})
        if (widget == m_plot.axisWidget(axis))
            return axis;
    return -1;
}

bool AxisDragger::eventFilter(QObject* watched, QEvent* event)
{
    const int axis = axisOf(watched);
    if (axis < 0)
        return QObject::eventFilter(watched, event);
    switch (event->type()) {
    case QEvent::MouseButtonPress: {
        auto* mouse = static_cast<QMouseEvent*>(event);
        if (mouse->button() != Qt::LeftButton)
            return false;
        m_axis = axis;
        m_start = mouse->pos();
        m_startRange = m_plot.axisInterval(axis);
        // Returning true takes the press from the scale widget itself.
        return true;
    }
    case QEvent::MouseMove:
        // Moves with no press on this axis, such as hover with mouse tracking, pass through
        // untouched.
        if (m_axis != axis)
            return false;
        dragTo(static_cast<QMouseEvent*>(event)->pos());
        return true;
    case QEvent::MouseButtonRelease:
        if (m_axis != axis)
            return false;
        m_axis = -1;
        return true;
    default:
        return false;
    }
}

// Scrolling keeps the value under the mouse under it; zooming magnifies as the mouse moves
// towards larger values.
void AxisDragger::dragTo(const QPoint& position)
{
    const bool horizontal = m_axis == QwtPlot::xBottom;
    const QWidget* scale = m_plot.axisWidget(m_axis);
    const double length = horizontal ? scale->width() : scale->height();
    // screen Y grows downwards, values upwards
    const double pixels = horizontal ? position.x() - m_start.x() : m_start.y() - position.y();
    // Example: dragging 100 pixels right on a 400-pixel bottom axis gives a share of -0.25, so a 0
    // to 40 range becomes -10 to 30; qMax keeps a zero-sized widget from dividing by zero.
    QwtInterval range = m_mode == Mode::Scroll
                            ? scrolledBy(m_startRange, -pixels / qMax(1.0, length))
                            : zoomedAbout(m_startRange, dragZoomFactor(pixels, length));
    range = horizontal ? withinShownTimes(range) : withinShownValues(range);
    m_plot.setAxisScale(m_axis, range.minValue(), range.maxValue());
    m_moved();
}
