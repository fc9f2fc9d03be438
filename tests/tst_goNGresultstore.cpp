#include "GoNGListModel.h"
#include "GoNGResultKeeper.h"
#include "GoNGResultStore.h"
#include "GoNGTableBrowser.h"
#include "GoNGTableModel.h"
#include "ResultRecording.h"
#include "support/FileBytes.h"
#include "support/OtherProgram.h"
#include "support/RecordedResults.h"
#include "support/ResultTable.h"

#include <QDirIterator>
#include <QSignalSpy>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QTimer>
#include <QtTest>

#include <memory>

namespace {

// A GO/NG list of `steps` steps, judged: each row's texts name its row, counted from 1.
std::unique_ptr<GoNGListModel> FilledList(int steps)
{
    // In the tests, a list after SetDefaults holds one step of three channel rows: FilledList(1)
    // gives three table rows and FilledList(2) gives six.
    auto list = std::make_unique<GoNGListModel>();
    list->SetDefaults();
    // Adds steps - 1 steps, because SetDefaults already supplied the first.
    for (int step = 1; step < steps; ++step)
        list->appendStep();
    for (int row = 0; row < list->rowCount(); ++row) {
        list->setData(list->index(row, GoNGListModel::SettingColumn),
                      QStringLiteral("V%1").arg(row + 1));
        // Row r belongs to step r / 3 and channel r % 3 + 1 and reads (r + 1) / 10, passing. For
        // example, row 4 is step 1, channel 2, setting "V5", reading 0.5.
        list->setReading(row / 3, row % 3 + 1, GoNGReading{(row + 1) / 10.0, true});
    }
    return list;
}

// sets a cell the way the list gets it: an edit, or a run's reading (an empty measured current:
// none yet)
void SetCell(GoNGListModel& list, int step, int channel, int column, const QString& text)
{
    // Starts from the cell's current reading, so the other fields of the reading stay as they are.
    std::optional<GoNGReading> reading = list.reading(step, channel);
    // An empty measured current means the channel has no reading yet, so the reading is cleared
    // rather than edited as text.
    if (column == GoNGListModel::MeasuredColumn && text.isEmpty())
        reading.reset();
    else if (column == GoNGListModel::VerdictColumn)
        reading->pass = text == QLatin1String("Pass");
    else
        QVERIFY(
            list.setData(list.index(StepListModel::firstRow(step) + channel - 1, column), text));
    // Written back in every branch, so an edit also sets the reading it started from again.
    list.setReading(step, channel, reading);
}

// What stands in the way of recording the next run in a table file that holds a recorded run.
enum class Obstacle
{
    ExclusiveLock,
    TextFile,
    NoResultTable,
    ReadOnlyFile,
    FolderAtTablePath,
    FileAtResultFolder,
};

// Returns whether the obstacle could be put in place. The file at `path` already holds a recorded
// run. `other` keeps its connection open after returning, so a lock it takes lasts until it is
// destroyed.
bool PutInTheWay(Obstacle obstacle, const QString& path, OtherProgram& other)
{
    const QString folder = QFileInfo(path).path();
    switch (obstacle) {
    case Obstacle::ExclusiveLock:
        // The exclusive transaction stays open on the other connection, so the store's write meets
        // a locked database.
        return other.open(path) && other.execute(QStringLiteral("BEGIN EXCLUSIVE"));
    case Obstacle::TextFile:
        // Replaces the database with tab-separated text of the same six fields, so the file exists
        // but is no SQLite database.
        return WriteFile(path, "Channel\tSetting\tReal\tMax\tMin\tPass\n1\tV1\tI1\t1\t0\tPass\n");
    case Obstacle::NoResultTable:
        // The file stays a valid database but no longer has a GoNGResults table.
        return other.open(path) &&
               other.execute(QStringLiteral("ALTER TABLE GoNGResults RENAME TO Notes"));
    case Obstacle::ReadOnlyFile:
        // Read permission only for everyone, so writing to the file is refused unless the user can
        // bypass permission bits.
        return QFile::setPermissions(path, QFile::ReadOwner | QFile::ReadGroup | QFile::ReadOther);
    case Obstacle::FolderAtTablePath:
        // A folder with the table file's name, which cannot be opened as a database.
        return QFile::remove(path) && QDir().mkdir(path);
    case Obstacle::FileAtResultFolder:
        // The db folder becomes a plain file, so the table path lies below a file.
        return QDir(folder).removeRecursively() && WriteFile(folder, "not a folder\n");
    }
    // Reached only for a value outside the enum.
    return false;
}

// Every file and folder below `folder`, each file with its bytes.
QMap<QString, QByteArray> Contents(const QString& folder)
{
    // Keys are paths relative to `folder`. Folders carry a trailing '/' and empty bytes, so an
    // added or removed folder changes the map too. Hidden entries are included, so a file left
    // beside the table changes it as well. A file that cannot be opened is left out.
    QMap<QString, QByteArray> contents;
    QDirIterator entries(folder, QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot,
                         QDirIterator::Subdirectories);
    while (entries.hasNext()) {
        QFile file(entries.next());
        const QString name = QDir(folder).relativeFilePath(file.fileName());
        if (entries.fileInfo().isDir())
            contents.insert(name + '/', {});
        else if (file.open(QIODevice::ReadOnly))
            contents.insert(name, file.readAll());
    }
    return contents;
}

} // namespace

