// The GO/NG run history against the real stores: an SQLite file and a PostgreSQL server that the
// test starts itself.

#include "GoNGHistory.h"
#include "GoNGListModel.h"
#include "HistoryBrowser.h"
#include "HistoryDatabase.h"
#include "HistoryRunOf.h"
#include "OutboxDelivery.h"
#include "RunKeeper.h"
#include "support/DelayProxy.h"
#include "support/PostgresServer.h"
#include "support/SampleRuns.h"

#include <QElapsedTimer>
#include <QFile>
#include <QSettings>
#include <QSignalSpy>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QThread>
#include <QtTest>

#include <memory>

Q_DECLARE_METATYPE(HistoryFilter)

namespace {

const QString kSqlite = QStringLiteral("sqlite");
const QString kPostgres = QStringLiteral("postgresql");

QDateTime Utc(const char* iso)
{
    return QDateTime::fromString(QLatin1String(iso), Qt::ISODateWithMs).toUTC();
}

QStringList Ids(const QVector<HistoryRun>& runs)
{
    QStringList ids;
    for (const HistoryRun& run : runs)
        ids << run.id.right(2);
    return ids;
}

QStringList YieldTexts(const QVector<RecorderYield>& yields)
{
    QStringList texts;
    for (const RecorderYield& y : yields)
        texts << QStringLiteral("%1 %2 %3 %4 %5")
                     .arg(y.recorderName)
                     .arg(y.runs)
                     .arg(y.stopped)
                     .arg(y.judged)
                     .arg(y.passed);
    return texts;
}

// The ids of the runs `target` holds, the earliest started first.
QStringList StoredIds(const HistoryTarget& target)
{
    QStringList ids;
    if (const QString error = HistoryDatabase(target).runIds(&ids); !error.isEmpty())
        qWarning("%s", qPrintable(error));
    return ids;
}

QStringList OutboxIds(const QString& dataFolder)
{
    return QFileInfo::exists(historyOutboxPath(dataFolder))
               ? StoredIds(localTarget(historyOutboxPath(dataFolder)))
               : QStringList();
}

// A data folder whose history is `server`.
bool UseServer(const QString& dataFolder, const HistoryServer& server)
{
    HistorySettings settings;
    settings.useServer = true;
    settings.server = server;
    return writeHistorySettings(historySettingsPath(dataFolder), settings).isEmpty();
}

// The server's processes go on again when the test ends, whichever way it ends.
struct PausedServer
{
    explicit PausedServer(PostgresServer& stopped) : server(stopped), paused(stopped.pause()) {}
    ~PausedServer() { server.resume(); }
    PostgresServer& server;
    const bool paused;
};

// The record a run of `list` leaves: its names, two seconds from `started`, and the list's rows
// with the readings it holds.
GoNGRunRecord RunOf(const GoNGListModel& list, bool completed, const QString& serialNumber,
                    const QDateTime& started)
{
    GoNGRunRecord run;
    run.recorderName = QStringLiteral("GoNG");
    run.serialNumber = serialNumber;
    run.startedUtc = started;
    run.endedUtc = started.addSecs(2);
    run.completed = completed;
    run.rows = GoNGRunRecord::rowsOf(list);
    return run;
}

} // namespace

class TestHistory : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void initTestCase();
    void runStoredAndReadBack_data();
    void runStoredAndReadBack();
    void searchesCountAndYield_data();
    void searchesCountAndYield();
    void browserReadsThePagesShownAndKeepsAFew();
    void serverStoppedDuringRun();
    void hangingServerLosesNoRunAndHoldsUpNoClose_data();
    void hangingServerLosesNoRunAndHoldsUpNoClose();
    void slowServerDuringABacklogLosesNoRunAndHoldsUpNoClose();
    void searchOfAHangingServerGivesUp();
    void twoBenchesWriteAtOnce_data();
    void twoBenchesWriteAtOnce();
    void serverPasswordFromSessionOrPasswordFile();
    void localHistoryOnItsOwnThreadKeepsWhatItCannotStore_data();
    void localHistoryOnItsOwnThreadKeepsWhatItCannotStore();
    void newerTablesAreRefused();
    void settingsFileKeepsNoPassword();
    void historyKeepsWhatTheRunJudged_data();
    void historyKeepsWhatTheRunJudged();

private:
    // a history of its own for a test row
    HistoryTarget newHistory(const QString& backend);

    QTemporaryDir m_folder;
    std::unique_ptr<PostgresServer> m_server;
    int m_databases = 0;
};

void TestHistory::initTestCase()
{
    QVERIFY(m_folder.isValid());
    // the user's own password file stays out of the test
    qputenv("PGPASSFILE", m_folder.filePath(QStringLiteral("no-pgpass")).toLocal8Bit());
    m_server = std::make_unique<PostgresServer>();
    QVERIFY2(m_server->isRunning(), qPrintable(m_server->error()));
}

HistoryTarget TestHistory::newHistory(const QString& backend)
{
    const QString name = QStringLiteral("history_%1").arg(++m_databases);
    if (backend == kSqlite)
        return localTarget(m_folder.filePath(name + QStringLiteral(".db")));
    const QString error = m_server->createDatabase(name);
    if (!error.isEmpty())
        qWarning("%s", qPrintable(error));
    return {QString(), m_server->server(name), QString()};
}

