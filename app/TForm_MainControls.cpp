// The main window's handlers of the operator's controls: knobs, output switch, channel tabs,
// hotkeys, toolbar and the sequence pages.

#include "TForm_Main.h"

#include "ChannelPage.h"
#include "ErrorReport.h"
#include "GoNGResultStore.h"
#include "HotkeyPanel.h"
#include "KnobStepping.h"
#include "SequencePages.h"
#include "SetpointKnob.h"
#include "SettingsFile.h"
#include "SevenSegmentReadout.h"
#include "TForm_About.h"
#include "TForm_Config.h"
#include "TForm_GoNGTable.h"
#include "ToggleSwitch.h"

#include <QButtonGroup>
#include <QDir>
#include <QFileDialog>
#include <QLabel>
#include <QPushButton>
#include <QSpinBox>
#include <QTabWidget>
#include <QToolButton>

void TForm_Main::connectControls()
{
    for (int channel = 1; channel <= 3; ++channel) {
        for (PresetQuantity quantity : {PresetQuantity::Voltage, PresetQuantity::Current})
            connect(m_channelPages[channel - 1]->knob(quantity),
                    &SetpointKnob::positionChangeFinished, this,
                    [this, channel, quantity](double position) {
                        iKnobPositionChangeFinished(channel, quantity, position);
                    });
    }
    connect(iSwitchToggleRun, &QAbstractButton::toggled, this, &TForm_Main::iSwitchToggleRunChange);
    connect(TeThemePageControl1, &QTabWidget::currentChanged, this,
            &TForm_Main::TeThemePageControl1Change);
    connect(tbConfig, &QToolButton::clicked, this, &TForm_Main::tbConfigClick);
    connect(tbSave, &QToolButton::clicked, this, &TForm_Main::tbSaveClick);
    connect(tbOpen, &QToolButton::clicked, this, &TForm_Main::tbOpenClick);
}

void TForm_Main::iKnobPositionChangeFinished(int channel, PresetQuantity quantity, double position)
{
    m_instrument.SendSetpoint(channel, quantity, position);
}

void TForm_Main::iSwitchToggleRunChange(bool on)
{
    m_instrument.SetOutput(on);
}

void TForm_Main::TeThemePageControl1Change(int index)
{
    m_instrument.SelectChannel(index + 1);
}

void TForm_Main::ApplyStepSizes()
{
    const TCommConfig& c = m_instrument.CommConfig();
    for (ChannelPage* page : m_channelPages) {
        SetpointKnob* voltage = page->knob(PresetQuantity::Voltage);
        voltage->setKeyArrowStepSize(c.VoltageKeyArrowStep);
        voltage->setKeyPageStepSize(c.VoltageKeyPageStep);
        voltage->setMouseWheelStepSize(c.VoltageMouseWheelStep);
        SetpointKnob* current = page->knob(PresetQuantity::Current);
        current->setKeyArrowStepSize(c.CurrentKeyArrowStep);
        current->setKeyPageStepSize(c.CurrentKeyPageStep);
        current->setMouseWheelStepSize(c.CurrentMouseWheelStep);
    }
}

double TForm_Main::setKnob(int channel, PresetQuantity quantity, double value)
{
    // where the knob stops: within its range, on its grid; the session then shows it there
    KnobPosition position(Instrument::SetpointLimit(channel, quantity));
    position.moveTo(value);
    return position.value();
}

void TForm_Main::showSetpoint(int channel, PresetQuantity quantity, double value)
{
    m_instrument.ShowSetpoint(channel, quantity, value);
}

void TForm_Main::appendCommand(const QByteArray& command)
{
    m_instrument.AppendCommand(command);
}

void TForm_Main::tbConfigClick()
{
    const std::optional<TCommConfig> edited = m_configDialog->Edit(m_instrument.CommConfig());
    if (!edited)
        return;
    m_instrument.SetCommConfig(*edited);
    ApplyStepSizes();
    // every confirmation reconnects, changed or not
    m_instrument.ConnectPort();
}

void TForm_Main::tbSaveClick()
{
    const QString path = QFileDialog::getSaveFileName(this, tbSave->text(), m_folders.data,
                                                      QStringLiteral("Param files (*.Par)"),
                                                      nullptr, QFileDialog::DontConfirmOverwrite);
    if (!path.isEmpty())
        WriteSettingsFile(ParameterFilePath(path));
}

void TForm_Main::tbOpenClick()
{
    // A program or GO/NG run took its step count when it started; replacing the lists under
    // it would run steps that are no longer there.
    if (m_program.isRunning() || m_goNG.isRunning()) {
        ErrorReport::Show(tr("A parameter file cannot be opened while a program or GO/NG run "
                             "is going on. Stop the run first."));
        return;
    }
    const QString path = QFileDialog::getOpenFileName(this, tbOpen->text(), m_folders.data,
                                                      QStringLiteral("Param files (*.Par)"));
    if (!path.isEmpty())
        ReadSettingsFile(path);
}