// Needed so QTest::addColumn<Obstacle> and QFETCH can carry the enum.
Q_DECLARE_METATYPE(Obstacle)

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
    void emptyTableFileGetsItsTable();
    void failedStoreIsReportedAndChangesNothing_data();
    void failedStoreIsReportedAndChangesNothing();
    void invalidRecorderNameIsReported();
    void runTimeIsRecordedBesideTheRows();
    void lockedTableIsWaitedForWithTheProgramRunning();
    void unrecordedResultsAreKeptUntilTheOperatorSays_data();
    void unrecordedResultsAreKeptUntilTheOperatorSays();
};

void TestGoNGResultStore::tableFileName_data()
{
    QTest::addColumn<QString>("recorder");
    QTest::addColumn<QString>("file");
    // A plain name gains ".db". A name ending in ".db" in either case, or with ".db" inside it as
    // in "a.dbx", is kept as written.
    QTest::newRow("default") << "GoNG"
                             << "GoNG.db";
    QTest::newRow("lower .db kept") << "test.db"
                                    << "test.db";
    QTest::newRow("upper .DB kept") << "TEST.DB"
                                    << "TEST.DB";
    QTest::newRow(".db inside") << "a.dbx"
                                << "a.dbx";
    // An empty result rejects the name: separators, a colon, an empty name, a leading space or
    // ".." cannot name a file in the result folder.
    QTest::newRow("slash") << "line/2"
                           << "";
    QTest::newRow("backslash") << "line\\2"
                               << "";
    QTest::newRow("colon") << "a:b"
                           << "";
    QTest::newRow("empty") << ""
                           << "";
    QTest::newRow("padded") << " GoNG"
                            << "";
    QTest::newRow("parent") << ".."
                            << "";
}

void TestGoNGResultStore::tableFileName()
{
    QFETCH(QString, recorder);
    QFETCH(QString, file);
    QCOMPARE(GoNGResultStore::tableFileName(recorder), file);
}

void TestGoNGResultStore::recordsRowsInStepOrder()
{
    QTemporaryDir programDir;
    const auto list = FilledList(2);
    // A 24-character setting; only its first 20 characters reach the table (see the check on
    // rows[3]).
    SetCell(*list, 1, 1, GoNGListModel::SettingColumn, "123456789012345678901234"); // cut to 20
    QCOMPARE(GoNGResultStore::SaveGoNGResults(programDir.path(), "GoNG", *list), QString());
    const QList<QStringList> rows = ReadResultTable(programDir.filePath("db/GoNG.db"));
    QCOMPARE(rows.size(), 6);
    // The channel field runs 1, 2, 3, 1, 2, 3, so rows follow step order and then channel order
    // within a step.
    for (int i = 0; i < 6; ++i)
        QCOMPARE(rows[i].mid(0, 1), QStringList{QString::number(i % 3 + 1)});
    QCOMPARE(rows[0], (QStringList{"1", "V1", "0.1", "1", "0", "Pass"}));
    QCOMPARE(rows[3][1], QStringLiteral("12345678901234567890"));
    // Row 5 of the list is step 1, channel 3, so its setting is "V6" and its reading 0.6.
    QCOMPARE(rows[5], (QStringList{"3", "V6", "0.6", "1", "0", "Pass"}));
}

