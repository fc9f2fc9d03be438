#include "ErrorReport.h"
#include "Recorder.h"
#include "RecordingControls.h"
#include "RecordingSettingsDialog.h"
#include "SettingsFile.h"
#include "TFormVAWindow.h"
#include "TForm_Main.h"
#include "support/FileBytes.h"
#include "support/RecordingFiles.h"
#include "support/SimProcess.h"
#include "support/SmallFileSystem.h"
#include "support/UnnamedControls.h"

#include <QDeadlineTimer>
#include <QMenu>
#include <QRadioButton>
#include <QSpinBox>
#include <QTemporaryDir>
#include <QTimer>
#include <QToolButton>
#include <QtTest>

#include <functional>

namespace {

// Short waits, so that a lost port is found again within a test's patience.
LinkTiming QuickTiming()
{
    LinkTiming timing;
    timing.reopenWaitMs = 200;
    timing.settleWaitMs = 50;
    timing.portWatchMs = 100;
    return timing;
}

// The main window on a program folder whose Config.dat names the simulator's port and whose
// recorder keeps every reading.
struct Bench
{
    explicit Bench(const QString& folder, const QStringList& simArguments = {},
                   const QString& portName = QString())
        : sim(simArguments)
    {
        SettingsImage settings = defaultSettingsImage();
        settings.comm->setPortName(portName.isEmpty() ? sim.portName() : portName);
        RecordingSettings recording;
        recording.rowIntervalSeconds = 0;
        if (!writeSettingsImage(QDir(folder).filePath("Config.dat"), settings).isEmpty() ||
            !writeRecordingSettings(recordingSettingsPath(folder), recording).isEmpty())
            return; // window stays null; started() tells the test
        BenchCore::Options options = BenchCore::programOptions(folder);
        options.historyFolder.clear();
        options.linkTiming = QuickTiming();
        core = std::make_unique<BenchCore>(folder, options);
        window = std::make_unique<TForm_Main>(*core);
        window->show();
        record = window->findChild<QToolButton*>(QStringLiteral("tbRecord"));
        panel = window->findChild<RecordingPanel*>();
    }
    bool started() const { return window && !sim.portName().isEmpty() && record && panel; }
    Recorder& recorder() { return core->recorder(); }

    // the rows of the recording being written, once it holds at least `count` (the deadline
    // only bounds a failing run: polling on a busy machine may take seconds for a few rows)
    RecordingContent rowsAfter(size_t count)
    {
        return readUntil(
            [count](const RecordingContent& content) { return content.rows.size() >= count; });
    }
    // The recording being written, read again until `enough` is true of it, or a minute passed.
    RecordingContent readUntil(const std::function<bool(const RecordingContent&)>& enough)
    {
        const QDeadlineTimer deadline(60000);
        RecordingContent content;
        do {
            QTest::qWait(20);
            recorder().waitUntilWritten();
            content = ReadRecording(recorder().status().filePath);
        } while (!enough(content) && !deadline.hasExpired());
        return content;
    }
    // the sole recording, read back when it is complete
    RecordingContent recording() const
    {
        const QStringList files = RecordingPaths(core->recorder().folder());
        return files.size() == 1 ? ReadRecording(files.first())
                                 : RecordingContent{"files", {}, {}, {}};
    }

    SimProcess sim;
    std::unique_ptr<BenchCore> core;
    std::unique_ptr<TForm_Main> window;
    QToolButton* record = nullptr;
    RecordingPanel* panel = nullptr;
};

} // namespace

class TestRecordingWindow : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void init()
    {
        errors.clear();
        ErrorReport::setPresenter([this](const QString& text) { errors << text; });
    }

    void recordButtonRecordsAndShowsTheFile();
    void linkLossIsAGapInTheRecordingAndThePlotWindow();
    void fullDiskStopsTheRecordingWithOneMessage();
    void settingsDialogSetsRateAndFileLimit();

private:
    QStringList errors;
};

