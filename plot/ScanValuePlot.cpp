#include "ScanValuePlot.h"

#include "AxisRanges.h"
#include "PlotLook.h"
#include "PlotMarkers.h"
#include "SpanCurve.h"
#include "TrendSpan.h"

#include <QDateTime>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QImageWriter>
#include <QTimer>
#include <qwt_plot_canvas.h>
#include <qwt_plot_renderer.h>
#include <qwt_plot_zoomer.h>

#include <algorithm>
#include <cmath>

namespace {

const QColor kBackground(206, 206, 206);
constexpr double kScreenDpi = 96;
// room above and below the traces while tracking, as a share of their range
constexpr double kTrackingMargin = 0.05;
constexpr int kLegendPointSize = 8;
constexpr int kTimeLabels = 6;
constexpr int kLiveLegendMs = 1000;
// the value axis before there are any rows
const QwtInterval kInitialValues(0, 100);

} // namespace

ScanValuePlot::ScanValuePlot(const TrendSpan& span, QWidget* parent)
    : QwtPlot(parent),
      m_span(span), m_legendCaptions{QStringLiteral("Channel"), QStringLiteral("Max"),
                                     QStringLiteral("Min"), QStringLiteral("Mean")}
{
    setUpLook(*this, kBackground);
    setFrameStyle(QFrame::Panel | QFrame::Raised);
    setLineWidth(2);
    // the overlay of the markers repaints over the canvas's stored image
    if (auto* canvas = qobject_cast<QwtPlotCanvas*>(this->canvas()))
        canvas->setPaintAttribute(QwtPlotCanvas::BackingStore, true);

    setUpTimeOfDayAxis(*this);
    setAxisMaxMajor(xBottom, kTimeLabels);
    setAxisTitle(xBottom, QStringLiteral("Time"));
    setAxisTitle(yLeft, QStringLiteral("Value"));
    setAxisScale(yLeft, kInitialValues.minValue(), kInitialValues.maxValue());

    for (const int channel : kChannels) {
        SpanCurve*& curve = m_curves[channelSlot(channel)];
        curve = new SpanCurve(span, channel, QStringLiteral("Channel %1").arg(channel));
        curve->setPen(kChannelColors[channelSlot(channel)]);
        curve->attach(this);
    }

    m_zoomer = new QwtPlotZoomer(canvas(), false);
    m_zoomer->setObjectName(QStringLiteral("zoomer"));
    m_zoomer->setRubberBandPen(QPen(Qt::white, 0, Qt::DashLine));
    m_zoomer->setTrackerMode(QwtPicker::AlwaysOff);
    m_zoomer->setEnabled(false);
    connect(m_zoomer, &QwtPlotZoomer::zoomed, this, [this] { pauseTracking(); });
    m_dragger = new AxisDragger(*this, [this] {
        pauseTracking();
        replot();
    });
    // created after the zoomer, so that a press on a marker moves the marker
    m_markers = new PlotMarkers(*this);
    m_legendTimer = new QTimer(this);
    m_legendTimer->setObjectName(QStringLiteral("legendTimer"));
    m_legendTimer->setSingleShot(true);
    m_legendTimer->setInterval(kLiveLegendMs);
    connect(m_legendTimer, &QTimer::timeout, this, [this] {
        if (!m_legendBehind)
            return;
        writeLegend();
        m_legendTimer->start();
    });
    // The canvas takes the keyboard focus (the zoom rectangle has keys); a screen reader calls
    // it by its hint.
    canvas()->setToolTip(tr("Plot area: drag a cursor or a limit line to move it; double-click "
                            "a limit's value to type it"));
    canvas()->setAccessibleName(canvas()->toolTip());
    refresh();
}

// The curves reach the span through references, and the markers and the axis drags watch the
// canvas and the axes: they all go while the plot is still whole.
ScanValuePlot::~ScanValuePlot()
{
    delete m_markers;
    m_markers = nullptr;
    delete m_dragger;
    detachItems();
}

void ScanValuePlot::setLegendCaptions(const QStringList& captions)
{
    m_legendCaptions = captions;
    writeLegend();
}

void ScanValuePlot::setChannelShown(int channel, bool shown)
{
    if (channel < 1 || channel > kChannelCount)
        return;
    m_curves[channelSlot(channel)]->setVisible(shown);
    replot();
}

bool ScanValuePlot::isChannelShown(int channel) const
{
    return channel >= 1 && channel <= kChannelCount && m_curves[channelSlot(channel)]->isVisible();
}

void ScanValuePlot::spanChanged()
{
    for (SpanCurve* curve : m_curves)
        curve->invalidate();
    refresh();
}