void TestHistory::runStoredAndReadBack_data()
{
    QTest::addColumn<QString>("backend");
    QTest::newRow("SQLite") << kSqlite;
    QTest::newRow("PostgreSQL") << kPostgres;
}

// Everything comes back as it went in: texts with quotes, backslashes and SQL in them, times to
// the millisecond, numbers to the last bit, absent values; a second store keeps one copy.
void TestHistory::runStoredAndReadBack()
{
    QFETCH(QString, backend);
    HistoryDatabase database(newHistory(backend));
    HistoryRun run = SampleRun(1, QStringLiteral("Line \"2\" O'Neil"),
                               QStringLiteral("x'); DROP TABLE gong_runs; -- \\' \\\\ %_ 序列号 é"),
                               Utc("2026-03-01T10:15:30.123Z"), QStringLiteral("NoPass"), true);
    run.rows.append({2, 3, 0.1 + 0.2, 1e-5, 3.1, 0, QStringLiteral("NoPass")});
    QCOMPARE(database.storeRun(run), QString());
    QCOMPARE(database.storeRun(run), QString());

    HistoryDatabase reader(database.target());
    HistoryRun back;
    bool found = false;
    QCOMPARE(reader.readRun(run.id, &back, &found), QString());
    QVERIFY(found);
    QCOMPARE(back, run);
    QStringList ids;
    QCOMPARE(reader.runIds(&ids), QString());
    QCOMPARE(ids, QStringList{run.id});
    QVector<HistoryRun> bySerial;
    HistoryFilter filter;
    filter.serialNumber = run.serialNumber;
    QCOMPARE(reader.runs(filter, {std::nullopt, RunPage::Towards::Older, 0, 10}, &bySerial),
             QString());
    QCOMPARE(bySerial.size(), 1);
}

void TestHistory::searchesCountAndYield_data()
{
    QTest::addColumn<QString>("backend");
    QTest::addColumn<HistoryFilter>("filter");
    QTest::addColumn<QStringList>("runs");   // the last two digits of their ids, in order
    QTest::addColumn<QStringList>("yields"); // name, runs, stopped, judged, passed

    struct Case
    {
        const char* name;
        HistoryFilter filter;
        QStringList runs;
        QStringList yields;
    };
    HistoryFilter day;
    day.from = Utc("2026-01-11T00:00:00Z");
    day.to = Utc("2026-01-12T00:00:00Z");
    HistoryFilter partDays;
    partDays.from = Utc("2026-01-10T08:30:00Z");
    partDays.to = Utc("2026-01-12T08:30:00Z");
    HistoryFilter lineB;
    lineB.recorderName = QStringLiteral("LineB");
    HistoryFilter serial;
    serial.serialNumber = QStringLiteral("SN-1");
    HistoryFilter injected;
    injected.serialNumber = QStringLiteral("x' OR '1'='1");
    HistoryFilter pass;
    pass.outcome = HistoryFilter::Outcome::Pass;
    HistoryFilter noPass;
    noPass.outcome = HistoryFilter::Outcome::NoPass;
    HistoryFilter stopped;
    stopped.outcome = HistoryFilter::Outcome::Stopped;
    const Case cases[] = {
        {"everything",
         {},
         {"06", "05", "04", "03", "02", "01"},
         {"LineA 3 1 2 1", "LineB 3 0 2 2"}},
        {"one day", day, {"04", "03"}, {"LineA 1 1 0 0", "LineB 1 0 1 1"}},
        {"part days at both ends",
         partDays,
         {"06", "05", "04", "03", "02"},
         {"LineA 2 1 1 0", "LineB 3 0 2 2"}},
        {"recorder name", lineB, {"06", "05", "04"}, {"LineB 3 0 2 2"}},
        {"serial number", serial, {"04", "01"}, {"LineA 1 0 1 1", "LineB 1 0 1 1"}},
        {"serial number with SQL in it", injected, {"05"}, {"LineB 1 0 1 1"}},
        {"passed", pass, {"05", "04", "01"}, {"LineA 1 0 1 1", "LineB 2 0 2 2"}},
        {"failed", noPass, {"02"}, {"LineA 1 0 1 0"}},
        {"stopped", stopped, {"03"}, {"LineA 1 1 0 0"}},
    };
    for (const QString& backend : {kSqlite, kPostgres}) {
        for (const Case& c : cases)
            QTest::addRow("%s, %s", qPrintable(backend), c.name)
                << backend << c.filter << c.runs << c.yields;
    }
}