void TestRecordingWindow::recordButtonRecordsAndShowsTheFile()
{
    QTemporaryDir folder;
    Bench bench(folder.path());
    QVERIFY(bench.started());
    QVERIFY(bench.record->isCheckable());
    QCOMPARE(bench.record->accessibleName(), QStringLiteral("Record"));
    QVERIFY(bench.record->toolTip().contains("recordings folder"));
    QVERIFY(!bench.panel->isVisible());

    bench.record->click();
    QVERIFY(bench.recorder().isRecording());
    QVERIFY(bench.rowsAfter(5).rows.size() >= 5);
    const QString name = QFileInfo(bench.recorder().status().filePath).fileName();
    QTRY_VERIFY(bench.panel->text().startsWith("Recording " + name + ", "));
    QVERIFY(bench.panel->isVisible());
    QCOMPARE(bench.panel->toolTip(), bench.recorder().status().filePath);

    bench.record->click();
    QVERIFY(!bench.recorder().isRecording());
    QVERIFY(!bench.panel->isVisible());
    bench.recorder().waitUntilWritten();
    const RecordingContent content = bench.recording();
    QVERIFY2(content.isValid(), qPrintable(content.error));
    QCOMPARE(content.headNotes, QStringList{"Recording started, every reading"});
    QCOMPARE(content.noteTexts(), QStringList{"Recording stopped"});
    QVERIFY(!readRecordingSettings(recordingSettingsPath(folder.path())).record);
    QVERIFY(errors.isEmpty());
}

// The simulator serves under a fixed name that it takes away and brings back, as a USB adapter
// does when it is unplugged and plugged in again: the rows before and after stand apart, in the
// file and in the plot window, which shows the voltages when opened from the voltage plot and
// the currents when opened from the current plot.
void TestRecordingWindow::linkLossIsAGapInTheRecordingAndThePlotWindow()
{
    QTemporaryDir folder;
    const QString previous = QDir::currentPath();
    QDir::setCurrent(folder.path());
    // channel 1 at 5 V into 10 ohm, so that its voltage and current tell the columns apart
    // The port's lock file is named after the port name as given, so suites that may run at the
    // same time use names of their own.
    Bench bench(folder.path(), {"--link", folder.filePath("psu-rec"), "--load", "1=10"},
                QStringLiteral("./psu-rec"));
    QVERIFY(bench.started());
    // Polling begins once the start-up queries are answered. The output is switched on only
    // then: the start-up's output query, answered "off" after the switch, would switch it off
    // again with its echo.
    QSignalSpy measured(&bench.core->instrument(), &Instrument::measured);
    QTRY_VERIFY_WITH_TIMEOUT(!measured.isEmpty(), 30000);
    bench.core->instrument().AppendCommand("APP:VOLT 5,0,0;:Syst:Err?\n");
    bench.core->instrument().setOutput(true);
    QTRY_COMPARE_WITH_TIMEOUT(bench.core->instrument().measuredValue(1, Quantity::Current), 0.5,
                              30000);
    bench.record->click();
    const size_t before = bench.rowsAfter(5).rows.size();
    QVERIFY(before >= 5);

    QVERIFY(bench.sim.control(QStringLiteral("unplug")));
    QTRY_COMPARE_WITH_TIMEOUT(bench.core->instrument().status(), Instrument::LinkStatus::Lost,
                              30000);
    QVERIFY(bench.sim.control(QStringLiteral("plug")));
    QTRY_COMPARE_WITH_TIMEOUT(bench.core->instrument().status(), Instrument::LinkStatus::Normal,
                              30000);
    // five rows after the link came back, however many came in before it was lost
    const auto fiveRowsBack = [](const RecordingContent& content) {
        return content.notes.size() >= 2 &&
               content.rows.size() >= size_t(content.notes[1].first) + 5;
    };
    QVERIFY(fiveRowsBack(bench.readUntil(fiveRowsBack)));
    bench.record->click();
    bench.recorder().waitUntilWritten();
    QDir::setCurrent(previous);

    const RecordingContent content = bench.recording();
    QVERIFY2(content.isValid(), qPrintable(content.error));
    QCOMPARE(content.noteTexts(), (QStringList{"Link lost", "Link back", "Recording stopped"}));
    const int lost = content.notes[0].first;
    QVERIFY(lost >= 5);
    QCOMPARE(content.notes[1].first, lost); // no row between the two
    QVERIFY(content.notes[2].first >= lost + 5);
    QCOMPARE(errors.size(), 1); // the port's own report of its loss

    auto* plotWindow = bench.window->findChild<TFormVAWindow*>();
    for (const Quantity quantity : kQuantities) {
        plotWindow->openTrend(bench.core->instrument().trend(), quantity);
        plotWindow->loadPlotFile(RecordingPaths(bench.recorder().folder()).value(0));
        QCOMPARE(errors.size(), 1);
        QCOMPARE(plotWindow->shownQuantity(), quantity);
        const TrendSpan& span = plotWindow->span();
        QCOMPARE(span.endRow(), qint64(content.rows.size()));
        QCOMPARE(span.store()->gaps().size(), size_t(1));
        QCOMPARE(span.store()->gaps().front().row, qint64(lost));
        const size_t column = quantity == Quantity::Voltage ? 0 : 3;
        QCOMPARE(span.statistics(1).max, std::max_element(content.rows.begin(), content.rows.end(),
                                                          [column](const auto& a, const auto& b) {
                                                              return a.values[column] <
                                                                     b.values[column];
                                                          })
                                             ->values[column]);
    }
}

