#pragma once

#include "Channels.h"
#include "FramePacer.h"

#include <qwt_interval.h>
#include <qwt_plot.h>

#include <memory>

class TrendCurve;
class TrendSamples;
class TrendStore;

// A live trend of three store columns (channels 1, 2 and 3) against the time of day. The X axis
// spans every row since the store was last cleared; the Y axis starts at the initial range and
// widens to take in every value, never narrowing. Redraws are paced by a frame timer and happen
// only when the store has changed, however fast rows arrive. The operator cannot change the
// plot; a double-click on it is reported.
class TrendPlot : public QwtPlot
{
    Q_OBJECT
public:
    static constexpr int kFrameMs = FramePacer::kFrameMs;
    // the X axis spans at least this much, so its labels step in whole seconds
    static constexpr qint64 kMinimumSpanMs = 10000;

    // `firstColumn` 0 shows the voltages, 3 the currents
    TrendPlot(const TrendStore& store, int firstColumn, const QwtInterval& initialRange,
              QWidget* parent = nullptr);
    ~TrendPlot() override;

    void setPlotTitle(const QString& title);
    // `channel` 1..3; the title is shown in the legend
    void setChannelTitle(int channel, const QString& title);
    void setTimeAxisTitle(const QString& title);

    // Fits the axes to the store and redraws now; the frame timer does this on its own whenever
    // the store has changed.
    void refresh();
    // The frame timer's handler: refreshes when the store has changed since the last redraw.
    void refreshIfChanged();
    // An owner that knows better moments for redrawing (right after a command has gone out, when
    // no reply can arrive for a while) takes the pacing over: the frame timer stops, and each
    // call of refreshIfDue() refreshes when the store has changed and the last redraw is at least
    // kFrameMs old.
    void takeOverFramePacing();
    void refreshIfDue();

Q_SIGNALS:
    void doubleClicked();

protected:
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void fitAxes();
    void setUpTimeAxis();

    const TrendStore& m_store;
    const int m_firstColumn;
    const QwtInterval m_initialRange;
    std::unique_ptr<TrendSamples> m_samples;
    PerChannel<TrendCurve*> m_curves{};
    FramePacer m_pacer{this, [this] { refreshIfChanged(); }};
    quint64 m_shownRevision = 0;
};
