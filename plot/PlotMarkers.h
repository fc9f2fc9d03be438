#pragma once

#include <QObject>
#include <QString>

#include <array>
#include <memory>
#include <optional>
#include <vector>

class QwtPlot;
class QwtPlotMarker;
class LimitLine;
class MarkerOverlay;
class QColor;
class QRect;

// What the data cursors show: X values are times in milliseconds since the epoch, with the
// date where `withDate`.
QString peakPeakText(double y1, double y2);
QString periodText(double x1, double x2);
QString valueXYText(double x, double y, bool withDate);

// The three data cursors and the two limit lines of a plot, which the operator drags with the
// mouse. They are drawn on an overlay of the canvas, so that moving one repaints only the
// overlay over the canvas's stored image, never the curves; they take part in rendering (print,
// image) while renderBegins() .. renderEnds() attach them to the plot.
//
// Cursor 1 ("Peak-Peak") is two horizontal lines and shows their Y difference, cursor 2
// ("Period") two vertical lines and their X difference, cursor 3 ("Value X-Y") a cross and its
// X and Y, with the date when the time axis spans more than a day. The limit lines are
// horizontal: limit 1 red dashed at 75, limit 2 blue dashed at 50, each labelled with its value
// at the right; where the two labels would meet, limit 2's moves to the left of limit 1's.
class PlotMarkers : public QObject
{
    Q_OBJECT
public:
    enum Cursor
    {
        PeakPeak = 1,
        Period = 2,
        ValueXY = 3
    };
    static constexpr double kLimit1 = 75;
    static constexpr double kLimit2 = 50;

    explicit PlotMarkers(QwtPlot& plot);
    ~PlotMarkers() override;

    // `cursor` 1..3. A cursor shown again where it would lie outside the axes' ranges is placed
    // inside them.
    void setCursorShown(int cursor, bool shown);
    bool isCursorShown(int cursor) const;
    // Limit lines shown where they would lie outside the value axis's range are brought into it:
    // limit 1 at three quarters of the range, limit 2 at half of it.
    void setLimitsShown(bool shown);
    bool limitsShown() const;
    // what a shown cursor reads; empty for a hidden one
    QString cursorText(int cursor) const;
    // the Y values of the limit lines
    double limit(int line) const;

    // Moves limit line 1 or 2 to `y`, as dragging it does.
    void moveLimit(int line, double y);
    // where the label of limit line 1 or 2 lies on the canvas
    QRect limitLabelRect(int line) const;

    // redraws the overlay after the axes have changed
    void update();
    void renderBegins();
    void renderEnds();

Q_SIGNALS:
    // the operator double-clicked the label of a shown limit line, to type its value
    void limitLabelDoubleClicked(int line);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // a line under the mouse, and the values dragging it moves
    struct Grip
    {
        QwtPlotMarker* marker;
        bool movesX;
        bool movesY;
    };

    QwtPlotMarker* addLine(std::unique_ptr<QwtPlotMarker> marker, int style, const QColor& color,
                           Qt::PenStyle pen);
    LimitLine& limitLine(int line) const;
    void placeInside(int cursor);
    void refreshLabels();
    std::optional<Grip> gripAt(const QPoint& position) const;
    // the limit line 1 or 2 whose label lies under `position`, or 0
    int limitLabelAt(const QPoint& position) const;
    void drag(const Grip& grip, const QPoint& position);
    bool mouseEvent(QEvent* event);

    QwtPlot& m_plot;
    MarkerOverlay* m_overlay;
    std::vector<std::unique_ptr<QwtPlotMarker>> m_items;
    // cursor 1: two lines, cursor 2: two lines, cursor 3: a cross
    std::array<std::array<QwtPlotMarker*, 2>, 3> m_cursors{};
    std::array<LimitLine*, 2> m_limits{};
    std::array<bool, 3> m_cursorShown{};
    bool m_limitsShown = false;
    std::optional<Grip> m_dragged;
};
