// Recorder benchmark, on the disk of the working folder:
//  (a) bytes per row of typical readings, and the size of a day at the default rate;
//  (b) the rows per second the recorder sustains: a million polling cycles handed over as fast
//      as the thread can, until all of them are written;
//  (c) what a sync costs the thread that takes the readings (the thread that serves the link):
//      a cycle every millisecond for twice five seconds while the file is synced every 5 ms and
//      another writer keeps the disk busy with its own writes and syncs; the time each hand-over
//      of a cycle takes (p50, p99.9, max) beside the longest sync in that time, and the same
//      beside the same writer without syncs of the recording as the reference, since the
//      machine's load and the other writer move these times too.

#include "Recorder.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <thread>
#include <unistd.h>
#include <vector>

namespace {

constexpr int kCycles = 1000000;
constexpr int kPacedMs = 5000;
constexpr int kPacedRounds = 2;

// Readings as a supply gives them, parsed from replies with three decimals that vary in the
// last one.
void Cycle(Recorder& recorder, int i)
{
    static const auto parsed = [](const char* format, int last) {
        return QString::asprintf(format, last).toDouble();
    };
    static const std::vector<std::array<double, 6>> readings = [] {
        std::vector<std::array<double, 6>> values;
        for (int last = 0; last < 7; ++last)
            values.push_back({parsed("12.00%d", last), parsed("5.00%d", last), 3.3,
                              parsed("0.50%d", last), 0.25, parsed("0.00%d", last)});
        return values;
    }();
    const std::array<double, 6>& reading = readings[size_t(i % 7)];
    recorder.takeMeasured(Quantity::Voltage, {reading[0], reading[1], reading[2]});
    recorder.takeMeasured(Quantity::Current, {reading[3], reading[4], reading[5]});
}

Recorder::Timing Timing(int syncIntervalMs)
{
    Recorder::Timing timing;
    timing.syncIntervalMs = syncIntervalMs;
    return timing;
}

void EveryReading(Recorder& recorder)
{
    RecordingSettings settings = recorder.settings();
    settings.rowIntervalSeconds = 0;
    settings.fileLimitMB = RecordingSettings::kMaxFileLimitMB;
    recorder.changeSettings(settings);
}

qint64 RecordedBytes(const QString& folder)
{
    qint64 bytes = 0;
    for (const QFileInfo& file : QDir(folder).entryInfoList({QStringLiteral("*.plt")}))
        bytes += file.size();
    return bytes;
}

double Percentile(std::vector<double> values, double share)
{
    if (values.empty())
        return 0;
    std::sort(values.begin(), values.end());
    return values[size_t(share * double(values.size() - 1))];
}

void Sustained()
{
    QTemporaryDir data(QDir::current().filePath(QStringLiteral("bench-recording-XXXXXX")));
    Recorder recorder(data.path(), nullptr, {}, Timing(5000));
    EveryReading(recorder);
    recorder.setRecording(true);
    QElapsedTimer clock;
    clock.start();
    for (int i = 0; i < kCycles; ++i)
        Cycle(recorder, i);
    const double handedSeconds = static_cast<double>(clock.nsecsElapsed()) / 1e9;
    recorder.waitUntilWritten();
    const double seconds = static_cast<double>(clock.nsecsElapsed()) / 1e9;
    recorder.setRecording(false);
    recorder.closeForExit();
    const double bytesPerRow = double(RecordedBytes(recorder.folder())) / kCycles;
    std::printf("recording: %.1f bytes per row; a day at one row a second: %.1f MB\n", bytesPerRow,
                bytesPerRow * 86400 / 1e6);
    std::printf("recording: %d rows written in %.2f s = %.0f rows/s (handed over in %.2f s, "
                "%.2f us per polling cycle)\n",
                kCycles, seconds, kCycles / seconds, handedSeconds, handedSeconds / kCycles * 1e6);
}

// Keeps the disk busy: writes 256 KB pieces to a file of its own and syncs after each.
class DiskLoad
{
public:
    explicit DiskLoad(const QString& path) : m_file(path), m_thread([this] { run(); }) {}
    ~DiskLoad()
    {
        m_stop = true;
        m_thread.join();
    }
    int syncs() const { return m_syncs; }

private:
    void run()
    {
        if (!m_file.open(QIODevice::WriteOnly))
            return;
        const QByteArray piece(1 << 18, 'x');
        while (!m_stop) {
            m_file.write(piece);
            m_file.flush();
            ::fsync(m_file.handle());
            ++m_syncs;
            if (m_file.size() > (64 << 20))
                m_file.resize(0);
        }
    }