void ScanValuePlot::spanReplaced()
{
    const bool shownRanges =
        isShownTimeRange(axisInterval(xBottom)) && isShownValueRange(axisInterval(yLeft));
    if (!m_tracking && (!shownRanges || (m_span.hasNumbers() && !showsRows())))
        fitAxes();
    spanChanged();
}

// The rows of each channel within the time axis's range reduce to their first and last time and
// their smallest and largest value. Rows are shown where those values reach into the value
// axis's range and those times lie at least a pixel apart: a range so wide that all rows fall
// on one pixel column looks as empty as one without rows.
bool ScanValuePlot::showsRows() const
{
    const QwtInterval time = axisInterval(xBottom);
    const QwtInterval values = axisInterval(yLeft);
    if (!m_span.store() || !isShownTimeRange(time) || !isShownValueRange(values))
        return false;
    const auto from = qint64(std::floor(time.minValue()));
    const auto to = qint64(std::ceil(time.maxValue()));
    std::optional<QwtInterval> shownTimes;
    for (const int channel : kChannels) {
        const QVector<QPointF> extremes =
            decimateTrend(*m_span.store(), m_span.request(channel, from, to, 1)).value(0);
        if (extremes.isEmpty())
            continue;
        const auto [lowest, highest] =
            std::minmax_element(extremes.begin(), extremes.end(),
                                [](const QPointF& a, const QPointF& b) { return a.y() < b.y(); });
        if (lowest->y() > values.maxValue() || highest->y() < values.minValue())
            continue;
        const QwtInterval times(extremes.constFirst().x(), extremes.constLast().x());
        shownTimes = shownTimes ? *shownTimes | times : times;
    }
    const double pixelMs = time.width() / qMax(1, canvas()->contentsRect().width());
    return shownTimes && shownTimes->width() >= pixelMs;
}

void ScanValuePlot::refresh()
{
    writeLegend();
    redraw();
}

void ScanValuePlot::refreshLive()
{
    if (m_legendTimer->isActive()) {
        m_legendBehind = true;
    } else {
        writeLegend();
        m_legendTimer->start();
    }
    redraw();
}

void ScanValuePlot::redraw()
{
    if (m_tracking)
        fitAxes();
    replot();
}

void ScanValuePlot::setAxisMode(AxisDragger::Mode mode)
{
    m_dragger->setMode(mode);
}

void ScanValuePlot::setZoomBoxMode(bool on)
{
    if (on)
        m_zoomer->setZoomBase(false);
    m_zoomer->setEnabled(on);
}

bool ScanValuePlot::zoomBoxMode() const
{
    return m_zoomer->isEnabled();
}

void ScanValuePlot::zoomAboutCentre(double factor)
{
    pauseTracking();
    const QwtInterval time = withinShownTimes(zoomedAbout(axisInterval(xBottom), factor));
    setAxisScale(xBottom, time.minValue(), time.maxValue());
    const QwtInterval values = withinShownValues(zoomedAbout(axisInterval(yLeft), factor));
    setAxisScale(yLeft, values.minValue(), values.maxValue());
    replot();
}

void ScanValuePlot::autoScale()
{
    const bool hasNumbers = m_span.hasNumbers();
    const auto time = fittedTo(hasNumbers, double(m_span.firstTime()), double(m_span.lastTime()));
    double smallest = 0;
    double largest = 0;
    bool first = true;
    for (const int channel : kChannels) {
        const SpanStatistics& statistics = m_span.statistics(channel);
        if (statistics.isEmpty())
            continue;
        smallest = first ? statistics.min : qMin(smallest, statistics.min);
        largest = first ? statistics.max : qMax(largest, statistics.max);
        first = false;
    }
    const auto values = fittedTo(hasNumbers, smallest, largest);
    if (time)
        setAxisScale(xBottom, time->minValue(), time->maxValue());
    if (values) {
        const QwtInterval shown = withinShownValues(*values);
        setAxisScale(yLeft, shown.minValue(), shown.maxValue());
    }
    replot();
}

void ScanValuePlot::resumeTracking()
{
    setTracking(true);
    refresh();
}

void ScanValuePlot::setTracking(bool on)
{
    if (on == m_tracking)
        return;
    m_tracking = on;
    Q_EMIT trackingChanged(on);
}

