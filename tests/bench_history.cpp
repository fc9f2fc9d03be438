// Run history benchmark, on an SQLite file and on a PostgreSQL server of its own:
//  - storing one run (3 steps, 9 rows) into a local history as the bench does it, per run;
//  - a history of 10^6 runs over a year (10 recorder names, serial numbers, 95 % passed, 4 %
//    failed, 1 % stopped): a search (counts and yield per recorder name, and the first page of
//    runs) by one day, by a week of one recorder name, by one serial number, by a month of failed
//    runs, over the whole history, and a page deep in the list; with the plan SQLite takes;
//  - the History page on that history: Ctrl+End to the oldest run and Ctrl+Home back to the
//    newest, and the memory after scrolling through the whole list to its end.

#include "GoNGHistory.h"
#include "HistoryBrowser.h"
#include "HistoryDatabase.h"
#include "HistoryView.h"
#include "RunKeeper.h"
#include "TDBGridExport.h"
#include "support/PostgresServer.h"
#include "support/ProcessMemory.h"

#include <QApplication>
#include <QDateTimeEdit>
#include <QElapsedTimer>
#include <QPushButton>
#include <QScrollBar>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QTableView>
#include <QTemporaryDir>
#include <QtTest>

#include <algorithm>
#include <cstdio>
#include <functional>
#include <vector>

