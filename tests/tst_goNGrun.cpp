#include "ErrorReport.h"
#include "GoNGListModel.h"
#include "GoNGResultKeeper.h"
#include "SequenceGrid.h"
#include "TDBGridExport.h"
#include "TForm_GoNGTable.h"
#include "TForm_Main.h"
#include "support/MainWindowOnSim.h"
#include "support/ResultTable.h"
#include "support/XlsxContents.h"

#include <QComboBox>
#include <QPushButton>
#include <QRadioButton>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QTabWidget>
#include <QTableView>
#include <QTemporaryDir>
#include <QTimer>
#include <QtTest>

namespace {

// Channel 1 draws 0.5 A through its 10 ohm load, channel 2 is held at its 1 A current limit by a
// 1 ohm load.
struct ConnectedWindow : MainWindowOnSim
{
    ConnectedWindow() : MainWindowOnSim(QStringLiteral("1=10,2=1,3=100")) {}
};

} // namespace

// A GO/NG run of the real main window against the simulator: channel 1 draws 0.5 A through its
// 10 ohm load and passes, channel 2 is held at its 1 A current limit by a 1 ohm load and fails,
// channel 3 takes no part.
class TestGoNGRun : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void initTestCase();
    void runRecordsVerdictsAndStopRecordsNothing();
    void managerShowsExportsCorrectsAndDeletesTheRecordedTable();

private:
    QStringList errors;
};

void TestGoNGRun::initTestCase()
{
    ErrorReport::setPresenter([this](const QString& text) { errors << text; });
}

void TestGoNGRun::runRecordsVerdictsAndStopRecordsNothing()
{
    ConnectedWindow bench;
    QVERIFY(bench.settingsError.isEmpty());
    QVERIFY(bench.showConnected());
    const QTemporaryDir& programDir = bench.programDir;
    TForm_Main& window = bench.window;

    // the outputs are the operator's: switched on for the test
    for (const char* channel : {"1", "2", "3"}) {
        bench.core.instrument().AppendCommand(QByteArray("INST:NSEL ") + channel + ";:Syst:Err?\n");
        bench.core.instrument().AppendCommand("OUTP 1;:Syst:Err?\n");
    }

    auto* grid = window.findChild<SequenceGrid*>(QStringLiteral("TeThemeStringGridGoNg"));
    auto* run = window.findChild<QPushButton*>(QStringLiteral("TeThemeButton_GoNGRun"));
    auto* stop = window.findChild<QPushButton*>(QStringLiteral("TeThemeButton_GoNGStop"));
    auto* channelTabs = window.findChild<QTabWidget*>(QStringLiteral("TeThemePageControl1"));
    QVERIFY(grid && run && stop && channelTabs);
    QAbstractItemModel* goNG = grid->model();
    const auto edit = [goNG](int row, int column, const QString& text) {
        QVERIFY(goNG->setData(goNG->index(row, column), text));
    };
    const QStringList rows[] = {{"5", "1", "0.2"}, {"5", "0.5", "0"}, {"5", "N", "0"}};
    for (int row = 0; row < 3; ++row) {
        edit(row, GoNGListModel::SettingColumn, rows[row][0]);
        edit(row, GoNGListModel::MaxColumn, rows[row][1]);
        edit(row, GoNGListModel::MinColumn, rows[row][2]);
    }
    // a step long enough that it ends only when the test ends it, as its timer would
    edit(0, GoNGListModel::TimeColumn, QStringLiteral("600"));
    auto* stepTimer = bench.core.findChild<QTimer*>(QStringLiteral("Timer_RunGoNG"));
    QVERIFY(stepTimer);

    run->click();
    QVERIFY(bench.core.GoNGRunning());
    QVERIFY(!channelTabs->isEnabled());
    QVERIFY(!grid->isEnabled());
    QVERIFY(stepTimer->isActive());
    QCOMPARE(stepTimer->interval(), 600000);
    const QModelIndex verdict1 = goNG->index(0, GoNGListModel::VerdictColumn);
    const QModelIndex verdict2 = goNG->index(1, GoNGListModel::VerdictColumn);
    QTRY_COMPARE(verdict1.data().toString(), QStringLiteral("Pass"));
    QTRY_COMPARE(verdict2.data().toString(), QStringLiteral("NoPass"));
    QVERIFY(QMetaObject::invokeMethod(stepTimer, "timeout"));
    QVERIFY(!bench.core.GoNGRunning());
    QVERIFY(grid->isEnabled());
    QVERIFY(channelTabs->isEnabled());

    // the table is written beside the window
    QTRY_COMPARE(bench.core.results().pending(), 0);
    const QString table = programDir.filePath(QStringLiteral("db/GoNG.db"));
    const QList<QStringList> recorded = ReadResultTable(table);
    QCOMPARE(recorded.size(), 3);
    QCOMPARE(recorded[0], (QStringList{"1", "5", "0.5", "1", "0.2", "Pass"}));
    QCOMPARE(recorded[1], (QStringList{"2", "5", "1", "0.5", "0", "NoPass"}));
    QCOMPARE(recorded[2], (QStringList{"3", "N", "N", "N", "N", "N"}));
    QVERIFY2(errors.isEmpty(), qPrintable(errors.join('\n')));

    // a run stopped by the operator records nothing
    edit(1, GoNGListModel::MaxColumn, QStringLiteral("3"));
    run->click();
    QTRY_COMPARE(verdict2.data().toString(), QStringLiteral("Pass")); // judged in this run
    stop->click();
    QVERIFY(!bench.core.GoNGRunning());
    QVERIFY(!stepTimer->isActive());
    // the end of the step, were it still to come, would not record the stopped run either
    QVERIFY(QMetaObject::invokeMethod(stepTimer, "timeout"));
    QCOMPARE(ReadResultTable(table), recorded);
    // the cells of the stopped run stay
    QCOMPARE(verdict2.data().toString(), QStringLiteral("Pass"));
}

