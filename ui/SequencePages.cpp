#include "SequencePages.h"

#include "AccessibleNames.h"
#include "GoNGListModel.h"
#include "ProgramListModel.h"
#include "ScanTableModel.h"
#include "TextTable.h"

#include <QButtonGroup>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QStackedWidget>
#include <QTabWidget>
#include <QVBoxLayout>

namespace {

template <typename Widget> Widget* Named(Widget* widget, const char* name)
{
    widget->setObjectName(QLatin1String(name));
    return widget;
}

QPushButton* Button(const char* name, const QString& text, QHBoxLayout* row)
{
    auto* button = Named(new QPushButton(text), name);
    row->addWidget(button);
    return button;
}

SequenceGrid::Layout ScanLayout()
{
    SequenceGrid::Layout layout;
    layout.fixedColumns = ScanTableModel::StartColumn;
    for (int column = 0; column < ScanTableModel::ColumnCount; ++column)
        layout.fittedColumns << column;
    layout.heightFitsRows = true;
    return layout;
}

SequenceGrid::Layout ProgramLayout()
{
    SequenceGrid::Layout layout;
    layout.fixedColumns = ProgramListModel::VoltageColumn;
    layout.fittedColumns = {ProgramListModel::VoltageColumn, ProgramListModel::CurrentColumn,
                            ProgramListModel::TimeColumn};
    layout.maxTextLength = TProgramStep::TextSize - 1;
    layout.shadeAlternateSteps = true;
    return layout;
}

SequenceGrid::Layout GoNGLayout()
{
    SequenceGrid::Layout layout;
    layout.fixedColumns = GoNGListModel::SettingColumn;
    layout.maxTextLength = TGoNGStep::TextSize - 1;
    layout.shadeAlternateSteps = true;
    layout.freezeFixedColumns = true;
    return layout;
}

// header texts from the table, by index, keeping the form default where it has none
void SetHeaders(SequenceGrid* grid, const TextTable& texts, const QVector<int>& indices)
{
    const QStringList defaults = grid->headerTexts();
    QStringList headers;
    for (int column = 0; column < indices.size(); ++column)
        headers << texts.text(indices[column], defaults.value(column));
    grid->setHeaderTexts(headers);
}

} // namespace

SequencePages::SequencePages(QWidget* hotkeyGroup, ScanTableModel& scanTable,
                             ProgramListModel& programList, GoNGListModel& goNGList,
                             QWidget* parent)
    : QWidget(parent), AdvStringGrid_VoltScan(Named(new SequenceGrid(ScanLayout(), scanTable),
                                                    "AdvStringGrid_VoltScan")),
      TeThemeStringGridList(
          Named(new SequenceGrid(ProgramLayout(), programList), "TeThemeStringGridList")),
      TeThemeStringGridGoNg(
          Named(new SequenceGrid(GoNGLayout(), goNGList), "TeThemeStringGridGoNg")),
      programMenu(new StepListMenu(*TeThemeStringGridList, programList, this)),
      goNGMenu(new StepListMenu(*TeThemeStringGridGoNg, goNGList, this))
{
    AdvStringGrid_VoltScan->setHeaderTexts(
        {tr("CH"), tr("Start(V)"), tr("Stop(V)"), tr("Step(V)"), tr("Interval(S)")});
    TeThemeStringGridList->setHeaderTexts(
        {tr("Step"), tr("CH"), tr("Voltage(V)"), tr("Current(A)"), tr("Time(S)")});
    TeThemeStringGridGoNg->setHeaderTexts({tr("Step"), tr("CH"), tr("Setting(V)"), tr("Real(A)"),
                                           tr("Max(A)"), tr("Min(A)"), tr("Time(S)"),
                                           tr("Result")});

    TeThemePageControl = Named(new QTabWidget, "TeThemePageControl");
    TeThemePageControl->addTab(buildQuickSetPage(hotkeyGroup), tr("QuickSet"));
    TeThemePageControl->addTab(buildProgramPage(), tr("Program"));
    TeThemePageControl->addTab(buildGoNGPage(goNGList), QStringLiteral("GO/NG"));

    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->addWidget(TeThemePageControl, 1);
    column->addWidget(buildPanels());
    nameControls();
}

