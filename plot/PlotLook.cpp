#include "PlotLook.h"

#include "PlotLayoutCompat.h"

#include <cmath>

#include <qwt_date_scale_draw.h>
#include <qwt_date_scale_engine.h>
#include <qwt_plot.h>
#include <qwt_plot_grid.h>

const QColor kChannelColors[3] = {Qt::red, Qt::yellow, Qt::blue};

namespace {

const QColor kGridColor(128, 128, 128);

} // namespace

void SetUpLook(QwtPlot& plot, const QColor& background)
{
    plot.setAutoFillBackground(true);
    QPalette palette = plot.palette();
    palette.setColor(QPalette::Window, background);
    plot.setPalette(palette);
    plot.setCanvasBackground(Qt::black);
    AlignCanvasToScales(plot);
    auto* grid = new QwtPlotGrid;
    grid->setMajorPen(kGridColor, 0, Qt::DotLine);
    grid->attach(&plot);
}

void SetUpTimeOfDayAxis(QwtPlot& plot)
{
    auto* draw = new QwtDateScaleDraw(Qt::LocalTime);
    for (const auto interval : {QwtDate::Second, QwtDate::Minute, QwtDate::Hour, QwtDate::Day,
                                QwtDate::Week, QwtDate::Month, QwtDate::Year})
        draw->setDateFormat(interval, QStringLiteral("hh:mm:ss"));
    draw->setDateFormat(QwtDate::Millisecond, QStringLiteral("hh:mm:ss.zzz"));
    plot.setAxisScaleDraw(QwtPlot::xBottom, draw);
    plot.setAxisScaleEngine(QwtPlot::xBottom, new QwtDateScaleEngine(Qt::LocalTime));
}

QString ValueText(double value)
{
    constexpr double kLargestFixed = 1e9;
    if (std::fabs(value) < kLargestFixed)
        return QString::number(value, 'f', 3);
    return QString::number(value, 'g', 4);
}