void TestGoNGResultStore::untestedChannelIsStoredAsN_data()
{
    QTest::addColumn<int>("column");
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("stored");
    QTest::addColumn<int>("field"); // in the table row: Channel, Setting, Real, Max, Min, Pass
    // An upper-case "N" upper limit, an empty setting or an empty lower limit marks the channel as
    // untested, and its five fields after Channel are all stored as "N". A lower-case "n" and an
    // empty measured current are stored as written.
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
    // Channel 2 of step 0 is table row 1, read below.
    SetCell(*list, 0, 2, column, text);
    QCOMPARE(GoNGResultStore::SaveGoNGResults(programDir.path(), "GoNG", *list), QString());
    const QStringList row = ReadResultTable(programDir.filePath("db/GoNG.db")).at(1);
    // The channel number is kept even when the other fields become "N".
    QCOMPARE(row[0], QStringLiteral("2"));
    if (stored)
        QCOMPARE(row[field], text);
    else
        QCOMPARE(row.mid(1), (QStringList{"N", "N", "N", "N", "N"}));
}

void TestGoNGResultStore::laterRunReplacesRows()
{
    QTemporaryDir programDir;
    // The first run stores nine rows. The name already ends in ".DB", so the file keeps that name.
    QCOMPARE(GoNGResultStore::SaveGoNGResults(programDir.path(), "Line2.DB", *FilledList(3)),
             QString());
    const auto second = FilledList(1);
    SetCell(*second, 0, 1, GoNGListModel::VerdictColumn, "NoPass");
    QCOMPARE(GoNGResultStore::SaveGoNGResults(programDir.path(), "Line2.DB", *second), QString());
    const QList<QStringList> rows = ReadResultTable(programDir.filePath("db/Line2.DB"));
    // Only the second run's three rows remain: a save replaces the table's rows rather than
    // appending to them.
    QCOMPARE(rows.size(), 3);
    QCOMPARE(rows[0][5], QStringLiteral("NoPass"));
}

void TestGoNGResultStore::emptyListLeavesEmptyTable()
{
    QTemporaryDir programDir;
    // A list built without SetDefaults stores no rows, yet the file and its table are still
    // created.
    QCOMPARE(GoNGResultStore::SaveGoNGResults(programDir.path(), "GoNG", GoNGListModel()),
             QString());
    QVERIFY(QFile::exists(programDir.filePath("db/GoNG.db")));
    QVERIFY(ReadResultTable(programDir.filePath("db/GoNG.db")).isEmpty());
}

// A table file left empty by a creation cut short is no lasting failure.
void TestGoNGResultStore::emptyTableFileGetsItsTable()
{
    QTemporaryDir programDir;
    // A zero-byte table file made by hand, as a creation cut short would leave it.
    QVERIFY(QDir(programDir.path()).mkdir(QStringLiteral("db")));
    QFile empty(programDir.filePath("db/GoNG.db"));
    QVERIFY(empty.open(QIODevice::WriteOnly));
    empty.close();
    QCOMPARE(GoNGResultStore::SaveGoNGResults(programDir.path(), "GoNG", *FilledList(2)),
             QString());
    QCOMPARE(ReadResultTable(programDir.filePath("db/GoNG.db")).size(), 6);
}

void TestGoNGResultStore::failedStoreIsReportedAndChangesNothing_data()
{
    QTest::addColumn<Obstacle>("obstacle");
    QTest::addColumn<QString>("cause");
    QTest::newRow("locked by another program") << Obstacle::ExclusiveLock << "database is locked";
    QTest::newRow("text file") << Obstacle::TextFile << "file is not a database";
    QTest::newRow("database without a result table")
        << Obstacle::NoResultTable << "no such table: GoNGResults";
    QTest::newRow("read-only file")
        << Obstacle::ReadOnlyFile << "attempt to write a readonly database";
    QTest::newRow("folder in place of the file")
        << Obstacle::FolderAtTablePath << "unable to open database file";
    QTest::newRow("file in place of the result folder")
        << Obstacle::FileAtResultFolder << "unable to open database file";
}