namespace {

constexpr qint64 kRuns = 1000000;
constexpr int kNames = 10;
constexpr int kStores = 300;
constexpr int kRepeats = 7;
// The runs start at UTC midnight so that day numbers taken as started_utc_ms / 86400000 begin on a
// whole day; with the spacing below, run i starts i * 31536 ms later, so the last run (i = 999999)
// starts about 365 days in.
const QDateTime kFirstStart = QDateTime(QDate(2025, 1, 1), QTime(0, 0), Qt::UTC);
// a year of runs, evenly apart
const qint64 kSpacingMs = 365LL * 24 * 3600 * 1000 / kRuns;

double Percentile(std::vector<double> values, double share)
{
    std::sort(values.begin(), values.end());
    return values.empty() ? 0 : values[size_t(share * double(values.size() - 1))];
}

// Builds 3 steps times 3 channels, 9 rows, all with the same Pass values. The recorder name cycles
// through Line0 to Line9 by number, and the serial is zero-padded to seven digits, so 42 gives
// SN-0000042.
HistoryRun ThreeStepRun(int number)
{
    HistoryRun run;
    run.id = newRunId();
    run.startedUtc = QDateTime::currentDateTimeUtc();
    // The run is given a length of three seconds.
    run.endedUtc = run.startedUtc.addSecs(3);
    run.recorderName = QStringLiteral("Line%1").arg(number % kNames);
    run.serialNumber = QStringLiteral("SN-%1").arg(number, 7, 10, QLatin1Char('0'));
    run.operatorName = QStringLiteral("op");
    run.station = QStringLiteral("bench-1");
    for (int step = 1; step <= 3; ++step)
        for (int channel = 1; channel <= 3; ++channel)
            run.rows.append({step, channel, 5.0, 0.5, 1.0, 0.2, QStringLiteral("Pass")});
    run.verdict = overallVerdict(run.rows);
    return run;
}

// The keeper writes to an outbox file and to a local store in the same folder. Only keep() is
// timed, over kStores runs numbered 0 to 299; the untimed first run uses number kStores, so its
// serial differs from all of theirs.
void BenchStoring(const QString& folder)
{
    RunKeeper keeper(QDir(folder).filePath(QStringLiteral("outbox.db")),
                     localTarget(QDir(folder).filePath(QStringLiteral("store.db"))));
    // the first run makes the tables
    keeper.keep(ThreeStepRun(kStores));
    std::vector<double> ms;
    for (int i = 0; i < kStores; ++i) {
        const HistoryRun run = ThreeStepRun(i);
        // The clock starts after the run is built, so only keep() is measured.
        QElapsedTimer clock;
        clock.start();
        keeper.keep(run);
        ms.push_back(double(clock.nsecsElapsed()) / 1e6);
    }
    // reason() is read once, after all the stores; a nonempty reason is reported, but the timings
    // are printed anyway.
    if (!keeper.reason().isEmpty())
        std::fprintf(stderr, "error: %s\n", qPrintable(keeper.reason()));
    double total = 0;
    for (const double one : ms)
        total += one;
    std::printf("storing a run of 9 rows in the local history (write-ahead log, synchronous=FULL): "
                "mean %.2f ms, p50 %.2f ms, p99 %.2f ms, max %.2f ms over %d runs (goal < 10 ms)\n",
                total / kStores, Percentile(ms, 0.5), Percentile(ms, 0.99), Percentile(ms, 1.0),
                kStores);
    std::fflush(stdout);
}

// Builds one gong_run_days row per recorder name and UTC day number: all runs, stopped runs, and
// the passed and failed runs among those not stopped. The insert has no column list, so it relies
// on the table's column order. Both fills use it.
const char kDayCounts[] =
    "INSERT INTO gong_run_days SELECT recorder_name, started_utc_ms / 86400000, COUNT(*), "
    "SUM(stopped), SUM(CASE WHEN stopped = 0 AND verdict = 'Pass' THEN 1 ELSE 0 END), "
    "SUM(CASE WHEN stopped = 0 AND verdict = 'NoPass' THEN 1 ELSE 0 END) FROM gong_runs "
    "GROUP BY recorder_name, started_utc_ms / 86400000";

// Fills the history's tables with kRuns runs of three rows each through one connection of the
// benchmark's own, in one transaction.
bool FillSqlite(const QString& path)
{
    {
        // Opening the history creates its tables. The block ends this object before the fill
        // connection is added.
        HistoryDatabase history(localTarget(path));
        if (const QString error = history.open(); !error.isEmpty()) {
            std::fprintf(stderr, "error: %s\n", qPrintable(error));
            return false;
        }
    }
    bool filled = false;
    {
        // The connection is named so it does not take the default one. It is removed by name only
        // after the block has ended every query and copy of it, as Qt requires for removeDatabase.
        QSqlDatabase database = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), "fill");
        database.setDatabaseName(path);
        database.open();
        QSqlQuery query(database);
        // These settings apply to this connection only. Durability is dropped for speed, and the
        // single transaction avoids a commit per insert.
        query.exec(QStringLiteral("PRAGMA synchronous=OFF"));
        database.transaction();
        QSqlQuery run(database);
        QSqlQuery row(database);
        // The inserts are positional, so they depend on the column order of gong_runs (nine
        // columns) and gong_run_rows (eight columns).
        run.prepare(QStringLiteral("INSERT INTO gong_runs VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?)"));
        row.prepare(QStringLiteral("INSERT INTO gong_run_rows VALUES (?, ?, ?, ?, ?, ?, ?, ?)"));
        filled = true;
        // The loop stops at the first failed insert.
        for (qint64 i = 0; i < kRuns && filled; ++i) {
            // The id ends in i zero-padded to 12 digits, e.g. i = 42 gives ...-000000000042. The
            // PostgreSQL fill builds the same ids, and the deep-page keys in BenchSearches are
            // built the same way.
            const QString id =
                QStringLiteral("00000000-0000-4000-8000-%1").arg(i, 12, 10, QLatin1Char('0'));
            const qint64 started = kFirstStart.toMSecsSinceEpoch() + i * kSpacingMs;
            // kind 0 to 94 gives a passed run (95 %), 95 to 98 a failed run that is not stopped (4
            // %), and 99 a failed, stopped run (1 %).
            const int kind = int(i % 100);
            const bool stopped = kind == 99;
            const QString verdict = kind >= 95 ? QStringLiteral("NoPass") : QStringLiteral("Pass");
            for (const QVariant& value :
                 {QVariant(id), QVariant(started), QVariant(started + 5000),
                  QVariant(QStringLiteral("Line%1").arg(i % kNames)),
                  QVariant(QStringLiteral("SN-%1").arg(i, 7, 10, QLatin1Char('0'))),
                  QVariant(QStringLiteral("op%1").arg(i % 3)),
                  QVariant(QStringLiteral("bench-%1").arg(i % 8)), QVariant(verdict),
                  QVariant(stopped ? 1 : 0)})
                run.addBindValue(value);
            filled = run.exec();
            // Each run gets three rows, all of step 1. Only channel 1 carries the run's verdict,
            // so a failed run has exactly one failed row.
            for (int channel = 1; channel <= 3 && filled; ++channel) {
                for (const QVariant& value :
                     {QVariant(id), QVariant(1), QVariant(channel), QVariant(5.0), QVariant(0.5),
                      QVariant(1.0), QVariant(0.2), QVariant(channel == 1 ? verdict : "Pass")})
                    row.addBindValue(value);
                filled = row.exec();
            }
        }
        // The two queries' error texts are joined, since either insert may have been the one that
        // failed.
        if (!filled)
            std::fprintf(stderr, "error: %s\n",
                         qPrintable(run.lastError().text() + row.lastError().text()));
        // the counts per recorder name and day that storing a run keeps
        filled = filled && query.exec(QLatin1String(kDayCounts)) && database.commit();
        // ANALYZE runs whether or not the fill succeeded. It gathers the statistics that the
        // searches and the printed plans use.
        query.exec(QStringLiteral("ANALYZE"));
    }
    QSqlDatabase::removeDatabase("fill");
    return filled;
}

