#pragma once

#include "AxisDragger.h"
#include "Channels.h"

#include <QStringList>
#include <qwt_plot.h>

class PlotMarkers;
class QPrinter;
class QTimer;
class QwtPlotZoomer;
class SpanCurve;
class TrendSpan;

// The plot window's plot: the three channels of a TrendSpan against the time of day, with a
// legend of each channel's maximum, minimum and mean over the span, data cursors and limit
// lines, and the axes moved by the operator.
//
// While tracking, every refresh fits the time axis to the span's rows and the value axis to
// their smallest and largest value. Zooming, a zoom rectangle or an axis drag pause tracking;
// resuming it fits the axes again. The time axis shows the date beside the time of day when it
// spans more than a day.
class ScanValuePlot : public QwtPlot
{
    Q_OBJECT
public:
    // the time axis spans at least this much while tracking, so its labels step in seconds
    static constexpr qint64 kMinimumSpanMs = 10000;

    // `span` must outlive the plot
    explicit ScanValuePlot(const TrendSpan& span, QWidget* parent = nullptr);
    ~ScanValuePlot() override;

    // the captions of the legend's columns: title, maximum, minimum, mean
    void setLegendCaptions(const QStringList& captions);
    // `channel` 1..3
    void setChannelShown(int channel, bool shown);
    bool isChannelShown(int channel) const;

    // The span shows other rows or another store: the curves reduce afresh; then refresh().
    void spanChanged();
    // The span shows rows the operator has not seen here yet, as at an opening or after a file
    // was loaded: as spanChanged(), and while tracking is paused, axes whose ranges show none of
    // the rows, or are no ranges an axis can show, are fitted to the rows.
    void spanReplaced();
    // Whether the axes' ranges show rows of the span, reaching across at least a pixel of the
    // time axis (where all rows fall on one pixel column, the plot looks empty).
    bool showsRows() const;
    // Fits the axes while tracking, writes the legend and redraws.
    void refresh();
    // As refresh(), for new rows while the window is shown, which come at every frame: the
    // legend is written at most once a second, and a legend left behind is written when its
    // second is up. A change of the legend lays the whole plot out again, which takes several
    // milliseconds of the thread that serves the serial link.
    void refreshLive();

    void setAxisMode(AxisDragger::Mode mode);
    // dragging a rectangle on the canvas zooms to it
    void setZoomBoxMode(bool on);
    bool zoomBoxMode() const;
    // Pauses tracking and multiplies the range of both axes by `factor` about their centres.
    void zoomAboutCentre(double factor);
    // Fits each axis to the span's values; an axis without values, or whose values are all
    // equal, stays as it is.
    void autoScale();
    void resumeTracking();
    bool isTracking() const { return m_tracking; }

    PlotMarkers& markers() { return *m_markers; }
    const PlotMarkers& markers() const { return *m_markers; }
    // the legend as shown: one line per channel, cells separated by tabs
    QString legendText() const;

    // Renders the plot with its markers onto a printer, or into an image or document file of
    // `format` ("png", "jpg", "bmp", "svg", "pdf") at the plot's size on the screen; returns
    // an empty text or why the file could not be written.
    void print(QPrinter& printer);
    QString saveImage(const QString& path, const QByteArray& format);

    void replot() override;

Q_SIGNALS:
    // tracking was paused by a zoom or an axis drag, or resumed
    void trackingChanged(bool tracking);

private:
    void setTracking(bool on);
    void pauseTracking() { setTracking(false); }
    void fitAxes();
    void writeLegend();
    // fits the axes while tracking and redraws
    void redraw();
    template <typename Render> void withMarkers(const Render& render);

    const TrendSpan& m_span;
    PerChannel<SpanCurve*> m_curves{};
    QStringList m_legendCaptions;
    bool m_tracking = true;
    AxisDragger* m_dragger = nullptr;
    QwtPlotZoomer* m_zoomer = nullptr;
    PlotMarkers* m_markers = nullptr;
    // runs for a second after each legend written by refreshLive()
    QTimer* m_legendTimer = nullptr;
    bool m_legendBehind = false;
};
