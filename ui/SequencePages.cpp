/*
 * Builds the right-hand side of the main window: three sequence grids, each set up by a Layout
 * from the helpers below, placed on the QuickSet, Program and GO/NG tabs of a tab widget, with a
 * stack of command panels underneath. The constructor creates the grids and their step-list menus
 * first, because the page builders and buildPanels only place and reference them. Run, Stop,
 * run-mode and report clicks leave as signals. The runners' reports come back through
 * showRunState, showPassCount and showStep, which reach the panels in m_commandPanels, indexed by
 * Sequence. LoadCaptions swaps default texts for table texts, keeping each default where the table
 * has none.
 */
#include "SequencePages.h"

#include "AccessibleNames.h"
#include "GoNGListModel.h"
#include "ProgramListModel.h"
#include "ScanTableModel.h"
#include "SequenceGrid.h"
#include "StepListMenu.h"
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

// Creates the button, appends it to the end of `row` and returns it so the caller can keep and
// connect it.
QPushButton* button(const char* name, const QString& text, QLayout* row)
{
    auto* button = named(new QPushButton(text), name);
    row->addWidget(button);
    return button;
}

// The pass counter's text.
QString passCountText(int pass)
{
    return QStringLiteral("Run Times:%1").arg(pass);
}

// Every scan column is fitted, so all of them share the grid's width. The columns before
// StartColumn are the fixed label columns. The grid grows tall enough for all its rows instead of
// scrolling.
SequenceGrid::Layout scanLayout()
{
    SequenceGrid::Layout layout;
    layout.fixedColumns = ScanTableModel::StartColumn;
    for (int column = 0; column < ScanTableModel::ColumnCount; ++column)
        layout.fittedColumns << column;
    layout.heightFitsRows = true;
    return layout;
}

// Only voltage, current and time share the width, and the fixed columns before VoltageColumn stay
// narrow. Cell text is limited to one less than kTextSize, so a kTextSize of 10 would allow 9
// characters.
SequenceGrid::Layout programLayout()
{
    SequenceGrid::Layout layout;
    layout.fixedColumns = ProgramListModel::VoltageColumn;
    layout.fittedColumns = {ProgramListModel::VoltageColumn, ProgramListModel::CurrentColumn,
                            ProgramListModel::TimeColumn};
    layout.maxTextLength = TProgramStep::kTextSize - 1;
    layout.shadeAlternateSteps = true;
    return layout;
}

// No column is fitted. The fixed columns before SettingColumn are frozen, so they stay in view
// while the wider GO/NG grid scrolls sideways.
SequenceGrid::Layout goNGLayout()
{
    SequenceGrid::Layout layout;
    layout.fixedColumns = GoNGListModel::SettingColumn;
    layout.maxTextLength = TGoNGStep::kTextSize - 1;
    layout.shadeAlternateSteps = true;
    layout.freezeFixedColumns = true;
    return layout;
}

// header texts from the table, by index, keeping the form default where it has none
void setHeaders(SequenceGrid* grid, const TextTable& texts, const QVector<int>& indices)
{
    // The grid's current captions are read before they are replaced, so they serve as the
    // fallbacks; a column past the end of `defaults` falls back to an empty text.
    const QStringList defaults = grid->headerTexts();
    QStringList headers;
    // Position in `indices` is the column: for the scan grid, column 0 takes entry 142 and column
    // 1 takes entry 32.
    for (int column = 0; column < indices.size(); ++column)
        headers << texts.text(indices[column], defaults.value(column));
    grid->setHeaderTexts(headers);
}

} // namespace

