/*
 * Tests the GO/NG table browser by recording result tables on disk, opening them with
 * GoNGTableBrowser and working through its GoNGTableModel. Each test compares what the model
 * shows, read cell by cell with ModelRows, with what ReadResultTable finds in the file.
 * OtherProgram acts as a second connection that deletes, renames or locks the table behind the
 * browser. Failures are observed two ways: open() returns an error text, and errors during edits
 * arrive through the errorOccurred signal.
 */
#include "GoNGResultStore.h"
#include "GoNGTableBrowser.h"
#include "GoNGTableModel.h"
#include "support/FileBytes.h"
#include "support/OtherProgram.h"
#include "support/RecordedResults.h"
#include "support/ResultTable.h"

#include <QSignalSpy>
#include <QTemporaryDir>
#include <QtTest>

namespace {

// More rows than the model holds pages of.
constexpr int kLargeSteps = 3000;
// Each recorded step yields three rows, as the checks below show (two steps give six rows), so
// 3000 steps give 9000 rows.
constexpr int kLargeRows = 3 * kLargeSteps;

// Reads every cell through data().toString(), giving the same list-of-fields shape as
// ReadResultTable so the two compare directly. Only the rows that rowCount() reports are read, so
// a model that fetched lazily would show up as too few rows.
QList<QStringList> ModelRows(const QAbstractItemModel& model)
{
    QList<QStringList> rows;
    for (int row = 0; row < model.rowCount(); ++row) {
        QStringList fields;
        for (int column = 0; column < model.columnCount(); ++column)
            fields << model.index(row, column).data().toString();
        rows << fields;
    }
    return rows;
}

// Builds the exact text open() must return. The path goes through toNativeSeparators, so on
// Windows "a/b.db" appears as "a\b.db".
QString ShowError(const QString& path, const QString& cause)
{
    return QStringLiteral("Cannot show the table \"%1\": %2")
        .arg(QDir::toNativeSeparators(path), cause);
}

// What keeps a table file from being shown.
enum class Fault
{
    // Each value names one way of spoiling the table file before it is opened; the data function
    // pairs each with the cause text expected in the error.
    TextFile,
    ExclusiveLock,
    NoResultTable,
    Folder,
    Missing,
};

} // namespace

// Needed so that QTest::addColumn<Fault> and QFETCH can carry the enum inside a QVariant.
Q_DECLARE_METATYPE(Fault)

class TestGoNGTableBrowser : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void showsTheRowsOfARecordedTable();
    void anyRowOfALargeTableIsReachedAtOnce_data();
    void anyRowOfALargeTableIsReachedAtOnce();
    void editWhileRowsRemainToBeReadKeepsTheRows();
    void changeReachesOnlyItsRowAmongEqualRows_data();
    void changeReachesOnlyItsRowAmongEqualRows();
    void changeToRowsChangedElsewhereIsRefusedAndTheTableShownAnew_data();
    void changeToRowsChangedElsewhereIsRefusedAndTheTableShownAnew();
    void fieldsTakeWhatTheirLayoutHolds_data();
    void fieldsTakeWhatTheirLayoutHolds();
    void appendedRowGoesAfterTheLastRowOfTheTable();
    void failureToShowNamesTheFileAndTheCause_data();
    void failureToShowNamesTheFileAndTheCause();
    void refusedChangeIsReportedAndUndone();

private:
    // Shared by the tests that keep their table; each uses its own table name. Tests that rewrite
    // or spoil a table in every data row use a local QTemporaryDir instead.
    QTemporaryDir m_programDir;
};

