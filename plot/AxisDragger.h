#pragma once

#include <QObject>
#include <QPoint>
#include <qwt_interval.h>

#include <functional>

class QwtPlot;

// Dragging on an axis of a plot (its scale beside the canvas) scrolls that axis or zooms it
// about its centre, by the mode set.
class AxisDragger : public QObject
{
    Q_OBJECT
public:
    enum class Mode
    {
        Scroll,
        Zoom
    };

    // `moved` runs after every change an axis drag made
    AxisDragger(QwtPlot& plot, std::function<void()> moved);

    void setMode(Mode mode) { m_mode = mode; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    int axisOf(QObject* widget) const;
    void dragTo(const QPoint& position);

    QwtPlot& m_plot;
    std::function<void()> m_moved;
    Mode m_mode = Mode::Scroll;
    int m_axis = -1; // the axis being dragged
    QPoint m_start;
    QwtInterval m_startRange;
};
