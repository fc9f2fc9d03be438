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

// More rows than the first page holds.
constexpr int kLargeSteps = 334;
constexpr int kLargeRows = 3 * kLargeSteps;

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

void FetchAll(QAbstractItemModel& model)
{
    while (model.canFetchMore(QModelIndex()))
        model.fetchMore(QModelIndex());
}

QString ShowError(const QString& path, const QString& cause)
{
    return QStringLiteral("Cannot show the table \"%1\": %2")
        .arg(QDir::toNativeSeparators(path), cause);
}

// What keeps a table file from being shown.
enum class Fault
{
    TextFile,
    ExclusiveLock,
    NoResultTable,
    Folder,
    Missing,
};

} // namespace

Q_DECLARE_METATYPE(Fault)

class TestGoNGTableBrowser : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void showsTheRowsOfARecordedTable();
    void largeTableIsReadAsTheViewAsksAndLeftUnlocked();
    void editWhileRowsRemainToBeReadKeepsTheRows();
    void changeReachesOnlyItsRowAmongEqualRows_data();
    void changeReachesOnlyItsRowAmongEqualRows();
    void appendedRowGoesAfterTheLastRowOfTheTable();
    void failureToShowNamesTheFileAndTheCause_data();
    void failureToShowNamesTheFileAndTheCause();
    void refusedChangeIsReportedAndUndone();
    void readRowsGivesEveryRowInTableOrder();

private:
    QTemporaryDir m_programDir;
};