void TestGoNGTableBrowser::showsTheRowsOfARecordedTable()
{
    // Two steps give six rows; row 1 is also checked against literal values, so a model and reader
    // that agreed on wrong data would still fail.
    const QString path = RecordResults(m_programDir.path(), "Shown", 2, {"Pass", "NoPass"}, true);
    GoNGTableBrowser browser;
    // An empty string from open() means success; on failure it carries the message built by
    // ShowError.
    QCOMPARE(browser.open(path), QString());
    QCOMPARE(browser.path(), path);
    GoNGTableModel& model = *browser.model();
    QCOMPARE(model.columnCount(), 6);
    QStringList titles;
    for (int column = 0; column < model.columnCount(); ++column)
        titles << model.headerData(column, Qt::Horizontal).toString();
    QCOMPARE(titles, (QStringList{"Channel", "Setting", "Real", "Max", "Min", "Pass"}));
    QCOMPARE(ModelRows(model), ReadResultTable(path));
    QCOMPARE(ModelRows(model).at(1), (QStringList{"2", "V2", "0.2", "1", "0", "NoPass"}));
}

// The row count is known at once, so that a view reaches the last row in one step; rows with
// gaps in their rowids (rows deleted) are found by position all the same. No statement is left
// open on the table, which would keep a completing GO/NG run from recording its results in it.
void TestGoNGTableBrowser::anyRowOfALargeTableIsReachedAtOnce_data()
{
    QTest::addColumn<bool>("gaps");
    QTest::newRow("rowids one after another") << false;
    QTest::newRow("rowids with gaps") << true;
}

void TestGoNGTableBrowser::anyRowOfALargeTableIsReachedAtOnce()
{
    QFETCH(bool, gaps);
    const QString path = RecordResults(m_programDir.path(), "Large", kLargeSteps);
    QList<QStringList> expected = ReadResultTable(path);
    if (gaps) {
        OtherProgram other;
        // Removes rowids 3, 10, 17 and so on, so a row's position no longer matches its rowid;
        // expected is read again to follow the deletion.
        QVERIFY(other.open(path) && other.execute("DELETE FROM GoNGResults WHERE rowid % 7 = 3"));
        expected = ReadResultTable(path);
    }
    GoNGTableBrowser browser;
    QCOMPARE(browser.open(path), QString());
    GoNGTableModel& model = *browser.model();
    QCOMPARE(model.rowCount(), expected.size());
    // Nothing left to fetch: the full count is known at open, not grown batch by batch through
    // fetchMore.
    QVERIFY(!model.canFetchMore(QModelIndex()));
    // Rows are probed out of order, last first, so a model that can only read forward from where
    // it stopped would fail.
    for (const int row :
         {expected.size() - 1, 0, expected.size() / 2, expected.size() - 300, 257}) {
        for (int column = 0; column < 6; ++column)
            QCOMPARE(model.index(row, column).data().toString(), expected.at(row).at(column));
    }

    // Recording again under the same name while the browser is open must succeed and replace the
    // table; one step then leaves three rows.
    QCOMPARE(RecordResults(m_programDir.path(), "Large", 1), path);
    QCOMPARE(ReadResultTable(path).size(), 3);
}

// A write resets the statements open on its connection; one left open for the rows still to be
// read would start over at the first row.
void TestGoNGTableBrowser::editWhileRowsRemainToBeReadKeepsTheRows()
{
    const QString path = RecordResults(m_programDir.path(), "Edited", kLargeSteps);
    GoNGTableBrowser browser;
    QCOMPARE(browser.open(path), QString());
    GoNGTableModel& model = *browser.model();
    // The first edit is a write; the second reaches row 8998, near the end of the 9000, after it.
    // A read cursor restarted by the write would repeat or lose rows, which the comparison with
    // the file below catches.
    QVERIFY(model.setData(model.index(10, 1), QStringLiteral("edited")));
    QVERIFY(model.setData(model.index(kLargeRows - 2, 1), QStringLiteral("last")));
    const QList<QStringList> file = ReadResultTable(path);
    QCOMPARE(file.size(), kLargeRows);
    QCOMPARE(file.at(10).at(1), QStringLiteral("edited"));
    QCOMPARE(file.at(kLargeRows - 2).at(1), QStringLiteral("last"));
    QCOMPARE(ModelRows(model), file);
}

// Rows of the untested channel 3 are alike; the table has no key to tell them apart.
void TestGoNGTableBrowser::changeReachesOnlyItsRowAmongEqualRows_data()
{
    QTest::addColumn<bool>("remove");
    QTest::newRow("edit") << false;
    QTest::newRow("delete") << true;
}