void TestGoNGResultStore::failedStoreIsReportedAndChangesNothing()
{
    QFETCH(Obstacle, obstacle);
    QFETCH(QString, cause);
    QTemporaryDir programDir;
    const QString path = programDir.filePath("db/GoNG.db");
    // A first successful store gives the obstacle a real table to act on.
    QCOMPARE(GoNGResultStore::SaveGoNGResults(programDir.path(), "GoNG", *FilledList(2)),
             QString());
    OtherProgram other;
    QVERIFY(PutInTheWay(obstacle, path, other));
    // A user such as root can still open a read-only file for writing; the read-only case then
    // cannot fail and is skipped.
    if (obstacle == Obstacle::ReadOnlyFile && QFile(path).open(QIODevice::ReadWrite))
        QSKIP("This user may write to read-only files.");
    const QMap<QString, QByteArray> before = Contents(programDir.path());

    const QString error =
        GoNGResultStore::SaveGoNGResults(programDir.path(), "GoNG", *FilledList(1));
    // The error names the table path with native separators and ends with the database's own cause
    // text.
    QCOMPARE(error, QStringLiteral("Cannot record the GO/NG results in \"%1\": %2")
                        .arg(QDir::toNativeSeparators(path), cause));
    // Any file or folder added, removed or changed below the program folder, including one left
    // beside the table, would make the snapshots differ.
    QCOMPARE(Contents(programDir.path()), before);
}

void TestGoNGResultStore::invalidRecorderNameIsReported()
{
    QTemporaryDir programDir;
    const QString error =
        GoNGResultStore::SaveGoNGResults(programDir.path(), "A/B", *FilledList(1));
    QVERIFY(error.contains(QStringLiteral("\"A/B\"")));
    // A rejected name creates nothing below db.
    QVERIFY(!QFile::exists(programDir.filePath("db/A/B.db")));
}

// When the run was recorded is kept beside the result table, whose six fields stay as they are.
void TestGoNGResultStore::runTimeIsRecordedBesideTheRows()
{
    QTemporaryDir programDir;
    // A fixed time one hour east of UTC. QDateTime compares moments, so this checks that the
    // recorded instant is read back unchanged.
    const QDateTime recorded(QDate(2026, 12, 13), QTime(1, 18, 53), Qt::OffsetFromUTC, 3600);
    QCOMPARE(GoNGResultStore::store(programDir.path(), "GoNG",
                                    GoNGResultStore::rowsOf(*FilledList(1)), recorded)
                 .error,
             QString());
    const QString path = programDir.filePath("db/GoNG.db");
    GoNGTableBrowser browser;
    QCOMPARE(browser.open(path), QString());
    QCOMPARE(browser.runRecorded(), recorded);
    // The browser still shows only the six result fields; the time is kept apart from them.
    QCOMPARE(browser.model()->columnCount(), 6);
    QCOMPARE(ReadResultTable(path).size(), 3);
    // a table from before, without the time, says nothing of it
    {
        OtherProgram other;
        // Dropping GoNGRun gives a file like one written before the time was kept. The block ends
        // `other`, so its connection does not outlive the drop.
        QVERIFY(other.open(path) && other.execute("DROP TABLE GoNGRun"));
    }
    QCOMPARE(browser.open(path), QString());
    QVERIFY(!browser.runRecorded().isValid());
}

// Another program that holds the table for a moment: the results are recorded once it lets go,
// and the program goes on meanwhile (the timer that lets go fires while the recording waits).
void TestGoNGResultStore::lockedTableIsWaitedForWithTheProgramRunning()
{
    QTemporaryDir programDir;
    const QString path = RecordResults(programDir.path(), "GoNG", 2);
    OtherProgram other;
    // Holds the file locked so the keeper's first attempts fail.
    QVERIFY(other.open(path) && other.execute("BEGIN EXCLUSIVE"));
    // The lock is released only if the event loop runs while the keeper waits, which is what this
    // test checks.
    QTimer::singleShot(300, [&other] { other.execute("ROLLBACK"); });
    GoNGResultKeeper keeper(programDir.path(), {50, 50, 60000});
    QSignalSpy recorded(&keeper, &GoNGResultKeeper::recorded);
    QSignalSpy failed(&keeper, &GoNGResultKeeper::notRecorded);
    keeper.record("GoNG", GoNGResultStore::rowsOf(*FilledList(1)), QDateTime::currentDateTime());
    // record returns with the rows still queued, before they are written.
    QCOMPARE(keeper.pending(), 1);
    QTRY_COMPARE_WITH_TIMEOUT(recorded.size(), 1, 30000);
    QCOMPARE(failed.size(), 0);
    QCOMPARE(keeper.pending(), 0);
    // The two-step run recorded earlier is replaced by this run's three rows.
    QCOMPARE(ReadResultTable(path).size(), 3);
}

