/*
 * Paints each plot-window icon into a transparent 18-pixel square pixmap with an antialiased black
 * pen 1.5 pixels wide. plotWindowIcon sets up the painter, and draw picks the picture through a
 * switch over the enum. Shared helpers draw arrows, magnifiers, an axis, a diskette and a folder.
 * All coordinates are pixels of that square, with y growing downward. Details that need another
 * pen or brush are usually wrapped in save and restore. Where a case leaves its own pen or brush
 * set, nothing else is drawn with that painter afterwards.
 */
#include "PlotWindowIcons.h"

#include <QPainter>
#include <QPainterPath>
#include <QPixmap>

#include <cmath>

namespace {

// Every coordinate in draw is fixed for this size and nothing scales them, so a larger square
// would leave the drawings in its top-left corner.
constexpr int kSize = 18;
const QColor kInk(Qt::black);
// channel 1's colour on the plot
const QColor kChannel1(Qt::red);

// A filled arrow head with its tip at `tip`, pointing along the angle `degrees` (0: right,
// 90: down).
void arrowHead(QPainter& painter, QPointF tip, double degrees)
{
    // The head's base lies 4 pixels back from the tip and 2.5 pixels to each side. At 0 degrees,
    // back is (-4, 0) and side is (0, 2.5), so a right-pointing head is 4 long and 5 wide.
    const double radians = degrees * M_PI / 180;
    const QPointF back(-std::cos(radians) * 4, -std::sin(radians) * 4);
    const QPointF side(-std::sin(radians) * 2.5, std::cos(radians) * 2.5);
    painter.save();
    painter.setPen(Qt::NoPen);
    painter.setBrush(kInk);
    // The triangle is the tip plus the two corners of its base; with no pen it is drawn as a solid
    // fill only.
    painter.drawPolygon(QPolygonF({tip, tip + back + side, tip + back - side}));
    painter.restore();
}

// A line from `from` to `to` with a head at `to`, and at `from` too where `bothEnds`.
void arrow(QPainter& painter, QPointF from, QPointF to, bool bothEnds = false)
{
    // atan2 works in the pixmap's coordinates, where y grows downward, so a line straight down
    // yields 90 degrees, matching arrowHead's convention.
    const double degrees = std::atan2(to.y() - from.y(), to.x() - from.x()) * 180 / M_PI;
    painter.drawLine(from, to);
    arrowHead(painter, to, degrees);
    if (bothEnds)
        arrowHead(painter, from, degrees + 180);
}

// A magnifier of `diameter` at `topLeft`, with a plus, a minus or nothing in its glass.
void magnifier(QPainter& painter, QPointF topLeft, double diameter, QChar sign)
{
    const QRectF glass(topLeft, QSizeF(diameter, diameter));
    const QPointF centre = glass.center();
    const double arm = diameter * 0.25;
    painter.drawEllipse(glass);
    // Offsetting the centre by 0.354 of the diameter on both axes lands about half a diameter away
    // at 45 degrees, on the lower-right of the rim. For a diameter of 10 the offset is 3.54 each
    // way, 5.0 in all.
    const QPointF rim = centre + QPointF(diameter, diameter) * 0.354;
    painter.save();
    painter.setPen(QPen(kInk, 2.5, Qt::SolidLine, Qt::RoundCap));
    // The handle runs 0.3 of the diameter further on each axis, drawn with a thicker round-capped
    // pen that is restored afterwards.
    painter.drawLine(rim, rim + QPointF(diameter, diameter) * 0.3);
    painter.restore();
    // A minus and a plus share the horizontal bar and only a plus adds the vertical one; any other
    // character, such as ZoomBox's null QChar, leaves the glass empty.
    if (sign == QLatin1Char('+') || sign == QLatin1Char('-'))
        painter.drawLine(centre - QPointF(arm, 0), centre + QPointF(arm, 0));
    if (sign == QLatin1Char('+'))
        painter.drawLine(centre - QPointF(0, arm), centre + QPointF(0, arm));
}

// a horizontal axis along the bottom, with ticks
void axis(QPainter& painter)
{
    // The axis runs along y 16 from x 1 to 17, with four ticks 4 pixels apart rising 2.5 pixels
    // from it.
    painter.drawLine(QPointF(1, 16), QPointF(17, 16));
    for (const double x : {2.0, 6.0, 10.0, 14.0})
        painter.drawLine(QPointF(x, 16), QPointF(x, 13.5));
}

// a diskette, as for saving a file
void diskette(QPainter& painter)
{
    painter.drawPolygon(
        QPolygonF({{1.5, 1.5}, {13.5, 1.5}, {16.5, 4.5}, {16.5, 16.5}, {1.5, 16.5}}));
    painter.drawRect(QRectF(4.5, 1.5, 8, 5));
    painter.drawLine(QPointF(10, 2.5), QPointF(10, 5.5));
    // The white brush fills only the label rectangle drawn after it; the outline and shutter above
    // were drawn with no brush.
    painter.setBrush(Qt::white);
    painter.drawRect(QRectF(4, 10, 10, 6.5));
}

// an open folder, as for opening a file
void openFolder(QPainter& painter)
{
    painter.drawPolyline(QPolygonF({{2, 15}, {2, 3.5}, {6.5, 3.5}, {8, 5.5}, {14, 5.5}, {14, 8}}));
    painter.setBrush(QColor(255, 224, 140));
    // The filled front flap is drawn after the back outline, so it overlaps the lower part of the
    // outline.
    painter.drawPolygon(QPolygonF({{2, 15.5}, {4.5, 8}, {17, 8}, {14.5, 15.5}}));
}

void draw(QPainter& painter, PlotWindowIcon icon)
{
    switch (icon) {
    case PlotWindowIcon::PeakPeakCursor:
        painter.drawLine(QPointF(1, 3.5), QPointF(17, 3.5));
        painter.drawLine(QPointF(1, 14.5), QPointF(17, 14.5));
        arrow(painter, QPointF(9, 5), QPointF(9, 13), true);
        break;
    case PlotWindowIcon::PeriodCursor:
        painter.drawLine(QPointF(3.5, 1), QPointF(3.5, 17));
        painter.drawLine(QPointF(14.5, 1), QPointF(14.5, 17));
        arrow(painter, QPointF(5, 9), QPointF(13, 9), true);
        break;
    case PlotWindowIcon::ValueCursor:
        painter.drawLine(QPointF(9, 1), QPointF(9, 17));
        painter.drawLine(QPointF(1, 9), QPointF(17, 9));
        painter.drawEllipse(QRectF(5.5, 5.5, 7, 7));
        break;
    case PlotWindowIcon::LimitLines:
        // The pen is replaced without save and restore because nothing else is drawn in this case.
        painter.setPen(QPen(Qt::red, 2, Qt::DashLine));
        painter.drawLine(QPointF(1, 5), QPointF(17, 5));
        painter.setPen(QPen(Qt::blue, 2, Qt::DashLine));
        painter.drawLine(QPointF(1, 12), QPointF(17, 12));
        break;
    case PlotWindowIcon::ScrollAxes:
        axis(painter);
        arrow(painter, QPointF(2, 7), QPointF(16, 7), true);
        break;
    case PlotWindowIcon::ZoomAxes:
        axis(painter);
        magnifier(painter, QPointF(3, 1), 7, QLatin1Char('+'));
        break;
    case PlotWindowIcon::Magnify:
        magnifier(painter, QPointF(1.5, 1.5), 10, QLatin1Char('+'));
        break;
    case PlotWindowIcon::Widen:
        magnifier(painter, QPointF(1.5, 1.5), 10, QLatin1Char('-'));
        break;
    case PlotWindowIcon::ZoomBox:
        painter.save();
        painter.setPen(QPen(kInk, 1, Qt::DashLine));
        painter.drawRect(QRectF(1.5, 1.5, 12, 9));
        painter.restore();
        // The small empty magnifier overlaps the lower-right corner of the dashed box.
        magnifier(painter, QPointF(8, 8), 5.5, QChar());
        break;
    case PlotWindowIcon::FitAxes:
        for (const QPointF corner :
             {QPointF(1.5, 1.5), QPointF(16.5, 1.5), QPointF(1.5, 16.5), QPointF(16.5, 16.5)}) {
            // Each bracket's arms point inward from its corner; the top-right corner at (16.5,
            // 1.5), for example, gets dx -4 and dy 4.
            const double dx = corner.x() < 9 ? 4 : -4;
            const double dy = corner.y() < 9 ? 4 : -4;
            painter.drawPolyline(
                QPolygonF({corner + QPointF(dx, 0), corner, corner + QPointF(0, dy)}));
        }
        painter.drawPolyline(QPolygonF({{2, 16}, {6, 8}, {10, 11}, {16, 2}}));
        break;
    case PlotWindowIcon::ResumeTracking:
        painter.drawPolyline(QPolygonF({{1, 13}, {4, 9}, {7, 11}, {10, 6}}));
        painter.save();
        painter.setPen(Qt::NoPen);
        painter.setBrush(kInk);
        painter.drawPolygon(QPolygonF({{11, 3.5}, {17, 9}, {11, 14.5}}));
        painter.restore();
        break;
    case PlotWindowIcon::ClearChannel1:
        painter.save();
        painter.setPen(QPen(kChannel1, 2));
        painter.drawPolyline(QPolygonF({{1, 11}, {5, 6}, {9, 12}, {13, 7}, {17, 10}}));
        painter.restore();
        // The ink cross is drawn after the red trace is restored, so it lies on top of the trace.
        painter.setPen(QPen(kInk, 2));
        painter.drawLine(QPointF(4, 3), QPointF(14, 15));
        painter.drawLine(QPointF(14, 3), QPointF(4, 15));
        break;
    case PlotWindowIcon::Print:
        painter.drawRect(QRectF(5, 1.5, 8, 5));
        painter.drawRect(QRectF(1.5, 6.5, 15, 6));
        painter.setBrush(Qt::white);
        painter.drawRect(QRectF(5, 10.5, 8, 6));
        break;
    case PlotWindowIcon::SaveImage:
        painter.drawRect(QRectF(1.5, 1.5, 11, 9));
        painter.drawPolyline(QPolygonF({{1.5, 9}, {5, 5}, {8, 8}, {10, 6}, {12.5, 8.5}}));
        arrow(painter, QPointF(12, 10), QPointF(12, 17));
        break;
    case PlotWindowIcon::LoadData:
        openFolder(painter);
        break;
    case PlotWindowIcon::SaveData:
        diskette(painter);
        break;
    }
}

} // namespace

QIcon plotWindowIcon(PlotWindowIcon icon)
{
    QPixmap pixmap(kSize, kSize);
    // A new QPixmap's contents are undefined, so it is cleared to transparent before anything is
    // painted.
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(kInk, 1.5));
    draw(painter, icon);
    return {pixmap};
}
