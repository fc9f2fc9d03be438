/*
 * Exercises the program, GO/NG and scan table models directly, using the rule that each step fills
 * three consecutive rows, one per channel, so row r belongs to step r / 3 and channel r % 3 + 1.
 * The step records hold one entry per step, with per-channel arrays indexed from zero and a single
 * Time. The accessors such as voltage, setting and start take one-based channel numbers. The
 * helpers read displayed text, and MarkedSteps tags each step through its first row so that
 * reordering can be traced in the records.
 */
#include "GoNGListModel.h"
#include "ProgramListModel.h"
#include "ScanTableModel.h"

#include <QAbstractItemModelTester>
#include <QtTest>

namespace {

// Reads the display text of one cell and converts it to a string, so an empty cell compares equal
// to QString().
QString Text(const QAbstractItemModel& model, int row, int column)
{
    return model.index(row, column).data().toString();
}

// Collects the display texts of one column from top to bottom over every row, which makes three
// entries per step.
QStringList Column(const QAbstractItemModel& model, int column)
{
    QStringList texts;
    for (int row = 0; row < model.rowCount(); ++row)
        texts << Text(model, row, column);
    return texts;
}

// A program list of `steps` steps whose channel 1 voltages are "s1", "s2", ... so that each
// step can be told by its record.
void MarkedSteps(ProgramListModel& list, int steps)
{
    // SetDefaults leaves exactly one step, so appending steps - 1 more gives the requested count.
    list.SetDefaults();
    for (int step = 1; step < steps; ++step)
        list.appendStep();
    // Writing into the first row of a step sets channel 1, which is Voltage[0] of that step's
    // record.
    for (int step = 0; step < steps; ++step)
        list.setData(list.index(StepListModel::firstRow(step), ProgramListModel::VoltageColumn),
                     QStringLiteral("s%1").arg(step + 1));
}

// Reads each record's channel 1 voltage; a step added by the operation under test shows its
// default "1".
QStringList Marks(const ProgramListModel& list)
{
    QStringList marks;
    for (const TProgramStep& step : list.records())
        marks << QString::fromLatin1(step.Voltage[0]);
    return marks;
}

} // namespace

// The sequence tables without any view: list operations, the copy of edits into the step
// records, loading, a run's results and the scan table's stored cells. Every model is watched
// by QAbstractItemModelTester, so the signals a view relies on are checked as well.
class TestSequenceModels : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    // Resets the default locale after every test, because the loading test switches to German and
    // a failed check there would otherwise leak the locale into later tests.
    void cleanup() { QLocale::setDefault(QLocale::c()); }

    void startupLists();
    void listOperations_data();
    void listOperations();
    void programEditsReachTheirRecords();
    void goNGEditsReachTheirRecords();
    void cellsOutsideTheRecordsAreNotEditable();
    void loadingShowsRecordsAndKeepsResults();
    void resultsMoveWithTheirSteps();
    void refillPutsBackTheFirstTime();
    void scanStoredCells();
};

