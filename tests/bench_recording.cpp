// Recorder benchmark, on the disk of the working folder:
//  (a) bytes per row of typical readings, and the size of a day at the default rate;
//  (b) the rows per second the recorder sustains: a million polling cycles handed over as fast
//      as the thread can, until all of them are written;
//  (c) what a sync costs the thread that takes the readings: a cycle every millisecond for
//      five seconds while the file is synced every 5 ms and another writer keeps the disk busy
//      with its own writes and syncs; the time each hand-over of a cycle takes (p50, p99.9,
//      max) beside the longest sync in that time.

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

// Readings as a supply gives them: a few decimals, varying in the last one.
void Cycle(Recorder& recorder, int i)
{
    const double wobble = (i % 7) * 0.001;
    recorder.takeMeasured(Quantity::Voltage, {12.003 + wobble, 5.001 - wobble, 3.3});
    recorder.takeMeasured(Quantity::Current, {0.503 + wobble, 0.25, 0.001 + wobble});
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
    const double handedSeconds = clock.nsecsElapsed() / 1e9;
    recorder.waitUntilWritten();
    const double seconds = clock.nsecsElapsed() / 1e9;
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

void Paced()
{
    QTemporaryDir data(QDir::current().filePath(QStringLiteral("bench-recording-XXXXXX")));
    Recorder recorder(data.path(), nullptr, {}, Timing(5));
    EveryReading(recorder);
    recorder.setRecording(true);
    std::vector<double> handOverUs;
    int loadSyncs = 0;
    {
        DiskLoad load(data.filePath(QStringLiteral("load")));
        QElapsedTimer clock;
        clock.start();
        QElapsedTimer handOver;
        for (int i = 0; clock.elapsed() < kPacedMs; ++i) {
            handOver.start();
            Cycle(recorder, i);
            handOverUs.push_back(handOver.nsecsElapsed() / 1000.0);
            ::usleep(1000);
        }
        loadSyncs = load.syncs();
    }
    recorder.waitUntilWritten();
    const FileSyncer::Statistics syncs = recorder.syncStatistics();
    recorder.setRecording(false);
    recorder.closeForExit();
    std::printf(
        "recording: a cycle a millisecond for %d s, synced every 5 ms beside a writer "
        "that synced %d pieces of 256 KB: %d syncs, the longest %.1f ms; handing a cycle over took "
        "p50 %.1f us, p99.9 %.1f us, max %.1f us\n",
        kPacedMs / 1000, loadSyncs, syncs.syncs, syncs.longestSync.count() / 1000.0,
        Percentile(handOverUs, 0.5), Percentile(handOverUs, 0.999), Percentile(handOverUs, 1.0));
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