void ScanValuePlot::fitAxes()
{
    const qint64 first =
        m_span.hasNumbers() ? m_span.firstTime() : QDateTime::currentMSecsSinceEpoch();
    const qint64 last = m_span.hasNumbers() ? m_span.lastTime() : first;
    setAxisScale(xBottom, double(first), double(qMax(last, first + kMinimumSpanMs)));

    std::optional<QwtInterval> values;
    for (const int channel : kChannels) {
        const SpanStatistics& statistics = m_span.statistics(channel);
        if (statistics.isEmpty())
            continue;
        const QwtInterval range(statistics.min, statistics.max);
        values = values ? *values | range : range;
    }
    if (!values) {
        // no numbers to fit to: a value range an axis cannot show starts afresh
        if (!isShownValueRange(axisInterval(yLeft)))
            setAxisScale(yLeft, kInitialValues.minValue(), kInitialValues.maxValue());
        return;
    }
    // a flat trace sits in the middle of a range one unit wide on either side; others keep a
    // small margin, so that no trace runs along the edge of the canvas
    if (!(values->minValue() < values->maxValue()))
        values = QwtInterval(values->minValue() - 1, values->maxValue() + 1);
    else
        values = zoomedAbout(*values, 1 + 2 * kTrackingMargin);
    values = withinShownValues(*values);
    setAxisScale(yLeft, values->minValue(), values->maxValue());
}

// The legend is the plot's footer, so that it is printed and saved with the plot: a table of
// the channels with their maximum, minimum and mean.
void ScanValuePlot::writeLegend()
{
    m_legendBehind = false;
    QString html = QStringLiteral("<table cellspacing=\"0\" cellpadding=\"1\"><tr><td></td>");
    // the title column on the left, the numbers' columns right-aligned and kept apart
    for (int i = 0; i < m_legendCaptions.size(); ++i)
        html += QStringLiteral("<td align=\"%1\"><b>%2%3</b></td>")
                    .arg(i == 0 ? QStringLiteral("left") : QStringLiteral("right"),
                         i == 0 ? QString() : QStringLiteral("&nbsp;&nbsp;"),
                         m_legendCaptions.at(i).toHtmlEscaped());
    html += QStringLiteral("</tr>");
    for (const int channel : kChannels) {
        const SpanStatistics& statistics = m_span.statistics(channel);
        html += QStringLiteral("<tr><td bgcolor=\"%1\">&nbsp;&nbsp;&nbsp;&nbsp;</td>"
                               "<td align=\"left\">%2</td>")
                    .arg(kChannelColors[channelSlot(channel)].name(),
                         m_curves[channelSlot(channel)]->title().text().toHtmlEscaped());
        for (const auto& cell :
             {statistics.max, statistics.min, statistics.isEmpty() ? 0.0 : statistics.mean()})
            html += QStringLiteral("<td align=\"right\">&nbsp;&nbsp;%1</td>")
                        .arg(statistics.isEmpty() ? QString() : valueText(cell));
        html += QStringLiteral("</tr>");
    }
    html += QStringLiteral("</table>");
    QwtText footer(html, QwtText::RichText);
    QFont font = footer.font();
    font.setPointSize(kLegendPointSize);
    footer.setFont(font);
    setFooter(footer);
}

QString ScanValuePlot::legendText() const
{
    QStringList lines{m_legendCaptions.join(QLatin1Char('\t'))};
    for (const int channel : kChannels) {
        const SpanStatistics& statistics = m_span.statistics(channel);
        QStringList cells{m_curves[channelSlot(channel)]->title().text()};
        if (!statistics.isEmpty())
            cells << valueText(statistics.max) << valueText(statistics.min)
                  << valueText(statistics.mean());
        lines << cells.join(QLatin1Char('\t'));
    }
    return lines.join(QLatin1Char('\n'));
}

template <typename Render> void ScanValuePlot::withMarkers(const Render& render)
{
    if (m_legendBehind) // printed and saved as it stands now
        writeLegend();
    m_markers->renderBegins();
    render(QwtPlotRenderer());
    m_markers->renderEnds();
}

void ScanValuePlot::print(QPrinter& printer)
{
    withMarkers([&](const QwtPlotRenderer& renderer) { renderer.renderTo(this, printer); });
}

QString ScanValuePlot::saveImage(const QString& path, const QByteArray& format)
{
    const auto failed = [&path](const QString& reason) {
        return tr("Cannot write \"%1\": %2").arg(QFileInfo(path).absoluteFilePath(), reason);
    };
    if (format == "svg" || format == "pdf") {
        // the renderer's document writers say nothing of a file they could not create
        QFile probe(path);
        if (!probe.open(QIODevice::WriteOnly))
            return failed(probe.errorString());
        probe.close();
        const QSizeF millimetres = QSizeF(size()) * 25.4 / kScreenDpi;
        withMarkers([&](QwtPlotRenderer renderer) {
            renderer.renderDocument(this, path, QString::fromLatin1(format), millimetres,
                                    int(kScreenDpi));
        });
        return QString();
    }
    QImage image(size(), QImage::Format_ARGB32);
    image.fill(Qt::transparent);
    withMarkers([&](const QwtPlotRenderer& renderer) { renderer.renderTo(this, image); });
    QImageWriter writer(path, format);
    return writer.write(image) ? QString() : failed(writer.errorString());
}

void ScanValuePlot::replot()
{
    QwtPlot::replot();
    if (m_markers)
        m_markers->update();
}
