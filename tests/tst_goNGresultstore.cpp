#include "GoNGListModel.h"
#include "GoNGResultStore.h"
#include "support/ResultTable.h"

#include <QSqlDatabase>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QtTest>

#include <memory>

namespace {

// A GO/NG list of `steps` steps, judged: each row's texts name its row, counted from 1.
std::unique_ptr<GoNGListModel> FilledList(int steps)
{
    auto list = std::make_unique<GoNGListModel>();
    list->SetDefaults();
    for (int step = 1; step < steps; ++step)
        list->Append();
    for (int row = 0; row < list->rowCount(); ++row) {
        list->setData(list->index(row, GoNGListModel::SettingColumn),
                      QStringLiteral("V%1").arg(row + 1));
        list->setResult(row / 3, row % 3 + 1,
                        {QStringLiteral("I%1").arg(row + 1), QStringLiteral("Pass")});
    }
    return list;
}

// sets a cell the way the list gets it: an edit, or a run's result
void SetCell(GoNGListModel& list, int step, int channel, int column, const QString& text)
{
    GoNGResult result = list.result(step, channel);
    if (column == GoNGListModel::MeasuredColumn)
        result.measured = text;
    else if (column == GoNGListModel::VerdictColumn)
        result.verdict = text;
    else
        QVERIFY(
            list.setData(list.index(StepListModel::firstRow(step) + channel - 1, column), text));
    list.setResult(step, channel, result);
}

} // namespace

class TestGoNGResultStore : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void tableFileName_data();
    void tableFileName();
    void recordsRowsInStepOrder();
    void untestedChannelIsStoredAsN_data();
    void untestedChannelIsStoredAsN();
    void laterRunReplacesRows();
    void emptyListLeavesEmptyTable();
    void failedStoreLeavesEarlierRows();
    void invalidRecorderNameIsReported();
};

void TestGoNGResultStore::tableFileName_data()
{
    QTest::addColumn<QString>("recorder");
    QTest::addColumn<QString>("file");
    QTest::newRow("default") << "GoNG" << "GoNG.db";
    QTest::newRow("lower .db kept") << "test.db" << "test.db";
    QTest::newRow("upper .DB kept") << "TEST.DB" << "TEST.DB";
    QTest::newRow(".db inside") << "a.dbx" << "a.dbx";
    QTest::newRow("slash") << "line/2" << "";
    QTest::newRow("backslash") << "line\\2" << "";
    QTest::newRow("colon") << "a:b" << "";
    QTest::newRow("empty") << "" << "";
    QTest::newRow("padded") << " GoNG" << "";
    QTest::newRow("parent") << ".." << "";
}

void TestGoNGResultStore::tableFileName()
{
    QFETCH(QString, recorder);
    QFETCH(QString, file);
    QCOMPARE(GoNGResultStore::TableFileName(recorder), file);
}

void TestGoNGResultStore::recordsRowsInStepOrder()
{
    QTemporaryDir programDir;
    const auto list = FilledList(2);
    SetCell(*list, 1, 1, GoNGListModel::SettingColumn, "123456789012345678901234"); // cut to 20
    QCOMPARE(GoNGResultStore::SaveGoNGResults(programDir.path(), "GoNG", *list), QString());
    const QList<QStringList> rows = ReadResultTable(programDir.filePath("db/GoNG.db"));
    QCOMPARE(rows.size(), 6);
    for (int i = 0; i < 6; ++i)
        QCOMPARE(rows[i].mid(0, 1), QStringList{QString::number(i % 3 + 1)});
    QCOMPARE(rows[0], (QStringList{"1", "V1", "I1", "1", "0", "Pass"}));
    QCOMPARE(rows[3][1], QStringLiteral("12345678901234567890"));
    QCOMPARE(rows[5], (QStringList{"3", "V6", "I6", "1", "0", "Pass"}));
}

