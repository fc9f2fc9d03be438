// The main window's controls, laid out as designed (970 x 627, shown maximised), and their
// captions from the text table.

#include "TForm_Main.h"

#include "AccessibleNames.h"
#include "ChannelPage.h"
#include "HotkeyPanel.h"
#include "LedIndicator.h"
#include "SequencePages.h"
#include "SevenSegmentReadout.h"
#include "StatusPanels.h"
#include "TForm_About.h"
#include "TextTable.h"
#include "ToggleSwitch.h"
#include "TrendPlot.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QMenu>
#include <QStyle>
#include <QTabWidget>
#include <QToolButton>

namespace {

constexpr QSize kDesignClientSize(970, 627);
// The read-outs of the summary row give way first when the window is narrow, so that the
// sequence pages keep room for every column of the GO/NG grid.
constexpr int kSummaryReadoutMinimumWidth = 96;

} // namespace

void TForm_Main::buildLayout()
{
    auto* central = new QWidget(this);
    auto* grid = new QGridLayout(central);
    grid->setContentsMargins(4, 4, 4, 4);
    grid->addWidget(buildToolBar(), 0, 0, 1, 2);
    grid->addWidget(buildTrendPlots(), 1, 0);
    grid->addWidget(buildSummaryGroups(), 2, 0);
    grid->addWidget(buildChannelTabs(), 3, 0);
    grid->addWidget(buildOutputGroup(), 4, 0);
    grid->addWidget(m_pages, 1, 1, 4, 1);
    grid->setColumnStretch(0, 64);
    grid->setColumnStretch(1, 33);
    grid->setRowStretch(1, 1);
    setCentralWidget(central);

    m_statusPanels = named(new StatusPanels(this), QStringLiteral("TeThemeStatusBar"));
    m_statusPanels->setPanelText(0, QStringLiteral("Power Type:"));
    m_statusPanels->setPanelText(2, QStringLiteral("Communication Status"));
    setStatusBar(m_statusPanels);
    resize(kDesignClientSize);
}

void TForm_Main::LoadCaptions(const TextTable& texts)
{
    const auto caption = [&texts](auto* widget, int index) {
        widget->setText(texts.text(index, widget->text()));
    };
    setWindowTitle(texts.text(0, QStringLiteral("QL5800")));
    caption(m_configButton, 1);
    caption(m_saveButton, 2);
    caption(m_openButton, 3);
    caption(m_helpButton, 4);
    for (TrendPlot* plot : {m_voltagePlot, m_currentPlot}) {
        for (const int channel : kChannels)
            plot->setChannelTitle(
                channel, texts.text(8 + channel, QStringLiteral("Channel %1").arg(channel)));
        plot->setTimeAxisTitle(texts.text(12, QStringLiteral("Time(S)")));
    }
    m_voltagePlot->setPlotTitle(texts.text(7, QStringLiteral("Voltage(V)")));
    m_currentPlot->setPlotTitle(texts.text(8, QStringLiteral("Current(A)")));
    for (const int channel : kChannels) {
        QGroupBox* summary = m_summaryGroups[channelSlot(channel)];
        const QString name = texts.text(8 + channel, summary->title());
        summary->setTitle(name);
        m_channelTabs->setTabText(channel - 1, name);
        channelPage(channel)->LoadCaptions(texts);
    }
    caption(m_outputOnLabel, 20);
    caption(m_outputOffLabel, 21);
    caption(m_pcControlNote, 24);
    m_statusPanels->setPanelText(0, texts.text(25, m_statusPanels->panelText(0)));
    m_statusPanels->setPanelText(2, texts.text(26, m_statusPanels->panelText(2)));
    m_hotkeyPanel->setTitle(texts.text(28, m_hotkeyPanel->title()));
    m_pages->LoadCaptions(texts);
}

QWidget* TForm_Main::buildToolBar()
{
    auto* bar = named(new QFrame, QStringLiteral("TeThemeGroupBoxToolBar"));
    bar->setFrameShape(QFrame::StyledPanel);
    auto* row = new QHBoxLayout(bar);
    row->setContentsMargins(4, 2, 4, 2);
    const auto button = [&](const char* name, const QString& text, QStyle::StandardPixmap icon) {
        auto* b = named(new QToolButton(bar), QLatin1String(name));
        b->setText(text);
        b->setIcon(style()->standardIcon(icon));
        b->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
        b->setAutoRaise(true);
        row->addWidget(b);
        return b;
    };
    m_configButton =
        button("tbConfig", QStringLiteral("Config"), QStyle::SP_FileDialogDetailedView);
    m_saveButton = button("tbSave", QStringLiteral("Save"), QStyle::SP_DialogSaveButton);
    m_openButton = button("tbOpen", QStringLiteral("Open"), QStyle::SP_DialogOpenButton);
    m_helpButton = button("tbHelp", QStringLiteral("Help"), QStyle::SP_DialogHelpButton);
    row->addSpacing(12);
    row->addWidget(buildRecordButton());
    row->addStretch();

    // A plain click on Help shows the About box; its arrow and a right click offer the menu.
    auto* helpMenu = named(new QMenu(m_helpButton), QStringLiteral("PopupMenuHelp"));
    named(helpMenu->addAction(QStringLiteral("Content"), this,
                              [this] { showHelpFile(m_folders.program); }),
          QStringLiteral("MenuHelpConnext"));
    named(helpMenu->addAction(QStringLiteral("About..."), this, [this] { m_aboutBox->exec(); }),
          QStringLiteral("MenuHelpAbout"));
    m_helpButton->setMenu(helpMenu);
    m_helpButton->setPopupMode(QToolButton::MenuButtonPopup);
    m_helpButton->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(m_helpButton, &QWidget::customContextMenuRequested, m_helpButton,
            &QToolButton::showMenu);
    connect(m_helpButton, &QToolButton::clicked, this, [this] { m_aboutBox->exec(); });
    return bar;
}

