#pragma once

#include "ProgramRunner.h"

#include <QWidget>

#include <array>

class GoNGListModel;
class ProgramListModel;
class QButtonGroup;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QSpinBox;
class QStackedWidget;
class QTabWidget;
class QVBoxLayout;
class ScanTableModel;
class SequenceGrid;
class StepListMenu;
class TextTable;

// The right-hand side of the main window: the page control with the QuickSet page (the hotkey
// group and the voltage scan), the Program page and the GO/NG page, and under it the command
// panel of the active page. It shows the scan table and the two step lists in their grids, with
// the lists' context menus, and binds the recorder name to the GO/NG list. The runners stay
// with the main window: the pages ask for runs and show what the runners report.
class SequencePages : public QWidget
{
    Q_OBJECT
public:
    // The tables must outlive the pages.
    SequencePages(QWidget* hotkeyGroup, ScanTableModel& scanTable, ProgramListModel& programList,
                  GoNGListModel& goNGList, QWidget* parent = nullptr);

    void LoadCaptions(const TextTable& texts);
    // Adds a row below the GO/NG page's recorder name.
    void addGoNGPageRow(QWidget* row);

    // Until this is called the scan's command panel stays whatever page is shown; from then on
    // every change of page shows the command panel of the page shown.
    void letPanelsFollowPages();
    // A run of `sequence` started or stopped. While it runs its Run button and grid are locked
    // and its Stop button usable, and the other two command panels are locked. A program run
    // that starts shows the pass counter unless it plays its list once.
    void showRunState(Sequence sequence, bool running);
    // the program's pass in progress, from 1: "Run Times:<pass>"
    void showPassCount(int pass);
    // the grid of `sequence` follows the step whose rows start at `firstRow`
    void showStep(Sequence sequence, int firstRow);

Q_SIGNALS:
    void runRequested(Sequence sequence);
    void stopRequested(Sequence sequence);
    void runModeChanged(ProgramRunner::RunMode mode);
    void customPassesChanged(int passes);
    // the GoNG Manager is asked for
    void reportRequested();

private:
    // the command panel of one sequence and what its runs lock
    struct CommandPanel
    {
        QWidget* panel = nullptr;
        QPushButton* run = nullptr;
        QPushButton* stop = nullptr;
        SequenceGrid* grid = nullptr;
    };

    QWidget* buildQuickSetPage(QWidget* hotkeyGroup);
    QWidget* buildProgramPage();
    QWidget* buildGoNGPage(GoNGListModel& goNGList);
    QWidget* buildPanels();
    CommandPanel buildPanel(Sequence sequence, const char* panelName, const char* runName,
                            const char* stopName);
    void nameControls();
    void chooseRunMode(ProgramRunner::RunMode mode);
    CommandPanel& panel(Sequence sequence);

    QTabWidget* m_pageControl;
    SequenceGrid* m_scanGrid;
    SequenceGrid* m_programGrid;
    SequenceGrid* m_goNGGrid;
    StepListMenu* m_programMenu;
    StepListMenu* m_goNGMenu;
    QGroupBox* m_scanGroup = nullptr;

    QGroupBox* m_runModeGroup = nullptr;
    QButtonGroup* m_runModes = nullptr; // ids are the run modes
    QRadioButton* m_runOnce = nullptr;
    QRadioButton* m_runRepeat = nullptr;
    QRadioButton* m_runCustom = nullptr;
    QSpinBox* m_customPasses = nullptr;
    ProgramRunner::RunMode m_runMode = ProgramRunner::Once;

    QLabel* m_recorderNameLabel = nullptr;
    QLineEdit* m_recorderName = nullptr;
    QVBoxLayout* m_goNGColumn = nullptr;

    QStackedWidget* m_panels = nullptr;
    bool m_panelsFollowPages = false;
    std::array<CommandPanel, 3> m_commandPanels; // in the order of Sequence
    QLabel* m_passCount = nullptr;
    QPushButton* m_report = nullptr;
};