    QFile m_file;
    std::atomic<bool> m_stop{false};
    std::atomic<int> m_syncs{0};
    std::thread m_thread;
};

// Hands a cycle over every millisecond for five seconds; returns how long each hand-over took,
// in microseconds.
std::vector<double> HandOvers(Recorder& recorder)
{
    std::vector<double> us;
    QElapsedTimer clock;
    clock.start();
    QElapsedTimer handOver;
    for (int i = 0; clock.elapsed() < kPacedMs; ++i) {
        handOver.start();
        Cycle(recorder, i);
        us.push_back(static_cast<double>(handOver.nsecsElapsed()) / 1000.0);
        ::usleep(1000);
    }
    return us;
}

void PrintHandOvers(const char* what, const std::vector<double>& us)
{
    std::printf("    %s: handing a cycle over took p50 %.1f us, p99.9 %.1f us, max %.1f us\n", what,
                Percentile(us, 0.5), Percentile(us, 0.999), Percentile(us, 1.0));
}

struct PacedRun
{
    std::vector<double> handOverUs;
    FileSyncer::Statistics syncs;
    int loadSyncs = 0;
};

// Recording every reading beside the other writer, the file synced every `syncIntervalMs`.
PacedRun RunPaced(int syncIntervalMs)
{
    QTemporaryDir data(QDir::current().filePath(QStringLiteral("bench-recording-XXXXXX")));
    Recorder recorder(data.path(), nullptr, {}, Timing(syncIntervalMs));
    EveryReading(recorder);
    recorder.setRecording(true);
    PacedRun run;
    {
        DiskLoad load(data.filePath(QStringLiteral("load")));
        run.handOverUs = HandOvers(recorder);
        run.loadSyncs = load.syncs();
    }
    recorder.waitUntilWritten();
    run.syncs = recorder.syncStatistics();
    return run;
}

void Paced()
{
    // in turn, so that the machine's load falls on both alike
    PacedRun syncing;
    PacedRun reference;
    for (int round = 0; round < kPacedRounds; ++round) {
        for (PacedRun* run : {&syncing, &reference}) {
            const PacedRun one = RunPaced(run == &syncing ? 5 : 3600 * 1000);
            run->handOverUs.insert(run->handOverUs.end(), one.handOverUs.begin(),
                                   one.handOverUs.end());
            run->loadSyncs += one.loadSyncs;
            run->syncs.syncs += one.syncs.syncs;
            run->syncs.longestSync = std::max(run->syncs.longestSync, one.syncs.longestSync);
        }
    }
    std::printf("recording: a cycle a millisecond for %d x %d s beside a writer that syncs 256 KB "
                "pieces (%d and %d of them); synced every 5 ms: %d syncs, the longest %.1f ms\n",
                kPacedRounds, kPacedMs / 1000, syncing.loadSyncs, reference.loadSyncs,
                syncing.syncs.syncs,
                static_cast<double>(syncing.syncs.longestSync.count()) / 1000.0);
    PrintHandOvers("synced every 5 ms", syncing.handOverUs);
    PrintHandOvers("not synced meanwhile (the reference)", reference.handOverUs);
    std::printf("    worst hand-over while syncing as a ratio to the reference's: %.2f\n",
                Percentile(syncing.handOverUs, 1.0) / Percentile(reference.handOverUs, 1.0));
}

} // namespace

int main(int argc, char* argv[])
{
    QCoreApplication application(argc, argv);
    Sustained();
    std::fflush(stdout);
    Paced();
    return 0;
}