void TestGoNGTableBrowser::changeReachesOnlyItsRowAmongEqualRows()
{
    QFETCH(bool, remove);
    // Three steps give nine rows; rows 2 and 5 are channel 3 of the first and second step.
    const QString path = RecordResults(m_programDir.path(), "Alike", 3, {"Pass"}, true);
    QList<QStringList> expected = ReadResultTable(path);
    // Precondition: the two rows must really be identical, or the test would prove nothing.
    QCOMPARE(expected.at(2), expected.at(5));
    GoNGTableBrowser browser;
    QCOMPARE(browser.open(path), QString());
    GoNGTableModel& model = *browser.model();
    if (remove) {
        // Only row 5 may go; row 2, holding the same values, must stay in both file and model.
        QVERIFY(model.removeRows(5, 1));
        expected.removeAt(5);
    } else {
        QVERIFY(model.setData(model.index(5, 1), QStringLiteral("V6")));
        expected[5][1] = QStringLiteral("V6");
    }
    QCOMPARE(ReadResultTable(path), expected);
    QCOMPARE(ModelRows(model), expected);
}

// The grid still shows the rows of a table that a completed run has rewritten since, or that
// another program has changed: an edit or deletion there must not land on another row, nor be
// lost without a word.
void TestGoNGTableBrowser::changeToRowsChangedElsewhereIsRefusedAndTheTableShownAnew_data()
{
    QTest::addColumn<bool>("remove");
    QTest::addColumn<QString>("elsewhere");
    const QString rewritten = "a later run rewrote the table";
    const QString deleted = "the row was deleted";
    QTest::newRow("edit, table rewritten") << false << rewritten;
    QTest::newRow("edit, row deleted") << false << deleted;
    QTest::newRow("delete, table rewritten") << true << rewritten;
    QTest::newRow("delete, row deleted") << true << deleted;
}

void TestGoNGTableBrowser::changeToRowsChangedElsewhereIsRefusedAndTheTableShownAnew()
{
    QFETCH(bool, remove);
    QFETCH(QString, elsewhere);
    // Local folder, because each data row rewrites or deletes rows of this table.
    QTemporaryDir programDir;
    const QString path = RecordResults(programDir.path(), "Stale", 2);
    GoNGTableBrowser browser;
    QSignalSpy errors(&browser, &GoNGTableBrowser::errorOccurred);
    QCOMPARE(browser.open(path), QString());
    GoNGTableModel& model = *browser.model();
    QCOMPARE(ModelRows(model).size(), 6); // the rows as the grid shows them
    // The data row is chosen by the prefix of its description. A later run records one step with
    // other results under the same name, giving the same rowids with other values.
    if (elsewhere.startsWith("a later run")) {
        // the same rowids again, with other values
        QCOMPARE(RecordResults(programDir.path(), "Stale", 1, {"NoPass"}), path);
    } else {
        OtherProgram other;
        // Deletes one row by rowid through a second connection, leaving the grid showing a row
        // that no longer exists.
        QVERIFY(other.open(path) && other.execute("DELETE FROM GoNGResults WHERE rowid = 5"));
    }
    const QList<QStringList> now = ReadResultTable(path);
    // Either change must be refused and leave the file exactly as the other writer left it.
    QVERIFY(remove ? !model.removeRows(4, 1) : !model.setData(model.index(4, 1), "edited"));
    QCOMPARE(ReadResultTable(path), now);
    // Exactly one error is reported, naming the file with native separators.
    QCOMPARE(errors.size(), 1);
    QCOMPARE(errors.at(0).at(0).toString(),
             QStringLiteral("The table \"%1\" has been changed by another program since it was "
                            "shown, so the change was not written. The table is shown again as "
                            "it is now.")
                 .arg(QDir::toNativeSeparators(path)));
    // QTRY_COMPARE polls while processing events, because showing the table anew may complete
    // after the refused call has returned.
    QTRY_COMPARE(ModelRows(model), now);
    // and takes changes again
    QVERIFY(model.setData(model.index(0, 1), "taken"));
    QCOMPARE(ReadResultTable(path).at(0).at(1), QStringLiteral("taken"));
}

