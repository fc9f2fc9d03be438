// The main window's handlers of the operator's controls: knobs, output switch, channel tabs,
// hotkeys, toolbar and the sequence pages.

#include "TForm_Main.h"

#include "ChannelPage.h"
#include "ErrorReport.h"
#include "GoNGResultStore.h"
#include "HotkeyPanel.h"
#include "SettingsFile.h"
#include "SevenSegmentReadout.h"
#include "StatusPanels.h"
#include "TForm_About.h"
#include "TForm_Config.h"
#include "TForm_GoNGTable.h"
#include "ToggleSwitch.h"

#include <QDir>
#include <QFileDialog>
#include <QLabel>
#include <QTabWidget>
#include <QToolButton>

void TForm_Main::connectControls()
{
    for (const int channel : kChannels)
        connect(channelPage(channel), &ChannelPage::setpointChosen, this,
                [this, channel](Quantity quantity, double position) {
                    iKnobPositionChangeFinished(channel, quantity, position);
                });
    connect(m_outputSwitch, &QAbstractButton::toggled, this, &TForm_Main::iSwitchToggleRunChange);
    connect(m_channelTabs, &QTabWidget::currentChanged, this,
            &TForm_Main::TeThemePageControl1Change);
    connect(m_configButton, &QToolButton::clicked, this, &TForm_Main::tbConfigClick);
    connect(m_saveButton, &QToolButton::clicked, this, &TForm_Main::tbSaveClick);
    connect(m_openButton, &QToolButton::clicked, this, &TForm_Main::tbOpenClick);
}

void TForm_Main::iKnobPositionChangeFinished(int channel, Quantity quantity, double position)
{
    m_instrument.sendSetpoint(channel, quantity, position);
}

void TForm_Main::iSwitchToggleRunChange(bool on)
{
    m_instrument.setOutput(on);
}

void TForm_Main::TeThemePageControl1Change(int index)
{
    m_instrument.selectChannel(index + 1);
}

void TForm_Main::ApplyStepSizes()
{
    for (ChannelPage* page : m_channelPages)
        page->setStepSizes(m_instrument.commConfig().knobSteps);
}

void TForm_Main::tbConfigClick()
{
    const std::optional<TCommConfig> edited = m_configDialog->edit(m_instrument.commConfig());
    if (!edited)
        return;
    m_instrument.setCommConfig(*edited);
    ApplyStepSizes();
    // every confirmation reconnects, changed or not
    m_instrument.ConnectPort();
}

void TForm_Main::tbSaveClick()
{
    const QString path = QFileDialog::getSaveFileName(this, m_saveButton->text(), m_folders.data,
                                                      QStringLiteral("Param files (*.Par)"),
                                                      nullptr, QFileDialog::DontConfirmOverwrite);
    if (!path.isEmpty())
        WriteSettingsFile(parameterFilePath(path));
}

void TForm_Main::tbOpenClick()
{
    // A program or GO/NG run took its step count when it started; replacing the lists under
    // it would run steps that are no longer there.
    if (m_program.isRunning() || m_goNG.isRunning()) {
        ErrorReport::show(tr("A parameter file cannot be opened while a program or GO/NG run "
                             "is going on. Stop the run first."));
        return;
    }
    const QString path = QFileDialog::getOpenFileName(this, m_openButton->text(), m_folders.data,
                                                      QStringLiteral("Param files (*.Par)"));
    if (!path.isEmpty())
        ReadSettingsFile(path);
}

