/*
 * Builds the bench's work from its parts and wires them together in the constructor. The
 * instrument session feeds readings and link changes to the recorder and to the GO/NG runner. Each
 * sequence runner's start and stop comes back through runnerStarted() and runnerStopped(), which
 * tell the instrument and emit runStateChanged(). A GO/NG run's end goes to the result keeper when
 * it completed, and to the history when one is kept. The close takes two calls in order,
 * beginClose() then finishClose(); the second returns what could not be recorded.
 */
#include "BenchCore.h"

#include "GoNGHistory.h"
#include "GoNGResultKeeper.h"
#include "Recorder.h"
#include "SettingsFile.h"
#include "SystemLanguage.h"
#include "SystemSerialPort.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>

BenchCore::Options BenchCore::programOptions(const ProgramFolders& folders)
{
    Options options;
    // Each call makes a new system port; the instrument receives the one made in the constructor.
    options.makePort = [] { return new SystemSerialPort; };
    options.historyFolder = folders.data;
    return options;
}

// Members are built in the header's order, so m_instrument and the three lists exist before the
// runners that take references to them and whose lambdas append commands to the instrument. The
// recorder and the result keeper have this object as their Qt parent and are deleted with it.
BenchCore::BenchCore(const ProgramFolders& folders, const Options& options, QObject* parent)
    : QObject(parent), m_folders(folders), m_codePage(ansiCodePage(systemLanguageId())),
      m_instrument(options.makePort(), options.linkTiming, this),
      m_scan(
          m_scanTable, [this](const QByteArray& c) { m_instrument.AppendCommand(c); }, this),
      m_program(
          m_programList, [this](const QByteArray& c) { m_instrument.AppendCommand(c); }, this),
      m_goNG(
          m_goNGList, [this](const QByteArray& c) { m_instrument.AppendCommand(c); }, this),
      m_recorder(new Recorder(folders.data, this)),
      m_results(new GoNGResultKeeper(folders.data, options.resultTiming, this))
{
    // With an empty folder m_history stays null, and every use below checks it first.
    if (!options.historyFolder.isEmpty())
        m_history = std::make_unique<GoNGHistory>(options.historyFolder);
    connectSessionToRecorder();
    connectRunners();
    SetDefaults();
}

// The results still on their way are recorded, and the history stores the runs it took, before
// the session that made them goes.
BenchCore::~BenchCore() = default;

// GoNG breaks out to the final return, so every path returns something, even for a value outside
// the enum.
SequenceRunner& BenchCore::runner(Sequence sequence)
{
    switch (sequence) {
    case Sequence::VoltageScan:
        return m_scan;
    case Sequence::Program:
        return m_program;
    case Sequence::GoNG:
        break;
    }
    return m_goNG;
}

void BenchCore::connectSessionToRecorder()
{
    connect(&m_instrument, &Instrument::measured, m_recorder, &Recorder::takeMeasured);
    // Only Lost and Normal reach the recorder; any other link status is ignored. Using the
    // recorder as context ends the connection once the recorder is gone.
    connect(&m_instrument, &Instrument::linkStatusChanged, m_recorder,
            [this](Instrument::LinkStatus status) {
                if (status == Instrument::LinkStatus::Lost)
                    m_recorder->takeLinkLost();
                else if (status == Instrument::LinkStatus::Normal)
                    m_recorder->takeLinkBack();
            });
}

void BenchCore::connectRunners()
{
    // what a GO/NG run needs to trust a reading, in the order the session reports it
    connect(&m_instrument, &Instrument::commandAnswered, &m_goNG, &GoNGRunner::commandAnswered);
    // The recorder's connection to measured was made first in connectSessionToRecorder(), and Qt
    // calls slots in connection order, so the recorder gets each reading before the GO/NG runner
    // does.
    connect(&m_instrument, &Instrument::measured, &m_goNG, &GoNGRunner::takeMeasured);
    connect(&m_instrument, &Instrument::commandGivenUp, &m_goNG, &GoNGRunner::commandGivenUp);
    connect(&m_instrument, &Instrument::readingsInDoubt, &m_goNG, &GoNGRunner::readingsInDoubt);
    connect(&m_goNG, &GoNGRunner::ended, this, &BenchCore::goNGRunEndedHere);
    // Each lambda captures its own `sequence` by value, so runnerStarted() and runnerStopped()
    // learn which runner spoke.
    for (const Sequence sequence : kSequences) {
        SequenceRunner& sequenceRunner = runner(sequence);
        connect(&sequenceRunner, &SequenceRunner::started, this,
                [this, sequence] { runnerStarted(sequence); });
        connect(&sequenceRunner, &SequenceRunner::stopped, this,
                [this, sequence] { runnerStopped(sequence); });
        connect(&m_instrument, &Instrument::linkInterrupted, &sequenceRunner,
                &SequenceRunner::linkInterrupted);
        connect(&m_instrument, &Instrument::exchangeStarted, &sequenceRunner,
                &SequenceRunner::exchangeStarted);
    }
}

QString BenchCore::settingsPath() const
{
    return QDir(m_folders.data).filePath(QStringLiteral("Config.dat"));
}