// The menus dereference m_programGrid and m_goNGGrid inside this initializer list. That works only
// because the header declares the grids before the menus, and members are initialized in
// declaration order. The grids get their parents later, when the page layouts take them.
SequencePages::SequencePages(QWidget* hotkeyGroup, ScanTableModel& scanTable,
                             ProgramListModel& programList, GoNGListModel& goNGList,
                             QWidget* parent)
    : QWidget(parent),
      m_scanGrid(named(new SequenceGrid(scanLayout(), scanTable), "AdvStringGrid_VoltScan")),
      m_programGrid(named(new SequenceGrid(programLayout(), programList), "TeThemeStringGridList")),
      m_goNGGrid(named(new SequenceGrid(goNGLayout(), goNGList), "TeThemeStringGridGoNg")),
      m_programMenu(named(new StepListMenu(*m_programGrid, programList, this), "PopupMenuList")),
      m_goNGMenu(named(new StepListMenu(*m_goNGGrid, goNGList, this), "PopupMenuGoNg"))
{
    // These captions are the defaults that LoadCaptions falls back on.
    m_scanGrid->setHeaderTexts({QStringLiteral("CH"), QStringLiteral("Start(V)"),
                                QStringLiteral("Stop(V)"), QStringLiteral("Step(V)"),
                                QStringLiteral("Interval(S)")});
    m_programGrid->setHeaderTexts({QStringLiteral("Step"), QStringLiteral("CH"),
                                   QStringLiteral("Voltage(V)"), QStringLiteral("Current(A)"),
                                   QStringLiteral("Time(S)")});
    m_goNGGrid->setHeaderTexts({QStringLiteral("Step"), QStringLiteral("CH"),
                                QStringLiteral("Setting(V)"), QStringLiteral("Real(A)"),
                                QStringLiteral("Max(A)"), QStringLiteral("Min(A)"),
                                QStringLiteral("Time(S)"), QStringLiteral("Result")});

    // Tabs 0, 1 and 2 are in the same order as the panels buildPanels adds to the stack, so a page
    // index is also a panel index.
    m_pageControl = named(new QTabWidget, "TeThemePageControl");
    m_pageControl->addTab(buildQuickSetPage(hotkeyGroup), QStringLiteral("QuickSet"));
    m_pageControl->addTab(buildProgramPage(), QStringLiteral("Program"));
    m_pageControl->addTab(buildGoNGPage(goNGList), QStringLiteral("GO/NG"));
    // Before letPanelsFollowPages is called, a change of tab leaves the stack on whatever panel it
    // shows.
    connect(m_pageControl, &QTabWidget::currentChanged, this, [this](int page) {
        if (m_panelsFollowPages)
            m_panels->setCurrentIndex(page);
    });

    // The tabs take all spare height; the panel stack below keeps its fixed height.
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->addWidget(m_pageControl, 1);
    column->addWidget(buildPanels());
    // Runs last because it uses m_recorderName, which buildGoNGPage creates.
    nameControls();
}

// The controls without a caption get a hint, by which a screen reader calls them as well.
void SequencePages::nameControls()
{
    m_pageControl->setToolTip(tr("Voltage scan, program and GO/NG test"));
    m_scanGrid->setToolTip(tr("Voltage scan of each channel"));
    m_programGrid->setToolTip(tr("Steps of the program"));
    m_goNGGrid->setToolTip(tr("Steps of the GO/NG test and their results"));
    m_recorderName->setToolTip(tr("The name a completed GO/NG test is recorded under"));
    nameAfterCaptions({m_pageControl, m_scanGrid, m_programGrid, m_goNGGrid, m_recorderName});
}

void SequencePages::LoadCaptions(const TextTable& texts)
{
    // Keeps the widget's current text wherever the table has no entry for `index`.
    const auto caption = [&texts](auto* widget, int index) {
        widget->setText(texts.text(index, widget->text()));
    };
    m_pageControl->setTabText(0, texts.text(27, m_pageControl->tabText(0)));
    m_pageControl->setTabText(1, texts.text(42, m_pageControl->tabText(1)));
    m_scanGroup->setTitle(texts.text(29, m_scanGroup->title()));
    setHeaders(m_scanGrid, texts, {142, 32, 33, 34, 35});
    setHeaders(m_programGrid, texts, {46, 142, 7, 8, 12});
    setHeaders(m_goNGGrid, texts, {46, 142, 54, 55, 56, 57, 58, 59});
    m_runModeGroup->setTitle(texts.text(47, m_runModeGroup->title()));
    caption(m_passCount, 47);
    caption(m_runOnce, 48);
    caption(m_runRepeat, 49);
    caption(m_runCustom, 50);
    // Each panel's Run and Stop buttons take the same two captions.
    for (const CommandPanel& commands : m_commandPanels) {
        caption(commands.run, 113);
        caption(commands.stop, 115);
    }
    caption(m_recorderNameLabel, 116);
    caption(m_report, 119);
    // Each menu sets its own captions from the same table.
    m_programMenu->LoadCaptions(texts);
    m_goNGMenu->LoadCaptions(texts);
}