// Runs 5 and 6 start in the same millisecond: the later id comes first, on every page.
void TestHistory::searchesCountAndYield()
{
    QFETCH(QString, backend);
    QFETCH(HistoryFilter, filter);
    QFETCH(QStringList, runs);
    QFETCH(QStringList, yields);
    HistoryDatabase database(newHistory(backend));
    const HistoryRun fixture[] = {
        SampleRun(1, "LineA", "SN-1", Utc("2026-01-10T08:00:00Z"), "Pass"),
        SampleRun(2, "LineA", "SN-2", Utc("2026-01-10T09:00:00Z"), "NoPass"),
        SampleRun(3, "LineA", "SN-3", Utc("2026-01-11T08:00:00Z"), "NoPass", true),
        SampleRun(4, "LineB", "SN-1", Utc("2026-01-11T09:00:00Z"), "Pass"),
        SampleRun(5, "LineB", "x' OR '1'='1", Utc("2026-01-12T08:00:00Z"), "Pass"),
        SampleRun(6, "LineB", "SN-6", Utc("2026-01-12T08:00:00Z"), ""),
    };
    for (const HistoryRun& run : fixture)
        QCOMPARE(database.storeRun(run), QString());

    QVector<RecorderYield> counted;
    QCOMPARE(database.yields(filter, &counted), QString());
    QCOMPARE(YieldTexts(counted), yields);
    // read in pages of two, each after the last run of the one before, from either end
    for (const RunPage::Towards towards : {RunPage::Towards::Older, RunPage::Towards::Newer}) {
        QVector<HistoryRun> all;
        RunPage page{std::nullopt, towards, 0, 2};
        for (int read = 0; read < 4; ++read) {
            QVector<HistoryRun> runsRead;
            QCOMPARE(database.runs(filter, page, &runsRead), QString());
            if (towards == RunPage::Towards::Older)
                all += runsRead;
            else
                all = runsRead + all;
            if (runsRead.size() < 2)
                break;
            const HistoryRun& last =
                towards == RunPage::Towards::Older ? runsRead.last() : runsRead.first();
            page.from = RunKey{last.startedUtc.toMSecsSinceEpoch(), last.id};
        }
        QCOMPARE(Ids(all), runs);
    }
    // each run found by skipping from either end
    for (int place = 0; place < runs.size(); ++place) {
        QVector<HistoryRun> fromNewest;
        QVector<HistoryRun> fromOldest;
        QCOMPARE(
            database.runs(filter, {std::nullopt, RunPage::Towards::Older, place, 1}, &fromNewest),
            QString());
        QCOMPARE(database.runs(filter,
                               {std::nullopt, RunPage::Towards::Newer, runs.size() - 1 - place, 1},
                               &fromOldest),
                 QString());
        QCOMPARE(Ids(fromNewest), QStringList{runs[place]});
        QCOMPARE(Ids(fromOldest), QStringList{runs[place]});
    }
}

// The browser reads the first page with the counts, then the pages a view shows, from the
// nearest run at hand or from an end of the list, keeping a few of them; an export holds them all.
void TestHistory::browserReadsThePagesShownAndKeepsAFew()
{
    constexpr int kRuns = 30;
    HistoryDatabase database(newHistory(kSqlite));
    for (int number = 1; number <= kRuns; ++number)
        QCOMPARE(database.storeRun(SampleRun(number, "LineA", QStringLiteral("SN-%1").arg(number),
                                             Utc("2026-01-10T08:00:00Z").addSecs(number), "Pass")),
                 QString());
    HistoryBrowser browser(2);
    QSignalSpy searched(&browser, &HistoryBrowser::searched);
    browser.search(database.target(), {});
    QVERIFY(browser.isSearching());
    QCOMPARE(browser.runs()->rowCount(), 0);
    QVERIFY(searched.wait(10000));
    QCOMPARE(searched.takeFirst().value(0).toString(), QString());
    HistoryRunsModel& runs = *browser.runs();
    QCOMPARE(runs.rowCount(), kRuns);
    QCOMPARE(browser.yields()->yields().first().passed, qint64(kRuns));
    const auto serial = [&runs](int row) {
        return runs.index(row, HistoryRunsModel::SerialColumn).data().toString();
    };
    QCOMPARE(serial(0), QStringLiteral("SN-30"));

    // the oldest run, at once; then one in the middle, counted from the nearest page at hand
    QCOMPARE(serial(kRuns - 1), QString());
    QTRY_COMPARE(serial(kRuns - 1), QStringLiteral("SN-1"));
    QTRY_COMPARE(serial(13), QStringLiteral("SN-17"));
    QCOMPARE(serial(12), QStringLiteral("SN-18"));

    // scrolled through: every run shows, and a few pages stay
    for (int row = 0; row < kRuns; ++row)
        QTRY_COMPARE(serial(row), QStringLiteral("SN-%1").arg(kRuns - row));
    QVERIFY(runs.runsAtHand() <= HistoryRunsModel::kPagesKept * 2);

    QSignalSpy loaded(&browser, &HistoryBrowser::loadFinished);
    browser.loadAll();
    QVERIFY(loaded.wait(10000));
    QCOMPARE(loaded.first().value(0).toBool(), true);
    QCOMPARE(runs.runsAtHand(), kRuns);
    browser.releasePages();
    QVERIFY(runs.runsAtHand() <= HistoryRunsModel::kPagesKept * 2);

    // a run picked before its page is at hand shows its rows once the page has come
    browser.search(database.target(), {});
    QVERIFY(searched.wait(10000));
    QVERIFY(!runs.run(kRuns - 1));
    browser.showRun(kRuns - 1);
    QCOMPARE(browser.rows()->rowCount(), 0);
    runs.index(kRuns - 1, 0).data();
    QTRY_COMPARE(browser.rows()->rowCount(), 2);
    QCOMPARE(browser.rows()->index(0, HistoryRowsModel::MeasuredColumn).data().toString(),
             QLocale().toString(0.5));
    QCOMPARE(browser.rows()->index(1, HistoryRowsModel::SettingColumn).data().toString(),
             QStringLiteral("N"));
}