// The controls without a caption get a hint, by which a screen reader calls them as well.
void SequencePages::nameControls()
{
    TeThemePageControl->setToolTip(tr("Voltage scan, program and GO/NG test"));
    AdvStringGrid_VoltScan->setToolTip(tr("Voltage scan of each channel"));
    TeThemeStringGridList->setToolTip(tr("Steps of the program"));
    TeThemeStringGridGoNg->setToolTip(tr("Steps of the GO/NG test and their results"));
    TeThemeEdit1->setToolTip(tr("The name a completed GO/NG test is recorded under"));
    NameAfterCaptions({TeThemePageControl, AdvStringGrid_VoltScan, TeThemeStringGridList,
                       TeThemeStringGridGoNg, TeThemeEdit1});
}

void SequencePages::LoadCaptions(const TextTable& texts)
{
    const auto caption = [&texts](auto* widget, int index) {
        widget->setText(texts.text(index, widget->text()));
    };
    TeThemePageControl->setTabText(0, texts.text(27, TeThemePageControl->tabText(0)));
    TeThemePageControl->setTabText(1, texts.text(42, TeThemePageControl->tabText(1)));
    m_scanGroup->setTitle(texts.text(29, m_scanGroup->title()));
    SetHeaders(AdvStringGrid_VoltScan, texts, {142, 32, 33, 34, 35});
    SetHeaders(TeThemeStringGridList, texts, {46, 142, 7, 8, 12});
    SetHeaders(TeThemeStringGridGoNg, texts, {46, 142, 54, 55, 56, 57, 58, 59});
    TeThemeRadioGroupRun->setTitle(texts.text(47, TeThemeRadioGroupRun->title()));
    caption(Label_RunTimes, 47);
    caption(runOnce, 48);
    caption(runRepeat, 49);
    caption(runCustom, 50);
    for (QPushButton* run :
         {TeThemeButton_VoltScanRun, TeThemeButton_RunPorgramRun, TeThemeButton_GoNGRun})
        caption(run, 113);
    for (QPushButton* stop :
         {TeThemeButton_VoltScanStop, TeThemeButton_RunProgramStop, TeThemeButton_GoNGStop})
        caption(stop, 115);
    caption(TeThemeLabel21, 116);
    caption(TeThemeButton_ReportOperation, 119);
    programMenu->LoadCaptions(texts);
    goNGMenu->LoadCaptions(texts);
}

QWidget* SequencePages::buildQuickSetPage(QWidget* hotkeyGroup)
{
    auto* page = new QWidget;
    auto* column = new QVBoxLayout(page);
    column->addWidget(hotkeyGroup);
    m_scanGroup = Named(new QGroupBox(tr("Voltage Scan")), "TeThemeGroupBoxScan");
    auto* scanLayout = new QVBoxLayout(m_scanGroup);
    scanLayout->addWidget(AdvStringGrid_VoltScan);
    column->addWidget(m_scanGroup);
    column->addStretch();
    return page;
}

QWidget* SequencePages::buildProgramPage()
{
    auto* page = new QWidget;
    auto* column = new QVBoxLayout(page);
    column->addWidget(TeThemeStringGridList, 1);
    TeThemeRadioGroupRun = Named(new QGroupBox(tr("RunTimes")), "TeThemeRadioGroupRun");
    auto* choices = new QHBoxLayout(TeThemeRadioGroupRun);
    runOnce = Named(new QRadioButton(tr("Once")), "runOnce");
    runRepeat = Named(new QRadioButton(tr("Repeat")), "runRepeat");
    runCustom = Named(new QRadioButton(tr("Custom")), "runCustom");
    runOnce->setChecked(true);
    runTimes = new QButtonGroup(TeThemeRadioGroupRun);
    for (QRadioButton* choice : {runOnce, runRepeat, runCustom}) {
        runTimes->addButton(choice, runTimes->buttons().size());
        choices->addWidget(choice);
    }
    TeThemeSpinEdit = Named(new QSpinBox, "TeThemeSpinEdit");
    TeThemeSpinEdit->setRange(2, 10000);
    TeThemeSpinEdit->setValue(2);
    TeThemeSpinEdit->hide();
    choices->addWidget(TeThemeSpinEdit);
    column->addWidget(TeThemeRadioGroupRun);
    return page;
}

