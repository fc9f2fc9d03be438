#include "TForm_Main.h"

#include "ChannelPage.h"
#include "ErrorReport.h"
#include "GoNGHistory.h"
#include "GoNGResultKeeper.h"
#include "HotkeyPanel.h"
#include "LedIndicator.h"
#include "PumpingWait.h"
#include "Recorder.h"
#include "SequencePages.h"
#include "SettingsFile.h"
#include "SevenSegmentReadout.h"
#include "StatusPanels.h"
#include "SystemLanguage.h"
#include "TFormVAWindow.h"
#include "TForm_About.h"
#include "TForm_Config.h"
#include "TForm_FastKey.h"
#include "TForm_GoNGTable.h"
#include "TLoadSource.h"
#include "ToggleSwitch.h"
#include "TrendPlot.h"

#include <QApplication>
#include <QCloseEvent>
#include <QDialog>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QProgressDialog>
#include <QSignalBlocker>
#include <QTabWidget>
#include <QTextCodec>
#include <QTimer>

namespace {

constexpr quint32 kCloseWaitMs = 1000;

} // namespace

TForm_Main::TForm_Main(Instrument& instrument, const ProgramFolders& folders, QWidget* parent)
    : QMainWindow(parent), m_instrument(instrument), m_folders(folders),
      m_hotkeyPanel(new HotkeyPanel(m_presets)),
      m_pages(new SequencePages(m_hotkeyPanel, m_scanTable, m_programList, m_goNGList)),
      m_scan(
          m_scanTable, [this](const QByteArray& c) { m_instrument.AppendCommand(c); }, this),
      m_program(
          m_programList, [this](const QByteArray& c) { m_instrument.AppendCommand(c); }, this),
      m_goNG(
          m_goNGList, [this](const QByteArray& c) { m_instrument.AppendCommand(c); }, this)
{
    FormCreate();
    createWindows();
}

TForm_Main::~TForm_Main()
{
    // The pages show the tables and runners this window holds as members; they go first, so
    // that no view outlives what it shows.
    delete takeCentralWidget();
    ErrorReport::endClose();
}

QString TForm_Main::settingsPath() const
{
    return QDir(m_folders.data).filePath(QStringLiteral("Config.dat"));
}

QString TForm_Main::startSettingsPath() const
{
    // Until the operator's own settings exist, those beside the program are the starting point.
    const QString own = settingsPath();
    const QString besideProgram = QDir(m_folders.program).filePath(QStringLiteral("Config.dat"));
    return QFile::exists(own) || !QFile::exists(besideProgram) ? own : besideProgram;
}

void TForm_Main::FormCreate()
{
    setObjectName(QStringLiteral("Form_Main"));
    const quint16 language = systemLanguageId();
    m_texts = std::make_unique<TLoadSource>(m_folders.program, language);
    m_texts->LoadTexts();
    m_codePage = ansiCodePage(language);
    buildLayout();
    LoadCaptions(*m_texts);
    connectLink();
    setUpRecording();
    connectControls();
    connectSequences();
    SetDefaults();
    ReadSettingsFile(startSettingsPath());
}

void TForm_Main::createWindows()
{
    // Created once, in this order, after the main window; each keeps its state between
    // openings.
    m_fastKeyDialog = new TForm_FastKey(this);
    m_fastKeyDialog->LoadCaptions(*m_texts);
    m_configDialog = new TForm_Config(this);
    m_configDialog->LoadCaptions(*m_texts);
    m_aboutBox = new TForm_About(this);
    m_resultKeeper = new GoNGResultKeeper(m_folders.data, this);
    m_goNGManager = new TForm_GoNGTable(m_folders.data, this);
    m_goNGManager->LoadCaptions(*m_texts);
    m_plotWindow = new TFormVAWindow(m_folders.data, this);
    m_plotWindow->LoadCaptions(*m_texts);
    m_plotWindow->takeOverFramePacing();
    connect(m_voltagePlot, &TrendPlot::doubleClicked, this, &TForm_Main::iPlotVoltageDblClick);
    connect(m_currentPlot, &TrendPlot::doubleClicked, this, &TForm_Main::iPlotCurrentDblClick);
    m_hotkeys =
        new HotkeyController(m_hotkeyPanel, &m_presets, m_fastKeyDialog, &m_presetTarget, this);
}