void TestGoNGTableBrowser::showsTheRowsOfARecordedTable()
{
    const QString path = RecordResults(m_programDir.path(), "Shown", 2, {"Pass", "NoPass"}, true);
    GoNGTableBrowser browser;
    QCOMPARE(browser.Open(path), QString());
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

// A statement left open on the table would keep a completing GO/NG run from recording its
// results in it.
void TestGoNGTableBrowser::largeTableIsReadAsTheViewAsksAndLeftUnlocked()
{
    const QString path = RecordResults(m_programDir.path(), "Large", kLargeSteps);
    GoNGTableBrowser browser;
    QCOMPARE(browser.Open(path), QString());
    GoNGTableModel& model = *browser.model();
    QVERIFY(model.rowCount() < kLargeRows);
    QVERIFY(model.canFetchMore(QModelIndex()));

    QCOMPARE(RecordResults(m_programDir.path(), "Large", 1), path);
    QCOMPARE(ReadResultTable(path).size(), 3);
}

// A write resets the statements open on its connection; one left open for the rows still to be
// read would start over at the first row.
void TestGoNGTableBrowser::editWhileRowsRemainToBeReadKeepsTheRows()
{
    const QString path = RecordResults(m_programDir.path(), "Edited", kLargeSteps);
    GoNGTableBrowser browser;
    QCOMPARE(browser.Open(path), QString());
    GoNGTableModel& model = *browser.model();
    QVERIFY(model.setData(model.index(10, 1), QStringLiteral("edited")));
    FetchAll(model);
    const QList<QStringList> file = ReadResultTable(path);
    QCOMPARE(file.size(), kLargeRows);
    QCOMPARE(file.at(10).at(1), QStringLiteral("edited"));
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
    const QString path = RecordResults(m_programDir.path(), "Alike", 3, {"Pass"}, true);
    QList<QStringList> expected = ReadResultTable(path);
    QCOMPARE(expected.at(2), expected.at(5));
    GoNGTableBrowser browser;
    QCOMPARE(browser.Open(path), QString());
    GoNGTableModel& model = *browser.model();
    if (remove) {
        QVERIFY(model.removeRows(5, 1));
        expected.removeAt(5);
    } else {
        QVERIFY(model.setData(model.index(5, 1), QStringLiteral("V6")));
        expected[5][1] = QStringLiteral("V6");
    }
    QCOMPARE(ReadResultTable(path), expected);
    QCOMPARE(ModelRows(model), expected);
}

void TestGoNGTableBrowser::appendedRowGoesAfterTheLastRowOfTheTable()
{
    const QString path = RecordResults(m_programDir.path(), "Appended", kLargeSteps);
    QList<QStringList> expected = ReadResultTable(path);
    GoNGTableBrowser browser;
    QCOMPARE(browser.Open(path), QString());
    GoNGTableModel& model = *browser.model();
    const int row = model.appendRow();
    QCOMPARE(row, kLargeRows);
    expected << QStringList{"", "", "", "", "", ""};
    QCOMPARE(ReadResultTable(path), expected);
    QVERIFY(model.setData(model.index(row, 0), 2));
    QVERIFY(model.setData(model.index(row, 1), QStringLiteral("added")));
    expected.last() = QStringList{"2", "added", "", "", "", ""};
    QCOMPARE(ReadResultTable(path), expected);
    FetchAll(model);
    QCOMPARE(ModelRows(model), expected);
}

void TestGoNGTableBrowser::failureToShowNamesTheFileAndTheCause_data()
{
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
    const QString good = RecordResults(programDir.path(), "Good", 1);
    const QString path = RecordResults(programDir.path(), "Faulty.db", 1);
    OtherProgram other;
    switch (fault) {
    case Fault::TextFile:
        QVERIFY(WriteFile(path, "Channel\tSetting\tReal\tMax\tMin\tPass\n1\tV1\tI1\t1\t0\tPass\n"));
        break;
    case Fault::ExclusiveLock:
        QVERIFY(other.open(path) && other.execute("BEGIN EXCLUSIVE"));
        break;
    case Fault::NoResultTable:
        QVERIFY(other.open(path) && other.execute("ALTER TABLE GoNGResults RENAME TO Notes"));
        break;
    case Fault::Folder:
        QVERIFY(QFile::remove(path) && QDir().mkdir(path));
        break;
    case Fault::Missing:
        QVERIFY(QFile::remove(path));
        break;
    }
    GoNGTableBrowser browser;
    QCOMPARE(browser.Open(good), QString());
    QCOMPARE(browser.Open(path), ShowError(path, cause));
    QCOMPARE(browser.model()->rowCount(), 0);
    QCOMPARE(browser.model()->columnCount(), 0);
    QCOMPARE(browser.path(), QString());
    QCOMPARE(QFileInfo::exists(path), fault != Fault::Missing);

    QCOMPARE(browser.Open(good), QString());
    QCOMPARE(ModelRows(*browser.model()), ReadResultTable(good));
}

void TestGoNGTableBrowser::refusedChangeIsReportedAndUndone()
{
    const QString path = RecordResults(m_programDir.path(), "Refused", 1);
    const QList<QStringList> before = ReadResultTable(path);
    GoNGTableBrowser browser;
    QSignalSpy errors(&browser, &GoNGTableBrowser::errorOccurred);
    QCOMPARE(browser.Open(path), QString());
    GoNGTableModel& model = *browser.model();
    {
        OtherProgram other;
        QVERIFY(other.open(path) && other.execute("BEGIN EXCLUSIVE"));
        QVERIFY(!model.setData(model.index(0, 1), QStringLiteral("refused")));
    }
    QCOMPARE(errors.size(), 1);
    QCOMPARE(errors.at(0).at(0).toString(),
             QStringLiteral("Cannot write to the table \"%1\": database is locked")
                 .arg(QDir::toNativeSeparators(path)));
    QCOMPARE(model.index(0, 1).data().toString(), QStringLiteral("V1"));
    QCOMPARE(ReadResultTable(path), before);
    // the grid takes changes again
    QVERIFY(model.setData(model.index(0, 1), QStringLiteral("taken")));
    QCOMPARE(ReadResultTable(path).at(0).at(1), QStringLiteral("taken"));
}

void TestGoNGTableBrowser::readRowsGivesEveryRowInTableOrder()
{
    const QString path = RecordResults(m_programDir.path(), "Report", 1, {"NoPass"});
    GoNGTableBrowser browser;
    QCOMPARE(browser.Open(path), QString());
    GoNGTableModel& model = *browser.model();
    const int row = model.appendRow();
    QVERIFY(model.setData(model.index(row, 1), QStringLiteral("appended")));
    QString error;
    const TableRows table = browser.ReadRows(&error);
    QCOMPARE(error, QString());
    QCOMPARE(table.rows.size(), 4);
    QCOMPARE(table.rows.at(0).value("PASS").toString(), QStringLiteral("NoPass"));
    QCOMPARE(table.rows.at(3).value("Setting").toString(), QStringLiteral("appended"));
    QVERIFY(table.fields.contains(QStringLiteral("Pass")));
}

QTEST_GUILESS_MAIN(TestGoNGTableBrowser)
#include "tst_gongtablebrowser.moc"