// Creates the tables through HistoryDatabase, then lets the server generate the same million runs
// with generate_series in a few statements rather than one insert per run.
bool FillPostgres(PostgresServer& server, const QString& database)
{
    {
        HistoryDatabase history({QString(), server.server(database), QString()});
        if (const QString error = history.open(); !error.isEmpty()) {
            std::fprintf(stderr, "error: %s\n", qPrintable(error));
            return false;
        }
    }
    // Unlike the SQLite fill, this starts true and is cleared by the first statement that fails.
    bool filled = true;
    {
        // The name "fill" can be reused because FillSqlite has already removed its connection.
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QPSQL"), "fill");
        const HistoryServer s = server.server(database);
        db.setHostName(s.host);
        db.setPort(s.port);
        db.setDatabaseName(s.database);
        db.setUserName(s.user);
        db.open();
        QSqlQuery query(db);
        // the same runs as the SQLite history, made by the server itself
        const QString runs =
            QStringLiteral(
                "INSERT INTO gong_runs SELECT '00000000-0000-4000-8000-' || lpad(i::text, 12, "
                "'0'), "
                "%1 + i::bigint * %2, %1 + i::bigint * %2 + 5000, 'Line' || (i %% %3), "
                "'SN-' || lpad(i::text, 7, '0'), 'op' || (i %% 3), 'bench-' || (i %% 8), "
                "CASE WHEN i %% 100 >= 95 THEN 'NoPass' ELSE 'Pass' END, "
                "CASE WHEN i %% 100 = 99 THEN 1 ELSE 0 END FROM generate_series(0, %4) AS i")
                .arg(kFirstStart.toMSecsSinceEpoch())
                .arg(kSpacingMs)
                .arg(kNames)
                .arg(kRuns - 1)
                .replace(QStringLiteral("%%"), QStringLiteral("%"));
        // Joins every run with c = 1 to 3, giving three rows per run with the same values and
        // verdict rule as the SQLite fill.
        const QString rows = QStringLiteral(
            "INSERT INTO gong_run_rows SELECT run_id, 1, c, 5, 0.5, 1, 0.2, "
            "CASE WHEN c = 1 THEN verdict ELSE 'Pass' END FROM gong_runs, generate_series(1, 3) "
            "AS c");
        // The order matters: rows select from gong_runs, and the day counts read the filled runs.
        // No transaction is opened, so each statement commits alone, which VACUUM needs since it
        // cannot run inside a transaction block.
        for (const QString& statement :
             {runs, rows, QString::fromLatin1(kDayCounts), QStringLiteral("VACUUM ANALYZE")}) {
            if (!query.exec(statement)) {
                std::fprintf(stderr, "error: %s\n", qPrintable(query.lastError().text()));
                filled = false;
                break;
            }
        }
    }
    QSqlDatabase::removeDatabase("fill");
    return filled;
}

struct Search
{
    const char* name;
    HistoryFilter filter;
};