void TForm_Main::SetDefaults()
{
    m_instrument.setCommConfig(TCommConfig());
    m_scanTable.SetDefaults();
    m_programList.SetDefaults();
    m_goNGList.SetDefaults();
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
    m_instrument.clearTrend();
    m_voltagePlot->refresh();
    m_currentPlot->refresh();
    m_instrument.ConnectPort();
    m_recorder->resumeAtStart();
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
    // A modal dialog runs its own event loop; the close can only end once it has returned. Long
    // work under a progress window (a plot file loading) stops at its next step.
    for (QWidget* window : QApplication::topLevelWidgets()) {
        if (auto* progress = qobject_cast<QProgressDialog*>(window))
            progress->cancel();
        else if (auto* dialog = qobject_cast<QDialog*>(window); dialog && dialog->isVisible())
            dialog->reject();
    }
    close();
}

void TForm_Main::FormClose()
{
    // A GO/NG run cut short by the close ends as stopped, so that the run history keeps it. The
    // history's delivery ends with the run in flight, during the wait below.
    m_goNG.stop();
    if (m_history)
        m_history->close();
    m_instrument.beginClose();
    // From here on no one may be left to click a box: errors go to standard error, apart from
    // a failed write of the settings when the operator closed the window.
    ErrorReport::beginClose();
    PumpingWait(kCloseWaitMs);
    m_instrument.finishClose();
    m_recorder->closeForExit();
    WriteSettingsFile(settingsPath());
}

void TForm_Main::reportError(const QString& message)
{
    ErrorReport::show(message);
}

void TForm_Main::connectLink()
{
    Instrument& session = m_instrument;
    connect(&session, &Instrument::measured, this, &TForm_Main::presentMeasured);
    // Measured values arrive right after the next command has gone out, when the line stays
    // busy for a while: the plots redraw then, so that no redraw delays a reply.
    m_voltagePlot->takeOverFramePacing();
    m_currentPlot->takeOverFramePacing();
    connect(&session, &Instrument::setpointChanged, this,
            [this](int channel, Quantity quantity, double value) {
                channelPage(channel)->showSetpoint(quantity, value);
            });
    connect(&session, &Instrument::outputChanged, this, [this](bool on) {
        // the session has echoed the state already; the switch only shows it
        const QSignalBlocker quiet(m_outputSwitch);
        m_outputSwitch->setChecked(on);
    });
    connect(&session, &Instrument::channelSelected, this,
            [this](int channel) { m_channelTabs->setCurrentIndex(channel - 1); });
    connect(&session, &Instrument::outputChannelChanged, this, &TForm_Main::presentOutputChannel);
    connect(&session, &Instrument::identityReceived, this, [this](const QString& model) {
        m_statusPanels->setPanelText(0, m_texts->text(25, QStringLiteral("Power Type:")) + model);
    });
    connect(&session, &Instrument::linkStatusChanged, this, &TForm_Main::presentLinkStatus);
    connect(&session, &Instrument::stateQueryGivenUp, this,
            [this](const QString& notice) { m_statusPanels->setPanelText(1, notice); });
    connect(&session, &Instrument::lowLatencyChanged, this, [this](bool on) {
        m_statusPanels->setPanelText(3, on ? tr("Low latency") : QString());
    });
    connect(&session, &Instrument::controlGroupsEnabledChanged, this,
            &TForm_Main::presentControlGroupsEnabled);
    connect(&session, &Instrument::received, m_receiveLed, &LedIndicator::toggle);
    connect(&session, &Instrument::commandSent, m_transmitLed, &LedIndicator::toggle);
    // A port unplugged and plugged in again and again while no one looks gives one box.
    connect(&session, &Instrument::errorOccurred, this, [](const QString& message) {
        ErrorReport::showForCause(QStringLiteral("link"), message);
    });
    presentControlGroupsEnabled(session.controlGroupsEnabled());
}

