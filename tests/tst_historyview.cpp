// The run history as the operator meets it: the serial number on the GO/NG page, runs of the
// real main window against psu-sim recorded with it, the status bar's note while runs wait, and
// the GoNG Manager's History page with its counts, yield, rows and exports.

#include "ErrorReport.h"
#include "GoNGHistory.h"
#include "GoNGListModel.h"
#include "GoNGResultKeeper.h"
#include "HistoryDatabase.h"
#include "HistoryServerDialog.h"
#include "HistoryStatusNote.h"
#include "HistoryView.h"
#include "SequenceGrid.h"
#include "SerialNumberBar.h"
#include "TDBGridExport.h"
#include "TForm_GoNGTable.h"
#include "TForm_Main.h"
#include "support/MainWindowOnSim.h"
#include "support/PostgresServer.h"
#include "support/SampleRuns.h"
#include "support/UnnamedControls.h"
#include "support/XlsxContents.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTableView>
#include <QTemporaryDir>
#include <QTimer>
#include <QtTest>

namespace {

// The main window against the simulator, with a history in a folder of its own. Channel 1
// draws 0.5 A through its 10 ohm load, channel 2 is held at its 1 A limit by a 1 ohm load.
struct ConnectedWindow
{
    // Declared before bench so it exists when bench is built with its path, and outlives bench,
    // which is destroyed first.
    QTemporaryDir historyDir;
    // The string pairs each channel with its load in ohms; channel 3 gets a 100 ohm load but is
    // never switched on below.
    MainWindowOnSim bench{QStringLiteral("1=10,2=1,3=100"), historyDir.path()};
    TForm_Main& window = bench.window;
    BenchCore& core = bench.core;
    // Dereferences the pointer from core.history() without a check, so the core must already hold
    // a history when the window is built.
    GoNGHistory& history = *core.history();

    // A settings error returns false before the window is asked to connect at all.
    bool showConnected() { return bench.settingsError.isEmpty() && bench.showConnected(); }
};

// Opens the local history file directly, not through GoNGHistory, so it shows what really reached
// the disk. Callers rely on the first run being the newest. A failed query is only warned about
// and yields an empty vector, which the size checks then catch.
QVector<HistoryRun> StoredRuns(const QString& dataFolder)
{
    HistoryDatabase database(localTarget(localHistoryPath(dataFolder)));
    QVector<HistoryRun> runs;
    const QString error = database.runs({}, {std::nullopt, RunPage::Towards::Older, 0, 100}, &runs);
    if (!error.isEmpty())
        qWarning("%s", qPrintable(error));
    // Each run's rows are a separate query keyed by the run id.
    for (HistoryRun& run : runs)
        database.rows(run.id, &run.rows);
    return runs;
}

// Start times are spaced one second apart by number: number 1 starts 99 s ago and number 5 starts
// 95 s ago. A higher number is therefore newer, which fixes the newest-first order the history
// page tests expect.
HistoryRun Fixture(int number, const QString& recorder, const QString& serial,
                   const QString& verdict, bool stopped = false)
{
    return SampleRun(number, recorder, serial,
                     QDateTime::currentDateTimeUtc().addSecs(number - 100), verdict, stopped);
}

// Collects the display text of one column, top row first, so a whole column can be compared in one
// QCOMPARE.
QStringList Column(const QAbstractItemModel& model, int column)
{
    QStringList texts;
    for (int row = 0; row < model.rowCount(); ++row)
        texts << model.index(row, column).data().toString();
    return texts;
}

} // namespace

class TestHistoryView : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void initTestCase();
    void runsOfTheMainWindowReachTheHistoryWithTheirSerialNumber();
    void statusBarNotesRunsThatWait();
    void historyPageShowsYieldRowsAndExportsTheFilteredList();
    void searchOfAHangingServerSaysItWaitsAndGivesUp();

private:
    // Filled by the presenter set in initTestCase; tests check it is empty and clear it so later
    // tests start clean.
    QStringList errors;
};

void TestHistoryView::initTestCase()
{
    // Error reports are caught here instead of being shown to a user, so a report fails the test
    // rather than blocking it.
    ErrorReport::setPresenter([this](const QString& text) { errors << text; });
}