// The server goes away while a unit is tested: its run waits in the outbox on disk and reaches
// the server once it is back, once, also when delivered a second time.
void TestHistory::serverStoppedDuringRun()
{
    const HistoryTarget server = newHistory(kPostgres);
    const QString outboxPath = m_folder.filePath(QStringLiteral("outbox-stopped.db"));
    RunKeeper keeper(outboxPath, server);
    OutboxDelivery delivery(outboxPath, server);
    delivery.deliver();
    QCOMPARE(delivery.reason(), QString());

    GoNGListModel list;
    list.SetDefaults();
    for (int channel = 1; channel <= 3; ++channel)
        list.setReading(0, channel, GoNGReading{0.5, true});
    QVERIFY2(m_server->stop(), qPrintable(m_server->error()));
    const HistoryRun run =
        historyRunOf(RunOf(list, true, QStringLiteral("SN-77"), QDateTime::currentDateTimeUtc()),
                     {QStringLiteral("op"), QStringLiteral("bench-1")});
    QCOMPARE(run.verdict, QStringLiteral("Pass"));
    keeper.keep(run);
    QCOMPARE(keeper.reason(), QString());
    QCOMPARE(keeper.outboxRuns(), qint64(1));
    QStringList inOutbox;
    QCOMPARE(HistoryDatabase(localTarget(outboxPath)).runIds(&inOutbox), QString());
    QCOMPARE(inOutbox, QStringList{run.id});
    delivery.deliver();
    QCOMPARE(delivery.waiting(), qint64(1));
    QVERIFY(!delivery.reason().isEmpty());
    QCOMPARE(delivery.lastProbe(), ServerProbe::Failed);

    QVERIFY2(m_server->start(), qPrintable(m_server->error()));
    delivery.deliver();
    QCOMPARE(delivery.reason(), QString());
    QCOMPARE(delivery.waiting(), qint64(0));
    HistoryDatabase check(server);
    QStringList delivered;
    QCOMPARE(check.runIds(&delivered), QString());
    QCOMPARE(delivered, QStringList{run.id});
    HistoryRun back;
    bool found = false;
    QCOMPARE(check.readRun(run.id, &back, &found), QString());
    QCOMPARE(back, run);

    // an outbox that could not remove the run after the server took it delivers it again
    QCOMPARE(HistoryDatabase(localTarget(outboxPath)).storeRun(run), QString());
    delivery.deliver();
    QCOMPARE(delivery.waiting(), qint64(0));
    QCOMPARE(check.runIds(&delivered), QString());
    QCOMPARE(delivered, QStringList{run.id});
    QVector<HistoryRow> rows;
    QCOMPARE(check.rows(run.id, &rows), QString());
    QCOMPARE(rows.size(), 3);
}

void TestHistory::hangingServerLosesNoRunAndHoldsUpNoClose_data()
{
    QTest::addColumn<int>("answerLimitMs");
    QTest::newRow("a limit of the test's own") << 1500;
    QTest::newRow("the program's own limit") << HistoryTimeLimits().serverAnswerMs;
}

// The server's processes are stopped while units are tested: each run is on disk within a second
// of its end, the status says within ten seconds that runs wait and why, and the close does not
// wait for the server. Once the server goes on, the next start delivers every run, once.
void TestHistory::hangingServerLosesNoRunAndHoldsUpNoClose()
{
    QFETCH(int, answerLimitMs);
    const QString name = QStringLiteral("hanging_%1").arg(answerLimitMs);
    QCOMPARE(m_server->createDatabase(name), QString());
    QTemporaryDir data;
    QVERIFY(UseServer(data.path(), m_server->server(name)));
    HistoryTimeLimits limits;
    limits.serverAnswerMs = answerLimitMs;
    const QDateTime start = QDateTime::currentDateTimeUtc();
    QStringList made;
    QElapsedTimer closing;
    std::optional<PausedServer> paused; // until the history has gone
    {
        GoNGHistory history(data.path(), limits);
        made << SampleRun(0, "LineA", "SN-0", start, "Pass").id;
        history.record(SampleRun(0, "LineA", "SN-0", start, "Pass"));
        QTRY_VERIFY_WITH_TIMEOUT(!history.isBusy(), 20000);
        QCOMPARE(history.waiting(), 0);

        paused.emplace(*m_server);
        QVERIFY2(paused->paused, qPrintable(m_server->error()));
        QElapsedTimer sincePaused;
        sincePaused.start();
        for (int number = 1; number <= 3; ++number) {
            const HistoryRun run = SampleRun(number, "LineA", QStringLiteral("SN-%1").arg(number),
                                             start.addSecs(number), "NoPass");
            history.record(run);
            made << run.id;
            QTRY_VERIFY_WITH_TIMEOUT(OutboxIds(data.path()).contains(run.id), 1000);
        }
        QTRY_VERIFY_WITH_TIMEOUT(
            history.waiting() == 3 &&
                history.waitingReason().contains(QStringLiteral("the server does not answer")),
            int(10000 - sincePaused.elapsed()));
        qInfo("runs shown waiting %lld ms after the server stopped", sincePaused.elapsed());
        closing.start();
    }
    qInfo("closed in %lld ms", closing.elapsed());
    QVERIFY2(closing.elapsed() < 3000, qPrintable(QString::number(closing.elapsed())));
    QCOMPARE(OutboxIds(data.path()), made.mid(1));
    paused.reset();

    {
        GoNGHistory again(data.path(), limits);
        QTRY_VERIFY_WITH_TIMEOUT(!again.isBusy() && OutboxIds(data.path()).isEmpty(), 20000);
        QCOMPARE(again.waiting(), 0);
    }
    const HistoryTarget server{QString(), m_server->server(name), QString()};
    QCOMPARE(StoredIds(server), made);
    QVector<RecorderYield> yields;
    QCOMPARE(HistoryDatabase(server).yields({}, &yields), QString());
    QCOMPARE(YieldTexts(yields), QStringList{"LineA 4 0 4 1"});
}

