#include "ByteImage.h"
#include "CommConfig.h"
#include "HistoryDatabase.h"
#include "RecordImages.h"
#include "SettingsFile.h"
#include "support/DelayProxy.h"
#include "support/FileBytes.h"
#include "support/PostgresServer.h"
#include "support/SampleRuns.h"
#include "support/SimProcess.h"

#include <QDeadlineTimer>
#include <QDir>
#include <QDirIterator>
#include <QElapsedTimer>
#include <QProcess>
#include <QTemporaryDir>
#include <QtTest>

#include <csignal>

namespace {

// A copy of the program folder (without a settings file, and without the lock of a program
// that may run there) in a temporary folder.
struct ProgramFolder
{
    ProgramFolder()
    {
        const QDir installed(QStringLiteral(PSU_PROGRAM_DIR));
        for (const QString& name : installed.entryList(QDir::Files))
            if (name != QLatin1String("Config.dat") && !name.endsWith(QLatin1String(".lock")))
                QFile::copy(installed.filePath(name), dir.filePath(name));
    }
    QString settingsPath() const { return dir.filePath(QStringLiteral("Config.dat")); }

    // Starts the program (under a file-size limit of `fileSizeLimit` bytes unless it is
    // negative) and waits until it handles `signalNumber` itself.
    bool start(int signalNumber, qint64 fileSizeLimit = -1)
    {
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
        process.setProcessEnvironment(environment);
        const QString program = dir.filePath(QStringLiteral("psu-control"));
        if (fileSizeLimit < 0)
            process.start(program, {});
        else // prlimit runs the program in its own process
            process.start(QStringLiteral("prlimit"),
                          {QStringLiteral("--fsize=%1").arg(fileSizeLimit), program});
        if (!process.waitForStarted())
            return false;
        const QDeadlineTimer deadline(10000);
        while (!CatchesSignal(process.processId(), signalNumber) && !deadline.hasExpired())
            QTest::qWait(10);
        return CatchesSignal(process.processId(), signalNumber);
    }
    void signal(int signalNumber)
    {
        signalled.start();
        ::kill(static_cast<pid_t>(process.processId()), signalNumber);
    }
    // the program ended by itself within a few seconds, with exit code 0
    bool endsNormally()
    {
        const bool ended = process.waitForFinished(10000);
        if (signalled.isValid())
            qInfo("closed %lld ms after the signal", signalled.elapsed());
        return ended && process.exitStatus() == QProcess::NormalExit && process.exitCode() == 0;
    }
    bool runAndSignal(int signalNumber)
    {
        if (!start(signalNumber))
            return false;
        signal(signalNumber);
        return endsNormally();
    }

    // Whether the process has its own handler for the signal (the SigCgt mask of /proc).
    static bool CatchesSignal(qint64 pid, int signalNumber)
    {
        QFile status(QStringLiteral("/proc/%1/status").arg(pid));
        if (!status.open(QIODevice::ReadOnly))
            return false;
        for (const QByteArray& line : status.readAll().split('\n'))
            if (line.startsWith("SigCgt:"))
                return (line.mid(7).trimmed().toULongLong(nullptr, 16) >> (signalNumber - 1)) & 1;
        return false;
    }

