/*
 * Sets up the look shared by plots and formats times and values as text. setUpLook and
 * setUpTimeOfDayAxis configure a given QwtPlot once. The private TimeScaleDraw labels bottom-axis
 * ticks and checks timesNeedDate against the scale's current span for every label, so the date
 * appears or disappears as the axis is zoomed. timeText and valueText format single numbers for
 * text shown outside the axes.
 */
#include "PlotLook.h"

#include "PlotLayoutCompat.h"

#include <QDateTime>

#include <cmath>

#include <qwt_date_scale_draw.h>
#include <qwt_date_scale_engine.h>
#include <qwt_plot.h>
#include <qwt_plot_grid.h>

const PerChannel<QColor> kChannelColors = {Qt::red, Qt::yellow, Qt::blue};

namespace {

const QColor kGridColor(128, 128, 128);
constexpr double kDayMs = 86400000;

// Time-of-day labels that take the date on over a range of more than a day, where every tick
// would otherwise read the same time of day.
class TimeScaleDraw : public QwtDateScaleDraw
{
public:
    TimeScaleDraw() : QwtDateScaleDraw(Qt::LocalTime)
    {
        // Coarser intervals also read hh:mm:ss, so the date appears only through the label
        // override below.
        for (const auto interval : {QwtDate::Second, QwtDate::Minute, QwtDate::Hour, QwtDate::Day,
                                    QwtDate::Week, QwtDate::Month, QwtDate::Year})
            setDateFormat(interval, QStringLiteral("hh:mm:ss"));
        setDateFormat(QwtDate::Millisecond, QStringLiteral("hh:mm:ss.zzz"));
    }

    QwtText label(double value) const override
    {
        // The range is the span of the whole axis, so every tick gets the same format.
        if (!timesNeedDate(scaleDiv().range()))
            return QwtDateScaleDraw::label(value);
        return QwtDate::toString(toDateTime(value), QStringLiteral("yyyy-MM-dd\nhh:mm:ss"),
                                 week0Type());
    }
};

} // namespace

void setUpLook(QwtPlot& plot, const QColor& background)
{
    plot.setAutoFillBackground(true);
    QPalette palette = plot.palette();
    palette.setColor(QPalette::Window, background);
    plot.setPalette(palette);
    plot.setCanvasBackground(Qt::black);
    alignCanvasToScales(plot);
    auto* grid = new QwtPlotGrid;
    grid->setMajorPen(kGridColor, 0, Qt::DotLine);
    grid->attach(&plot);
}

void setUpTimeOfDayAxis(QwtPlot& plot)
{
    plot.setAxisScaleDraw(QwtPlot::xBottom, new TimeScaleDraw);
    plot.setAxisScaleEngine(QwtPlot::xBottom, new QwtDateScaleEngine(Qt::LocalTime));
}

bool timesNeedDate(double milliseconds)
{
    return std::fabs(milliseconds) > kDayMs;
}

QString timeText(double msecsSinceEpoch, bool withDate)
{
    // Rounding to the nearest millisecond: 59999.6 ms becomes 60000 and shows the next second.
    return QDateTime::fromMSecsSinceEpoch(qint64(std::llround(msecsSinceEpoch)))
        .toString(withDate ? QStringLiteral("yyyy-MM-dd hh:mm:ss") : QStringLiteral("hh:mm:ss"));
}

QString valueText(double value)
{
    constexpr double kLargestFixed = 1e9;
    // a mean whose sum has overflowed
    if (!std::isfinite(value))
        return QStringLiteral("\u2013");
    // Example: 123456789.5 stays "123456789.500", while 2.5e9 becomes "2.5e+09".
    if (std::fabs(value) < kLargestFixed)
        return QString::number(value, 'f', 3);
    return QString::number(value, 'g', 4);
}