// A backlog goes to the server through a slow link (20 ms each way): a run made meanwhile is on
// disk at once, the waiting runs show, and a close during the backlog does not wait for it; nor
// does one while the link holds every byte, which the status reports as a server that does not
// answer. Later, straight to the server, every run arrives once.
void TestHistory::slowServerDuringABacklogLosesNoRunAndHoldsUpNoClose()
{
    constexpr int kBacklog = 40;
    const QString name = QStringLiteral("slow");
    QCOMPARE(m_server->createDatabase(name), QString());
    DelayProxy proxy(m_server->socketPath(), 20);
    QVERIFY2(proxy.port() > 0, qPrintable(proxy.error()));
    HistoryServer throughProxy = m_server->server(name);
    throughProxy.host = QStringLiteral("127.0.0.1");
    throughProxy.port = proxy.port();
    QTemporaryDir data;
    QVERIFY(UseServer(data.path(), throughProxy));
    QStringList made;
    const QDateTime start = QDateTime::currentDateTimeUtc().addDays(-1);
    {
        HistoryDatabase outbox(localTarget(historyOutboxPath(data.path())));
        for (int number = 1; number <= kBacklog; ++number) {
            const HistoryRun run = SampleRun(number, "LineB", QStringLiteral("SN-%1").arg(number),
                                             start.addSecs(number), "Pass");
            QCOMPARE(outbox.storeRun(run), QString());
            made << run.id;
        }
    }
    HistoryTimeLimits limits;
    limits.serverAnswerMs = 4000;
    const auto closingMs = [](std::unique_ptr<GoNGHistory>& history) {
        QElapsedTimer closing;
        closing.start();
        history.reset();
        return closing.elapsed();
    };

    auto history = std::make_unique<GoNGHistory>(data.path(), limits);
    QTRY_VERIFY_WITH_TIMEOUT(OutboxIds(data.path()).size() < kBacklog, 20000);
    const HistoryRun meanwhile =
        SampleRun(100, "LineB", "SN-100", QDateTime::currentDateTimeUtc(), "Pass");
    history->record(meanwhile);
    made << meanwhile.id;
    QTRY_VERIFY_WITH_TIMEOUT(OutboxIds(data.path()).contains(meanwhile.id), 1000);
    QTRY_VERIFY_WITH_TIMEOUT(history->waiting() > 0, 3000);
    QVERIFY2(history->waitingReason().startsWith(QStringLiteral("On their way")),
             qPrintable(history->waitingReason()));
    qint64 closed = closingMs(history);
    QVERIFY2(closed < 3000, qPrintable(QString::number(closed)));
    QVERIFY(OutboxIds(data.path()).contains(meanwhile.id));

    proxy.hold(true);
    history = std::make_unique<GoNGHistory>(data.path(), limits);
    QTRY_VERIFY_WITH_TIMEOUT(
        history->waitingReason().contains(QStringLiteral("the server does not answer")), 10000);
    closed = closingMs(history);
    QVERIFY2(closed < 3000, qPrintable(QString::number(closed)));
    proxy.hold(false);

    QVERIFY(UseServer(data.path(), m_server->server(name)));
    history = std::make_unique<GoNGHistory>(data.path(), limits);
    QTRY_VERIFY_WITH_TIMEOUT(!history->isBusy() && OutboxIds(data.path()).isEmpty(), 60000);
    history.reset();
    const HistoryTarget server{QString(), m_server->server(name), QString()};
    QCOMPARE(StoredIds(server), made);
    QVector<RecorderYield> yields;
    QCOMPARE(HistoryDatabase(server).yields({}, &yields), QString());
    QCOMPARE(YieldTexts(yields), QStringList{QStringLiteral("LineB %1 0 %1 %1").arg(kBacklog + 1)});
}

