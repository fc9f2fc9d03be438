// GoNG Manager benchmark: a result table of 1,000,000 rows in the manager's grid. It prints the
// time from the Display click to the grid painted with its first rows, the time of paging down
// through the rows and of Ctrl+End to the last row, and the memory the rows read hold by then;
// the time from the Report click to the first page of the report's preview painted, with the
// memory the preview holds; and the pages per second of saving the report of 100,000 rows as a
// PDF file. Each figure comes with the longest time the event loop was kept from a 10 ms timer
// meanwhile, as polling would be.

#include "ErrorReport.h"
#include "GoNGReport.h"
#include "GoNGResultStore.h"
#include "ReportPreview.h"
#include "TForm_GoNGTable.h"

#include "support/EventLoopGaps.h"
#include "support/ProcessMemory.h"

#include <QAbstractScrollArea>
#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QPushButton>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QStyleFactory>
#include <QTableView>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <algorithm>
#include <cstdio>
#include <ctime>
#include <vector>

namespace {

constexpr int kRows = 1000000;
constexpr int kPdfRows = 100000;
constexpr int kPages = 2000;

// A result table of `rows` rows as the store lays it out, filled as runs of steps would fill it.
bool WriteTable(const QString& path, int rows)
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
        for (int row = 0; written && row < rows; ++row) {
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

double Megabytes(qint64 bytes)
{
    return static_cast<double>(bytes) / 1048576.0;
}

// Runs `look` on the report preview that clicking `report` opens, and closes it.
void WithPreview(QPushButton* report, const std::function<void(ReportPreview&)>& look)
{
    QTimer::singleShot(0, report, [&look] {
        if (auto* preview = qobject_cast<ReportPreview*>(QApplication::activeModalWidget())) {
            look(*preview);
            preview->close();
        }
    });
    report->click();
}

// Paints the pages in view, as the screen would have them painted.
void PaintPages(ReportPreview& preview)
{
    preview.findChild<QAbstractScrollArea*>()->viewport()->grab();
}

double Milliseconds(const QElapsedTimer& clock)
{
    return static_cast<double>(clock.nsecsElapsed()) / 1e6;
}

// The CPU time this thread has used, in seconds: what the machine's load does not move.
double ThreadSeconds()
{
    timespec now{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return static_cast<double>(now.tv_sec) + static_cast<double>(now.tv_nsec) / 1e9;
}

// The report preview of the table shown: the first page, then the last.
void BenchPreview(QPushButton* report, const qint64 baseline)
{
    const EventLoopGaps gaps;
    QElapsedTimer clock;
    clock.start();
    WithPreview(report, [&](ReportPreview& preview) {
        PaintPages(preview);
        const double firstMs = Milliseconds(clock);
        const qint64 firstBytes = ResidentBytes() - baseline;
        std::printf("Report click to first page painted: %.0f ms, %d pages, %.1f MB above the "
                    "baseline; event loop held up to %lld ms\n",
                    firstMs, preview.pageCount(), Megabytes(firstBytes), gaps.longestMs());
        clock.start();
        preview.showPage(preview.pageCount() - 1);
        PaintPages(preview);
        std::printf("  to the last page (page %d shown): %.0f ms, %.1f MB above the baseline\n",
                    preview.currentPage() + 1, Milliseconds(clock),
                    Megabytes(ResidentBytes() - baseline));
    });
}

// The report of the table shown saved as a PDF file.
void BenchPdf(QPushButton* report, const QString& path)
{
    WithPreview(report, [&](ReportPreview& preview) {
        const EventLoopGaps gaps;
        QElapsedTimer clock;
        clock.start();
        const double cpuBefore = ThreadSeconds();
        const bool saved = preview.savePdf(path);
        const double seconds = Milliseconds(clock) / 1000;
        const double cpuSeconds = ThreadSeconds() - cpuBefore;
        const auto pages = static_cast<double>(preview.pageCount());
        std::printf("PDF of %d rows: %.0f pages in %.1f s, %.0f pages/s (%.0f pages per second "
                    "of the thread's CPU time), %.1f MB%s; event loop held up to %lld ms (%d "
                    "ticks of 10 ms)\n",
                    kPdfRows, pages, seconds, pages / seconds, pages / cpuSeconds,
                    Megabytes(QFileInfo(path).size()), saved ? "" : " (failed)", gaps.longestMs(),
                    gaps.ticks());
    });
}

} // namespace

int main(int argc, char* argv[])
{
    QApplication application(argc, argv);
    QApplication::setStyle(QStyleFactory::create(QStringLiteral("Fusion")));
    ErrorReport::setPresenter(
        [](const QString& text) { std::fprintf(stderr, "error: %s\n", qPrintable(text)); });

    QTemporaryDir programDir;
    const QString folder = GoNGResultStore::resultFolder(programDir.path());
    QDir().mkpath(folder);
    if (!WriteTable(QDir(folder).filePath(QStringLiteral("Million.db")), kRows) ||
        !WriteTable(QDir(folder).filePath(QStringLiteral("Pdf.db")), kPdfRows)) {
        std::fprintf(stderr, "error: cannot write the table\n");
        return 1;
    }
    QFile::copy(GoNGReport::templatePath(QStringLiteral(PSU_PROGRAM_DIR)),
                GoNGReport::templatePath(programDir.path()));
    const qint64 before = ResidentBytes();

    TForm_GoNGTable manager(programDir.path());
    manager.resize(387, 357);
    manager.show();
    manager.FillTableList();
    QApplication::processEvents();
    auto* grid = manager.findChild<QTableView*>(QStringLiteral("DBGrid1"));
    auto* display = manager.findChild<QPushButton*>(QStringLiteral("TeThemeButton6"));
    auto* names = manager.findChild<QComboBox*>(QStringLiteral("TeThemeComboBox1"));
    names->setCurrentIndex(names->findText(QStringLiteral("Million.db")));

    QElapsedTimer clock;
    clock.start();
    display->click();
    grid->viewport()->repaint();
    const double displayMs = static_cast<double>(clock.nsecsElapsed()) / 1e6;
    QAbstractItemModel& model = *grid->model();
    std::printf("table of %d rows in a grid of %d x %d pixels\n", kRows, grid->width(),
                grid->height());
    std::printf("Display click to first rows painted: %.1f ms (%d rows)\n", displayMs,
                model.rowCount());

    grid->setFocus();
    grid->setCurrentIndex(model.index(0, 0));
    Print("Page Down, one page after another", Time(*grid, kPages, [grid] {
              QTest::keyClick(grid, Qt::Key_PageDown);
              return true;
          }));
    std::printf("  after %d pages: row %d of %d; memory for the rows held: %.1f MB\n", kPages,
                grid->currentIndex().row() + 1, model.rowCount(),
                Megabytes(ResidentBytes() - before));
    Print("Ctrl+End until the last row shows", Time(*grid, kRows, [grid, &model] {
              QTest::keyClick(grid, Qt::Key_End, Qt::ControlModifier);
              return grid->currentIndex().row() + 1 < model.rowCount();
          }));
    const bool atEnd = grid->currentIndex().row() + 1 == kRows;
    std::printf("  last row shown: %d; memory for the rows held: %.1f MB\n",
                grid->currentIndex().row() + 1, Megabytes(ResidentBytes() - before));
    std::printf("goals: Display < 500 ms; each step well under a 16 ms frame; Ctrl+End in one "
                "press\n");

    auto* report = manager.findChild<QPushButton*>(QStringLiteral("TeThemeButton2"));
    BenchPreview(report, ResidentBytes());
    std::printf("goals: first page < 1000 ms and < 100 MB above the baseline\n");
    names->setCurrentIndex(names->findText(QStringLiteral("Pdf.db")));
    display->click();
    BenchPdf(report, programDir.filePath(QStringLiteral("report.pdf")));
    return atEnd ? 0 : 1;
}
