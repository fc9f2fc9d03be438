#include "TForm_Main.h"

#include "ChannelTabs.h"
#include "ErrorReport.h"
#include "HistoryController.h"
#include "HotkeyController.h"
#include "HotkeyPanel.h"
#include "MainToolBar.h"
#include "MeasuredSummary.h"
#include "ModalWindows.h"
#include "OutputGroup.h"
#include "PumpingWait.h"
#include "RecordingControls.h"
#include "RecordingSettingsDialog.h"
#include "SequencePages.h"
#include "StatusPanels.h"
#include "SystemLanguage.h"
#include "TFormVAWindow.h"
#include "TForm_About.h"
#include "TForm_Config.h"
#include "TForm_FastKey.h"
#include "TForm_GoNGTable.h"
#include "TLoadSource.h"
#include "TrendPlot.h"

#include <QCloseEvent>
#include <QTimer>

namespace {

constexpr quint32 kCloseWaitMs = 1000;

} // namespace

TForm_Main::TForm_Main(BenchCore& core, QWidget* parent)
    : QMainWindow(parent), m_core(core), m_instrument(core.instrument()),
      m_toolBar(new MainToolBar), m_summary(new MeasuredSummary), m_channelTabs(new ChannelTabs),
      m_outputGroup(new OutputGroup), m_hotkeyPanel(new HotkeyPanel(core.presets())),
      m_pages(
          new SequencePages(m_hotkeyPanel, core.scanTable(), core.programList(), core.goNGList())),
      m_statusPanels(new StatusPanels)
{
    FormCreate();
    createWindows();
}

TForm_Main::~TForm_Main()
{
    // The pages show the core's tables and runners; they go first, so that no view outlives what
    // it shows.
    delete takeCentralWidget();
    ErrorReport::endClose();
}

void TForm_Main::FormCreate()
{
    setObjectName(QStringLiteral("Form_Main"));
    m_texts = std::make_unique<TLoadSource>(m_core.folders().program, systemLanguageId());
    m_texts->LoadTexts();
    buildLayout();
    LoadCaptions(*m_texts);
    connectSession();
    connectControls();
    connectSequences();
    ReadSettingsFile(m_core.startSettingsPath());
}

void TForm_Main::createWindows()
{
    // Created once, in this order, after the main window; each keeps its state between
    // openings.
    const QString& dataFolder = m_core.folders().data;
    m_fastKeyDialog = new TForm_FastKey(this);
    m_fastKeyDialog->LoadCaptions(*m_texts);
    m_configDialog = new TForm_Config(this);
    m_configDialog->LoadCaptions(*m_texts);
    m_aboutBox = new TForm_About(this);
    m_goNGManager = new TForm_GoNGTable(dataFolder, this);
    m_goNGManager->LoadCaptions(*m_texts);
    m_plotWindow = new TFormVAWindow(dataFolder, this);
    m_plotWindow->LoadCaptions(*m_texts);
    m_plotWindow->takeOverFramePacing();
    m_recordingDialog = new RecordingSettingsDialog(this);
    new HotkeyController(m_hotkeyPanel, &m_core.presets(), m_fastKeyDialog, &m_core.presetTarget(),
                         this);
    if (GoNGHistory* history = m_core.history())
        m_history = new HistoryController(*history, m_pages, m_goNGManager, m_statusPanels, this);
}

void TForm_Main::showEvent(QShowEvent* event)
{
    QMainWindow::showEvent(event);
    if (m_shownOnce)
        return;
    m_shownOnce = true;
    // The connection starts once the event loop runs, after every window exists.
    QTimer::singleShot(0, this, &TForm_Main::FormShow);
}

void TForm_Main::FormShow()
{
    m_core.start();
    m_voltagePlot->refresh();
    m_currentPlot->refresh();
}

void TForm_Main::closeEvent(QCloseEvent* event)
{
    // A second close request while the first one is waiting changes nothing.
    if (m_instrument.isClosing()) {
        event->ignore();
        return;
    }
    FormClose();
    event->accept();
}

void TForm_Main::closeForSignal()
{
    m_closeForSignal = true;
    ErrorReport::beginClose();
    // A modal dialog runs its own event loop; the close can only end once it has returned.
    endOpenDialogs();
    close();
}