// A search of a server that hangs waits, and gives up at its limit with a message; a browser that
// goes while its search waits does not wait for it.
void TestHistory::searchOfAHangingServerGivesUp()
{
    const HistoryTarget target = newHistory(kPostgres);
    QCOMPARE(HistoryDatabase(target).storeRun(
                 SampleRun(1, "LineA", "SN-1", QDateTime::currentDateTimeUtc(), "Pass")),
             QString());
    PausedServer paused(*m_server);
    QVERIFY2(paused.paused, qPrintable(m_server->error()));
    HistoryBrowser browser(HistoryBrowser::kPageRuns, 1000);
    QSignalSpy searched(&browser, &HistoryBrowser::searched);
    browser.search(target, {});
    QVERIFY(browser.isSearching());
    QVERIFY(searched.wait(10000));
    const QString error = searched.first().value(0).toString();
    QVERIFY2(error.contains(QStringLiteral("the server does not answer")), qPrintable(error));
    QVERIFY(!browser.isSearching());
    QCOMPARE(browser.runs()->rowCount(), 0);
    QCOMPARE(browser.yields()->rowCount(), 0);

    auto waiting = std::make_unique<HistoryBrowser>(HistoryBrowser::kPageRuns, 60000);
    waiting->search(target, {});
    QTest::qWait(300);
    QElapsedTimer going;
    going.start();
    waiting.reset();
    QVERIFY2(going.elapsed() < 1000, qPrintable(QString::number(going.elapsed())));
}

void TestHistory::twoBenchesWriteAtOnce_data()
{
    QTest::addColumn<QString>("backend");
    QTest::newRow("SQLite") << kSqlite;
    QTest::newRow("PostgreSQL") << kPostgres;
}

// Two benches, each with its own connections on its own thread, store runs into one history at
// the same time, from a history whose tables neither has made yet.
void TestHistory::twoBenchesWriteAtOnce()
{
    QFETCH(QString, backend);
    constexpr int kRunsPerBench = 40;
    const HistoryTarget target = newHistory(backend);
    int waiting[2] = {-1, -1};
    QString reasons[2];
    std::unique_ptr<QThread> benches[2];
    for (int bench = 0; bench < 2; ++bench) {
        benches[bench].reset(QThread::create([&, bench] {
            const QString outbox =
                m_folder.filePath(QStringLiteral("outbox-%1-%2.db").arg(backend).arg(bench));
            RunKeeper keeper(outbox, target);
            OutboxDelivery delivery(outbox, target);
            for (int i = 0; i < kRunsPerBench; ++i) {
                HistoryRun run = SampleRun(bench * 1000 + i, QStringLiteral("Bench%1").arg(bench),
                                           QStringLiteral("SN-%1").arg(i),
                                           QDateTime::currentDateTimeUtc(), "Pass");
                keeper.keep(run);
                delivery.deliver();
                reasons[bench] += keeper.reason() + delivery.reason();
            }
            waiting[bench] = keeper.held() + int(delivery.waiting());
        }));
    }
    for (auto& bench : benches)
        bench->start();
    for (auto& bench : benches)
        QVERIFY(bench->wait(120000));
    for (int bench = 0; bench < 2; ++bench) {
        QVERIFY2(reasons[bench].isEmpty(), qPrintable(reasons[bench]));
        QCOMPARE(waiting[bench], 0);
    }
    HistoryDatabase check(target);
    QVector<RecorderYield> yields;
    QCOMPARE(check.yields({}, &yields), QString());
    QCOMPARE(YieldTexts(yields), (QStringList{"Bench0 40 0 40 40", "Bench1 40 0 40 40"}));
    QVector<HistoryRow> rows;
    QCOMPARE(check.rows(SampleRun(1039, "", "", {}, "").id, &rows), QString());
    QCOMPARE(rows.size(), 2);
}

