#include "Recorder.h"
#include "RecordingFormat.h"
#include "RecordingSettings.h"
#include "SettingsFile.h"
#include "support/FileBytes.h"
#include "support/RecordingFiles.h"
#include "support/SimProcess.h"

#include <QDateTime>
#include <QDeadlineTimer>
#include <QDir>
#include <QProcess>
#include <QTemporaryDir>
#include <QtTest>

#include <csignal>

namespace {

const QString kTestDir = QStringLiteral(PSU_TEST_DIR);
const QString kProgramDir = QStringLiteral(PSU_PROGRAM_DIR);

void Kill(QProcess& process)
{
    ::kill(pid_t(process.processId()), SIGKILL);
    process.waitForFinished(10000);
}

// The rows of every recording in `folder`, in file order; a failure names the file.
RecordingContent AllRows(const QString& folder, QString* failure)
{
    RecordingContent all;
    for (const QString& path : RecordingPaths(folder)) {
        const RecordingContent content = ReadRecording(path, true);
        if (!content.isValid()) {
            *failure = path + ": " + content.error;
            return all;
        }
        all.rows.insert(all.rows.end(), content.rows.begin(), content.rows.end());
    }
    return all;
}

// Waits until the recordings of `folder` hold `rows` rows; false after a minute.
// The deadline only bounds a failing run: a program starting on a busy machine takes seconds.
bool WaitForRows(const QString& folder, size_t rows)
{
    const QDeadlineTimer deadline(60000);
    QString failure;
    size_t found = 0;
    while ((found = AllRows(folder, &failure).rows.size()) < rows) {
        if (deadline.hasExpired()) {
            qWarning("%zu of %zu rows in the recordings; %s", found, rows, qPrintable(failure));
            return false;
        }
        QTest::qWait(50);
    }
    return true;
}

} // namespace

// Recording programs ended by SIGKILL: what they had recorded is in the files, whole.
class TestRecordingCrash : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void killedWhileRecording_data();
    void killedWhileRecording();
    void programResumesAfterAKill();
};

void TestRecordingCrash::killedWhileRecording_data()
{
    QTest::addColumn<int>("runMs");
    QTest::newRow("while the first file begins") << 0;
    QTest::newRow("after 1.3 s") << 1300;
    QTest::newRow("after 2.1 s") << 2100;
}

// Every reading handed to the recorder more than a second before the kill is in the file.
void TestRecordingCrash::killedWhileRecording()
{
    QFETCH(int, runMs);
    QTemporaryDir data;
    QProcess feeder;
    feeder.start(kTestDir + "/recording_feeder", {data.path()});
    QVERIFY(feeder.waitForStarted());
    if (runMs > 0) {
        QTRY_VERIFY_WITH_TIMEOUT(feeder.bytesAvailable() > 0, 10000);
        QTest::qWait(runMs);
    }
    const qint64 killedAt = QDateTime::currentMSecsSinceEpoch();
    Kill(feeder);

    qint64 handed = 0;      // readings handed over
    qint64 handedEarly = 0; // of them, those handed over a second or more before the kill
    for (const QByteArray& line : feeder.readAllStandardOutput().split('\n')) {
        const QByteArrayList fields = line.split(' ');
        if (fields.size() != 2)
            continue;
        ++handed;
        if (fields[1].toLongLong() <= killedAt - 1000)
            handedEarly = fields[0].toLongLong() + 1;
    }
    QString failure;
    const RecordingContent recorded = AllRows(Recorder::folderIn(data.path()), &failure);
    QVERIFY2(failure.isEmpty(), qPrintable(failure));
    for (size_t row = 0; row < recorded.rows.size(); ++row)
        QCOMPARE(recorded.rows[row].values[0], double(row));
    qInfo("%zu of %lld readings in the file, %lld of them handed over a second before the kill",
          recorded.rows.size(), handed, handedEarly);
    QVERIFY(qint64(recorded.rows.size()) >= handedEarly);
    QVERIFY(handedEarly > 0 || runMs < 1000);
}

// The real program records against psu-sim, is killed, and resumes in a new file at its next
// start; the file of the killed run is mended and says that it was not closed.
void TestRecordingCrash::programResumesAfterAKill()
{
    SimProcess sim;
    QVERIFY(!sim.portName().isEmpty());
    QTemporaryDir folder;
    const QDir installed(kProgramDir);
    for (const QString& name : installed.entryList(QDir::Files))
        if (name != QLatin1String("Config.dat") && name != QLatin1String("Recording.ini"))
            QVERIFY(QFile::copy(installed.filePath(name), folder.filePath(name)));
    SettingsImage config = defaultSettingsImage();
    config.comm->setPortName(sim.portName());
    QCOMPARE(writeSettingsImage(folder.filePath("Config.dat"), config), QString());
    RecordingSettings recording;
    recording.record = true;
    recording.rowIntervalSeconds = 0;
    QCOMPARE(writeRecordingSettings(recordingSettingsPath(folder.path()), recording), QString());
    const QString recordings = Recorder::folderIn(folder.path());

    QProcess program;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    program.setProcessEnvironment(environment);
    program.start(folder.filePath("psu-control"), {});
    QVERIFY(program.waitForStarted());
    QVERIFY(WaitForRows(recordings, 20));
    Kill(program);
    QCOMPARE(RecordingPaths(recordings).size(), 1);
    const QString killed = RecordingPaths(recordings).first();

    program.start(folder.filePath("psu-control"), {});
    QVERIFY(program.waitForStarted());
    QTRY_COMPARE_WITH_TIMEOUT(RecordingPaths(recordings).size(), 2, 60000);
    const QString resumed = RecordingPaths(recordings).last();
    const size_t rowsBefore = ReadRecording(killed).rows.size();
    QVERIFY(WaitForRows(recordings, rowsBefore + 20));
    ::kill(pid_t(program.processId()), SIGTERM);
    QVERIFY(program.waitForFinished(60000));
    QCOMPARE(program.exitCode(), 0);

    const RecordingContent first = ReadRecording(killed);
    QVERIFY2(first.isValid(), qPrintable(first.error));
    QCOMPARE(first.headNotes, QStringList{"Program started, recording resumed, every reading"});
    QCOMPARE(first.noteTexts().value(first.notes.size() - 1), RecordingFormat::notClosed());
    const RecordingContent second = ReadRecording(resumed);
    QVERIFY2(second.isValid(), qPrintable(second.error));
    QCOMPARE(second.headNotes, QStringList{"Program started, recording resumed, every reading"});
    QVERIFY(second.rows.size() >= 20);
    QCOMPARE(second.noteTexts().value(second.notes.size() - 1), QStringLiteral("Program closed"));
    QVERIFY(readRecordingSettings(recordingSettingsPath(folder.path())).record);
}

QTEST_GUILESS_MAIN(TestRecordingCrash)
#include "tst_recordingcrash.moc"
