#include "TrendPlot.h"

#include "AxisRanges.h"
#include "PlotLook.h"
#include "TrendCurve.h"
#include "TrendStore.h"

#include <QAbstractScrollArea>
#include <QDateTime>
#include <QMouseEvent>
#include <qwt_legend.h>

namespace {

const QColor kSilver(192, 192, 192);
// room a time label needs on the X axis, in pixels
constexpr int kTimeLabelSpacing = 90;
constexpr int kInitialTimeLabels = 3;

} // namespace

TrendPlot::TrendPlot(const TrendStore& store, int firstColumn, const QwtInterval& initialRange,
                     QWidget* parent)
    : QwtPlot(parent), m_store(store),
      m_firstColumn(qBound(0, firstColumn, kTrendColumns - kChannelCount)),
      m_initialRange(initialRange.normalized()),
      m_samples(std::make_unique<TrendSamples>(store, m_firstColumn, kChannelCount))
{
    setUpLook(*this, kSilver);
    setUpTimeAxis();
    for (const int channel : kChannels) {
        const std::size_t slot = channelSlot(channel);
        m_curves[slot] =
            new TrendCurve(*m_samples, int(slot), QStringLiteral("Channel %1").arg(channel));
        m_curves[slot]->setPen(kChannelColors[slot]);
        m_curves[slot]->attach(this);
    }
    auto* legend = new QwtLegend;
    // The legend's view takes the keyboard focus (it scrolls); it has no caption, so a screen
    // reader calls it by its hint.
    if (auto* view = legend->findChild<QAbstractScrollArea*>()) {
        view->setToolTip(tr("Legend of the channels"));
        view->setAccessibleName(view->toolTip());
    }
    insertLegend(legend, QwtPlot::BottomLegend);
    // A plot takes the room the window has; at its smallest it still shows titles, axes and
    // legend (its minimum size hint), not the roomier size it would like to have.
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
    refresh();

    m_pacer.setRunning(true);
}

// The curves reach the samples through references, so they go before the samples do.
TrendPlot::~TrendPlot()
{
    detachItems();
}

void TrendPlot::setPlotTitle(const QString& title)
{
    setTitle(title);
}

void TrendPlot::setChannelTitle(int channel, const QString& title)
{
    if (channel >= 1 && channel <= kChannelCount)
        m_curves[channelSlot(channel)]->setTitle(title);
}

void TrendPlot::setTimeAxisTitle(const QString& title)
{
    setAxisTitle(xBottom, title);
}

void TrendPlot::refresh()
{
    fitAxes();
    replot();
    m_shownRevision = m_store.revision();
    m_pacer.redrawn();
}

void TrendPlot::mouseDoubleClickEvent(QMouseEvent* event)
{
    if (event->button() == Qt::LeftButton)
        Q_EMIT doubleClicked();
    QwtPlot::mouseDoubleClickEvent(event);
}

void TrendPlot::resizeEvent(QResizeEvent* event)
{
    setAxisMaxMajor(xBottom, qMax(2, width() / kTimeLabelSpacing));
    QwtPlot::resizeEvent(event);
}

void TrendPlot::refreshIfChanged()
{
    if (m_store.revision() != m_shownRevision)
        refresh();
}

void TrendPlot::takeOverFramePacing()
{
    m_pacer.takeOver();
}

void TrendPlot::refreshIfDue()
{
    if (m_pacer.isDue())
        refreshIfChanged();
}

void TrendPlot::fitAxes()
{
    const qint64 first =
        m_store.isEmpty() ? QDateTime::currentMSecsSinceEpoch() : m_store.firstTime();
    const qint64 last = m_store.isEmpty() ? first : m_store.lastTime();
    setAxisScale(xBottom, double(first), double(qMax(last, first + kMinimumSpanMs)));

    QwtInterval values = m_initialRange;
    for (const int channel : kChannels) {
        const TrendRange range = m_store.columnRange(m_firstColumn + int(channelSlot(channel)));
        if (!range.isEmpty())
            values |= QwtInterval(range.min, range.max);
    }
    values = withinShownValues(values);
    setAxisScale(yLeft, values.minValue(), values.maxValue());
}

void TrendPlot::setUpTimeAxis()
{
    setUpTimeOfDayAxis(*this);
    // The axis asks for room for all its labels; a few keep the plot narrow until the first
    // resize fits their number to the width.
    setAxisMaxMajor(xBottom, kInitialTimeLabels);
    setAxisTitle(xBottom, QStringLiteral("Time(S)"));
}