// The searches sit 180 days after the first run. With 31536 ms spacing, one day holds about 2740
// runs; a week holds about 19178, one tenth of them Line3; and 30 days hold about 82192, 5 % of
// them NoPass. SN-0456789 is the serial only of run 456789.
std::vector<Search> Searches()
{
    const QDateTime midYear = kFirstStart.addDays(180);
    HistoryFilter day{midYear, midYear.addDays(1), {}, {}, HistoryFilter::Outcome::Any};
    HistoryFilter week{
        midYear, midYear.addDays(7), QStringLiteral("Line3"), {}, HistoryFilter::Outcome::Any};
    HistoryFilter serial{{}, {}, {}, QStringLiteral("SN-0456789"), HistoryFilter::Outcome::Any};
    HistoryFilter failedMonth{midYear, midYear.addDays(30), {}, {}, HistoryFilter::Outcome::NoPass};
    return {{"one day", day},
            {"a week of one recorder name", week},
            {"one serial number", serial},
            {"a month of failed runs", failedMonth},
            {"the whole history", {}}};
}

// The search a view makes: counts and yield, then the first page of runs.
void BenchSearches(const char* store, const HistoryTarget& target)
{
    // If the history cannot be opened, the error is printed and no search is timed.
    HistoryDatabase database(target);
    if (const QString error = database.open(); !error.isEmpty()) {
        std::fprintf(stderr, "error: %s\n", qPrintable(error));
        return;
    }
    for (const Search& search : Searches()) {
        std::vector<double> ms;
        qint64 found = 0;
        // Fresh vectors each repeat keep results from piling up. Each timing covers the counts
        // plus the first page, which is read only if the counts succeeded.
        for (int repeat = 0; repeat < kRepeats; ++repeat) {
            QVector<RecorderYield> yields;
            QVector<HistoryRun> runs;
            QElapsedTimer clock;
            clock.start();
            QString error = database.yields(search.filter, &yields);
            if (error.isEmpty())
                error = database.runs(
                    search.filter,
                    {std::nullopt, RunPage::Towards::Older, 0, HistoryBrowser::kPageRuns}, &runs);
            ms.push_back(double(clock.nsecsElapsed()) / 1e6);
            if (!error.isEmpty())
                std::fprintf(stderr, "error: %s\n", qPrintable(error));
            // The printed count is the sum of runs over all recorder yields, taken from the last
            // repeat.
            found = 0;
            for (const RecorderYield& yield : yields)
                found += yield.runs;
        }
        std::printf("  %-10s %-28s %7lld runs: counts, yield and first page p50 %7.2f ms, max "
                    "%7.2f ms (goal < 100 ms)\n",
                    store, search.name, static_cast<long long>(found), Percentile(ms, 0.5),
                    Percentile(ms, 1.0));
    }
    // a page after the first 100 000 and after the first 900 000 runs of the year, as the
    // History page reads the page after one at hand
    const HistoryFilter year{
        kFirstStart.addDays(-1), kFirstStart.addDays(400), {}, {}, HistoryFilter::Outcome::Any};
    // The key is the start time and id that the fill gave run kRuns - skipped. For 100000 skipped,
    // that is run 900000, so the page reads the runs older than it.
    for (const qint64 skipped : {qint64(100000), qint64(900000)}) {
        std::vector<double> ms;
        const RunKey deep{kFirstStart.toMSecsSinceEpoch() + (kRuns - skipped) * kSpacingMs,
                          QStringLiteral("00000000-0000-4000-8000-%1")
                              .arg(kRuns - skipped, 12, 10, QLatin1Char('0'))};
        for (int repeat = 0; repeat < kRepeats; ++repeat) {
            QVector<HistoryRun> runs;
            QElapsedTimer clock;
            clock.start();
            database.runs(year, {deep, RunPage::Towards::Older, 0, HistoryBrowser::kPageRuns},
                          &runs);
            ms.push_back(double(clock.nsecsElapsed()) / 1e6);
        }
        std::printf("  %-10s %-28s         page of %d runs after %lld:  p50 %7.2f ms\n", store,
                    "the year", HistoryBrowser::kPageRuns, static_cast<long long>(skipped),
                    Percentile(ms, 0.5));
    }
}