void TestGoNGTableBrowser::fieldsTakeWhatTheirLayoutHolds_data()
{
    QTest::addColumn<int>("column");
    QTest::addColumn<QVariant>("value");
    QTest::addColumn<bool>("taken");
    QTest::addColumn<QString>("stored");
    // Columns: the column edited, the value offered, whether setData accepts it, and what file and
    // model hold afterwards; a refused value leaves the recorded one ("1", "V1", "Pass").
    QTest::newRow("Channel: a whole number") << 0 << QVariant("12") << true << "12";
    QTest::newRow("Channel: negative") << 0 << QVariant("-3") << true << "-3";
    QTest::newRow("Channel: emptied") << 0 << QVariant("") << true << "";
    QTest::newRow("Channel: letters") << 0 << QVariant("abc") << false << "1";
    QTest::newRow("Channel: a decimal") << 0 << QVariant("1.5") << false << "1";
    // 2147483648 is one past the largest signed 32-bit integer.
    QTest::newRow("Channel: past 32 bits") << 0 << QVariant("2147483648") << false << "1";
    QTest::newRow("Setting: 20 characters")
        << 1 << QVariant(QString(20, 'x')) << true << QString(20, 'x');
    QTest::newRow("Setting: 21 characters") << 1 << QVariant(QString(21, 'x')) << false << "V1";
    QTest::newRow("Pass: 21 characters") << 5 << QVariant(QString(21, 'x')) << false << "Pass";
}

void TestGoNGTableBrowser::fieldsTakeWhatTheirLayoutHolds()
{
    QFETCH(int, column);
    QFETCH(QVariant, value);
    QFETCH(bool, taken);
    QFETCH(QString, stored);
    QTemporaryDir programDir;
    const QString path = RecordResults(programDir.path(), "Layout", 1);
    GoNGTableBrowser browser;
    QCOMPARE(browser.open(path), QString());
    GoNGTableModel& model = *browser.model();
    // fieldRule reports the layout rule of a column: Channel holds whole numbers, Setting at most
    // 20 characters.
    QCOMPARE(model.fieldRule(0).integer, true);
    QCOMPARE(model.fieldRule(1).maxLength, 20);
    QCOMPARE(model.setData(model.index(0, column), value), taken);
    // File and model must agree whether the value was taken or refused.
    QCOMPARE(ReadResultTable(path).at(0).at(column), stored);
    QCOMPARE(model.index(0, column).data().toString(), stored);
}

void TestGoNGTableBrowser::appendedRowGoesAfterTheLastRowOfTheTable()
{
    const QString path = RecordResults(m_programDir.path(), "Appended", kLargeSteps);
    QList<QStringList> expected = ReadResultTable(path);
    GoNGTableBrowser browser;
    QCOMPARE(browser.open(path), QString());
    GoNGTableModel& model = *browser.model();
    // appendRow returns the new row's index: 9000 here, right after the last of the 9000 recorded
    // rows, with an empty row written to the file at once.
    const int row = model.appendRow();
    QCOMPARE(row, kLargeRows);
    expected << QStringList{"", "", "", "", "", ""};
    QCOMPARE(ReadResultTable(path), expected);
    // An integer value is stored and read back as the text "2".
    QVERIFY(model.setData(model.index(row, 0), 2));
    QVERIFY(model.setData(model.index(row, 1), QStringLiteral("added")));
    expected.last() = QStringList{"2", "added", "", "", "", ""};
    QCOMPARE(ReadResultTable(path), expected);
    QCOMPARE(ModelRows(model), expected);
}

void TestGoNGTableBrowser::failureToShowNamesTheFileAndTheCause_data()
{
    // Each fault is paired with the cause text the error must carry, checked word for word.
    QTest::addColumn<Fault>("fault");
    QTest::addColumn<QString>("cause");
    QTest::newRow("text file") << Fault::TextFile << "file is not a database";
    QTest::newRow("locked by another program") << Fault::ExclusiveLock << "database is locked";
    QTest::newRow("database without a result table")
        << Fault::NoResultTable << "no such table: GoNGResults";
    QTest::newRow("folder") << Fault::Folder << "it is a folder, not a table file";
    QTest::newRow("gone since listed") << Fault::Missing << "unable to open database file";
}