void TestSequenceModels::startupLists()
{
    ProgramListModel program;
    QAbstractItemModelTester programTester(&program);
    QCOMPARE(program.rowCount(), 0);
    program.SetDefaults();
    // One default step fills three rows, one per channel.
    QCOMPARE(program.rowCount(), 3);
    QCOMPARE(Column(program, StepListModel::StepNumberColumn), (QStringList{"1", "1", "1"}));
    QCOMPARE(Column(program, StepListModel::ChannelColumn), (QStringList{"1", "2", "3"}));
    QCOMPARE(Column(program, ProgramListModel::VoltageColumn), (QStringList{"1", "1", "1"}));
    QCOMPARE(Column(program, ProgramListModel::CurrentColumn), (QStringList{"1", "1", "1"}));
    QCOMPARE(Column(program, ProgramListModel::TimeColumn), (QStringList{"1", "1", "1"}));
    // The records agree with a default-constructed step, so the defaults shown in the cells are
    // those of TProgramStep.
    QCOMPARE(program.records(), QVector<TProgramStep>{TProgramStep()});

    GoNGListModel goNG;
    QAbstractItemModelTester goNGTester(&goNG);
    goNG.SetDefaults();
    QCOMPARE(Column(goNG, StepListModel::ChannelColumn), (QStringList{"1", "2", "3"}));
    QCOMPARE(Column(goNG, GoNGListModel::SettingColumn), (QStringList{"1", "1", "1"}));
    QCOMPARE(Column(goNG, GoNGListModel::MaxColumn), (QStringList{"1", "1", "1"}));
    QCOMPARE(Column(goNG, GoNGListModel::MinColumn), (QStringList{"0", "0", "0"}));
    QCOMPARE(Column(goNG, GoNGListModel::MeasuredColumn), (QStringList{"", "", ""}));
    QCOMPARE(Column(goNG, GoNGListModel::VerdictColumn), (QStringList{"", "", ""}));
    // time(0) returns the step's value as a double, while the grid shows it as "1".
    QCOMPARE(goNG.time(0), 1.0);
    QCOMPARE(goNG.records(), QVector<TGoNGStep>{TGoNGStep()});
    QCOMPARE(goNG.recorderName(), QStringLiteral("GoNG"));
}

void TestSequenceModels::listOperations_data()
{
    QTest::addColumn<int>("steps");
    QTest::addColumn<QString>("operation");
    QTest::addColumn<int>("row");
    QTest::addColumn<QStringList>("marks"); // "1": a new default step

    QTest::newRow("append") << 2 << "append" << -1 << QStringList{"s1", "s2", "1"};
    // Row 4 lies in step index 1 (4 / 3), so the new step goes in before s2.
    QTest::newRow("insert before step 2") << 2 << "insert" << 4 << QStringList{"s1", "1", "s2"};
    // Without a row, the new step goes in at the front.
    QTest::newRow("insert without a row") << 2 << "insert" << -1 << QStringList{"1", "s1", "s2"};
    // Row 6 falls in step index 2, which does not exist with two steps, so the new step is
    // appended.
    QTest::newRow("insert past the end") << 2 << "insert" << 6 << QStringList{"s1", "s2", "1"};
    // Row 5 gives 5 / 3 = 1, so s2 is removed.
    QTest::newRow("delete step 2") << 3 << "delete" << 5 << QStringList{"s1", "s3"};
    QTest::newRow("delete the last step") << 3 << "delete" << 8 << QStringList{"s1", "s2"};
    // Deleting the only step is refused, and the list keeps at least one step.
    QTest::newRow("the only step stays") << 1 << "delete" << 0 << QStringList{"s1"};
    QTest::newRow("delete without a row") << 2 << "delete" << -1 << QStringList{"s1", "s2"};
}

void TestSequenceModels::listOperations()
{
    QFETCH(int, steps);
    QFETCH(QString, operation);
    QFETCH(int, row);
    QFETCH(QStringList, marks);
    ProgramListModel list;
    QAbstractItemModelTester tester(&list);
    MarkedSteps(list, steps);

    if (operation == QLatin1String("append"))
        list.appendStep();
    else if (operation == QLatin1String("insert"))
        list.insertStep(row);
    else
        list.deleteStep(row);

    QCOMPARE(Marks(list), marks);
    QCOMPARE(list.stepCount(), marks.size());
    // Three rows per step must follow the records after each operation.
    QCOMPARE(list.rowCount(), 3 * marks.size());
    for (int r = 0; r < list.rowCount(); ++r) {
        // Step numbers are renumbered from the row position, not carried with the step.
        const int step = r / 3;
        QCOMPARE(Text(list, r, StepListModel::StepNumberColumn), QString::number(step + 1));
        // the start-up step keeps its labels wherever it moves; every other step has "CH" ones
        const bool startup = marks.at(step) == QLatin1String("s1");
        QCOMPARE(Text(list, r, StepListModel::ChannelColumn),
                 (startup ? QString() : QStringLiteral("CH")) + QString::number(r % 3 + 1));
    }
}