// A server that wants a password: none in the session and none in the password file keeps the
// run waiting and asks the operator once; a refused one asks again; the session's password or
// the password file lets the run through. The password is never written by the program.
void TestHistory::serverPasswordFromSessionOrPasswordFile()
{
    const QString name = QStringLiteral("guarded");
    QCOMPARE(m_server->createDatabase(name), QString());
    QTemporaryDir data;
    HistorySettings settings;
    settings.useServer = true;
    settings.server = m_server->server(name, QLatin1String(PostgresServer::PasswordUser));
    QCOMPARE(writeHistorySettings(historySettingsPath(data.path()), settings), QString());

    GoNGHistory history(data.path());
    QSignalSpy wanted(&history, &GoNGHistory::passwordWanted);
    history.record(SampleRun(1, "LineA", "SN-1", QDateTime::currentDateTimeUtc(), "Pass"));
    QTRY_VERIFY_WITH_TIMEOUT(!history.isBusy(), 20000);
    QCOMPARE(history.waiting(), 1);
    QCOMPARE(wanted.size(), 1);
    history.retry();
    QTRY_VERIFY_WITH_TIMEOUT(!history.isBusy(), 20000);
    QCOMPARE(wanted.size(), 1); // asked once

    history.setPassword(QStringLiteral("wrong"));
    QTRY_VERIFY_WITH_TIMEOUT(!history.isBusy(), 20000);
    QCOMPARE(history.waiting(), 1);
    QCOMPARE(wanted.size(), 2);

    history.setPassword(QLatin1String(PostgresServer::Password));
    QTRY_VERIFY_WITH_TIMEOUT(!history.isBusy(), 20000);
    QCOMPARE(history.waiting(), 0);
    const QByteArray settingsFile = [&] {
        QFile file(historySettingsPath(data.path()));
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }();
    QVERIFY(settingsFile.contains("bench_with_password"));
    QVERIFY(!settingsFile.contains("secret"));

    // a password file of the operator's, which libpq reads itself
    const QString passwordFile = data.filePath(QStringLiteral("pgpass"));
    QFile pgpass(passwordFile);
    QVERIFY(pgpass.open(QIODevice::WriteOnly));
    pgpass.write(QByteArray("*:*:*:") + PostgresServer::PasswordUser + ':' +
                 PostgresServer::Password + '\n');
    pgpass.close();
    pgpass.setPermissions(QFile::ReadOwner | QFile::WriteOwner);
    const QByteArray noFile = qgetenv("PGPASSFILE");
    qputenv("PGPASSFILE", passwordFile.toLocal8Bit());
    const QString outbox = data.filePath(QStringLiteral("outbox-pgpass.db"));
    const HistoryTarget withoutPassword{QString(), settings.server, QString()};
    RunKeeper keeper(outbox, withoutPassword);
    OutboxDelivery delivery(outbox, withoutPassword);
    keeper.keep(SampleRun(2, "LineA", "SN-2", QDateTime::currentDateTimeUtc(), "Pass"));
    delivery.deliver();
    qputenv("PGPASSFILE", noFile);
    QCOMPARE(delivery.reason(), QString());
    QCOMPARE(delivery.waiting(), qint64(0));
}

void TestHistory::localHistoryOnItsOwnThreadKeepsWhatItCannotStore_data()
{
    QTest::addColumn<bool>("outboxBlocked");
    QTest::newRow("the history file cannot be written: the run waits in the outbox") << false;
    QTest::newRow("neither can the outbox: the run is held in memory") << true;
}

// Without a server the history is the file db/History.db in write-ahead-log mode, written on a
// thread of its own. A run it cannot take waits in the outbox, or, where neither can take it, in
// memory, and is stored once the history can take it.
void TestHistory::localHistoryOnItsOwnThreadKeepsWhatItCannotStore()
{
    QFETCH(bool, outboxBlocked);
    QTemporaryDir data;
    const QString path = localHistoryPath(data.path());
    // a folder where a file belongs: no store can open it
    QVERIFY(QDir().mkpath(path));
    if (outboxBlocked)
        QVERIFY(QDir().mkpath(historyOutboxPath(data.path())));
    GoNGHistory history(data.path());
    QSignalSpy waitingChanged(&history, &GoNGHistory::waitingChanged);
    const HistoryRun run = SampleRun(1, "LineA", "SN-1", QDateTime::currentDateTimeUtc(), "Pass");
    history.record(run);
    QTRY_VERIFY(!history.isBusy());
    QCOMPARE(history.waiting(), 1);
    QVERIFY(history.waitingReason().contains(QStringLiteral("History.db")));
    QCOMPARE(waitingChanged.size(), 1);

    QVERIFY(QDir(path).removeRecursively());
    QVERIFY(QDir(historyOutboxPath(data.path())).removeRecursively() || !outboxBlocked);
    history.retry();
    QTRY_VERIFY(!history.isBusy());
    QCOMPARE(history.waiting(), 0);
    QCOMPARE(waitingChanged.size(), 2);
    QStringList ids;
    QCOMPARE(HistoryDatabase(localTarget(path)).runIds(&ids), QString());
    QCOMPARE(ids, QStringList{run.id});
    {
        QSqlDatabase file = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), "journal");
        file.setDatabaseName(path);
        QVERIFY(file.open());
        QSqlQuery mode(file);
        QVERIFY(mode.exec(QStringLiteral("PRAGMA journal_mode")) && mode.next());
        QCOMPARE(mode.value(0).toString(), QStringLiteral("wal"));
    }
    QSqlDatabase::removeDatabase("journal");
}

// A history whose tables a newer program made is left alone, with an error that says so.
void TestHistory::newerTablesAreRefused()
{
    const HistoryTarget target = newHistory(kSqlite);
    {
        QSqlDatabase file = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), "newer");
        file.setDatabaseName(target.filePath);
        QVERIFY(file.open());
        QSqlQuery query(file);
        QVERIFY(query.exec(QStringLiteral("CREATE TABLE history_schema (version INTEGER)")));
        QVERIFY(query.exec(QStringLiteral("INSERT INTO history_schema VALUES (2)")));
    }
    QSqlDatabase::removeDatabase("newer");
    HistoryDatabase database(target);
    const QString error =
        database.storeRun(SampleRun(1, "LineA", "SN-1", QDateTime::currentDateTimeUtc(), "Pass"));
    QVERIFY2(error.contains(QStringLiteral("version 2")), qPrintable(error));
    QStringList ids;
    QVERIFY(!database.runIds(&ids).isEmpty());
}

