// Plot window benchmark on a trend of 10^7 rows per channel:
//  - the first paint of an opening and the memory an opening adds;
//  - a replot with all three data cursors and both limit lines shown, the canvas 1000 pixels
//    wide, against repainting only the markers' overlay, as dragging a line does;
//  - saving and loading a plot data file of 10^6 rows;
//  - loading a file of 10^7 rows: time, and the memory the loaded rows hold;
//  - loading the same rows from ten files of 10^6 rows chosen together (in reverse order), as
//    the day files of a long recording: time and memory as a ratio to the one file.

#include "PlotDataFile.h"
#include "PlotMarkers.h"
#include "PlotTimeText.h"
#include "ScanValuePlot.h"
#include "TFormVAWindow.h"
#include "TrendStore.h"

#include "support/ProcessMemory.h"

#include <QApplication>
#include <QDateTime>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>
#include <QToolButton>
#include <qwt_plot_canvas.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <vector>

namespace {

constexpr qint64 kRows = 10000000;
constexpr qint64 kFileRows = 1000000;
// files a recording of kRows rows is loaded from
constexpr qint64 kParts = 10;
constexpr int kCanvasWidth = 1000;
constexpr int kRepeats = 9;
// two rows per polling cycle at 38400 baud
constexpr double kRowMs = 1000.0 / 62 / 2;

double Mb(qint64 bytes)
{
    return static_cast<double>(bytes) / 1048576.0;
}

TrendValues Reading(qint64 row)
{
    const double wave = std::sin(static_cast<double>(row) * 0.001);
    return {12 + wave, 5 - wave, 3.3 + 0.01 * wave, 1 + 0.1 * wave, 0.5, 0.1};
}

void Fill(TrendStore& store, qint64 rows, qint64 startMs)
{
    for (qint64 row = store.rowCount(); row < rows; ++row)
        store.append(startMs + qint64(static_cast<double>(row) * kRowMs), Reading(row));
}

double Median(std::vector<double> times)
{
    std::sort(times.begin(), times.end());
    return times[times.size() / 2];
}

template <typename Work> double Milliseconds(const Work& work)
{
    QElapsedTimer clock;
    clock.start();
    work();
    return static_cast<double>(clock.nsecsElapsed()) / 1e6;
}

// writes rows `firstRow` up to `endRow` to a plot data file line by line, as the program writes
// them
void WriteLargeFile(const QString& path, qint64 firstRow, qint64 endRow, qint64 startMs)
{
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return;
    PlotTimeWriter times;
    QByteArray chunk = "Time\tCH1 Voltage(V)\tCH2 Voltage(V)\tCH3 Voltage(V)\n";
    for (qint64 row = firstRow; row < endRow; ++row) {
        const TrendValues values = Reading(row);
        times.append(startMs + qint64(static_cast<double>(row) * kRowMs), chunk);
        for (int c = 0; c < 3; ++c)
            chunk += '\t' + QByteArray::number(values[size_t(c)], 'g', 15);
        chunk += '\n';
        if (chunk.size() > (1 << 20)) {
            file.write(chunk);
            chunk.clear();
        }
    }
    file.write(chunk);
}

} // namespace