void TestSequenceModels::programEditsReachTheirRecords()
{
    ProgramListModel list;
    QAbstractItemModelTester tester(&list);
    list.SetDefaults();
    list.appendStep();
    QVector<TProgramStep> expected(2);

    // Row 5 is step 1, channel index 2 (5 % 3), so only Current[2] of the second record changes.
    QVERIFY(list.setData(list.index(5, ProgramListModel::CurrentColumn), "0.5"));
    expected[1].Current[2] = "0.5";
    // Any text is accepted and stored as is; "N" is not a number but is still copied into the
    // record.
    QVERIFY(list.setData(list.index(0, ProgramListModel::VoltageColumn), "N"));
    expected[0].Voltage[0] = "N";
    // any row of a step addresses its one time
    QVERIFY(list.setData(list.index(4, ProgramListModel::TimeColumn), "7"));
    expected[1].Time = 7.0;
    QCOMPARE(list.records(), expected);
    // All three rows of step 1 show the shared time after one edit.
    QCOMPARE(Column(list, ProgramListModel::TimeColumn).mid(3), (QStringList{"7", "7", "7"}));

    // the one time: what the record stores is what the cell shows and a run takes
    QVERIFY(list.setData(list.index(2, ProgramListModel::TimeColumn), "2,5"));
    QCOMPARE(list.records()[0].Time, 2.5);
    QCOMPARE(list.time(0), 2.5);
    QCOMPARE(Text(list, 0, ProgramListModel::TimeColumn), QStringLiteral("2.5"));
    // The one-based channel 1 maps to Voltage[0], and channel 3 maps to Current[2].
    QCOMPARE(list.voltage(0, 1), QStringLiteral("N"));
    QCOMPARE(list.current(1, 3), QStringLiteral("0.5"));
}

void TestSequenceModels::goNGEditsReachTheirRecords()
{
    GoNGListModel list;
    QAbstractItemModelTester tester(&list);
    list.SetDefaults();
    list.appendStep();
    list.appendStep();
    QVector<TGoNGStep> expected(3);

    // Row 1 is step 0, channel index 1, which lowerLimit(0, 2) reads back.
    QVERIFY(list.setData(list.index(1, GoNGListModel::MinColumn), "0.1"));
    expected[0].Min[1] = "0.1";
    // Row 8 is the last row of step 2, so it is Max[2].
    QVERIFY(list.setData(list.index(8, GoNGListModel::MaxColumn), "2"));
    expected[2].Max[2] = "2";
    // Row 3 is the first row of step 1, so it is Setting[0].
    QVERIFY(list.setData(list.index(3, GoNGListModel::SettingColumn), "12"));
    expected[1].Setting[0] = "12";
    QVERIFY(list.setData(list.index(5, GoNGListModel::TimeColumn), "3"));
    expected[1].Time = 3.0;
    QCOMPARE(list.records(), expected);
    QCOMPARE(list.lowerLimit(0, 2), QStringLiteral("0.1"));
    QCOMPARE(list.upperLimit(2, 3), QStringLiteral("2"));
    QCOMPARE(list.setting(1, 1), QStringLiteral("12"));
    QCOMPARE(list.time(1), 3.0);
}

void TestSequenceModels::cellsOutsideTheRecordsAreNotEditable()
{
    GoNGListModel list;
    QAbstractItemModelTester tester(&list);
    list.SetDefaults();
    const int shownOnly[] = {StepListModel::StepNumberColumn, StepListModel::ChannelColumn,
                             GoNGListModel::MeasuredColumn, GoNGListModel::VerdictColumn};
    // For each display-only column, the flags, setData and the shown text must agree that the cell
    // cannot be changed.
    for (int column : shownOnly) {
        const QModelIndex cell = list.index(0, column);
        QVERIFY(!(cell.flags() & Qt::ItemIsEditable));
        QVERIFY(!list.setData(cell, "5"));
        QCOMPARE(cell.data().toString(),
                 column == StepListModel::StepNumberColumn || column == StepListModel::ChannelColumn
                     ? QStringLiteral("1")
                     : QString());
    }
    // The refused writes left the record untouched.
    QCOMPARE(list.records(), QVector<TGoNGStep>{TGoNGStep()});
    for (int column : {GoNGListModel::SettingColumn, GoNGListModel::MaxColumn,
                       GoNGListModel::MinColumn, GoNGListModel::TimeColumn})
        QVERIFY(list.index(0, column).flags() & Qt::ItemIsEditable);
}