void TestGoNGResultStore::untestedChannelIsStoredAsN_data()
{
    QTest::addColumn<int>("column");
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("stored");
    QTest::addColumn<int>("field"); // in the table row: Channel, Setting, Real, Max, Min, Pass
    QTest::newRow("N upper limit") << int(GoNGListModel::MaxColumn) << "N" << false << 3;
    QTest::newRow("empty setting") << int(GoNGListModel::SettingColumn) << "" << false << 1;
    QTest::newRow("empty lower limit") << int(GoNGListModel::MinColumn) << "" << false << 4;
    QTest::newRow("lower-case n is a value") << int(GoNGListModel::MaxColumn) << "n" << true << 3;
    QTest::newRow("empty measured current is kept")
        << int(GoNGListModel::MeasuredColumn) << "" << true << 2;
}

void TestGoNGResultStore::untestedChannelIsStoredAsN()
{
    QFETCH(int, column);
    QFETCH(QString, text);
    QFETCH(bool, stored);
    QFETCH(int, field);
    QTemporaryDir programDir;
    const auto list = FilledList(1);
    SetCell(*list, 0, 2, column, text);
    QCOMPARE(GoNGResultStore::SaveGoNGResults(programDir.path(), "GoNG", *list), QString());
    const QStringList row = ReadResultTable(programDir.filePath("db/GoNG.db")).at(1);
    QCOMPARE(row[0], QStringLiteral("2"));
    if (stored)
        QCOMPARE(row[field], text);
    else
        QCOMPARE(row.mid(1), (QStringList{"N", "N", "N", "N", "N"}));
}

void TestGoNGResultStore::laterRunReplacesRows()
{
    QTemporaryDir programDir;
    QCOMPARE(GoNGResultStore::SaveGoNGResults(programDir.path(), "Line2.DB", *FilledList(3)),
             QString());
    const auto second = FilledList(1);
    SetCell(*second, 0, 1, GoNGListModel::VerdictColumn, "NoPass");
    QCOMPARE(GoNGResultStore::SaveGoNGResults(programDir.path(), "Line2.DB", *second), QString());
    const QList<QStringList> rows = ReadResultTable(programDir.filePath("db/Line2.DB"));
    QCOMPARE(rows.size(), 3);
    QCOMPARE(rows[0][5], QStringLiteral("NoPass"));
}

void TestGoNGResultStore::emptyListLeavesEmptyTable()
{
    QTemporaryDir programDir;
    QCOMPARE(GoNGResultStore::SaveGoNGResults(programDir.path(), "GoNG", GoNGListModel()),
             QString());
    QVERIFY(QFile::exists(programDir.filePath("db/GoNG.db")));
    QVERIFY(ReadResultTable(programDir.filePath("db/GoNG.db")).isEmpty());
}

void TestGoNGResultStore::failedStoreLeavesEarlierRows()
{
    QTemporaryDir programDir;
    const QString path = programDir.filePath("db/GoNG.db");
    QCOMPARE(GoNGResultStore::SaveGoNGResults(programDir.path(), "GoNG", *FilledList(2)),
             QString());
    {
        // another program holds the table locked while the next run ends
        QSqlDatabase locker = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), "locker");
        locker.setDatabaseName(path);
        QVERIFY(locker.open());
        QSqlQuery(QStringLiteral("BEGIN EXCLUSIVE"), locker);
        const QString error =
            GoNGResultStore::SaveGoNGResults(programDir.path(), "GoNG", *FilledList(1));
        QVERIFY(error.contains(QStringLiteral("GoNG.db")));
        QSqlQuery(QStringLiteral("ROLLBACK"), locker);
        locker.close();
    }
    QSqlDatabase::removeDatabase(QStringLiteral("locker"));
    QCOMPARE(ReadResultTable(path).size(), 6);
}

void TestGoNGResultStore::invalidRecorderNameIsReported()
{
    QTemporaryDir programDir;
    const QString error =
        GoNGResultStore::SaveGoNGResults(programDir.path(), "A/B", *FilledList(1));
    QVERIFY(error.contains(QStringLiteral("\"A/B\"")));
    QVERIFY(!QFile::exists(programDir.filePath("db/A/B.db")));
}

QTEST_GUILESS_MAIN(TestGoNGResultStore)
#include "tst_goNGresultstore.moc"
