#pragma once

#include "SequenceGrid.h"
#include "StepListMenu.h"

#include <QWidget>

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
class TextTable;

// The right-hand side of the main window: the page control with the QuickSet page (the hotkey
// group and the voltage scan), the Program page and the GO/NG page, and under it the command
// panel of the active page. It shows the scan table and the two step lists in their grids, with
// the lists' context menus; the tables, the runners and the switching of panels stay with the
// main window.
class SequencePages : public QWidget
{
    Q_OBJECT
public:
    // The tables must outlive the pages.
    SequencePages(QWidget* hotkeyGroup, ScanTableModel& scanTable, ProgramListModel& programList,
                  GoNGListModel& goNGList, QWidget* parent = nullptr);

    void LoadCaptions(const TextTable& texts);
    // Shows the command panel of `page` (0 QuickSet, 1 Program, 2 GO/NG) in place of the others.
    void ShowCommandPanel(int page);
    // Adds a row below the GO/NG page's recorder name.
    void addGoNGPageRow(QWidget* row);

    QTabWidget* TeThemePageControl;
    SequenceGrid* AdvStringGrid_VoltScan;
    SequenceGrid* TeThemeStringGridList;
    SequenceGrid* TeThemeStringGridGoNg;
    StepListMenu* programMenu;
    StepListMenu* goNGMenu;

    QGroupBox* TeThemeRadioGroupRun;
    QButtonGroup* runTimes; // items 0 Once, 1 Repeat, 2 Custom
    QRadioButton* runOnce;
    QRadioButton* runRepeat;
    QRadioButton* runCustom;
    QSpinBox* TeThemeSpinEdit;
    QLabel* TeThemeLabel21;
    QLineEdit* TeThemeEdit1;

    QWidget* Panel_ScanVoltageCommandPanel;
    QPushButton* TeThemeButton_VoltScanRun;
    QPushButton* TeThemeButton_VoltScanStop;
    QWidget* Panel_RunProgramPanel;
    QPushButton* TeThemeButton_RunPorgramRun;
    QPushButton* TeThemeButton_RunProgramStop;
    QLabel* Label_RunTimes;
    QWidget* Panel_GoNGRun;
    QPushButton* TeThemeButton_GoNGRun;
    QPushButton* TeThemeButton_GoNGStop;
    QPushButton* TeThemeButton_ReportOperation;

private:
    QWidget* buildQuickSetPage(QWidget* hotkeyGroup);
    QWidget* buildProgramPage();
    QWidget* buildGoNGPage(GoNGListModel& goNGList);
    QWidget* buildPanels();
    void nameControls();
    QGroupBox* m_scanGroup;
    QVBoxLayout* m_goNGColumn;
    QStackedWidget* m_panels;
};