void TestSequenceModels::loadingShowsRecordsAndKeepsResults()
{
    GoNGListModel list;
    QAbstractItemModelTester tester(&list);
    list.SetDefaults();
    // A reading of 0.25 with a pass flag shows as measured "0.25" and verdict "Pass" on step 0,
    // channel 1.
    list.setReading(0, 1, GoNGReading{0.25, true});
    TGoNGStep loaded;
    loaded.Setting[0] = "5";
    loaded.Time = 2.5;

    // The time is formatted with the default locale, so 2.5 shows as "2,5" under German.
    QLocale::setDefault(QLocale(QLocale::German));
    list.load({loaded, TGoNGStep()});
    QCOMPARE(Text(list, 1, GoNGListModel::TimeColumn), QStringLiteral("2,5"));
    QLocale::setDefault(QLocale::c());
    // Two loaded steps make six rows, and loaded steps get "CH" channel labels, unlike the
    // start-up step.
    QCOMPARE(list.rowCount(), 6);
    QCOMPARE(Column(list, StepListModel::ChannelColumn),
             (QStringList{"CH1", "CH2", "CH3", "CH1", "CH2", "CH3"}));
    QCOMPARE(Text(list, 0, GoNGListModel::SettingColumn), QStringLiteral("5"));
    QCOMPARE(Text(list, 4, StepListModel::StepNumberColumn), QStringLiteral("2"));
    QCOMPARE(list.records(), (QVector<TGoNGStep>{loaded, TGoNGStep()}));
    // Loading replaces the records but keeps the results of steps that still exist; the new step 1
    // has none.
    QCOMPARE(list.result(0, 1).measured, QStringLiteral("0.25"));
    QCOMPARE(Text(list, 0, GoNGListModel::VerdictColumn), QStringLiteral("Pass"));
    QCOMPARE(list.result(1, 1).verdict, QString());

    // Shrinking to one step keeps step 0's result.
    list.load({TGoNGStep()});
    QCOMPARE(list.rowCount(), 3);
    QCOMPARE(list.result(0, 1).verdict, QStringLiteral("Pass"));
    QCOMPARE(list.time(0), 1.0);

    // SetDefaults clears the results and brings back the plain start-up labels.
    list.SetDefaults();
    QCOMPARE(list.result(0, 1).verdict, QString());
    QCOMPARE(Text(list, 0, StepListModel::ChannelColumn), QStringLiteral("1"));
}

void TestSequenceModels::resultsMoveWithTheirSteps()
{
    GoNGListModel list;
    QAbstractItemModelTester tester(&list);
    list.SetDefaults();
    list.appendStep();
    // Step 1, channel 3 is row 5.
    list.setReading(1, 3, GoNGReading{1.5, false});
    // Row 4 lies in step 1, so a new step goes before it and the reading moves to step 2, row 8 (2
    // * 3 + 2).
    list.insertStep(4);
    QCOMPARE(Text(list, 5, GoNGListModel::MeasuredColumn), QString());
    QCOMPARE(Text(list, 8, GoNGListModel::MeasuredColumn), QStringLiteral("1.5"));
    QCOMPARE(list.result(2, 3).verdict, QStringLiteral("NoPass"));
    // Row 8 now belongs to the step holding the only result, so deleting it leaves no verdict.
    list.deleteStep(8);
    QCOMPARE(list.stepCount(), 2);
    for (int row = 0; row < list.rowCount(); ++row)
        QCOMPARE(Text(list, row, GoNGListModel::VerdictColumn), QString());
}