// Channel 1 passes through its 10 ohm load, channel 2 fails at its 1 A limit, channel 3 takes no
// part. A scanned serial number goes with the completed run; with "Ask at each Run" the next Run
// asks, and the run stopped by the operator is kept as stopped. The result table stays as it is.
void TestHistoryView::runsOfTheMainWindowReachTheHistoryWithTheirSerialNumber()
{
    ConnectedWindow bench;
    QVERIFY(bench.showConnected());
    TForm_Main& window = bench.window;
    for (const char* channel : {"1", "2"}) {
        // Channels 1 and 2 are each selected and switched on, each followed by an error query;
        // channel 3 stays off.
        bench.core.instrument().AppendCommand(QByteArray("INST:NSEL ") + channel + ";:Syst:Err?\n");
        bench.core.instrument().AppendCommand("OUTP 1;:Syst:Err?\n");
    }
    auto* grid = window.findChild<SequenceGrid*>(QStringLiteral("TeThemeStringGridGoNg"));
    auto* run = window.findChild<QPushButton*>(QStringLiteral("TeThemeButton_GoNGRun"));
    auto* stop = window.findChild<QPushButton*>(QStringLiteral("TeThemeButton_GoNGStop"));
    auto* stepTimer = bench.core.findChild<QTimer*>(QStringLiteral("Timer_RunGoNG"));
    auto* serialBar = window.findChild<SerialNumberBar*>();
    auto* serialEdit = window.findChild<QLineEdit*>(QStringLiteral("serialNumberEdit"));
    auto* askEachRun = window.findChild<QCheckBox*>(QStringLiteral("askSerialEachRun"));
    QVERIFY(grid && run && stop && stepTimer && serialBar && serialEdit && askEachRun);
    // An empty join means every control in the window carries an object name.
    QCOMPARE(UnnamedControls(window).join(", "), QString());
    QAbstractItemModel* goNG = grid->model();
    // Each entry is setting, max, min. Row 0 passes because channel 1 draws 5 V / 10 ohm = 0.5 A,
    // inside 0.2..1. Row 1 fails because channel 2 sits at 1 A, above its max of 0.5. Row 2 ends
    // with no verdict.
    const QStringList rows[] = {{"5", "1", "0.2"}, {"5", "0.5", "0"}, {"5", "N", "0"}};
    for (int row = 0; row < 3; ++row) {
        goNG->setData(goNG->index(row, GoNGListModel::SettingColumn), rows[row][0]);
        goNG->setData(goNG->index(row, GoNGListModel::MaxColumn), rows[row][1]);
        goNG->setData(goNG->index(row, GoNGListModel::MinColumn), rows[row][2]);
    }
    // The test does not wait out row 0's time; it ends the run by invoking the step timer's
    // timeout itself.
    goNG->setData(goNG->index(0, GoNGListModel::TimeColumn), QStringLiteral("600"));

    // a scanner types the number and Enter
    QTest::keyClicks(serialEdit, QStringLiteral("SN-0042"));
    QTest::keyClick(serialEdit, Qt::Key_Return);
    QCOMPARE(bench.history.serialNumber(), QStringLiteral("SN-0042"));
    // The number stays selected after Enter, so the next scan replaces it instead of appending to
    // it.
    QCOMPARE(serialEdit->selectedText(), QStringLiteral("SN-0042"));
    run->click();
    QVERIFY(bench.core.GoNGRunning());
    QTRY_COMPARE(goNG->index(1, GoNGListModel::VerdictColumn).data().toString(),
                 QStringLiteral("NoPass"));
    QTRY_COMPARE(goNG->index(0, GoNGListModel::VerdictColumn).data().toString(),
                 QStringLiteral("Pass"));
    // Emitting timeout by hand finishes the run at once, and the check below shows the run is
    // over.
    QVERIFY(QMetaObject::invokeMethod(stepTimer, "timeout"));
    QVERIFY(!bench.core.GoNGRunning());
    // Storing is asynchronous, so the file is read only once the history is idle.
    QTRY_VERIFY(!bench.history.isBusy());
    QVector<HistoryRun> stored = StoredRuns(bench.historyDir.path());
    QCOMPARE(stored.size(), 1);
    const HistoryRun& completed = stored.first();
    QCOMPARE(completed.serialNumber, QStringLiteral("SN-0042"));
    QCOMPARE(completed.recorderName, QStringLiteral("GoNG"));
    QCOMPARE(completed.verdict, QStringLiteral("NoPass"));
    QVERIFY(!completed.stopped);
    // The start is strictly earlier than the end, so both times really were taken.
    QVERIFY(completed.startedUtc < completed.endedUtc);
    QCOMPARE(completed.rows.size(), 3);
    QCOMPARE(completed.rows[0].verdict, QStringLiteral("Pass"));
    // The measured 0.5 A is the 5 V setting over the 10 ohm load of channel 1.
    QCOMPARE(completed.rows[0].measuredAmperes, std::optional<double>(0.5));
    QCOMPARE(completed.rows[1].verdict, QStringLiteral("NoPass"));
    QCOMPARE(completed.rows[2].verdict, QString());
    // The program's own GoNG database appears later than the history, so its existence is polled.
    QTRY_VERIFY(QFileInfo::exists(bench.bench.programDir.filePath(QStringLiteral("db/GoNG.db"))));

    // each Run asks: cancelled, nothing starts; answered, the run goes with that number
    askEachRun->click();
    QVERIFY(bench.history.settings().askSerialEachRun);
    QVERIFY(readHistorySettings(historySettingsPath(bench.historyDir.path())).askSerialEachRun);
    // A prompt that returns no value stands for the operator cancelling the dialog.
    serialBar->setPrompt([](QWidget*) { return std::optional<QString>(); });
    run->click();
    QVERIFY(!bench.core.GoNGRunning());
    serialBar->setPrompt([](QWidget*) { return std::optional<QString>("SN-0043"); });
    run->click();
    QVERIFY(bench.core.GoNGRunning());
    // The answered number is copied into the serial bar as well.
    QCOMPARE(serialEdit->text(), QStringLiteral("SN-0043"));
    stop->click();
    QTRY_VERIFY(!bench.history.isBusy());
    stored = StoredRuns(bench.historyDir.path());
    QCOMPARE(stored.size(), 2);
    // The stopped run comes first because StoredRuns lists the newest run first.
    QCOMPARE(stored.first().serialNumber, QStringLiteral("SN-0043"));
    QVERIFY(stored.first().stopped);
    QVERIFY2(errors.isEmpty(), qPrintable(errors.join('\n')));
    // Cleared so the next test starts without this test's reports.
    errors.clear();
}

