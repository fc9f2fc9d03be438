// The main window's handlers of the operator's controls: knobs, output switch, channel tabs,
// trend plots, toolbar and the sequence pages.

#include "TForm_Main.h"

#include "ChannelTabs.h"
#include "ErrorReport.h"
#include "GoNGResultStore.h"
#include "HistoryController.h"
#include "MainToolBar.h"
#include "OutputGroup.h"
#include "Recorder.h"
#include "RecordingSettingsDialog.h"
#include "SequencePages.h"
#include "SettingsFile.h"
#include "StatusPanels.h"
#include "TFormVAWindow.h"
#include "TForm_About.h"
#include "TForm_Config.h"
#include "TForm_GoNGTable.h"
#include "TrendPlot.h"
#include "UnrecordedResultsBox.h"

#include <QDesktopServices>
#include <QDir>
#include <QFileDialog>
#include <QUrl>

// FormCreate calls buildLayout before this, because m_voltagePlot and m_currentPlot stay null
// until then, and connect on a null sender makes no connection.
void TForm_Main::connectControls()
{
    connect(m_channelTabs, &ChannelTabs::setpointChosen, this,
            &TForm_Main::iKnobPositionChangeFinished);
    connect(m_channelTabs, &QTabWidget::currentChanged, this,
            &TForm_Main::TeThemePageControl1Change);
    connect(m_outputGroup, &OutputGroup::outputToggled, this, &TForm_Main::iSwitchToggleRunChange);
    connect(m_voltagePlot, &TrendPlot::doubleClicked, this, &TForm_Main::iPlotVoltageDblClick);
    connect(m_currentPlot, &TrendPlot::doubleClicked, this, &TForm_Main::iPlotCurrentDblClick);
    connect(m_toolBar, &MainToolBar::configClicked, this, &TForm_Main::tbConfigClick);
    connect(m_toolBar, &MainToolBar::saveClicked, this, &TForm_Main::tbSaveClick);
    connect(m_toolBar, &MainToolBar::openClicked, this, &TForm_Main::tbOpenClick);
    connect(m_toolBar, &MainToolBar::aboutRequested, this, [this] { m_aboutBox->exec(); });
    connect(m_toolBar, &MainToolBar::helpContentRequested, this,
            [this] { showHelpFile(m_core.folders().program); });
    // The toolbar drives the recorder directly; the window only reflects the result through
    // recordingChanged, connected in connectSession.
    connect(m_toolBar, &MainToolBar::recordingToggled, &m_core.recorder(), &Recorder::setRecording);
    connect(m_toolBar, &MainToolBar::recordingSettingsRequested, this,
            &TForm_Main::editRecordingSettings);
    connect(m_toolBar, &MainToolBar::recordingsFolderRequested, this,
            &TForm_Main::openRecordingsFolder);
}

void TForm_Main::iKnobPositionChangeFinished(int channel, Quantity quantity, double position)
{
    // Only forwards the value; the tabs show the new setpoint once the session reports
    // setpointChanged.
    m_instrument.sendSetpoint(channel, quantity, position);
}

void TForm_Main::iSwitchToggleRunChange(bool on)
{
    // The switch is shown from the session's outputChanged, not from this toggle.
    m_instrument.setOutput(on);
}

void TForm_Main::TeThemePageControl1Change(int index)
{
    // The session echoes channelSelected, which connectSequences routes to the sequence pages, so
    // the panels follow the tab.
    m_instrument.selectChannel(channelAt(index));
}

void TForm_Main::ApplyStepSizes()
{
    // Runs after a settings file with a comm block is read and after the config dialog is
    // confirmed, so the knobs step by the configured sizes.
    m_channelTabs->setStepSizes(m_instrument.commConfig().knobSteps);
}

// The plot window shows the trend's rows of the quantity since the trend was cleared, and the
// new ones while it is open; runs and polling go on behind it.
void TForm_Main::iPlotVoltageDblClick()
{
    // Both plots share one modal window; openTrend picks the quantity before exec shows it.
    m_plotWindow->openTrend(m_instrument.trend(), Quantity::Voltage);
    m_plotWindow->exec();
}

void TForm_Main::iPlotCurrentDblClick()
{
    m_plotWindow->openTrend(m_instrument.trend(), Quantity::Current);
    m_plotWindow->exec();
}

void TForm_Main::tbConfigClick()
{
    // A cancelled dialog gives no value, and then nothing changes and no reconnect happens.
    const std::optional<TCommConfig> edited = m_configDialog->edit(m_instrument.commConfig());
    if (!edited)
        return;
    m_instrument.setCommConfig(*edited);
    // The knobs take the new step sizes before the port reconnects.
    ApplyStepSizes();
    // every confirmation reconnects, changed or not
    m_instrument.ConnectPort();
}

