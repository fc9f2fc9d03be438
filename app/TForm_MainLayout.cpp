// The main window's controls, laid out as designed (970 x 627, shown maximised), and their
// captions from the text table.

#include "TForm_Main.h"

#include "AccessibleNames.h"
#include "ChannelTabs.h"
#include "HotkeyPanel.h"
#include "MainToolBar.h"
#include "MeasuredSummary.h"
#include "OutputGroup.h"
#include "SequencePages.h"
#include "StatusPanels.h"
#include "TextTable.h"
#include "TrendPlot.h"

#include <QGridLayout>

namespace {

constexpr QSize kDesignClientSize(970, 627);

} // namespace

// Row 0 holds the toolbar across both columns. The plots, summary, channel tabs and output group
// stack in column 0, and the sequence pages take rows 1 to 4 of column 1. The 64 to 33 stretch
// gives column 0 about two thirds of the spare width, and only the plot row grows in height.
void TForm_Main::buildLayout()
{
    auto* central = new QWidget(this);
    auto* grid = new QGridLayout(central);
    grid->setContentsMargins(4, 4, 4, 4);
    grid->addWidget(m_toolBar, 0, 0, 1, 2);
    grid->addWidget(buildTrendPlots(), 1, 0);
    grid->addWidget(m_summary, 2, 0);
    grid->addWidget(m_channelTabs, 3, 0);
    grid->addWidget(m_outputGroup, 4, 0);
    grid->addWidget(m_pages, 1, 1, 4, 1);
    grid->setColumnStretch(0, 64);
    grid->setColumnStretch(1, 33);
    grid->setRowStretch(1, 1);
    setCentralWidget(central);

    setStatusBar(m_statusPanels);
    resize(kDesignClientSize);
}

QWidget* TForm_Main::buildTrendPlots()
{
    auto* area = new QWidget;
    auto* row = new QHBoxLayout(area);
    row->setContentsMargins(0, 0, 0, 0);
    // Both plots read the same trend; they differ only in the second argument, 0 or kChannelCount,
    // and the interval, 0 to 100 or 0 to 10.
    m_voltagePlot = named(new TrendPlot(m_instrument.trend(), 0, QwtInterval(0, 100)),
                          QStringLiteral("iPlotVoltage"));
    m_currentPlot = named(new TrendPlot(m_instrument.trend(), kChannelCount, QwtInterval(0, 10)),
                          QStringLiteral("iPlotCurrent"));
    row->addWidget(m_voltagePlot);
    row->addWidget(m_currentPlot);
    return area;
}

void TForm_Main::LoadCaptions(const TextTable& texts)
{
    // Each caption names a text-table entry, with the English text given beside it.
    setWindowTitle(texts.text(0, QStringLiteral("QL5800")));
    m_toolBar->LoadCaptions(texts);
    for (TrendPlot* plot : {m_voltagePlot, m_currentPlot}) {
        for (const int channel : kChannels)
            plot->setChannelTitle(
                channel, texts.text(8 + channel, QStringLiteral("Channel %1").arg(channel)));
        plot->setTimeAxisTitle(texts.text(12, QStringLiteral("Time(S)")));
    }
    m_voltagePlot->setPlotTitle(texts.text(7, QStringLiteral("Voltage(V)")));
    m_currentPlot->setPlotTitle(texts.text(8, QStringLiteral("Current(A)")));
    m_summary->LoadCaptions(texts);
    // The tabs take their names from the summary, so the summary's captions must be loaded first.
    m_channelTabs->LoadCaptions(texts, m_summary->channelNames());
    m_outputGroup->LoadCaptions(texts);
    m_statusPanels->LoadCaptions(texts);
    // The panel's current title is passed as its own alternative text.
    m_hotkeyPanel->setTitle(texts.text(28, m_hotkeyPanel->title()));
    m_pages->LoadCaptions(texts);
}
