#pragma once

#include "BenchCore.h"

#include <QMainWindow>

#include <memory>

class ChannelTabs;
class HistoryController;
class HotkeyPanel;
class MainToolBar;
class MeasuredSummary;
class OutputGroup;
class RecordingPanel;
class RecordingSettingsDialog;
class SequencePages;
class StatusPanels;
class TForm_About;
class TForm_Config;
class TForm_FastKey;
class TForm_GoNGTable;
class TFormVAWindow;
class TLoadSource;
class TextTable;
class TrendPlot;

// The main window: one view of the bench core. It lays the controls out, shows what the core
// reports and hands the operator's gestures to it; the work and the state are the core's.
class TForm_Main : public QMainWindow
{
    Q_OBJECT
public:
    // `core` must outlive the window.
    explicit TForm_Main(BenchCore& core, QWidget* parent = nullptr);
    ~TForm_Main() override;

    void ApplyStepSizes();
    void ReadSettingsFile(const QString& path);
    void WriteSettingsFile(const QString& path);
    // A close asked for by a termination signal: open dialogs and boxes are closed, and errors
    // met while closing go to standard error.
    void closeForSignal();

protected:
    void showEvent(QShowEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    // start, connection and close
    void FormCreate();
    void createWindows();
    void FormShow();
    void FormClose();
    void LoadCaptions(const TextTable& texts);

    // what the core reports
    void connectSession();
    void presentMeasured(Quantity quantity, const PerChannel<double>& values);
    void presentControlGroupsEnabled(bool enabled);

    // the operator's controls
    void connectControls();
    void iKnobPositionChangeFinished(int channel, Quantity quantity, double position);
    void iSwitchToggleRunChange(bool on);
    void TeThemePageControl1Change(int index);
    void iPlotVoltageDblClick();
    void iPlotCurrentDblClick();
    void tbConfigClick();
    void tbSaveClick();
    void tbOpenClick();
    void openRecordingsFolder();
    void editRecordingSettings();

    // sequences
    void connectSequences();
    void runSequence(Sequence sequence);
    void TeThemeButton_ReportOperationClick();
    void goNGRunEnded(const GoNGRunEnd& end);

    // layout
    void buildLayout();
    QWidget* buildTrendPlots();

    BenchCore& m_core;
    Instrument& m_instrument;
    std::unique_ptr<TLoadSource> m_texts;
    bool m_shownOnce = false;
    bool m_closeForSignal = false;

    // controls
    MainToolBar* m_toolBar;
    MeasuredSummary* m_summary;
    ChannelTabs* m_channelTabs;
    OutputGroup* m_outputGroup;
    HotkeyPanel* m_hotkeyPanel;
    SequencePages* m_pages;
    StatusPanels* m_statusPanels;
    TrendPlot* m_voltagePlot = nullptr;
    TrendPlot* m_currentPlot = nullptr;
    RecordingPanel* m_recordingPanel = nullptr;
    HistoryController* m_history = nullptr; // with a run history

    // the other windows, created once after this one
    TForm_FastKey* m_fastKeyDialog = nullptr;
    TForm_Config* m_configDialog = nullptr;
    TForm_About* m_aboutBox = nullptr;
    TForm_GoNGTable* m_goNGManager = nullptr;
    TFormVAWindow* m_plotWindow = nullptr;
    RecordingSettingsDialog* m_recordingDialog = nullptr;
};