void TestRecordingWindow::fullDiskStopsTheRecordingWithOneMessage()
{
    QTemporaryDir folder;
    const SmallFileSystem disk(folder.path(), 48 * 1024);
    Bench bench(folder.path());
    QVERIFY(bench.started());
    bench.record->click();
    QTRY_VERIFY_WITH_TIMEOUT(!bench.recorder().isRecording(), 30000);
    const int sent = bench.sim.receivedLines().size();

    QVERIFY(!bench.record->isChecked());
    QVERIFY(bench.panel->isVisible());
    QVERIFY2(bench.panel->toolTip().startsWith("Recording stopped: Cannot write"),
             qPrintable(bench.panel->toolTip()));
    QVERIFY(bench.panel->toolTip().endsWith(disk.reason()));
    QTRY_COMPARE(errors.size(), 1);
    QVERIFY(errors.first().contains(disk.reason()));
    QVERIFY(errors.first().endsWith(
        QStringLiteral("\nWhat was recorded up to then is kept in "
                       "\"%1\".")
            .arg(QDir::toNativeSeparators(RecordingPaths(bench.recorder().folder()).value(0)))));
    // polling goes on, and nothing more is reported
    QTRY_VERIFY(bench.sim.receivedLines().size() > sent + 20);
    QCOMPARE(errors.size(), 1);
    const RecordingContent content = bench.recording();
    QVERIFY2(content.isValid(), qPrintable(content.error));
    QVERIFY(content.rows.size() > 100);
}

void TestRecordingWindow::settingsDialogSetsRateAndFileLimit()
{
    QTemporaryDir folder;
    Bench bench(folder.path());
    QVERIFY(bench.started());
    auto* dialog = bench.window->findChild<RecordingSettingsDialog*>();
    QVERIFY(dialog);
    // the dialog runs modally: driven from within its own event loop, checked afterwards
    QStringList unnamed;
    bool everyReading = false;
    bool intervalEnabled = true;
    QTimer::singleShot(0, dialog, [&] {
        unnamed = UnnamedControls(*dialog);
        everyReading = dialog->findChild<QRadioButton*>("RecordEveryReading")->isChecked();
        intervalEnabled = dialog->findChild<QSpinBox*>("RecordIntervalSeconds")->isEnabled();
        dialog->findChild<QRadioButton*>("RecordEveryInterval")->click();
        dialog->findChild<QSpinBox*>("RecordIntervalSeconds")->setValue(15);
        dialog->findChild<QSpinBox*>("RecordFileLimit")->setValue(7);
        dialog->accept();
    });
    bench.record->menu()->findChild<QAction*>("MenuRecordingSettings")->trigger();
    QVERIFY2(unnamed.isEmpty(), qPrintable(unnamed.join(", ")));
    QVERIFY(everyReading);
    QVERIFY(!intervalEnabled);

    QCOMPARE(bench.recorder().settings().rowIntervalSeconds, 15);
    QCOMPARE(bench.recorder().settings().fileLimitMB, 7);
    bench.recorder().waitUntilWritten();
    const RecordingSettings saved = readRecordingSettings(recordingSettingsPath(folder.path()));
    QCOMPARE(saved.rowIntervalSeconds, 15);
    QCOMPARE(saved.fileLimitMB, 7);
    QVERIFY(!saved.record);
}

QTEST_MAIN(TestRecordingWindow)
#include "tst_recordingwindow.moc"
