// Trend store and trend plot benchmark: a week-long run at the fastest polling rate, built up in
// steps. At each size it prints the redraw time of a trend plot 1000 pixels wide, the memory the
// trend data hold and the cost of appending a row.

#include "TrendPlot.h"
#include "TrendStore.h"

#include "support/ProcessMemory.h"

#include <QApplication>
#include <QDateTime>
#include <QElapsedTimer>
#include <QImage>
#include <qwt_plot_canvas.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <ctime>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;

// 38400 baud polls about 62 times a second; each polling cycle appends two rows.
constexpr double kCycleMs = 1000.0 / 62;
constexpr int kCanvasWidth = 1000;
constexpr int kRedraws = 9;

double ClockReadNs()
{
    constexpr int kReads = 1000000;
    const auto start = Clock::now();
    for (int i = 0; i < kReads; ++i)
        Clock::now();
    return std::chrono::duration<double, std::nano>(Clock::now() - start).count() / kReads;
}

// Measured values as a polled supply gives them: steady outputs with a little noise, a load
// step now and then, and one short spike.
class ReadingSource
{
public:
    TrendValues next(qint64 row)
    {
        m_noise = m_noise * 6364136223846793005ULL + 1442695040888963407ULL;
        const double noise = double(m_noise >> 40) / double(1 << 24) - 0.5;
        const double load = (row / 500000) % 2 ? 1.2 : 0.4;
        const double spike = row == 12345 ? 25.0 : 0.0;
        return {12.0 + noise * 0.01 + spike, 5.0 + noise * 0.02,   3.3 + noise * 0.005,
                load + noise * 0.01,         0.25 + noise * 0.002, 0.1 + noise * 0.001};
    }

private:
    quint64 m_noise = 1;
};

// Single append times in steps of a quarter microsecond up to a millisecond, and beyond.
class AppendHistogram
{
public:
    void add(Clock::duration took)
    {
        const auto ns = std::chrono::duration_cast<std::chrono::nanoseconds>(took).count();
        ++m_counts[size_t(std::min<qint64>(ns / kBinNs, kBins))];
        ++m_total;
        m_worstNs = std::max<qint64>(m_worstNs, ns);
    }
    // the time that `share` of the appends took at most, in microseconds
    double percentileUs(double share) const
    {
        const qint64 wanted = qint64(std::ceil(share * double(m_total)));
        qint64 seen = 0;
        for (size_t bin = 0; bin < m_counts.size(); ++bin) {
            seen += m_counts[bin];
            if (seen >= wanted)
                return double((bin + 1) * kBinNs) / 1000.0;
        }
        return 0;
    }

    double worstUs() const { return double(m_worstNs) / 1000.0; }

private:
    static constexpr qint64 kBinNs = 250;
    static constexpr qint64 kBins = 4000;
    std::vector<qint64> m_counts = std::vector<qint64>(kBins + 1);
    qint64 m_total = 0;
    qint64 m_worstNs = 0;
};

struct AppendFigures
{
    double meanNs = 0;
    double worstUs = 0;
    double p999Us = 0;   // 99.9 % of the appends took at most this long
    qint64 over10Us = 0; // appends that took longer than 10 us
    double wallSeconds = 0;
};

AppendFigures Fill(TrendStore& store, ReadingSource& source, qint64 rows, qint64 startMs,
                   double clockReadNs)
{
    AppendFigures figures;
    Clock::duration worst{};
    AppendHistogram histogram;
    const qint64 first = store.rowCount();
    const auto start = Clock::now();
    for (qint64 row = first; row < rows; ++row) {
        const TrendValues values = source.next(row);
        const qint64 time = startMs + qint64(static_cast<double>(row) * kCycleMs / 2);
        const auto before = Clock::now();
        store.append(time, values);
        const Clock::duration took = Clock::now() - before;
        worst = std::max(worst, took);
        histogram.add(took);
        figures.over10Us += took > std::chrono::microseconds(10);
    }
    const double wallNs = std::chrono::duration<double, std::nano>(Clock::now() - start).count();
    const qint64 appended = rows - first;
    figures.wallSeconds = wallNs / 1e9;
    figures.meanNs = wallNs / double(appended) - 2 * clockReadNs;
    figures.worstUs = std::chrono::duration<double, std::micro>(worst).count();
    figures.p999Us = histogram.percentileUs(0.999);
    return figures;
}