// Each statement's plan details (column 3 of EXPLAIN QUERY PLAN) are joined with "; " onto one
// line. The plans reflect the indexes and the statistics gathered by ANALYZE.
void PrintSqlitePlans(const QString& path)
{
    {
        QSqlDatabase database = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), "plan");
        database.setDatabaseName(path);
        database.open();
        const char* statements[] = {
            // counts of whole days, of the part days at the ends, the first page of a range
            "SELECT recorder_name, SUM(runs) FROM gong_run_days WHERE day >= 1 AND day < 2 "
            "GROUP BY recorder_name",
            "SELECT recorder_name, COUNT(*) FROM gong_runs WHERE started_utc_ms >= 1 AND "
            "started_utc_ms < 2 GROUP BY recorder_name",
            "SELECT * FROM gong_runs WHERE started_utc_ms >= 1 AND started_utc_ms < 2 AND "
            "recorder_name = 'x' ORDER BY started_utc_ms DESC, run_id DESC LIMIT 500",
            "SELECT * FROM gong_runs WHERE serial_number = 'x' ORDER BY started_utc_ms DESC, "
            "run_id DESC LIMIT 500"};
        for (const char* statement : statements) {
            QSqlQuery plan(database);
            plan.exec(QStringLiteral("EXPLAIN QUERY PLAN ") + QLatin1String(statement));
            QStringList steps;
            while (plan.next())
                steps << plan.value(3).toString();
            std::printf("  plan: %s\n", qPrintable(steps.join(QStringLiteral("; "))));
        }
    }
    QSqlDatabase::removeDatabase("plan");
}

// Divides by 1048576, so 52428800 bytes give 50.0.
double Megabytes(qint64 bytes)
{
    return double(bytes) / (1024.0 * 1024.0);
}

// Handles events until `shown` holds; the milliseconds that took.
template <typename Condition> double Until(Condition shown)
{
    // Events are handled in calls bounded at 50 ms until the condition holds. There is no overall
    // limit, so a condition that never holds never returns. The last call handles what is already
    // queued.
    QElapsedTimer clock;
    clock.start();
    while (!shown())
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 50);
    QCoreApplication::processEvents();
    return double(clock.nsecsElapsed()) / 1e6;
}

// The History page over the whole history of `dataFolder`, as an operator scrolls it.
void BenchHistoryPage(const char* store, const QString& dataFolder)
{
    // The widgets are found by object name, so renaming them in HistoryView breaks this benchmark.
    // The static_cast assumes the table's model is a HistoryRunsModel itself, with no proxy in
    // between.
    GoNGHistory history(dataFolder);
    TDBGridExport exporter(nullptr);
    HistoryView view(history, exporter);
    view.resize(1200, 800);
    view.show();
    auto* runsTable = view.findChild<QTableView*>(QStringLiteral("historyRuns"));
    auto& runs = *static_cast<HistoryRunsModel*>(runsTable->model());
    // The range runs from a day before the first run to 400 days after it, so all kRuns runs fall
    // inside it.
    view.findChild<QDateTimeEdit*>(QStringLiteral("historyFrom"))
        ->setDateTime(kFirstStart.addDays(-1).toLocalTime());
    view.findChild<QDateTimeEdit*>(QStringLiteral("historyTo"))
        ->setDateTime(kFirstStart.addDays(400).toLocalTime());
    view.findChild<QPushButton*>(QStringLiteral("historySearch"))->click();
    // The search counts as done once the model reports every run and the newest is at hand. run()
    // returns nullptr for a row not yet loaded.
    const double searchMs = Until([&] { return runs.rowCount() == kRuns && runs.run(0); });
    // Memory is measured from after the search, so the scroll figure shows only what paging adds.
    const qint64 start = ResidentBytes();
    const int last = runs.rowCount() - 1;
    runsTable->setFocus();

    // endMs covers the jump and the loading of the oldest run's page.
    QTest::keyClick(runsTable, Qt::Key_End, Qt::ControlModifier);
    const double endMs = Until([&] { return runs.run(last) != nullptr; });
    const QString oldest = runs.index(last, HistoryRunsModel::SerialColumn).data().toString();

    // through the whole list, a page at a time, each shown before the next
    QScrollBar* scroll = runsTable->verticalScrollBar();
    // Scrolling a page at a time and waiting for each page's first row makes every page load in
    // turn.
    scroll->setValue(0);
    QElapsedTimer through;
    through.start();
    for (int row = 0; row <= last; row += runs.pageRuns()) {
        scroll->setValue(row);
        Until([&] { return runs.run(qMin(row, last)) != nullptr; });
    }
    // The final scroll to the maximum makes sure the last rows are loaded too.
    scroll->setValue(scroll->maximum());
    Until([&] { return runs.run(last) != nullptr; });
    const double throughSeconds = double(through.elapsed()) / 1000.0;
    // The memory above the start, together with runsAtHand(), shows how much the model keeps after
    // reading the whole list.
    const qint64 scrolled = ResidentBytes();

    QTest::keyClick(runsTable, Qt::Key_Home, Qt::ControlModifier);
    const double homeMs = Until([&] { return runs.run(0) != nullptr; });
    std::printf("  %-10s History page on %d runs: search with counts and the first page %.0f ms\n",
                store, runs.rowCount(), searchMs);
    // The ratio compares the jump to the end with the first search.
    std::printf("    Ctrl+End to the oldest run (%s): %.0f ms, %.2f times the search (goal < 500 "
                "ms); Ctrl+Home back to the newest: %.0f ms\n",
                qPrintable(oldest), endMs, endMs / searchMs, homeMs);
    std::printf("    scrolled through to the end a page at a time in %.1f s: memory %.1f MB above "
                "the start (goal <= 50 MB), %d runs at hand\n",
                throughSeconds, Megabytes(scrolled - start), runs.runsAtHand());
    std::fflush(stdout);
}

} // namespace