namespace {

// What the operator saw in the GoNG Manager while it was open.
struct ManagerVisit
{
    bool modal = false;
    QStringList listed;
    QList<QStringList> shown; // after Display
};

// Opens the GoNG Manager with "Report Operation", runs `visit` inside its modal loop and closes
// the window as the operator does.
void WhileManagerOpen(TForm_Main& window, const std::function<void(TForm_GoNGTable&)>& visit)
{
    auto* manager = window.findChild<TForm_GoNGTable*>();
    auto* reportOperation =
        window.findChild<QPushButton*>(QStringLiteral("TeThemeButton_ReportOperation"));
    QTimer::singleShot(0, manager, [manager, &visit] {
        visit(*manager);
        manager->findChild<QPushButton*>(QStringLiteral("TeThemeButton5"))->click();
    });
    reportOperation->click();
}

QTableView& ManagerGrid(TForm_GoNGTable& manager)
{
    return *manager.findChild<QTableView*>(QStringLiteral("DBGrid1"));
}

void Press(TForm_GoNGTable& manager, const char* button)
{
    manager.findChild<QPushButton*>(QLatin1String(button))->click();
}

// Looks at the list, presses Display when there is a table, and notes what the grid shows.
ManagerVisit VisitManager(TForm_Main& window)
{
    ManagerVisit visit;
    WhileManagerOpen(window, [&visit](TForm_GoNGTable& manager) {
        visit.modal = QApplication::activeModalWidget() == &manager;
        const auto* names = manager.findChild<QComboBox*>(QStringLiteral("TeThemeComboBox1"));
        for (int item = 0; item < names->count(); ++item)
            visit.listed << names->itemText(item);
        Press(manager, "TeThemeButton6");
        const QAbstractItemModel& rows = *ManagerGrid(manager).model();
        for (int row = 0; row < rows.rowCount(); ++row) {
            QStringList fields;
            for (int column = 0; column < rows.columnCount(); ++column)
                fields << rows.index(row, column).data().toString();
            visit.shown << fields;
        }
    });
    return visit;
}

// The delimited text the exporter writes for `rows` under the table's field names.
QByteArray TabSeparated(const QList<QStringList>& rows)
{
    QByteArray text = "Channel\tSetting\tReal\tMax\tMin\tPass\r\n";
    for (const QStringList& row : rows)
        text += row.join(QLatin1Char('\t')).toLatin1() + "\r\n";
    return text;
}

} // namespace