void TForm_Main::tbSaveClick()
{
    // The chosen name goes through parameterFilePath before writing, and the dialog itself asks no
    // overwrite question.
    const QString path = QFileDialog::getSaveFileName(
        this, m_toolBar->saveCaption(), m_core.folders().data,
        QStringLiteral("Param files (*.Par)"), nullptr, QFileDialog::DontConfirmOverwrite);
    // An empty path means the dialog was cancelled.
    if (!path.isEmpty())
        WriteSettingsFile(parameterFilePath(path));
}

void TForm_Main::tbOpenClick()
{
    // A program or GO/NG run took its step count when it started; replacing the lists under
    // it would run steps that are no longer there.
    if (m_core.programRunner().isRunning() || m_core.GoNGRunning()) {
        ErrorReport::show(tr("A parameter file cannot be opened while a program or GO/NG run "
                             "is going on. Stop the run first."));
        return;
    }
    const QString path =
        QFileDialog::getOpenFileName(this, m_toolBar->openCaption(), m_core.folders().data,
                                     QStringLiteral("Param files (*.Par)"));
    if (!path.isEmpty())
        ReadSettingsFile(path);
}

void TForm_Main::openRecordingsFolder()
{
    const QString folder = m_core.recorder().folder();
    // mkpath makes the folder first, so it can be opened even before anything was recorded.
    QDir().mkpath(folder);
    QDesktopServices::openUrl(QUrl::fromLocalFile(folder));
}

void TForm_Main::editRecordingSettings()
{
    Recorder& recorder = m_core.recorder();
    // A cancelled dialog gives no value and leaves the recorder's settings as they were.
    if (const std::optional<RecordingSettings> edited =
            m_recordingDialog->edit(recorder.settings(), recorder.folder()))
        recorder.changeSettings(*edited);
}

void TForm_Main::connectSequences()
{
    SequencePages& pages = *m_pages;
    connect(&m_instrument, &Instrument::channelSelected, &pages,
            &SequencePages::letPanelsFollowPages);
    connect(&pages, &SequencePages::runRequested, this, &TForm_Main::runSequence);
    // Stop goes straight to the core, which stops whichever runner is going.
    connect(&pages, &SequencePages::stopRequested, &m_core, &BenchCore::stop);
    ProgramRunner& program = m_core.programRunner();
    connect(&pages, &SequencePages::runModeChanged, &program, &ProgramRunner::setRunMode);
    connect(&pages, &SequencePages::customPassesChanged, &program, &ProgramRunner::setCustomPasses);
    connect(&program, &ProgramRunner::passStarted, &pages, &SequencePages::showPassCount);
    connect(&pages, &SequencePages::reportRequested, this,
            &TForm_Main::TeThemeButton_ReportOperationClick);
    connect(&m_core, &BenchCore::runStateChanged, &pages, &SequencePages::showRunState);
    connect(&m_core, &BenchCore::goNGRunEnded, this, &TForm_Main::goNGRunEnded);
    // Attaches a question to the core's results for when they are not being recorded; it is set up
    // once, here.
    UnrecordedResultsBox::askWhenNotRecorded(m_core.results(), this);
    for (const Sequence sequence : kSequences)
        connect(&m_core.runner(sequence), &SequenceRunner::notice, m_statusPanels,
                &StatusPanels::showRunNotice);
    // The step lists report only their first row; each lambda adds the page the row belongs to.
    connect(&program, &StepListRunner::stepStarted, &pages,
            [&pages](int firstRow) { pages.showStep(Sequence::Program, firstRow); });
    connect(&m_core.goNGRunner(), &StepListRunner::stepStarted, &pages,
            [&pages](int firstRow) { pages.showStep(Sequence::GoNG, firstRow); });
}

void TForm_Main::runSequence(Sequence sequence)
{
    // the runners exclude each other; their Run buttons are disabled meanwhile
    if (m_core.SequenceRunning())
        return;
    if (sequence == Sequence::GoNG) {
        // goNGRunRefusal gives a reason the GO/NG run may not start, or an empty string when it
        // may.
        if (const QString refusal = m_core.goNGRunRefusal(); !refusal.isEmpty()) {
            ErrorReport::show(refusal);
            return;
        }
        // With no history, no serial number is asked; cancelling the question cancels the run.
        if (m_history && !m_history->askSerialNumberForRun())
            return;
    }
    // The previous run's notice is cleared before the new run starts.
    m_statusPanels->showRunNotice(QString());
    // run returns an error text, empty when the run started.
    if (const QString error = m_core.run(sequence); !error.isEmpty())
        ErrorReport::show(error);
}

void TForm_Main::TeThemeButton_ReportOperationClick()
{
    // One level, as the result store creates it; when that fails the list is simply empty.
    QDir().mkdir(GoNGResultStore::resultFolder(m_core.folders().data));
    // The list is filled again on each opening, so tables recorded since the last opening appear.
    m_goNGManager->FillTableList();
    // Runs and polling go on behind the modal window; a run that completes records its table.
    m_goNGManager->exec();
}

void TForm_Main::goNGRunEnded(const GoNGRunEnd& end)
{
    // A run that ends without a message shows no box.
    if (const QString message = end.message(); !message.isEmpty())
        ErrorReport::show(message);
}