void TestHistory::settingsFileKeepsNoPassword()
{
    QTemporaryDir data;
    const QString path = historySettingsPath(data.path());
    HistorySettings settings;
    settings.useServer = true;
    settings.server = {QStringLiteral("db1.plant"), 6543, QStringLiteral("line_history"),
                       QStringLiteral("bench"), QStringLiteral("verify-full")};
    settings.askSerialEachRun = true;
    QCOMPARE(writeHistorySettings(path, settings), QString());
    const HistorySettings back = readHistorySettings(path);
    QCOMPARE(back.useServer, true);
    QCOMPARE(back.server, settings.server);
    QCOMPARE(back.askSerialEachRun, true);

    // values no connection can use give the defaults
    QSettings file(path, QSettings::IniFormat);
    file.setValue(QStringLiteral("History/Port"), 70000);
    file.setValue(QStringLiteral("History/TlsMode"), QStringLiteral("maybe"));
    file.sync();
    const HistorySettings fallback = readHistorySettings(path);
    QCOMPARE(fallback.server.port, 5432);
    QCOMPARE(fallback.server.tlsMode, QStringLiteral("prefer"));
    QCOMPARE(readHistorySettings(data.filePath(QStringLiteral("missing.ini"))).useServer, false);
}

void TestHistory::historyKeepsWhatTheRunJudged_data()
{
    QTest::addColumn<QStringList>("judged");     // "step:channel:current:P|F"
    QTest::addColumn<QStringList>("unmeasured"); // "step:channel" the run found no reading for
    QTest::addColumn<bool>("completed");
    QTest::addColumn<QString>("verdict");
    QTest::addColumn<QString>("rowVerdicts"); // of the six rows

    QTest::newRow("every judged row passed")
        << QStringList{"0:1:0.5:P", "0:2:0.2:P", "1:1:0.7:P", "1:2:0.4:P"} << QStringList() << true
        << "Pass"
        << "Pass Pass - Pass Pass -";
    QTest::newRow("one row failed")
        << QStringList{"0:1:0.5:P", "0:2:1.5:F", "1:1:0.7:P", "1:2:0.4:P"} << QStringList() << true
        << "NoPass"
        << "Pass NoPass - Pass Pass -";
    QTest::newRow("a step no reply reached keeps no result")
        << QStringList{"0:1:0.5:P", "0:2:0.2:P"} << QStringList() << true << "NoPass"
        << "Pass Pass - - - -";
    // a completed run records a judged row without a reading at its setting as NoPass
    QTest::newRow("a row the run found no reading for")
        << QStringList{"0:1:0.5:P", "0:2:0.2:P", "1:1:0.7:P"} << QStringList{"1:2"} << true
        << "NoPass"
        << "Pass Pass - Pass NoPass -";
    QTest::newRow("stopped in the first step")
        << QStringList{"0:1:0.5:P"} << QStringList() << false << "NoPass"
        << "Pass - - - - -";
}

// A two-step list whose third channel takes no part, with what a run of it found.
void TestHistory::historyKeepsWhatTheRunJudged()
{
    QFETCH(QStringList, judged);
    QFETCH(QStringList, unmeasured);
    QFETCH(bool, completed);
    QFETCH(QString, verdict);
    QFETCH(QString, rowVerdicts);
    GoNGListModel list;
    list.SetDefaults();
    list.appendStep();
    for (int row = 0; row < 6; ++row) {
        if (row % 3 == 2)
            list.setData(list.index(row, GoNGListModel::MaxColumn), QStringLiteral("N"));
        else
            list.setData(list.index(row, GoNGListModel::SettingColumn), QStringLiteral("5,5"));
    }
    for (const QString& judgement : judged) {
        const QStringList parts = judgement.split(':');
        list.setReading(parts[0].toInt(), parts[1].toInt(),
                        GoNGReading{parts[2].toDouble(), parts[3] == "P"});
    }
    for (const QString& row : unmeasured) {
        const QStringList parts = row.split(':');
        list.setReading(parts[0].toInt(), parts[1].toInt(), GoNGReading::none());
    }
    const QDateTime started = QDateTime::currentDateTimeUtc();
    const HistoryRun run =
        historyRunOf(RunOf(list, completed, QString::fromLatin1("SN\0-1", 5), started),
                     {QStringLiteral("op"), QStringLiteral("bench-1")});
    QCOMPARE(run.verdict, verdict);
    QCOMPARE(run.stopped, !completed);
    QCOMPARE(run.serialNumber, QStringLiteral("SN-1"));
    QCOMPARE(run.operatorName, QStringLiteral("op"));
    QVERIFY(run.startedUtc < run.endedUtc);
    QStringList verdicts;
    for (const HistoryRow& row : run.rows)
        verdicts << (row.verdict.isEmpty() ? QStringLiteral("-") : row.verdict);
    QCOMPARE(verdicts.join(' '), rowVerdicts);
    const HistoryRow& first = run.rows.first();
    QCOMPARE(first.settingVolts, std::optional<double>(5.5));
    QCOMPARE(first.upperLimitAmperes, std::optional<double>(1));
    QCOMPARE(first.lowerLimitAmperes, std::optional<double>(0));
    QVERIFY(!run.rows[2].upperLimitAmperes);
    QVERIFY(!run.rows[2].measuredAmperes);
}

QTEST_GUILESS_MAIN(TestHistory)
#include "tst_history.moc"
