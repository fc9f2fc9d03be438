#pragma once

#include "Channels.h"
#include "GoNGListModel.h"
#include "GoNGRunCapture.h"
#include "GoNGRunner.h"
#include "HotkeyController.h"
#include "HotkeyPresets.h"
#include "Instrument.h"
#include "ModelSettings.h"
#include "ProgramFolders.h"
#include "ProgramListModel.h"
#include "ProgramRunner.h"
#include "ScanTableModel.h"
#include "SequencePages.h"
#include "VoltageScanRunner.h"

#include <QCoreApplication>
#include <QMainWindow>
#include <QVector>

#include <array>
#include <memory>

class ChannelPage;
class GoNGHistory;
class HistoryStatusNote;
class HotkeyPanel;
class LedIndicator;
class QGroupBox;
class QLabel;
class QTabWidget;
class QTextCodec;
class QToolButton;
class Recorder;
class RecordingPanel;
class RecordingSettingsDialog;
class SerialNumberBar;
class SevenSegmentReadout;
class StatusPanels;
class TForm_About;
class TForm_Config;
class TForm_FastKey;
class GoNGResultKeeper;
class TForm_GoNGTable;
class TFormVAWindow;
class TLoadSource;
class TextTable;
class ToggleSwitch;
class TrendPlot;

// The main window. It presents the instrument session and the step lists and wires the
// operator's controls, the session and the sequence runners together; the logic and the
// instrument's state live in those parts.
class TForm_Main : public QMainWindow
{
    Q_OBJECT
public:
    // `instrument` is the session with the instrument; it must outlive the window (its trend
    // data outlive every view of them). `folders` are the program's folder, which holds the
    // language files, and the folder of "Config.dat" and the result folder.
    explicit TForm_Main(Instrument& instrument,
                        const ProgramFolders& folders = QCoreApplication::applicationDirPath(),
                        QWidget* parent = nullptr);
    ~TForm_Main() override;

    // where "Config.dat" is written
    QString settingsPath() const;

    void ApplyStepSizes();
    void ReadSettingsFile(const QString& path);
    void WriteSettingsFile(const QString& path);
    void SaveGoNGResults();
    // A close asked for by a termination signal: open dialogs and boxes are closed, and errors
    // met while closing go to standard error.
    void closeForSignal();
    // Keeps every GO/NG run, completed or stopped, in `history`, which must outlive the window:
    // the serial number field on the GO/NG page, the History page of the GoNG Manager and the
    // status bar's note while runs wait.
    void attachHistory(GoNGHistory& history);