void TestSequenceModels::refillPutsBackTheFirstTime()
{
    ProgramListModel list;
    QAbstractItemModelTester tester(&list);
    list.SetDefaults();
    list.appendStep();
    // A time of 0 still counts as present for refillEmptyFirstTime.
    QVERIFY(list.setData(list.index(0, ProgramListModel::TimeColumn), "0"));
    list.refillEmptyFirstTime(); // a time is there, 0 s too: nothing changes
    // Emptying step 1's time stores NaN, and the refill does not touch it.
    QVERIFY(list.setData(list.index(3, ProgramListModel::TimeColumn), QString()));
    list.refillEmptyFirstTime(); // only the first step's time is refilled
    QCOMPARE(list.time(0), 0.0);
    QVERIFY(std::isnan(list.time(1)));

    // an emptied time is no time, in the cell and in the record the files store
    QVERIFY(list.setData(list.index(0, ProgramListModel::TimeColumn), QString()));
    QCOMPARE(Column(list, ProgramListModel::TimeColumn).mid(0, 3), (QStringList{"", "", ""}));
    QVERIFY(std::isnan(list.records()[0].Time));
    // With step 0's time emptied, the refill restores the default of 1 in all three of its rows
    // and in the record.
    list.refillEmptyFirstTime();
    QCOMPARE(Column(list, ProgramListModel::TimeColumn).mid(0, 3), (QStringList{"1", "1", "1"}));
    QCOMPARE(list.records()[0].Time, 1.0);
}

void TestSequenceModels::scanStoredCells()
{
    ScanTableModel table;
    QAbstractItemModelTester tester(&table);
    table.SetDefaults();
    QCOMPARE(Column(table, ScanTableModel::ChannelColumn), (QStringList{"1", "2", "3"}));
    // The cells are stored four per channel, as start, stop, increment and interval, giving twelve
    // for three channels.
    QCOMPARE(table.storedCells(),
             (QStringList{"1", "6", "1", "1", "1", "6", "1", "1", "1", "6", "1", "1"}));

    // The three interval slots are at 3, 7 and 11; the one at 11 ("4") is taken and written back
    // into all three slots.
    table.setStoredCells({"0", "1", "0.3", "2", "N", "", "", "3", "1", "2", "1", "4"});
    QCOMPARE(table.interval(), QStringLiteral("4")); // the last interval slot stands
    QCOMPARE(Column(table, ScanTableModel::IntervalColumn), (QStringList{"4", "4", "4"}));
    QCOMPARE(table.storedCells(),
             (QStringList{"0", "1", "0.3", "4", "N", "", "", "4", "1", "2", "1", "4"}));
    // start(2) reads cell 4, the first cell of the second group, stop(1) reads cell 1 and
    // increment(1) reads cell 2.
    QCOMPARE(table.start(2), QStringLiteral("N"));
    QCOMPARE(table.stop(1), QStringLiteral("1"));
    QCOMPARE(table.increment(1), QStringLiteral("0.3"));

    table.setStoredCells({"9", "8"}); // a short file sets what it holds
    // Cells past the two given keep their earlier values.
    QCOMPARE(table.storedCells().mid(0, 4), (QStringList{"9", "8", "0.3", "4"}));

    // The interval column accepts an empty value, but the channel column refuses writes.
    QVERIFY(table.setData(table.index(2, ScanTableModel::IntervalColumn), QString()));
    QVERIFY(!table.setData(table.index(0, ScanTableModel::ChannelColumn), "7"));
    // refillEmptyFirstTime puts back an empty interval as "1".
    table.refillEmptyFirstTime();
    QCOMPARE(table.interval(), QStringLiteral("1"));
}

QTEST_GUILESS_MAIN(TestSequenceModels)
#include "tst_sequencemodels.moc"