    QTemporaryDir dir;
    QProcess process;
    QElapsedTimer signalled;
};

// Every file and folder below `folder` with its size and time of last change.
QStringList FolderState(const QString& folder)
{
    QStringList state;
    QDirIterator entries(folder, QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden,
                         QDirIterator::Subdirectories);
    while (entries.hasNext()) {
        const QFileInfo entry(entries.next());
        state << QStringLiteral("%1 %2 %3")
                     .arg(entry.filePath())
                     .arg(entry.size())
                     .arg(entry.lastModified().toMSecsSinceEpoch());
    }
    state.sort();
    return state;
}

// A settings file laid out by hand, field by field: the communication block, ten captions,
// the scan table, two program steps and three GO/NG steps.
QByteArray HandMadeSettings()
{
    ByteWriter out;
    out.putInt32(3);
    out.putFixedText("ttyNONE", 11);
    out.putZeros(1);
    for (double step : {0.5, 1.0, 0.05, 0.1, 0.2, 0.001})
        out.putDouble(step);
    for (int i = 1; i <= 10; ++i)
        out.putTerminatedText("1.5V/0.2A;" + QByteArray::number(i) + "V/1A;3.3V/0.5A", 100);
    const QByteArrayList scan = {"0", "5", "0.5", "2", "N", "", "", "2", "1", "3", "1", "2"};
    for (const QByteArray& cell : scan)
        out.putTerminatedText(cell, 100);
    out.putInt32(2);
    for (int step = 0; step < 2; ++step) {
        for (const char* text : {"5", "1", "N", "N", "3.3", "0.5"})
            out.putFixedText(QByteArray(text) + QByteArray::number(step), 10);
        out.putZeros(4);
        out.putDouble(2 + step);
    }
    out.putInt32(3);
    for (int step = 0; step < 3; ++step) {
        for (const char* text : {"5", "1", "0.2", "12", "N", "0", "1", "0.1", "0"})
            out.putFixedText(text, 10);
        out.putZeros(6);
        out.putDouble(1 + step);
    }
    return out.bytes();
}

} // namespace

// The installed program, started from a copy of the program folder, closes through its normal
// close sequence on SIGTERM and SIGINT and leaves its settings file behind.
class TestProgramShutdown : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void signalWritesSettings_data();
    void signalWritesSettings();
    void settingsSurviveARun();
    void unwritableSettingsNeitherHoldUpTheCloseNorAreLost_data();
    void unwritableSettingsNeitherHoldUpTheCloseNorAreLost();
    void portBreakingAroundTheCloseDoesNotHoldItUp_data();
    void portBreakingAroundTheCloseDoesNotHoldItUp();
    void secondProgramOnTheFolderTouchesNothing();
    void historyServerDoesNotHoldUpTheClose_data();
    void historyServerDoesNotHoldUpTheClose();
    void secondSignalEndsTheProgramAtOnce();
};

void TestProgramShutdown::signalWritesSettings_data()
{
    QTest::addColumn<int>("signalNumber");
    QTest::newRow("SIGTERM") << int(SIGTERM);
    QTest::newRow("SIGINT") << int(SIGINT);
}

void TestProgramShutdown::signalWritesSettings()
{
    QFETCH(int, signalNumber);
    ProgramFolder folder;
    QVERIFY(folder.runAndSignal(signalNumber));
    const QByteArray bytes = ReadFile(folder.settingsPath());
    QCOMPARE(bytes.size(), 2448);
    QCOMPARE(bytes.left(kCommConfigImageSize), commConfigImage(TCommConfig()));
    QCOMPARE(bytes.left(24), QByteArray::fromHex("01000000"
                                                 "434F4D31"
                                                 "0000000000000000"
                                                 "7B14AE47E17A843F"));
}

void TestProgramShutdown::settingsSurviveARun()
{
    ProgramFolder folder;
    const QByteArray settings = HandMadeSettings();
    QFile file(folder.settingsPath());
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(settings);
    file.close();
    QVERIFY(folder.runAndSignal(SIGTERM));
    QCOMPARE(ReadFile(folder.settingsPath()).toHex(), settings.toHex());
}

void TestProgramShutdown::unwritableSettingsNeitherHoldUpTheCloseNorAreLost_data()
{
    QTest::addColumn<qint64>("fileSizeLimit"); // -1: none
    QTest::addColumn<bool>("settingsPathIsFolder");
    QTest::addColumn<QString>("reason");
    // a file-size limit, as the disk running full at logout; the program is started with the
    // limit's signal as the system leaves it, so that it would be killed by it
    QTest::newRow("file-size limit") << qint64(1000) << false << "File too large";
    QTest::newRow("a folder where the settings file should be") << qint64(-1) << true << "";
}