QString BenchCore::startSettingsPath() const
{
    const QString own = settingsPath();
    const QString besideProgram = QDir(m_folders.program).filePath(QStringLiteral("Config.dat"));
    // Example: on a first start with a per-user data folder, only the copy beside the program
    // exists and is read. Once the close has written the data folder's copy, that copy wins. When
    // neither exists, the data folder's path is returned, and reading it yields Missing.
    return QFile::exists(own) || !QFile::exists(besideProgram) ? own : besideProgram;
}

void BenchCore::SetDefaults()
{
    // Resets the communication settings and the three lists; the hotkey presets are left as they
    // are.
    m_instrument.setCommConfig(TCommConfig());
    m_scanTable.SetDefaults();
    m_programList.SetDefaults();
    m_goNGList.SetDefaults();
}

SettingsFileRead BenchCore::ReadSettingsFile(const QString& path)
{
    // Missing gives an empty result with no message. Failed gives the error and applies nothing.
    // Otherwise the comm settings are applied only when the file holds them, then the models are
    // applied.
    const SettingsReadResult result = readSettingsImage(path);
    if (result.status == SettingsReadResult::Missing)
        return {};
    if (result.status == SettingsReadResult::Failed)
        return {false, result.error};
    const SettingsImage& image = result.settings.image;
    if (image.comm)
        m_instrument.setCommConfig(*image.comm);
    applySettingsImage(image, m_storedModels, *m_codePage);
    return {image.comm.has_value(),
            result.settings.complete ? QString() : incompleteFileMessage(path)};
}

QString BenchCore::incompleteFileMessage(const QString& path)
{
    const QString message = tr("The file \"%1\" is incomplete or damaged; the settings it held up "
                               "to that point have been loaded.")
                                .arg(QDir::toNativeSeparators(path));
    // The settings file is written anew at close; its damaged bytes must survive that.
    if (path != settingsPath())
        return message;
    // keepDamagedFile returns an empty path when it fails, and the reason is left in `error`.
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

QString BenchCore::WriteSettingsFile(const QString& path)
{
    // The comm block is added only for paths that carry one, so the same models serve both the
    // settings file and parameter files.
    SettingsImage image = settingsImageOf(m_storedModels, *m_codePage);
    if (pathHasCommBlock(path))
        image.comm = m_instrument.commConfig();
    return writeSettingsImage(path, image);
}

void BenchCore::start()
{
    // The trend is cleared before the port connects, so it starts empty before the first reading
    // of this session arrives.
    m_instrument.clearTrend();
    m_instrument.ConnectPort();
    m_recorder->resumeAtStart();
}

void BenchCore::beginClose()
{
    // Cut short by the close, the run ends as stopped, and the run history keeps it; the
    // history's delivery ends with the run in flight, during the close's wait.
    m_goNG.stop();
    // This comes after the run has stopped, so the stopped run's end is already recorded in the
    // history before it closes.
    if (m_history)
        m_history->close();
    m_instrument.beginClose();
}

QStringList BenchCore::finishClose()
{
    // The instrument ends before the recorder closes, and the result keeper comes last. Its
    // finish() returns nothing on a second call.
    m_instrument.finishClose();
    m_recorder->closeForExit();
    return m_results->finish();
}

bool BenchCore::SequenceRunning() const
{
    return m_scan.isRunning() || m_program.isRunning() || m_goNG.isRunning();
}

QString BenchCore::goNGRunRefusal() const
{
    // A GO/NG run without a link would only find its unit failing for want of readings.
    if (!m_instrument.isExchanging())
        return tr("A GO/NG run cannot start while there is no link to the instrument. Start it "
                  "once the instrument answers.");
    return {};
}

QString BenchCore::run(Sequence sequence)
{
    // the runners exclude each other
    if (SequenceRunning())
        return {};
    if (sequence == Sequence::GoNG) {
        // The refusal is checked before the serial number is set. Without a history, the run gets
        // an empty serial number.
        if (const QString refusal = goNGRunRefusal(); !refusal.isEmpty())
            return refusal;
        m_goNG.setSerialNumber(m_history ? m_history->serialNumber() : QString());
    }
    // Returns whatever the runner's run() says, which is empty when it started.
    return runner(sequence).run();
}

void BenchCore::runnerStarted(Sequence sequence)
{
    m_instrument.setSequenceRunning(true);
    // the run takes the instrument over from one that ended while the link was lost
    for (const Sequence other : kSequences)
        runner(other).forgetOwedSetting();
    Q_EMIT runStateChanged(sequence, true);
}

void BenchCore::runnerStopped(Sequence sequence)
{
    // This is recomputed rather than set to false, so the instrument stays marked as running while
    // another runner still runs.
    m_instrument.setSequenceRunning(SequenceRunning());
    Q_EMIT runStateChanged(sequence, false);
}

void BenchCore::goNGRunEndedHere(const GoNGRunEnd& end)
{
    // Only a completed run reaches the result table, but every end kind reaches the history, and
    // the signal is emitted after both.
    if (end.kind == GoNGRunEnd::Completed)
        SaveGoNGResults(end.record);
    if (m_history)
        m_history->record(historyRunOf(end.record, m_workplace));
    Q_EMIT goNGRunEnded(end);
}

void BenchCore::SaveGoNGResults(const GoNGRunRecord& run)
{
    // The rows are filed under the list's current recorder name with the present time, not under
    // anything stored in the run record.
    m_results->record(m_goNGList.recorderName(), GoNGResultStore::rowsOf(run.rows),
                      QDateTime::currentDateTime());
}