QWidget* SequencePages::buildQuickSetPage(QWidget* hotkeyGroup)
{
    auto* page = new QWidget;
    auto* column = new QVBoxLayout(page);
    // The layout reparents the main window's hotkey group onto this page.
    column->addWidget(hotkeyGroup);
    m_scanGroup = named(new QGroupBox(QStringLiteral("Voltage Scan")), "TeThemeGroupBoxScan");
    auto* scanLayout = new QVBoxLayout(m_scanGroup);
    scanLayout->addWidget(m_scanGrid);
    column->addWidget(m_scanGroup);
    // Pushes both groups to the top, so the spare height goes below the scan grid, which is only
    // as tall as its rows.
    column->addStretch();
    return page;
}

QWidget* SequencePages::buildProgramPage()
{
    auto* page = new QWidget;
    auto* column = new QVBoxLayout(page);
    column->addWidget(m_programGrid, 1);
    m_runModeGroup = named(new QGroupBox(QStringLiteral("RunTimes")), "TeThemeRadioGroupRun");
    auto* choices = new QHBoxLayout(m_runModeGroup);
    m_runOnce = named(new QRadioButton(QStringLiteral("Once")), "runOnce");
    m_runRepeat = named(new QRadioButton(QStringLiteral("Repeat")), "runRepeat");
    m_runCustom = named(new QRadioButton(QStringLiteral("Custom")), "runCustom");
    // Checked before the group and connection exist, so the initial choice emits nothing;
    // m_runMode already starts at Once.
    m_runOnce->setChecked(true);
    // Button ids are RunMode values, which lets the handler cast an id straight back to a mode.
    m_runModes = new QButtonGroup(m_runModeGroup);
    m_runModes->addButton(m_runOnce, ProgramRunner::Once);
    m_runModes->addButton(m_runRepeat, ProgramRunner::Repeat);
    m_runModes->addButton(m_runCustom, ProgramRunner::Custom);
    for (QRadioButton* choice : {m_runOnce, m_runRepeat, m_runCustom})
        choices->addWidget(choice);
    // Switching buttons toggles two of them, one off and one on. Only the checked one is acted on,
    // so each change emits runModeChanged once.
    connect(m_runModes, &QButtonGroup::idToggled, this, [this](int mode, bool checked) {
        if (checked)
            chooseRunMode(static_cast<ProgramRunner::RunMode>(mode));
    });
    m_customPasses = named(new QSpinBox, "TeThemeSpinEdit");
    // Custom always means at least 2 passes. The value is set before the connection, so the
    // initial 2 is not emitted.
    m_customPasses->setRange(2, 10000);
    m_customPasses->setValue(2);
    m_customPasses->hide();
    // Forwarded signal to signal; the pages keep no copy of the count.
    connect(m_customPasses, qOverload<int>(&QSpinBox::valueChanged), this,
            &SequencePages::customPassesChanged);
    choices->addWidget(m_customPasses);
    column->addWidget(m_runModeGroup);
    return page;
}

void SequencePages::chooseRunMode(ProgramRunner::RunMode mode)
{
    // Stored for showRunState, which decides from it whether a starting program run shows the pass
    // counter.
    m_runMode = mode;
    m_customPasses->setVisible(mode == ProgramRunner::Custom);
    Q_EMIT runModeChanged(mode);
}

QWidget* SequencePages::buildGoNGPage(GoNGListModel& goNGList)
{
    auto* page = new QWidget;
    auto* column = new QVBoxLayout(page);
    // Kept so that addGoNGPageRow appends rows below the recorder-name row.
    m_goNGColumn = column;
    column->addWidget(m_goNGGrid, 1);
    auto* recorder = new QHBoxLayout;
    m_recorderNameLabel =
        named(new QLabel(QStringLiteral("Current GoNG Recorder Name:")), "TeThemeLabel21");
    m_recorderName = named(new QLineEdit(goNGList.recorderName()), "TeThemeEdit1");
    // textChanged also fires on programmatic setText, so every change reaches the list, not only
    // typing.
    connect(m_recorderName, &QLineEdit::textChanged, &goNGList, &GoNGListModel::setRecorderName);
    recorder->addWidget(m_recorderNameLabel);
    recorder->addWidget(m_recorderName, 1);
    column->addLayout(recorder);
    return page;
}

void SequencePages::addGoNGPageRow(QWidget* row)
{
    m_goNGColumn->addWidget(row);
}

void SequencePages::letPanelsFollowPages()
{
    // Until this is called, the stack stays on its first panel, the voltage scan's.
    m_panelsFollowPages = true;
}