void TForm_Main::connectSequences()
{
    SequencePages& pages = *m_pages;
    connect(pages.TeThemePageControl, &QTabWidget::currentChanged, this,
            &TForm_Main::TeThemePageControlChange);
    connect(pages.TeThemeButton_VoltScanRun, &QPushButton::clicked, this,
            [this] { startRunner([this] { return m_scan.Run(); }); });
    connect(pages.TeThemeButton_VoltScanStop, &QPushButton::clicked, &m_scan,
            &SequenceRunner::Stop);
    connect(pages.TeThemeButton_RunPorgramRun, &QPushButton::clicked, this,
            &TForm_Main::TeThemeButton_RunPorgramRunClick);
    connect(pages.TeThemeButton_RunProgramStop, &QPushButton::clicked, &m_program,
            &SequenceRunner::Stop);
    connect(pages.TeThemeButton_GoNGRun, &QPushButton::clicked, this,
            &TForm_Main::TeThemeButton_GoNGRunClick);
    connect(pages.TeThemeButton_GoNGStop, &QPushButton::clicked, &m_goNG, &SequenceRunner::Stop);
    connect(&m_goNG, &GoNGRunner::completed, this, &TForm_Main::SaveGoNGResults);
    connect(pages.TeThemeButton_ReportOperation, &QPushButton::clicked, this,
            &TForm_Main::TeThemeButton_ReportOperationClick);
    // every measured current is judged while a GO/NG run goes on
    connect(&m_instrument, &Instrument::measured, &m_goNG,
            [this](Quantity quantity, const std::array<double, 3>& currents) {
                if (quantity == Quantity::Current)
                    m_goNG.Judge(currents);
            });
    connect(&m_program, &StepListRunner::stepStarted, pages.TeThemeStringGridList,
            &SequenceGrid::setCurrentRow);
    connect(&m_goNG, &StepListRunner::stepStarted, pages.TeThemeStringGridGoNg,
            &SequenceGrid::setCurrentRow);
    connect(pages.runTimes, &QButtonGroup::idToggled, this, [this](int item, bool checked) {
        if (checked)
            TeThemeRadioGroupRunClick(item);
    });
    connect(pages.TeThemeSpinEdit, qOverload<int>(&QSpinBox::valueChanged), &m_program,
            &ProgramRunner::setCustomPasses);
    connect(&m_program, &ProgramRunner::passStarted, this, [this](int runNumber) {
        m_pages->Label_RunTimes->setText(QStringLiteral("Run Times:%1").arg(runNumber));
    });
    for (SequenceRunner* runner :
         {static_cast<SequenceRunner*>(&m_scan), static_cast<SequenceRunner*>(&m_program),
          static_cast<SequenceRunner*>(&m_goNG)}) {
        connect(runner, &SequenceRunner::started, this, [this, runner] { runnerStarted(*runner); });
        connect(runner, &SequenceRunner::stopped, this, [this, runner] { runnerStopped(*runner); });
    }
}

void TForm_Main::startRunner(const std::function<QString()>& run)
{
    // the runners exclude each other; their Run buttons are disabled meanwhile
    if (SequenceRunning())
        return;
    const QString error = run();
    if (!error.isEmpty())
        ErrorReport::Show(error);
}

void TForm_Main::TeThemeButton_RunPorgramRunClick()
{
    startRunner([this] { return m_program.Run(); });
    if (m_program.isRunning())
        m_pages->Label_RunTimes->setVisible(m_program.runMode() != ProgramRunner::Once);
}

void TForm_Main::TeThemeButton_ReportOperationClick()
{
    // One level, as the result store creates it; when that fails the list is simply empty.
    QDir().mkdir(GoNGResultStore::ResultFolder(m_folders.data));
    m_goNGManager->FillTableList();
    // Runs and polling go on behind the modal window; a run that completes records its table.
    m_goNGManager->exec();
}

void TForm_Main::TeThemeRadioGroupRunClick(int item)
{
    // the items are the run modes in their order: Once, Repeat, Custom
    const auto mode = static_cast<ProgramRunner::RunMode>(item);
    m_pages->TeThemeSpinEdit->setVisible(mode == ProgramRunner::Custom);
    m_program.setRunMode(mode);
}

void TForm_Main::runnerStarted(SequenceRunner& runner)
{
    m_instrument.SetSequenceRunning(true);
    m_instrument.EnableControlGroups(false);
    setRunnerControls(runner, true);
}

void TForm_Main::runnerStopped(SequenceRunner& runner)
{
    m_instrument.SetSequenceRunning(SequenceRunning());
    m_instrument.EnableControlGroups(true);
    setRunnerControls(runner, false);
}

void TForm_Main::setRunnerControls(const SequenceRunner& active, bool running)
{
    // A run disables its own Run button and grid and the panels of the other two runners.
    struct Controls
    {
        const SequenceRunner* runner;
        QWidget* panel;
        QPushButton* run;
        QPushButton* stop;
        QWidget* grid;
    };
    SequencePages& p = *m_pages;
    const Controls all[] = {{&m_scan, p.Panel_ScanVoltageCommandPanel, p.TeThemeButton_VoltScanRun,
                             p.TeThemeButton_VoltScanStop, p.AdvStringGrid_VoltScan},
                            {&m_program, p.Panel_RunProgramPanel, p.TeThemeButton_RunPorgramRun,
                             p.TeThemeButton_RunProgramStop, p.TeThemeStringGridList},
                            {&m_goNG, p.Panel_GoNGRun, p.TeThemeButton_GoNGRun,
                             p.TeThemeButton_GoNGStop, p.TeThemeStringGridGoNg}};
    for (const Controls& controls : all) {
        if (controls.runner != &active) {
            controls.panel->setEnabled(!running);
            continue;
        }
        controls.run->setEnabled(!running);
        controls.stop->setEnabled(running);
        controls.grid->setEnabled(!running);
    }
}

void TForm_Main::TeThemePageControlChange(int page)
{
    if (!m_instrument.IsChannelSynced())
        return;
    m_pages->ShowCommandPanel(page);
}