QWidget* SequencePages::buildGoNGPage(GoNGListModel& goNGList)
{
    auto* page = new QWidget;
    auto* column = new QVBoxLayout(page);
    m_goNGColumn = column;
    column->addWidget(TeThemeStringGridGoNg, 1);
    auto* recorder = new QHBoxLayout;
    TeThemeLabel21 = Named(new QLabel(tr("Current GoNG Recorder Name:")), "TeThemeLabel21");
    TeThemeEdit1 = Named(new QLineEdit(goNGList.recorderName()), "TeThemeEdit1");
    connect(TeThemeEdit1, &QLineEdit::textChanged, &goNGList, &GoNGListModel::setRecorderName);
    recorder->addWidget(TeThemeLabel21);
    recorder->addWidget(TeThemeEdit1, 1);
    column->addLayout(recorder);
    return page;
}

void SequencePages::addGoNGPageRow(QWidget* row)
{
    m_goNGColumn->addWidget(row);
}

void SequencePages::ShowCommandPanel(int page)
{
    m_panels->setCurrentIndex(qBound(0, page, m_panels->count() - 1));
}

QWidget* SequencePages::buildPanels()
{
    // The panels take turns in one place as wide as the widest, so that the window keeps its
    // size when another page, and with it another panel, is shown.
    m_panels = new QStackedWidget;

    Panel_ScanVoltageCommandPanel = Named(new QWidget, "Panel_ScanVoltageCommandPanel");
    auto* scanRow = new QHBoxLayout(Panel_ScanVoltageCommandPanel);
    TeThemeButton_VoltScanRun = Button("TeThemeButton_VoltScanRun", tr("Run"), scanRow);
    TeThemeButton_VoltScanStop = Button("TeThemeButton_VoltScanStop", tr("Stop"), scanRow);

    Panel_RunProgramPanel = Named(new QWidget, "Panel_RunProgramPanel");
    auto* programRow = new QHBoxLayout(Panel_RunProgramPanel);
    TeThemeButton_RunPorgramRun = Button("TeThemeButton_RunPorgramRun", tr("Run"), programRow);
    TeThemeButton_RunProgramStop = Button("TeThemeButton_RunProgramStop", tr("Stop"), programRow);
    Label_RunTimes = Named(new QLabel(tr("Run Times：")), "Label_RunTimes");
    Label_RunTimes->setStyleSheet(QStringLiteral("color: blue"));
    Label_RunTimes->hide();
    programRow->addWidget(Label_RunTimes);

    Panel_GoNGRun = Named(new QWidget, "Panel_GoNGRun");
    auto* goNGRow = new QHBoxLayout(Panel_GoNGRun);
    TeThemeButton_GoNGRun = Button("TeThemeButton_GoNGRun", tr("Run"), goNGRow);
    TeThemeButton_GoNGStop = Button("TeThemeButton_GoNGStop", tr("Stop"), goNGRow);
    TeThemeButton_ReportOperation =
        Button("TeThemeButton_ReportOperation", tr("Report Operation"), goNGRow);

    for (QPushButton* stop :
         {TeThemeButton_VoltScanStop, TeThemeButton_RunProgramStop, TeThemeButton_GoNGStop})
        stop->setEnabled(false);
    for (QWidget* panel : {Panel_ScanVoltageCommandPanel, Panel_RunProgramPanel, Panel_GoNGRun})
        m_panels->addWidget(panel);
    m_panels->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    return m_panels;
}