void TForm_Main::presentMeasured(Quantity quantity, const PerChannel<double>& values)
{
    const auto& summary = quantity == Quantity::Voltage ? m_measuredVoltage : m_measuredCurrent;
    for (const int channel : kChannels) {
        const double value = values[channelSlot(channel)];
        summary[channelSlot(channel)]->setValue(value);
        channelPage(channel)->showMeasured(quantity, value);
    }
    // one plot after each reply of the polling pair, so each redraw has a whole reply's time
    (quantity == Quantity::Voltage ? m_voltagePlot : m_currentPlot)->refreshIfDue();
    m_plotWindow->refreshIfDue();
}

void TForm_Main::presentOutputChannel(int channel)
{
    m_outputOnLabel->setText(QStringLiteral("Channel %1 Output On").arg(channel));
    m_outputOffLabel->setText(QStringLiteral("Channel %1 Output Off").arg(channel));
}

void TForm_Main::presentLinkStatus(Instrument::LinkStatus status)
{
    const QString caption = m_texts->text(26, QStringLiteral("Communication Status"));
    switch (status) {
    case Instrument::LinkStatus::Waiting:
        m_statusPanels->setPanelText(2, caption);
        break;
    case Instrument::LinkStatus::Normal:
        m_statusPanels->setPanelText(2, caption + m_texts->text(132, QString()));
        break;
    case Instrument::LinkStatus::Lost:
        // behind the panel's caption, as text 132 (": Normal") is
        m_statusPanels->setPanelText(2, caption + tr(": Link lost"));
        break;
    }
}

void TForm_Main::presentControlGroupsEnabled(bool enabled)
{
    m_hotkeyPanel->setEnabled(enabled);
    m_channelTabs->setEnabled(enabled);
    m_outputGroup->setEnabled(enabled);
}

// The plot window shows the trend's rows of the quantity since the trend was cleared, and the
// new ones while it is open; runs and polling go on behind it.
void TForm_Main::iPlotVoltageDblClick()
{
    m_plotWindow->openTrend(m_instrument.trend(), Quantity::Voltage);
    m_plotWindow->exec();
}

void TForm_Main::iPlotCurrentDblClick()
{
    m_plotWindow->openTrend(m_instrument.trend(), Quantity::Current);
    m_plotWindow->exec();
}

bool TForm_Main::SequenceRunning() const
{
    return m_scan.isRunning() || m_program.isRunning() || m_goNG.isRunning();
}

void TForm_Main::SaveGoNGResults()
{
    m_resultKeeper->record(m_goNGList);
}

void TForm_Main::ReadSettingsFile(const QString& path)
{
    const SettingsReadResult result = readSettingsImage(path);
    if (result.status == SettingsReadResult::Missing)
        return;
    if (result.status == SettingsReadResult::Failed) {
        ErrorReport::show(result.error);
        return;
    }
    const SettingsImage& image = result.settings.image;
    if (image.comm) {
        m_instrument.setCommConfig(*image.comm);
        ApplyStepSizes();
    }
    applySettingsImage(image, m_storedModels, *m_codePage);
    if (!result.settings.complete)
        ErrorReport::show(incompleteFileMessage(path));
}

QString TForm_Main::incompleteFileMessage(const QString& path)
{
    const QString message = tr("The file \"%1\" is incomplete or damaged; the settings it held up "
                               "to that point have been loaded.")
                                .arg(QDir::toNativeSeparators(path));
    // The settings file is written anew at close; its damaged bytes must survive that.
    if (path != settingsPath())
        return message;
    QString error;
    const QString kept = keepDamagedFile(path, &error);
    if (kept.isEmpty())
        return message + QLatin1Char(' ') +
               tr("It could not be kept aside (%1) and is replaced when the program closes.")
                   .arg(error);
    return message + QLatin1Char(' ') +
           tr("It has been kept as \"%1\"; \"%2\" is written anew when the program closes.")
               .arg(QDir::toNativeSeparators(kept), QFileInfo(path).fileName());
}

void TForm_Main::WriteSettingsFile(const QString& path)
{
    SettingsImage image = settingsImageOf(m_storedModels, *m_codePage);
    if (pathHasCommBlock(path))
        image.comm = m_instrument.commConfig();
    const QString error = writeSettingsImage(path, image);
    if (error.isEmpty())
        return;
    // Closing from the window, this box is the operator's last chance to see the error.
    if (m_instrument.isClosing() && !m_closeForSignal)
        ErrorReport::showAndWait(error);
    else
        ErrorReport::show(error);
}