void TestGoNGTableBrowser::failureToShowNamesTheFileAndTheCause()
{
    QFETCH(Fault, fault);
    QFETCH(QString, cause);
    QTemporaryDir programDir;
    // A good table is shown first, so a failed open must also clear what was shown before.
    const QString good = RecordResults(programDir.path(), "Good", 1);
    const QString path = RecordResults(programDir.path(), "Faulty.db", 1);
    OtherProgram other;
    switch (fault) {
    case Fault::TextFile:
        // Replaces the database with tab-separated text of the same columns.
        QVERIFY(WriteFile(path, "Channel\tSetting\tReal\tMax\tMin\tPass\n1\tV1\tI1\t1\t0\tPass\n"));
        break;
    case Fault::ExclusiveLock:
        // The exclusive transaction stays open until other is destroyed at the end of the test, so
        // it covers the browser's open.
        QVERIFY(other.open(path) && other.execute("BEGIN EXCLUSIVE"));
        break;
    case Fault::NoResultTable:
        // Keeps a valid database but without a GoNGResults table.
        QVERIFY(other.open(path) && other.execute("ALTER TABLE GoNGResults RENAME TO Notes"));
        break;
    case Fault::Folder:
        // Replaces the file with a folder of the same name.
        QVERIFY(QFile::remove(path) && QDir().mkdir(path));
        break;
    case Fault::Missing:
        QVERIFY(QFile::remove(path));
        break;
    }
    GoNGTableBrowser browser;
    QCOMPARE(browser.open(good), QString());
    QCOMPARE(browser.open(path), ShowError(path, cause));
    // After a failed open the model is empty and the path cleared, not left on the good table.
    QCOMPARE(browser.model()->rowCount(), 0);
    QCOMPARE(browser.model()->columnCount(), 0);
    QCOMPARE(browser.path(), QString());
    // The failed open must neither create the missing file nor remove the others.
    QCOMPARE(QFileInfo::exists(path), fault != Fault::Missing);

    // The browser stays usable after a failure.
    QCOMPARE(browser.open(good), QString());
    QCOMPARE(ModelRows(*browser.model()), ReadResultTable(good));
}

void TestGoNGTableBrowser::refusedChangeIsReportedAndUndone()
{
    const QString path = RecordResults(m_programDir.path(), "Refused", 1);
    const QList<QStringList> before = ReadResultTable(path);
    GoNGTableBrowser browser;
    QSignalSpy errors(&browser, &GoNGTableBrowser::errorOccurred);
    QCOMPARE(browser.open(path), QString());
    GoNGTableModel& model = *browser.model();
    QCOMPARE(ModelRows(model), before);
    {
        OtherProgram other;
        QVERIFY(other.open(path) && other.execute("BEGIN EXCLUSIVE"));
        QVERIFY(!model.setData(model.index(0, 1), QStringLiteral("refused")));
    }
    QCOMPARE(errors.size(), 1);
    QCOMPARE(errors.at(0).at(0).toString(),
             QStringLiteral("Cannot write to the table \"%1\": database is locked")
                 .arg(QDir::toNativeSeparators(path)));
    // The model is back to the recorded value, not the refused one.
    QCOMPARE(model.index(0, 1).data().toString(), QStringLiteral("V1"));
    QCOMPARE(ReadResultTable(path), before);
    // the grid takes changes again
    QVERIFY(model.setData(model.index(0, 1), QStringLiteral("taken")));
    QCOMPARE(ReadResultTable(path).at(0).at(1), QStringLiteral("taken"));
}

// Runs the tests on a QCoreApplication, without a GUI.
QTEST_GUILESS_MAIN(TestGoNGTableBrowser)
#include "tst_gongtablebrowser.moc"