QWidget* TForm_Main::buildTrendPlots()
{
    auto* area = new QWidget;
    auto* row = new QHBoxLayout(area);
    row->setContentsMargins(0, 0, 0, 0);
    m_voltagePlot = named(new TrendPlot(m_instrument.trend(), 0, QwtInterval(0, 100)),
                          QStringLiteral("iPlotVoltage"));
    m_currentPlot = named(new TrendPlot(m_instrument.trend(), kChannelCount, QwtInterval(0, 10)),
                          QStringLiteral("iPlotCurrent"));
    row->addWidget(m_voltagePlot);
    row->addWidget(m_currentPlot);
    return area;
}

QWidget* TForm_Main::buildSummaryGroups()
{
    auto* area = new QWidget;
    auto* row = new QHBoxLayout(area);
    row->setContentsMargins(0, 0, 0, 0);
    for (const int channel : kChannels) {
        const size_t i = channelSlot(channel);
        auto* box = named(new QGroupBox(QStringLiteral("Channel %1").arg(channel)),
                          QStringLiteral("TeThemeGroupBox%1").arg(channel + 4));
        m_measuredVoltage[i] =
            named(new SevenSegmentReadout, QStringLiteral("CH%1_Voltage").arg(channel));
        m_measuredCurrent[i] =
            named(new SevenSegmentReadout, QStringLiteral("CH%1_Current").arg(channel));
        for (SevenSegmentReadout* readout : {m_measuredVoltage[i], m_measuredCurrent[i]}) {
            readout->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Minimum);
            readout->setMinimumWidth(kSummaryReadoutMinimumWidth);
        }
        auto* grid = new QGridLayout(box);
        grid->setContentsMargins(4, 2, 4, 2);
        grid->addWidget(m_measuredVoltage[i], 0, 0);
        grid->addWidget(new QLabel(QStringLiteral("V")), 0, 1);
        grid->addWidget(m_measuredCurrent[i], 0, 2);
        grid->addWidget(new QLabel(QStringLiteral("A")), 0, 3);
        m_summaryGroups[i] = box;
        row->addWidget(box);
    }
    return area;
}

QTabWidget* TForm_Main::buildChannelTabs()
{
    m_channelTabs = named(new QTabWidget, QStringLiteral("TeThemePageControl1"));
    for (const int channel : kChannels) {
        m_channelPages[channelSlot(channel)] = new ChannelPage(channel);
        m_channelTabs->addTab(channelPage(channel), QStringLiteral("Channel %1").arg(channel));
    }
    m_channelTabs->setToolTip(tr("The channel whose voltage and current are set"));
    nameAfterCaptions({m_channelTabs});
    return m_channelTabs;
}

QGroupBox* TForm_Main::buildOutputGroup()
{
    m_outputGroup = named(new QGroupBox, QStringLiteral("TeThemeGroupBoxCtrl"));
    auto* grid = new QGridLayout(m_outputGroup);
    grid->setContentsMargins(6, 4, 6, 4);
    m_outputSwitch = named(new ToggleSwitch, QStringLiteral("iSwitchToggleRun"));
    m_outputSwitch->setToolTip(tr("Output on or off"));
    nameAfterCaptions({m_outputSwitch});
    m_outputOnLabel = named(new QLabel(QStringLiteral("Channel 1 Output On")),
                            QStringLiteral("TeThemeLabelOutputOn"));
    m_outputOffLabel = named(new QLabel(QStringLiteral("Channel 1 Output Off")),
                             QStringLiteral("TeThemeLabelOutputOff"));
    m_receiveLed = named(new LedIndicator(Qt::green), QStringLiteral("iLedRectangleRx"));
    m_transmitLed = named(new LedIndicator(Qt::red), QStringLiteral("iLedRectangleTx"));
    m_pcControlNote =
        named(new QLabel(QStringLiteral("All Control Operation Must Be On PC Control Mode")),
              QStringLiteral("StaticTextPCCtrl"));
    m_pcControlNote->setWordWrap(true);
    grid->addWidget(m_outputSwitch, 0, 0, 2, 1);
    grid->addWidget(m_outputOnLabel, 0, 1);
    grid->addWidget(m_outputOffLabel, 1, 1);
    grid->addWidget(new QLabel(QStringLiteral("RX")), 0, 2, Qt::AlignRight);
    grid->addWidget(m_receiveLed, 0, 3);
    grid->addWidget(new QLabel(QStringLiteral("TX")), 1, 2, Qt::AlignRight);
    grid->addWidget(m_transmitLed, 1, 3);
    grid->addWidget(m_pcControlNote, 0, 4, 2, 1, Qt::AlignCenter);
    grid->setColumnStretch(4, 1);
    return m_outputGroup;
}