// The settings cannot be written at a close asked for by SIGTERM: the program says so on
// standard error, ends within seconds and leaves the old settings as they were.
void TestProgramShutdown::unwritableSettingsNeitherHoldUpTheCloseNorAreLost()
{
    QFETCH(qint64, fileSizeLimit);
    QFETCH(bool, settingsPathIsFolder);
    QFETCH(QString, reason);
    ProgramFolder folder;
    const QByteArray settings = HandMadeSettings();
    if (settingsPathIsFolder) {
        QVERIFY(QDir(folder.dir.path()).mkdir(QStringLiteral("Config.dat")));
    } else {
        QFile file(folder.settingsPath());
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(settings);
    }
    const auto before = std::signal(SIGXFSZ, SIG_DFL); // inherited by the program
    const bool started = folder.start(SIGTERM, fileSizeLimit);
    std::signal(SIGXFSZ, before);
    QVERIFY(started);
    folder.signal(SIGTERM);
    QVERIFY(folder.endsNormally());
    const QString errors = QString::fromLocal8Bit(folder.process.readAllStandardError());
    QVERIFY2(errors.contains(QStringLiteral("Cannot write")) && errors.contains(reason),
             qPrintable(errors));
    if (!settingsPathIsFolder)
        QCOMPARE(ReadFile(folder.settingsPath()).toHex(), settings.toHex());
}

void TestProgramShutdown::portBreakingAroundTheCloseDoesNotHoldItUp_data()
{
    QTest::addColumn<bool>("breaksFirst");
    QTest::newRow("SIGTERM, then the instrument goes away") << false;
    QTest::newRow("the instrument goes away, then SIGTERM") << true;
}

// At logout the instrument's adapter may go away together with the program: its error must
// not hold the close up, whatever boxes it opened, and the settings are written all the same.
void TestProgramShutdown::portBreakingAroundTheCloseDoesNotHoldItUp()
{
    QFETCH(bool, breaksFirst);
    ProgramFolder folder;
    auto sim = std::make_unique<SimProcess>();
    SettingsImage settings = defaultSettingsImage();
    settings.comm->setPortName(sim->portName());
    QVERIFY(writeSettingsImage(folder.settingsPath(), settings).isEmpty());
    QVERIFY(folder.start(SIGTERM));
    QTRY_VERIFY_WITH_TIMEOUT(sim->receivedLines().contains(QStringLiteral("MEAS:ALL?")), 10000);

    if (breaksFirst) {
        sim.reset();
        folder.signal(SIGTERM);
    } else {
        folder.signal(SIGTERM);
        sim.reset();
    }
    QVERIFY(folder.endsNormally());
    const DecodedSettings written = decodeSettings(ReadFile(folder.settingsPath()), true);
    QVERIFY(written.complete);
    QCOMPARE(written.image.comm->portNameText(), settings.comm->portNameText());
}

// A second program started on the data folder of a running one says so and ends at once,
// leaving every file there as it was: no settings written, no recording begun, no note in the
// running one's recording. The running one then closes as always.
void TestProgramShutdown::secondProgramOnTheFolderTouchesNothing()
{
    ProgramFolder folder;
    QVERIFY(WriteFile(folder.settingsPath(), HandMadeSettings()));
    QVERIFY(WriteFile(folder.dir.filePath(QStringLiteral("Recording.ini")),
                      "[Recording]\nRecord=true\n"));
    const QDir recordings(folder.dir.filePath(QStringLiteral("recordings")));
    QVERIFY(folder.start(SIGTERM));
    QTRY_COMPARE_WITH_TIMEOUT(recordings.entryList({QStringLiteral("*.plt")}).size(), 1, 10000);
    const QString recording = recordings.filePath(recordings.entryList({"*.plt"}).first());
    const QStringList before = FolderState(folder.dir.path());

    QProcess second;
    second.setProcessEnvironment(folder.process.processEnvironment());
    second.start(folder.dir.filePath(QStringLiteral("psu-control")), {});
    QVERIFY(second.waitForFinished(30000));
    QCOMPARE(second.exitStatus(), QProcess::NormalExit);
    QCOMPARE(second.exitCode(), 1);
    const QString errors = QString::fromLocal8Bit(second.readAllStandardError());
    QVERIFY2(errors.contains(QStringLiteral("psu-control already runs on the data folder %1 "
                                            "(process %2 on ")
                                 .arg(folder.dir.path())
                                 .arg(folder.process.processId())),
             qPrintable(errors));
    QCOMPARE(FolderState(folder.dir.path()), before);

    folder.signal(SIGTERM);
    QVERIFY(folder.endsNormally());
    QCOMPARE(recordings.entryList({QStringLiteral("*.plt")}).size(), 1);
    const QByteArrayList notes = ReadFile(recording).split('\n');
    QVERIFY2(notes.value(notes.size() - 2).endsWith(" Program closed"),
             notes.join('|').constData());
    QVERIFY(!ReadFile(recording).contains("Not closed"));
}