// A history file that cannot be opened keeps the run in the outbox; the status bar says so
// until the run is stored.
void TestHistoryView::statusBarNotesRunsThatWait()
{
    ConnectedWindow bench;
    QVERIFY(bench.showConnected());
    auto* note = bench.window.findChild<HistoryStatusNote*>();
    QVERIFY(note);
    // The note stays hidden while no run is waiting.
    QVERIFY(!note->isVisible());
    const QString path = localHistoryPath(bench.historyDir.path());
    // A directory at the history file's path makes the file impossible to open, so the recorded
    // run stays waiting.
    QVERIFY(QDir().mkpath(path));
    bench.history.record(Fixture(1, "GoNG", "SN-1", "Pass"));
    QTRY_VERIFY(note->isVisible());
    QCOMPARE(note->text(), QStringLiteral("1 GO/NG run waits for the history"));
    QVERIFY(note->toolTip().contains(QStringLiteral("History.db")));
    QVERIFY(QDir(path).removeRecursively());
    // Once the directory is gone, retry stores the waiting run and the note hides.
    bench.history.retry();
    QTRY_VERIFY(!note->isVisible());
    QCOMPARE(StoredRuns(bench.historyDir.path()).size(), 1);
}

// Runs of two recorder names: the counts and yield per name and in all, the runs newest first,
// the rows of the run picked, a search by serial number, and the filtered list exported.
void TestHistoryView::historyPageShowsYieldRowsAndExportsTheFilteredList()
{
    QTemporaryDir data;
    {
        HistoryDatabase database(localTarget(localHistoryPath(data.path())));
        const HistoryRun runs[] = {
            Fixture(1, "LineA", "A-1", "Pass"),         Fixture(2, "LineA", "A-2", "NoPass"),
            Fixture(3, "LineA", "A-3", "Pass"),         Fixture(4, "LineB", "B-1", "Pass"),
            Fixture(5, "LineB", "B'2", "NoPass", true),
        };
        for (const HistoryRun& run : runs)
            QCOMPARE(database.storeRun(run), QString());
    }
    GoNGHistory history(data.path());
    TForm_GoNGTable manager(data.path());
    auto* view = new HistoryView(history, manager.exporter());
    manager.addPage(view, QStringLiteral("History"));
    manager.show();
    // Index 1 shows the page just added.
    manager.findChild<QTabWidget*>()->setCurrentIndex(1);
    QVERIFY(manager.width() > 387);
    auto* yields = view->findChild<QTableView*>(QStringLiteral("historyYields"));
    auto* runs = view->findChild<QTableView*>(QStringLiteral("historyRuns"));
    auto* rows = view->findChild<QTableView*>(QStringLiteral("historyRows"));
    QTRY_COMPARE(yields->model()->rowCount(), 3);
    QCOMPARE(UnnamedControls(*view).join(", "), QString());
    QCOMPARE(Column(*yields->model(), 0), (QStringList{"LineA", "LineB", "All"}));
    // Column 2 counts stopped runs: LineA has none, and LineB has one, B'2.
    QCOMPARE(Column(*yields->model(), 1), (QStringList{"3", "2", "5"}));
    QCOMPARE(Column(*yields->model(), 2), (QStringList{"0", "1", "1"}));
    // Yield leaves stopped runs out. LineA has 2 passes of 3 = 66.7, LineB has 1 of its 1
    // unstopped run = 100.0, and All has 3 of 4 = 75.0. Locale formatting matches the decimal
    // separator the view uses.
    const QString twoThirds = QLocale().toString(200.0 / 3, 'f', 1);
    QCOMPARE(Column(*yields->model(), 5), (QStringList{twoThirds, QLocale().toString(100.0, 'f', 1),
                                                       QLocale().toString(75.0, 'f', 1)}));
    // Newest first, following the Fixture start times.
    QCOMPARE(Column(*runs->model(), 3), (QStringList{"B'2", "B-1", "A-3", "A-2", "A-1"}));
    // the newest run is picked, and its rows shown
    QTRY_COMPARE(rows->model()->rowCount(), 2);
    // B'2 failed, so its first row carries NoPass.
    QCOMPARE(rows->model()->index(0, 6).data().toString(), QStringLiteral("NoPass"));

    auto* serial = view->findChild<QLineEdit*>(QStringLiteral("historySerial"));
    QTest::keyClicks(serial, QStringLiteral("B'2"));
    QTest::keyClick(serial, Qt::Key_Return);
    QTRY_COMPARE(runs->model()->rowCount(), 1);
    // The counts follow the search and keep only the recorder that has a match.
    QTRY_COMPARE(Column(*yields->model(), 0), QStringList{"LineB"});

    // Cleared so only the recorder filter applies to the next search.
    serial->clear();
    auto* recorder = view->findChild<QComboBox*>(QStringLiteral("historyRecorder"));
    // A result above 0 means LineA is listed but is not the first entry.
    QVERIFY(recorder->findText(QStringLiteral("LineA")) > 0);
    recorder->setCurrentText(QStringLiteral("LineA"));
    view->findChild<QPushButton*>(QStringLiteral("historySearch"))->click();
    QTRY_COMPARE(runs->model()->rowCount(), 3);

    QTemporaryDir handedOn;
    const QString textFile = handedOn.filePath(QStringLiteral("runs.txt"));
    QStringList workbooks;
    // The file chooser always answers textFile, and the workbook opener records the path it is
    // given and reports success.
    manager.exporter().setDesktop({[&](QWidget*) { return textFile; },
                                   [&](const QString& path) {
                                       workbooks << path;
                                       return true;
                                   },
                                   handedOn.filePath(QStringLiteral("workbooks")),
                                   {}});
    view->findChild<QRadioButton*>(QStringLiteral("historyExportText"))->setChecked(true);
    view->findChild<QPushButton*>(QStringLiteral("historyExport"))->click();
    QTRY_VERIFY(QFileInfo::exists(textFile));
    QFile text(textFile);
    QVERIFY(text.open(QIODevice::ReadOnly));
    const QList<QByteArray> lines = text.readAll().split('\n');
    QCOMPARE(lines.size(), 5); // the titles, three runs, and the end of the last line
    QVERIFY(lines[0].startsWith("Started\tEnded\tRecorder name\tSerial number\tVerdict\t"));
    // The export keeps the list's order, so A-3, the newest LineA run, comes first and A-1 is
    // third.
    QVERIFY(lines[1].contains("\tLineA\tA-3\tPass\t"));
    QVERIFY(lines[3].contains("\tLineA\tA-1\tPass\t"));

    view->findChild<QRadioButton*>(QStringLiteral("historyExportWorkbook"))->setChecked(true);
    view->findChild<QPushButton*>(QStringLiteral("historyExport"))->click();
    QTRY_COMPARE(workbooks.size(), 1);
    const XlsxContents workbook = ReadXlsx(workbooks.first());
    QVERIFY2(workbook.error.isEmpty(), qPrintable(workbook.error));
    QCOMPARE(workbook.cells.value(QStringLiteral("D1")), Text(QStringLiteral("Serial number")));
    // Column D holds serial numbers; row 1 is the titles, so A-1, the third run, lands in row 4
    // and nothing follows it.
    QCOMPARE(workbook.cells.value(QStringLiteral("D4")), Text(QStringLiteral("A-1")));
    QVERIFY(!workbook.cells.contains(QStringLiteral("D5")));
    QVERIFY2(errors.isEmpty(), qPrintable(errors.join('\n')));
}