void TForm_Main::connectSequences()
{
    using Sequence = SequencePages::Sequence;
    SequencePages& pages = *m_pages;
    connect(&m_instrument, &Instrument::channelSelected, &pages,
            &SequencePages::letPanelsFollowPages);
    connect(&pages, &SequencePages::runRequested, this, &TForm_Main::runSequence);
    connect(&pages, &SequencePages::stopRequested, this,
            [this](Sequence sequence) { runner(sequence).stop(); });
    connect(&pages, &SequencePages::runModeChanged, &m_program, &ProgramRunner::setRunMode);
    connect(&pages, &SequencePages::customPassesChanged, &m_program,
            &ProgramRunner::setCustomPasses);
    connect(&m_program, &ProgramRunner::passStarted, &pages, &SequencePages::showPassCount);
    connect(&pages, &SequencePages::reportRequested, this,
            &TForm_Main::TeThemeButton_ReportOperationClick);
    connect(&m_goNG, &GoNGRunner::ended, this, &TForm_Main::goNGRunEnded);
    // what a GO/NG run needs to trust a reading, in the order the session reports it
    Instrument& session = m_instrument;
    connect(&session, &Instrument::commandAnswered, &m_goNG, &GoNGRunner::commandAnswered);
    connect(&session, &Instrument::measured, &m_goNG, &GoNGRunner::takeMeasured);
    connect(&session, &Instrument::commandGivenUp, &m_goNG, &GoNGRunner::commandGivenUp);
    connect(&session, &Instrument::readingsInDoubt, &m_goNG, &GoNGRunner::readingsInDoubt);
    for (const Sequence sequence : SequencePages::kSequences) {
        SequenceRunner& sequenceRunner = runner(sequence);
        connect(&sequenceRunner, &SequenceRunner::started, this,
                [this, sequence] { runnerStarted(sequence); });
        connect(&sequenceRunner, &SequenceRunner::stopped, this,
                [this, sequence] { runnerStopped(sequence); });
        connect(&session, &Instrument::linkInterrupted, &sequenceRunner,
                &SequenceRunner::linkInterrupted);
        connect(&session, &Instrument::exchangeStarted, &sequenceRunner,
                &SequenceRunner::exchangeStarted);
        connect(&sequenceRunner, &SequenceRunner::notice, this,
                [this](const QString& text) { m_statusPanels->setPanelText(1, text); });
    }
    connect(&m_program, &StepListRunner::stepStarted, &pages,
            [&pages](int firstRow) { pages.showStep(Sequence::Program, firstRow); });
    connect(&m_goNG, &StepListRunner::stepStarted, &pages,
            [&pages](int firstRow) { pages.showStep(Sequence::GoNG, firstRow); });
}

SequenceRunner& TForm_Main::runner(SequencePages::Sequence sequence)
{
    switch (sequence) {
    case SequencePages::Sequence::VoltageScan:
        return m_scan;
    case SequencePages::Sequence::Program:
        return m_program;
    case SequencePages::Sequence::GoNG:
        break;
    }
    return m_goNG;
}

void TForm_Main::runSequence(SequencePages::Sequence sequence)
{
    // the runners exclude each other; their Run buttons are disabled meanwhile
    if (SequenceRunning())
        return;
    // A GO/NG run without a link would only find its unit failing for want of readings.
    if (sequence == SequencePages::Sequence::GoNG && !m_instrument.isExchanging()) {
        ErrorReport::show(tr("A GO/NG run cannot start while there is no link to the "
                             "instrument. Start it once the instrument answers."));
        return;
    }
    if (sequence == SequencePages::Sequence::GoNG && !askSerialNumberForRun())
        return;
    m_statusPanels->setPanelText(1, QString());
    const QString error = runner(sequence).run();
    if (!error.isEmpty())
        ErrorReport::show(error);
}

void TForm_Main::TeThemeButton_ReportOperationClick()
{
    // One level, as the result store creates it; when that fails the list is simply empty.
    QDir().mkdir(GoNGResultStore::resultFolder(m_folders.data));
    m_goNGManager->FillTableList();
    // Runs and polling go on behind the modal window; a run that completes records its table.
    m_goNGManager->exec();
}

void TForm_Main::goNGRunEnded(const GoNGRunEnd& end)
{
    if (end.kind == GoNGRunEnd::Completed)
        SaveGoNGResults();
    if (const QString message = end.message(); !message.isEmpty())
        ErrorReport::show(message);
}

void TForm_Main::runnerStarted(SequencePages::Sequence sequence)
{
    m_instrument.setSequenceRunning(true);
    m_pages->showRunState(sequence, true);
    // the run takes the instrument over from one that ended while the link was lost
    for (const SequencePages::Sequence other : SequencePages::kSequences)
        runner(other).forgetOwedSetting();
}

void TForm_Main::runnerStopped(SequencePages::Sequence sequence)
{
    m_instrument.setSequenceRunning(SequenceRunning());
    m_pages->showRunState(sequence, false);
}
