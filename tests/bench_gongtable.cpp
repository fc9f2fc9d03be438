// GoNG Manager benchmark: a result table of 1,000,000 rows in the manager's grid. It prints the
// time from the Display click to the grid painted with its first rows, the time of paging down
// through the rows and of going to the bottom again and again until the last row shows, and the
// memory the rows read hold by then.

#include "ErrorReport.h"
#include "GoNGResultStore.h"
#include "TForm_GoNGTable.h"

#include "support/ProcessMemory.h"

#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QElapsedTimer>
#include <QPushButton>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QStyleFactory>
#include <QTableView>
#include <QTemporaryDir>
#include <QTest>

#include <algorithm>
#include <cstdio>
#include <vector>

namespace {

constexpr int kRows = 1000000;
constexpr int kPages = 2000;

// A result table as the store lays it out, filled as 333,334 runs' steps would fill it.
bool WriteTable(const QString& path)
{
    if (!GoNGResultStore::CreateGoNGResultTable(path).isEmpty())
        return false;
    bool written = false;
    {
        QSqlDatabase database = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), "bench");
        database.setDatabaseName(path);
        QSqlQuery insert(database);
        written =
            database.open() && database.transaction() &&
            insert.prepare(QStringLiteral("INSERT INTO GoNGResults VALUES (?, ?, ?, ?, ?, ?)"));
        for (int row = 0; written && row < kRows; ++row) {
            const int channel = row % 3 + 1;
            const bool tested = channel != 3;
            insert.addBindValue(channel);
            insert.addBindValue(tested ? QString::number(1 + row % 30) : QStringLiteral("N"));
            insert.addBindValue(tested ? QString::number(0.001 * (row % 997), 'g', 4)
                                       : QStringLiteral("N"));
            insert.addBindValue(tested ? QStringLiteral("1") : QStringLiteral("N"));
            insert.addBindValue(tested ? QStringLiteral("0.2") : QStringLiteral("N"));
            insert.addBindValue(!tested        ? QStringLiteral("N")
                                : row % 7 == 0 ? QStringLiteral("NoPass")
                                               : QStringLiteral("Pass"));
            written = insert.exec();
        }
        written = written && database.commit();
    }
    QSqlDatabase::removeDatabase(QStringLiteral("bench"));
    return written;
}

struct Steps
{
    int count = 0;
    double totalMs = 0;
    double meanMs = 0;
    double p99Ms = 0;
    double worstMs = 0;
};

// Runs `step` until it returns false or `limit` times, each followed by a synchronous paint of
// the grid, and times each.
template <typename Step> Steps Time(QTableView& grid, int limit, Step step)
{
    std::vector<double> times;
    QElapsedTimer clock;
    for (int i = 0; i < limit; ++i) {
        clock.start();
        const bool more = step();
        grid.viewport()->repaint();
        times.push_back(static_cast<double>(clock.nsecsElapsed()) / 1e6);
        if (!more)
            break;
    }
    Steps steps;
    steps.count = static_cast<int>(times.size());
    for (double ms : times)
        steps.totalMs += ms;
    steps.meanMs = steps.totalMs / steps.count;
    std::sort(times.begin(), times.end());
    steps.p99Ms = times.at(static_cast<size_t>(0.99 * static_cast<double>(times.size() - 1)));
    steps.worstMs = times.back();
    return steps;
}

void Print(const char* what, const Steps& steps)
{
    std::printf("%-34s %6d steps %9.0f ms total %7.2f ms mean %7.2f ms p99 %7.2f ms worst\n", what,
                steps.count, steps.totalMs, steps.meanMs, steps.p99Ms, steps.worstMs);
}

} // namespace

int main(int argc, char* argv[])
{
    QApplication application(argc, argv);
    QApplication::setStyle(QStyleFactory::create(QStringLiteral("Fusion")));
    ErrorReport::SetPresenter(
        [](const QString& text) { std::fprintf(stderr, "error: %s\n", qPrintable(text)); });

    QTemporaryDir programDir;
    const QString folder = GoNGResultStore::ResultFolder(programDir.path());
    QDir().mkpath(folder);
    if (!WriteTable(QDir(folder).filePath(QStringLiteral("Million.db")))) {
        std::fprintf(stderr, "error: cannot write the table\n");
        return 1;
    }
    const qint64 before = ResidentBytes();

    TForm_GoNGTable manager(programDir.path());
    manager.resize(387, 357);
    manager.show();
    manager.FillTableList();
    QApplication::processEvents();
    auto* grid = manager.findChild<QTableView*>(QStringLiteral("DBGrid1"));
    auto* display = manager.findChild<QPushButton*>(QStringLiteral("TeThemeButton6"));

    QElapsedTimer clock;
    clock.start();
    display->click();
    grid->viewport()->repaint();
    const double displayMs = static_cast<double>(clock.nsecsElapsed()) / 1e6;
    QAbstractItemModel& model = *grid->model();
    std::printf("table of %d rows in a grid of %d x %d pixels\n", kRows, grid->width(),
                grid->height());
    std::printf("Display click to first rows painted: %.1f ms (%d rows read)\n", displayMs,
                model.rowCount());

    grid->setFocus();
    grid->setCurrentIndex(model.index(0, 0));
    Print("Page Down, one page after another", Time(*grid, kPages, [grid] {
              QTest::keyClick(grid, Qt::Key_PageDown);
              return true;
          }));
    std::printf("  after %d pages: row %d of %d read\n", kPages, grid->currentIndex().row() + 1,
                model.rowCount());
    Print("Ctrl+End until the last row shows", Time(*grid, kRows, [grid, &model] {
              QTest::keyClick(grid, Qt::Key_End, Qt::ControlModifier);
              // the rows the last step read come after the current row
              return grid->currentIndex().row() + 1 < model.rowCount() ||
                     model.canFetchMore(QModelIndex());
          }));
    std::printf("  last row shown: %d; memory for the rows read: %.0f MB\n",
                grid->currentIndex().row() + 1,
                static_cast<double>(ResidentBytes() - before) / 1048576.0);
    std::printf("goals: Display < 500 ms; each step well under a 16 ms frame\n");
    return grid->currentIndex().row() + 1 == kRows ? 0 : 1;
}