SequencePages::CommandPanel& SequencePages::panel(Sequence sequence)
{
    // Sequence values index the array directly, so the panels must sit in the order of Sequence.
    return m_commandPanels[static_cast<size_t>(sequence)];
}

void SequencePages::showRunState(Sequence sequence, bool running)
{
    // Example: Program starting disables the scan and GO/NG panels whole, disables Program's Run
    // button and grid, and enables its Stop button; stopping reverses all of this.
    for (const Sequence other : kSequences) {
        const CommandPanel& commands = panel(other);
        if (other != sequence) {
            commands.panel->setEnabled(!running);
            continue;
        }
        commands.run->setEnabled(!running);
        commands.stop->setEnabled(running);
        commands.grid->setEnabled(!running);
    }
    // The counter appears only when a Repeat or Custom run starts; a stop leaves it as it is.
    if (sequence == Sequence::Program && running)
        m_passCount->setVisible(m_runMode != ProgramRunner::Once);
}

void SequencePages::showPassCount(int pass)
{
    // Pass 3 reads "Run Times:3".
    m_passCount->setText(passCountText(pass));
}

void SequencePages::showStep(Sequence sequence, int firstRow)
{
    // The grid keeps its current column and moves its selection to `firstRow`.
    panel(sequence).grid->setCurrentRow(firstRow);
}

SequencePages::CommandPanel SequencePages::buildPanel(Sequence sequence, const char* panelName,
                                                      const char* runName, const char* stopName)
{
    CommandPanel commands;
    commands.panel = named(new QWidget, panelName);
    auto* row = new QHBoxLayout(commands.panel);
    commands.run = button(runName, QStringLiteral("Run"), row);
    commands.stop = button(stopName, QStringLiteral("Stop"), row);
    // Stop stays disabled until showRunState reports a run.
    commands.stop->setEnabled(false);
    // `sequence` is captured by value, so each panel's buttons name their own sequence in the
    // signals.
    connect(commands.run, &QPushButton::clicked, this,
            [this, sequence] { Q_EMIT runRequested(sequence); });
    connect(commands.stop, &QPushButton::clicked, this,
            [this, sequence] { Q_EMIT stopRequested(sequence); });
    // The order of the buildPanel calls sets each panel's stack index.
    m_panels->addWidget(commands.panel);
    return commands;
}

QWidget* SequencePages::buildPanels()
{
    // The panels take turns in one place as wide as the widest, so that the window keeps its
    // size when another page, and with it another panel, is shown.
    m_panels = new QStackedWidget;
    // Scan, program and GO/NG are added as stack indices 0, 1 and 2, matching the tabs.
    panel(Sequence::VoltageScan) =
        buildPanel(Sequence::VoltageScan, "Panel_ScanVoltageCommandPanel",
                   "TeThemeButton_VoltScanRun", "TeThemeButton_VoltScanStop");
    // Set after assignment, because buildPanel leaves `grid` null.
    panel(Sequence::VoltageScan).grid = m_scanGrid;

    panel(Sequence::Program) =
        buildPanel(Sequence::Program, "Panel_RunProgramPanel", "TeThemeButton_RunProgramRun",
                   "TeThemeButton_RunProgramStop");
    panel(Sequence::Program).grid = m_programGrid;
    m_passCount = named(new QLabel(QStringLiteral("Run Times：")), "Label_RunTimes");
    m_passCount->setStyleSheet(QStringLiteral("color: blue"));
    m_passCount->hide();
    // Appended after Stop in the program panel's row; it is hidden until showRunState shows it.
    panel(Sequence::Program).panel->layout()->addWidget(m_passCount);

    panel(Sequence::GoNG) = buildPanel(Sequence::GoNG, "Panel_GoNGRun", "TeThemeButton_GoNGRun",
                                       "TeThemeButton_GoNGStop");
    panel(Sequence::GoNG).grid = m_goNGGrid;
    // Sits inside the GO/NG panel, so it is locked along with that panel while another sequence
    // runs.
    m_report = button("TeThemeButton_ReportOperation", QStringLiteral("Report Operation"),
                      panel(Sequence::GoNG).panel->layout());
    connect(m_report, &QPushButton::clicked, this, &SequencePages::reportRequested);

    // A fixed height keeps the stack from taking height away from the tabs.
    m_panels->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    return m_panels;
}