// The offscreen platform is set only when none is given, so an explicit QT_QPA_PLATFORM still
// applies.
int main(int argc, char* argv[])
{
    // the History page needs no screen
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication application(argc, argv);
    // The temporary folder holds the stores and the million-run history, and it is deleted when
    // main returns.
    QTemporaryDir folder;
    BenchStoring(folder.path());

    // the data folder's own history, which the History page shows
    const QString path = localHistoryPath(folder.path());
    // The history path may lie in a folder that does not exist yet, and the fill opens the file
    // there.
    QDir().mkpath(QFileInfo(path).absolutePath());
    QElapsedTimer fill;
    fill.start();
    // A failed fill ends the benchmark with exit code 1.
    if (!FillSqlite(path))
        return 1;
    std::printf("history of %lld runs (%lld rows) on SQLite, filled in %.1f s:\n",
                static_cast<long long>(kRuns), static_cast<long long>(3 * kRuns),
                double(fill.elapsed()) / 1000.0);
    BenchSearches("SQLite", localTarget(path));
    PrintSqlitePlans(path);
    BenchHistoryPage("SQLite", folder.path());

    // createDatabase returns an empty string on success; any other result ends with exit code 1.
    PostgresServer server;
    if (!server.isRunning() || !server.createDatabase(QStringLiteral("million")).isEmpty()) {
        std::fprintf(stderr, "error: no PostgreSQL server: %s\n", qPrintable(server.error()));
        return 1;
    }
    fill.restart();
    if (!FillPostgres(server, QStringLiteral("million")))
        return 1;
    std::printf(
        "the same history on PostgreSQL (a server of the benchmark's own on a Unix socket), "
        "filled in %.1f s:\n",
        double(fill.elapsed()) / 1000.0);
    BenchSearches("PostgreSQL", {QString(), server.server(QStringLiteral("million")), QString()});
    // A second folder holds only history settings that point at the server, so the History page
    // built for it reads the server's history.
    QTemporaryDir benchOnServer;
    HistorySettings settings;
    settings.useServer = true;
    settings.server = server.server(QStringLiteral("million"));
    // The settings are written before BenchHistoryPage constructs the history for this folder.
    writeHistorySettings(historySettingsPath(benchOnServer.path()), settings);
    BenchHistoryPage("PostgreSQL", benchOnServer.path());
    return 0;
}