    Instrument& session() { return m_instrument; }
    Recorder& recorder() { return *m_recorder; }
    QVector<TProgramStep> ProgramSteps() const { return m_programList.records(); }
    QVector<TGoNGStep> GoNGSteps() const { return m_goNGList.records(); }
    // a voltage scan, program run or GO/NG run is active
    bool SequenceRunning() const;
    bool GoNGRunning() const { return m_goNG.isRunning(); }

protected:
    void showEvent(QShowEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    // start, connection and close
    void FormCreate();
    void createWindows();
    void SetDefaults();
    // where "Config.dat" is read at start
    QString startSettingsPath() const;
    void FormShow();
    void FormClose();
    void LoadCaptions(const TextTable& texts);
    void reportError(const QString& message);
    // Says that a settings file was incomplete; the program's own settings file is kept aside.
    QString incompleteFileMessage(const QString& path);

    // what the instrument session reports
    void presentMeasured(Quantity quantity, const PerChannel<double>& values);
    void presentOutputChannel(int channel);
    void presentLinkStatus(Instrument::LinkStatus status);
    void presentControlGroupsEnabled(bool enabled);

    // manual control
    void iKnobPositionChangeFinished(int channel, Quantity quantity, double position);
    void iSwitchToggleRunChange(bool on);
    void TeThemePageControl1Change(int index);
    ChannelPage* channelPage(int channel) const { return m_channelPages[channelSlot(channel)]; }

    // the trend plots open the plot window
    void iPlotVoltageDblClick();
    void iPlotCurrentDblClick();

    // recording
    QToolButton* buildRecordButton();
    void setUpRecording();
    void editRecordingSettings();

    // toolbar
    void tbConfigClick();
    void tbSaveClick();
    void tbOpenClick();

    // sequences
    SequenceRunner& runner(SequencePages::Sequence sequence);
    void runSequence(SequencePages::Sequence sequence);
    void TeThemeButton_ReportOperationClick();
    // The one place where a GO/NG run's end is followed up, however it ended: a completed run's
    // results are recorded, and the operator is told what went wrong.
    void goNGRunEnded(const GoNGRunEnd& end);
    void runnerStarted(SequencePages::Sequence sequence);
    void runnerStopped(SequencePages::Sequence sequence);
    // Asks for the serial number of the unit a GO/NG run is about to test, where the operator
    // wants to be asked; false when the question was cancelled and the run is not to start.
    bool askSerialNumberForRun();
    // the GO/NG run has ended, after its last step's time or stopped earlier; the history
    // keeps it
    void recordGoNGHistory(bool completed);

    // layout
    void buildLayout();
    QWidget* buildToolBar();
    QWidget* buildTrendPlots();
    QWidget* buildSummaryGroups();
    QTabWidget* buildChannelTabs();
    QGroupBox* buildOutputGroup();
    void connectLink();
    void connectControls();
    void connectSequences();

    Instrument& m_instrument;
    ProgramFolders m_folders;
    std::unique_ptr<TLoadSource> m_texts;
    QTextCodec* m_codePage = nullptr; // of the settings files' texts

    // the lists and presets the pages show and the settings files keep
    HotkeyPresets m_presets;
    ScanTableModel m_scanTable;
    ProgramListModel m_programList;
    GoNGListModel m_goNGList;
    const SettingsModels m_storedModels{m_presets, m_scanTable, m_programList, m_goNGList};
    bool m_shownOnce = false;
    bool m_closeForSignal = false;

    // controls
    QToolButton* m_configButton = nullptr;
    QToolButton* m_saveButton = nullptr;
    QToolButton* m_openButton = nullptr;
    QToolButton* m_helpButton = nullptr;
    QToolButton* m_recordButton = nullptr;
    TrendPlot* m_voltagePlot = nullptr;
    TrendPlot* m_currentPlot = nullptr;
    PerChannel<QGroupBox*> m_summaryGroups{};
    PerChannel<SevenSegmentReadout*> m_measuredVoltage{}; // CH1_Voltage..CH3_Voltage
    PerChannel<SevenSegmentReadout*> m_measuredCurrent{}; // CH1_Current..CH3_Current
    QTabWidget* m_channelTabs = nullptr;
    PerChannel<ChannelPage*> m_channelPages{};
    QGroupBox* m_outputGroup = nullptr;
    ToggleSwitch* m_outputSwitch = nullptr;
    QLabel* m_outputOnLabel = nullptr;
    QLabel* m_outputOffLabel = nullptr;
    QLabel* m_pcControlNote = nullptr;
    LedIndicator* m_receiveLed = nullptr;
    LedIndicator* m_transmitLed = nullptr;
    HotkeyPanel* m_hotkeyPanel = nullptr;
    SequencePages* m_pages = nullptr;
    StatusPanels* m_statusPanels = nullptr;

    // the other windows, created once after this one
    TForm_FastKey* m_fastKeyDialog = nullptr;
    TForm_Config* m_configDialog = nullptr;
    TForm_About* m_aboutBox = nullptr;
    TForm_GoNGTable* m_goNGManager = nullptr;
    GoNGResultKeeper* m_resultKeeper = nullptr; // records the results of completed GO/NG runs
    TFormVAWindow* m_plotWindow = nullptr;
    SessionPresetTarget m_presetTarget{m_instrument};
    HotkeyController* m_hotkeys = nullptr;

    // continuous recording of the readings
    Recorder* m_recorder = nullptr;
    RecordingSettingsDialog* m_recordingDialog = nullptr;
    RecordingPanel* m_recordingPanel = nullptr;

    // sequence runners, reading the tables above
    VoltageScanRunner m_scan;
    ProgramRunner m_program;
    GoNGRunner m_goNG;

    // the run history, where attached
    GoNGHistory* m_history = nullptr;
    GoNGRunCapture m_goNGCapture{GoNGRunCapture::loginName(), GoNGRunCapture::stationName()};
    SerialNumberBar* m_serialNumberBar = nullptr;
    HistoryStatusNote* m_historyNote = nullptr;
};