// A table that stays locked: the operator is asked, and the results of the run, as they were
// when it completed, are kept until they are recorded under its name or another one, or the
// operator discards them.
void TestGoNGResultStore::unrecordedResultsAreKeptUntilTheOperatorSays_data()
{
    QTest::addColumn<QString>("answer");
    QTest::addColumn<QString>("recordedIn"); // "" when nowhere
    QTest::newRow("retry once the table is free") << "retry"
                                                  << "GoNG.db";
    QTest::newRow("save as another name") << "save as"
                                          << "Line 2.db";
    QTest::newRow("discard") << "discard"
                             << "";
}

void TestGoNGResultStore::unrecordedResultsAreKeptUntilTheOperatorSays()
{
    QFETCH(QString, answer);
    QFETCH(QString, recordedIn);
    QTemporaryDir programDir;
    const QString path = RecordResults(programDir.path(), "GoNG", 2);
    const QList<QStringList> before = ReadResultTable(path);
    auto other = std::make_unique<OtherProgram>();
    QVERIFY(other->open(path) && other->execute("BEGIN EXCLUSIVE"));

    auto keeper =
        std::make_unique<GoNGResultKeeper>(programDir.path(), GoNGResultKeeper::Timing{10, 10, 0});
    QStringList asked;
    int held = 0;
    // Keeps the text shown to the operator and the id needed for retry, recordUnder or discard.
    QObject::connect(keeper.get(), &GoNGResultKeeper::notRecorded,
                     [&](int id, const QString& error, const QString& name) {
                         asked << error + " / " + name;
                         held = id;
                     });
    const auto list = FilledList(1);
    keeper->record(list->recorderName(), GoNGResultStore::rowsOf(*list),
                   QDateTime::currentDateTime());
    // The keeper gives up on the locked table and asks exactly once.
    QTRY_COMPARE(asked.size(), 1);
    QCOMPARE(asked, QStringList{QStringLiteral("Cannot record the GO/NG results in \"%1\": "
                                               "database is locked / GoNG")
                                    .arg(QDir::toNativeSeparators(path))});
    QCOMPARE(keeper->pending(), 1);
    // the next run fills the list; the results kept are those of the completed run
    SetCell(*list, 0, 1, GoNGListModel::SettingColumn, "next run");

    if (answer == "retry") {
        // Releasing the lock first lets the retry reach GoNG.db. Save as and discard work while
        // GoNG.db stays locked.
        other.reset();
        keeper->retry(held);
    } else if (answer == "save as") {
        keeper->recordUnder(held, "Line 2");
    } else {
        keeper->discard(held);
    }
    // Each answer clears the held rows.
    QTRY_COMPARE(keeper->pending(), 0);
    // Releases the lock in the other two cases so the table can be read; resetting an empty
    // pointer does nothing.
    other.reset();
    // finish returns an empty list here, because nothing is left to record.
    QCOMPARE(keeper->finish(), QStringList()); // the program closes: nothing is left to record
    // No answer leads to a second question.
    QCOMPARE(asked.size(), 1);
    const QList<QStringList> completed = {{"1", "V1", "0.1", "1", "0", "Pass"},
                                          {"2", "V2", "0.2", "1", "0", "Pass"},
                                          {"3", "V3", "0.3", "1", "0", "Pass"}};
    // GoNG.db holds this run only after a retry; otherwise it still holds the earlier run's rows.
    QCOMPARE(ReadResultTable(path), recordedIn == "GoNG.db" ? completed : before);
    const QString other2 = programDir.filePath("db/Line 2.db");
    QCOMPARE(QFile::exists(other2), recordedIn == "Line 2.db");
    if (QFile::exists(other2))
        QCOMPARE(ReadResultTable(other2), completed);
}

QTEST_MAIN(TestGoNGResultStore)
#include "tst_goNGresultstore.moc"