// The history moves to a server that hangs: a search empties the counts and the list at once,
// says that it waits and for how long, and gives up with a message.
void TestHistoryView::searchOfAHangingServerSaysItWaitsAndGivesUp()
{
    PostgresServer server;
    QVERIFY2(server.isRunning(), qPrintable(server.error()));
    QCOMPARE(server.createDatabase(QStringLiteral("hanging")), QString());
    QTemporaryDir data;
    {
        HistoryDatabase database(localTarget(localHistoryPath(data.path())));
        QCOMPARE(database.storeRun(Fixture(1, "LineA", "A-1", "Pass")), QString());
    }
    HistoryTimeLimits limits;
    // The answer limit is well under the 10000 ms wait below, so giving up can be observed.
    limits.serverAnswerMs = 2500;
    GoNGHistory history(data.path(), limits);
    TForm_GoNGTable manager(data.path());
    auto* view = new HistoryView(history, manager.exporter());
    manager.addPage(view, QStringLiteral("History"));
    manager.show();
    manager.findChild<QTabWidget*>()->setCurrentIndex(1);
    auto* yields = view->findChild<QTableView*>(QStringLiteral("historyYields"));
    auto* runs = view->findChild<QTableView*>(QStringLiteral("historyRuns"));
    auto* status = view->findChild<QLabel*>(QStringLiteral("historyStatus"));
    QTRY_COMPARE(runs->model()->rowCount(), 1);

    HistorySettings settings;
    settings.useServer = true;
    settings.server = server.server(QStringLiteral("hanging"));
    // The server is paused before the switch, yet applySettings still returns no error, so the
    // switch itself does not wait for an answer.
    QVERIFY2(server.pause(), qPrintable(server.error()));
    QCOMPARE(history.applySettings(settings, QString()), QString());
    view->search();
    // Both tables are checked right after search without polling: they empty at once, before any
    // answer could come.
    QCOMPARE(yields->model()->rowCount(), 0);
    QCOMPARE(runs->model()->rowCount(), 0);
    QVERIFY2(status->text().startsWith(QStringLiteral("Searching")), qPrintable(status->text()));
    // A later status says how long it has waited for an answer.
    QTRY_VERIFY2(status->text().contains(QStringLiteral("s for an answer")),
                 qPrintable(status->text()));
    QTRY_VERIFY2_WITH_TIMEOUT(status->text().contains(QStringLiteral("the server does not answer")),
                              qPrintable(status->text()), 10000);
    QCOMPARE(runs->model()->rowCount(), 0);
    // Resumed before the server object goes out of scope.
    QVERIFY(server.resume());
}

QTEST_MAIN(TestHistoryView)
#include "tst_historyview.moc"