void TestProgramShutdown::historyServerDoesNotHoldUpTheClose_data()
{
    QTest::addColumn<QString>("server");
    QTest::newRow("hanging: its processes stopped") << "hanging";
    QTest::newRow("unreachable: a closed port on this computer") << "unreachable";
    QTest::newRow("slow: 20 ms each way") << "slow";
}

// The history server hangs, cannot be reached or answers slowly while the program delivers a
// backlog of runs to it: the program is gone within 3 s of SIGTERM, and every run is still in the
// outbox or on the server.
void TestProgramShutdown::historyServerDoesNotHoldUpTheClose()
{
    QFETCH(QString, server);
    PostgresServer postgres;
    QVERIFY2(postgres.isRunning(), qPrintable(postgres.error()));
    QCOMPARE(postgres.createDatabase(QStringLiteral("bench")), QString());
    DelayProxy proxy(postgres.socketPath(), 20);
    QVERIFY2(proxy.port() > 0, qPrintable(proxy.error()));
    ProgramFolder folder;
    HistorySettings settings;
    settings.useServer = true;
    settings.server = postgres.server(QStringLiteral("bench"));
    if (server != QLatin1String("hanging")) {
        settings.server.host = QStringLiteral("127.0.0.1");
        settings.server.port = server == QLatin1String("slow") ? proxy.port() : ClosedPort();
    }
    QCOMPARE(writeHistorySettings(historySettingsPath(folder.dir.path()), settings), QString());
    const HistoryTarget outbox = localTarget(historyOutboxPath(folder.dir.path()));
    QStringList backlog;
    for (int number = 1; number <= 20; ++number) {
        const HistoryRun run = SampleRun(number, QStringLiteral("GoNG"), QString(),
                                         QDateTime::currentDateTimeUtc(), QStringLiteral("Pass"));
        QCOMPARE(HistoryDatabase(outbox).storeRun(run), QString());
        backlog << run.id;
    }
    if (server == QLatin1String("hanging"))
        QVERIFY2(postgres.pause(), qPrintable(postgres.error()));
    QVERIFY(folder.start(SIGTERM));
    folder.signal(SIGTERM);
    QVERIFY(folder.process.waitForFinished(3000));
    qInfo("gone %lld ms after the signal", folder.signalled.elapsed());
    QCOMPARE(folder.process.exitStatus(), QProcess::NormalExit);
    QCOMPARE(folder.process.exitCode(), 0);
    QVERIFY(postgres.resume());
    QStringList kept;
    QCOMPARE(HistoryDatabase(outbox).runIds(&kept), QString());
    QStringList delivered;
    QCOMPARE(HistoryDatabase({QString(), postgres.server(QStringLiteral("bench")), QString()})
                 .runIds(&delivered),
             QString());
    if (server != QLatin1String("slow"))
        QCOMPARE(delivered, QStringList());
    for (const QString& id : backlog)
        QVERIFY2(kept.contains(id) || delivered.contains(id), qPrintable(id));
}

// A second SIGTERM while the close is under way ends the program at once, by the signal.
void TestProgramShutdown::secondSignalEndsTheProgramAtOnce()
{
    ProgramFolder folder;
    QVERIFY(folder.start(SIGTERM));
    folder.signal(SIGTERM);
    // the close waits a second for the instrument
    QTest::qWait(200);
    folder.signal(SIGTERM);
    QVERIFY(folder.process.waitForFinished(10000));
    qInfo("gone %lld ms after the second signal", folder.signalled.elapsed());
    QCOMPARE(folder.process.exitStatus(), QProcess::CrashExit);
}

QTEST_GUILESS_MAIN(TestProgramShutdown)
#include "tst_programshutdown.moc"