// The thread's own CPU time: what an append costs whatever else the machine runs, page faults
// included, the time the scheduler gives to other threads not.
Clock::duration ThreadCpuTime()
{
    timespec now{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return std::chrono::seconds(now.tv_sec) + std::chrono::nanoseconds(now.tv_nsec);
}

// Appends to a fresh store, far enough that rows are released and their blocks reused, and
// returns the appends' CPU times.
AppendHistogram CpuTimesOfAppends(qint64 rows, qint64 startMs)
{
    TrendStore store;
    ReadingSource source;
    AppendHistogram histogram;
    for (qint64 row = 0; row < rows; ++row) {
        const TrendValues values = source.next(row);
        const auto before = ThreadCpuTime();
        store.append(startMs + qint64(static_cast<double>(row) * kCycleMs / 2), values);
        histogram.add(ThreadCpuTime() - before);
    }
    return histogram;
}

// replot and render to an image after one new row, so every redraw reduces the store afresh
double MedianRedrawMs(TrendPlot& plot, TrendStore& store, ReadingSource& source, qint64 startMs)
{
    std::vector<double> times;
    for (int i = 0; i < kRedraws; ++i) {
        const qint64 row = store.rowCount();
        store.append(startMs + qint64(static_cast<double>(row) * kCycleMs / 2), source.next(row));
        QElapsedTimer clock;
        clock.start();
        plot.refresh();
        const QImage image = plot.grab().toImage();
        times.push_back(static_cast<double>(clock.nsecsElapsed()) / 1e6);
        if (image.isNull())
            std::fprintf(stderr, "error: empty plot image\n");
    }
    std::sort(times.begin(), times.end());
    return times[times.size() / 2];
}

} // namespace

int main(int argc, char* argv[])
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication application(argc, argv);

    const double clockReadNs = ClockReadNs();
    const qint64 residentAtStart = ResidentBytes();
    const qint64 startMs = QDateTime::currentMSecsSinceEpoch();
    TrendStore store;
    ReadingSource source;
    TrendPlot plot(store, 0, QwtInterval(0, 100));
    plot.setPlotTitle(QStringLiteral("Voltage(V)"));
    plot.resize(kCanvasWidth + 100, 400);
    plot.show();
    QApplication::processEvents();
    plot.resize(kCanvasWidth + plot.width() - plot.canvas()->width(), 400);
    QApplication::processEvents();

    std::printf("trend plot canvas %d x %d pixels; append cost excludes %.0f ns of clock reads\n",
                plot.canvas()->width(), plot.canvas()->height(), 2 * clockReadNs);
    std::printf("%12s %12s %12s %12s %12s %12s %10s %10s %8s %8s\n", "cycles", "rows", "redraw ms",
                "store MB", "RSS+ MB", "append ns", "p99.9 us", "worst us", ">10us", "fill s");
    for (const qint64 cycles :
         {qint64(10000), qint64(100000), qint64(1000000), qint64(10000000), qint64(37000000)}) {
        const AppendFigures append = Fill(store, source, 2 * cycles, startMs, clockReadNs);
        const double redrawMs = MedianRedrawMs(plot, store, source, startMs);
        std::printf("%12lld %12lld %12.2f %12.1f %12.1f %12.0f %10.2f %10.1f %8lld %8.1f\n",
                    static_cast<long long>(cycles), static_cast<long long>(store.rowCount()),
                    redrawMs, static_cast<double>(store.memoryBytes()) / 1048576.0,
                    static_cast<double>(ResidentBytes() - residentAtStart) / 1048576.0,
                    append.meanNs, append.p999Us, append.worstUs,
                    static_cast<long long>(append.over10Us), append.wallSeconds);
        std::fflush(stdout);
    }
    const qint64 cpuRows = TrendRetention().recentRows[0] * 2;
    const AppendHistogram cpu = CpuTimesOfAppends(cpuRows, startMs);
    std::printf("appends to a fresh store up to %lld rows, in the thread's CPU time (machine load "
                "left out): p99.9 %.2f us, worst %.2f us\n",
                static_cast<long long>(cpuRows), cpu.percentileUs(0.999), cpu.worstUs());
    std::printf("goals: redraw flat and < 50 ms, store < 256 MB at 3.7e7 cycles, appends a few "
                "microseconds, p99.9 < 50 us, worst < 1000 us\n");
    return 0;
}