// A completed run's table in the GoNG Manager, opened from the GO/NG page as the operator does:
// shown, handed on as text and workbook, corrected, deleted.
void TestGoNGRun::managerShowsExportsCorrectsAndDeletesTheRecordedTable()
{
    ConnectedWindow bench;
    QVERIFY(bench.settingsError.isEmpty());
    QVERIFY(bench.showConnected());
    const QTemporaryDir& programDir = bench.programDir;
    TForm_Main& window = bench.window;
    bench.core.instrument().AppendCommand("OUTP 1;:Syst:Err?\n");
    QVERIFY(window.findChild<TForm_GoNGTable*>());

    // before any run: the result folder is made, and there is nothing to list
    const ManagerVisit first = VisitManager(window);
    QVERIFY(first.modal);
    QVERIFY(QFileInfo(programDir.filePath(QStringLiteral("db"))).isDir());
    QCOMPARE(first.listed, QStringList());

    auto* run = window.findChild<QPushButton*>(QStringLiteral("TeThemeButton_GoNGRun"));
    auto* grid = window.findChild<SequenceGrid*>(QStringLiteral("TeThemeStringGridGoNg"));
    auto* stepTimer = bench.core.findChild<QTimer*>(QStringLiteral("Timer_RunGoNG"));
    QVERIFY(run && grid && stepTimer);
    QAbstractItemModel* goNG = grid->model();
    QVERIFY(goNG->setData(goNG->index(0, GoNGListModel::SettingColumn), QStringLiteral("5")));
    QVERIFY(goNG->setData(goNG->index(0, GoNGListModel::MaxColumn), QStringLiteral("1")));
    QVERIFY(goNG->setData(goNG->index(0, GoNGListModel::MinColumn), QStringLiteral("0.2")));
    run->click();
    QTRY_COMPARE(goNG->index(0, GoNGListModel::VerdictColumn).data().toString(),
                 QStringLiteral("Pass"));
    // the end of the step's time
    QVERIFY(QMetaObject::invokeMethod(stepTimer, "timeout"));
    QTRY_COMPARE(bench.core.results().pending(), 0);
    const QList<QStringList> recorded =
        ReadResultTable(programDir.filePath(QStringLiteral("db/GoNG.db")));
    QCOMPARE(recorded.size(), 3);

    const ManagerVisit second = VisitManager(window);
    QVERIFY(second.modal);
    QCOMPARE(second.listed, QStringList{"GoNG.db"});
    QCOMPARE(second.shown, recorded);

    // handed on as text and as a workbook, one cell corrected, then the table deleted
    QTemporaryDir handedOn;
    const QString textFile = handedOn.filePath(QStringLiteral("results.txt"));
    QStringList workbooks;
    WhileManagerOpen(window, [&](TForm_GoNGTable& manager) {
        Press(manager, "TeThemeButton6");
        manager.findChild<TDBGridExport*>()->setDesktop(
            {[&](QWidget*) { return textFile; },
             [&](const QString& path) {
                 workbooks << path;
                 return true;
             },
             handedOn.filePath(QStringLiteral("workbooks")),
             {}});
        manager.findChild<QRadioButton*>(QStringLiteral("TeThemeRadioButton3"))->setChecked(true);
        Press(manager, "TeThemeButton3");
        manager.findChild<QRadioButton*>(QStringLiteral("TeThemeRadioButton4"))->setChecked(true);
        Press(manager, "TeThemeButton3");
        QAbstractItemModel& rows = *ManagerGrid(manager).model();
        QVERIFY(rows.setData(rows.index(1, 5), QStringLiteral("Pass")));
    });
    QFile text(textFile);
    QVERIFY(text.open(QIODevice::ReadOnly));
    QCOMPARE(text.readAll(), TabSeparated(recorded));
    QCOMPARE(workbooks.size(), 1);
    const XlsxContents workbook = ReadXlsx(workbooks.first());
    QVERIFY2(workbook.error.isEmpty(), qPrintable(workbook.error));
    const QString columns = QStringLiteral("ABCDEF");
    const QStringList titles{"Channel", "Setting", "Real", "Max", "Min", "Pass"};
    for (int column = 0; column < titles.size(); ++column)
        QCOMPARE(workbook.cells.value(columns[column] + QStringLiteral("1")), Text(titles[column]));
    for (int row = 0; row < recorded.size(); ++row) {
        const QString line = QString::number(row + 2);
        QCOMPARE(workbook.cells.value(QStringLiteral("A") + line), Number(recorded[row][0]));
        QCOMPARE(workbook.cells.value(QStringLiteral("F") + line).text, recorded[row][5]);
    }
    QList<QStringList> corrected = recorded;
    corrected[1][5] = QStringLiteral("Pass");
    QCOMPARE(ReadResultTable(programDir.filePath(QStringLiteral("db/GoNG.db"))), corrected);

    QStringList listedAfterDeletion;
    WhileManagerOpen(window, [&](TForm_GoNGTable& manager) {
        manager.setConfirmation([](QWidget*, const QString&) { return true; });
        Press(manager, "TeThemeButton7");
        const auto* names = manager.findChild<QComboBox*>(QStringLiteral("TeThemeComboBox1"));
        for (int item = 0; item < names->count(); ++item)
            listedAfterDeletion << names->itemText(item);
    });
    QCOMPARE(listedAfterDeletion, QStringList());
    QVERIFY(!QFileInfo::exists(programDir.filePath(QStringLiteral("db/GoNG.db"))));
    QVERIFY2(errors.isEmpty(), qPrintable(errors.join('\n')));
}

QTEST_MAIN(TestGoNGRun)
#include "tst_goNGrun.moc"