void TForm_Main::FormClose()
{
    m_core.beginClose();
    // From here on no one may be left to click a box: errors go to standard error, apart from
    // a failed write of the settings when the operator closed the window.
    ErrorReport::beginClose();
    PumpingWait(kCloseWaitMs);
    for (const QString& error : m_core.finishClose())
        ErrorReport::show(error);
    WriteSettingsFile(m_core.settingsPath());
}

void TForm_Main::ReadSettingsFile(const QString& path)
{
    const SettingsFileRead read = m_core.ReadSettingsFile(path);
    if (read.commBlock)
        ApplyStepSizes();
    if (!read.message.isEmpty())
        ErrorReport::show(read.message);
}

void TForm_Main::WriteSettingsFile(const QString& path)
{
    const QString error = m_core.WriteSettingsFile(path);
    if (error.isEmpty())
        return;
    // Closing from the window, this box is the operator's last chance to see the error.
    if (m_instrument.isClosing() && !m_closeForSignal)
        ErrorReport::showAndWait(error);
    else
        ErrorReport::show(error);
}

void TForm_Main::connectSession()
{
    Instrument& session = m_instrument;
    connect(&session, &Instrument::measured, this, &TForm_Main::presentMeasured);
    // Measured values arrive right after the next command has gone out, when the line stays
    // busy for a while: the plots redraw then, so that no redraw delays a reply.
    m_voltagePlot->takeOverFramePacing();
    m_currentPlot->takeOverFramePacing();
    connect(&session, &Instrument::setpointChanged, m_channelTabs, &ChannelTabs::showSetpoint);
    // the session has echoed the output state already; the switch only shows it
    connect(&session, &Instrument::outputChanged, m_outputGroup, &OutputGroup::showOutput);
    connect(&session, &Instrument::channelSelected, m_channelTabs, &ChannelTabs::showChannel);
    connect(&session, &Instrument::outputChannelChanged, m_outputGroup,
            &OutputGroup::showOutputChannel);
    connect(&session, &Instrument::identityReceived, m_statusPanels, &StatusPanels::showPowerType);
    connect(&session, &Instrument::linkStatusChanged, m_statusPanels,
            &StatusPanels::showLinkStatus);
    connect(&session, &Instrument::stateQueryGivenUp, m_statusPanels, &StatusPanels::showRunNotice);
    connect(&session, &Instrument::lowLatencyChanged, m_statusPanels,
            &StatusPanels::showLowLatency);
    connect(&session, &Instrument::controlGroupsEnabledChanged, this,
            &TForm_Main::presentControlGroupsEnabled);
    connect(&session, &Instrument::received, m_outputGroup, &OutputGroup::showReceived);
    connect(&session, &Instrument::commandSent, m_outputGroup, &OutputGroup::showSent);
    // A port unplugged and plugged in again and again while no one looks gives one box.
    connect(&session, &Instrument::errorOccurred, this, [](const QString& message) {
        ErrorReport::showForCause(QStringLiteral("link"), message);
    });
    presentControlGroupsEnabled(session.controlGroupsEnabled());

    Recorder& recorder = m_core.recorder();
    m_recordingPanel = new RecordingPanel;
    m_statusPanels->addPermanentWidget(m_recordingPanel);
    connect(&recorder, &Recorder::recordingChanged, m_toolBar, &MainToolBar::showRecording);
    connect(&recorder, &Recorder::statusChanged, m_recordingPanel,
            [this, &recorder] { m_recordingPanel->showStatus(recorder.status()); });
    for (const auto failure : {&Recorder::failed, &Recorder::settingsNotSaved})
        connect(&recorder, failure, this, [](const QString& error) { ErrorReport::show(error); });
}

void TForm_Main::presentMeasured(Quantity quantity, const PerChannel<double>& values)
{
    m_summary->showMeasured(quantity, values);
    m_channelTabs->showMeasured(quantity, values);
    // one plot after each reply of the polling pair, so each redraw has a whole reply's time
    (quantity == Quantity::Voltage ? m_voltagePlot : m_currentPlot)->refreshIfDue();
    m_plotWindow->refreshIfDue();
}

void TForm_Main::presentControlGroupsEnabled(bool enabled)
{
    m_hotkeyPanel->setEnabled(enabled);
    m_channelTabs->setEnabled(enabled);
    m_outputGroup->setEnabled(enabled);
}