int main(int argc, char* argv[])
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication application(argc, argv);
    const qint64 startMs = QDateTime::currentMSecsSinceEpoch() - qint64(kRows * kRowMs);

    TFormVAWindow window{QString()};
    window.resize(kCanvasWidth + 100, 600);
    TrendStore store;
    Fill(store, kRows, startMs);
    std::printf("trend store: %lld rows, %.1f MB\n", static_cast<long long>(store.rowCount()),
                Mb(store.memoryBytes()));

    // the first opening, then more openings of the same window
    const qint64 residentBefore = ResidentBytes();
    std::vector<double> openings;
    for (int i = 0; i < kRepeats; ++i) {
        openings.push_back(Milliseconds([&] {
            window.openTrend(store, Quantity::Voltage);
            window.show();
            window.grab();
        }));
        if (i == 0)
            std::printf("opening on %lld rows: first paint %.1f ms (goal < 100 ms), memory added "
                        "%.1f MB (goal < 10 MB)\n",
                        static_cast<long long>(kRows), openings[0],
                        Mb(ResidentBytes() - residentBefore));
        window.hide();
    }
    std::printf("further openings: median %.1f ms, memory added after %d openings %.1f MB\n",
                Median(openings), kRepeats, Mb(ResidentBytes() - residentBefore));

    window.openTrend(store, Quantity::Voltage);
    window.show();
    QApplication::processEvents();
    QWidget* canvas = window.plot().canvas();
    for (int i = 0; i < 3 && canvas->width() != kCanvasWidth; ++i) {
        window.resize(window.width() + kCanvasWidth - canvas->width(), window.height());
        QApplication::processEvents();
    }
    for (const char* name : {"sbVerMarker", "sbHorMarker", "sbXYMarker", "sbLimit"})
        window.findChild<QToolButton*>(QLatin1String(name))->click();
    std::vector<double> replots;
    std::vector<double> overlays;
    for (int i = 0; i < kRepeats; ++i) {
        Fill(store, store.rowCount() + 1, startMs);
        replots.push_back(Milliseconds([&] {
            window.refreshIfChanged();
            window.plot().grab();
        }));
        overlays.push_back(Milliseconds([&] {
            window.plot().markers().moveLimit(1, 12 + i * 0.1);
            canvas->repaint();
        }));
    }
    std::printf("canvas %d px wide, 3 cursors and 2 limit lines: replot median %.1f ms "
                "(goal < 50 ms); moving a limit line repaints the overlay only: median %.2f ms\n",
                canvas->width(), Median(replots), Median(overlays));
    window.hide();

    QTemporaryDir dir;
    TrendStore fileRows;
    Fill(fileRows, kFileRows, startMs);
    window.openTrend(fileRows, Quantity::Voltage);
    const QString path = dir.filePath(QStringLiteral("million.plt"));
    const double saveMs = Milliseconds([&] { window.savePlotFile(path); });
    const double loadMs = Milliseconds([&] { window.loadPlotFile(path); });
    std::printf("plot data file of %lld rows (%.1f MB): save %.2f s, load %.2f s (goal < 2 s "
                "each), %lld rows loaded\n",
                static_cast<long long>(kFileRows), Mb(QFileInfo(path).size()), saveMs / 1000,
                loadMs / 1000, static_cast<long long>(window.span().endRow()));

    const QString large = dir.filePath(QStringLiteral("ten-million.plt"));
    WriteLargeFile(large, 0, kRows, startMs);
    window.openTrend(store, Quantity::Voltage); // the loaded million rows go
    const qint64 residentBeforeLoad = ResidentBytes();
    PlotFileContent content;
    const double largeMs = Milliseconds([&] { content = readPlotFile(large); });
    std::printf("plot data file of %lld rows (%.0f MB): load %.1f s, the loaded rows hold "
                "%.1f MB (bound about 95 MB), resident memory added %.1f MB%s\n",
                static_cast<long long>(kRows), Mb(QFileInfo(large).size()), largeMs / 1000,
                content.store ? Mb(content.store->memoryBytes()) : 0.0,
                Mb(ResidentBytes() - residentBeforeLoad),
                content.error.isEmpty() ? ""
                                        : qPrintable(QStringLiteral(" error: ") + content.error));
    const qint64 largeBytes = content.store ? content.store->memoryBytes() : 0;
    content = PlotFileContent();
    QFile::remove(large);

    QStringList parts;
    for (qint64 part = kParts - 1; part >= 0; --part) {
        parts << dir.filePath(QStringLiteral("part-%1.plt").arg(part));
        WriteLargeFile(parts.last(), part * kRows / kParts, (part + 1) * kRows / kParts, startMs);
    }
    const qint64 residentBeforeParts = ResidentBytes();
    const double partsMs = Milliseconds([&] { content = readPlotFiles(parts); });
    std::printf(
        "%lld files of %lld rows chosen together: load %.1f s (%.2f x the one file), the "
        "loaded rows hold %.1f MB (%.2f x), resident memory added %.1f MB, %lld rows "
        "loaded%s\n",
        static_cast<long long>(kParts), static_cast<long long>(kRows / kParts), partsMs / 1000,
        partsMs / largeMs, content.store ? Mb(content.store->memoryBytes()) : 0.0,
        content.store ? double(content.store->memoryBytes()) / double(largeBytes) : 0.0,
        Mb(ResidentBytes() - residentBeforeParts),
        static_cast<long long>(content.store ? content.store->rowCount() : 0),
        content.error.isEmpty() ? "" : qPrintable(QStringLiteral(" error: ") + content.error));
    return 0;
}
