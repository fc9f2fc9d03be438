// Polling loop benchmark: the real main window polls psu-sim over a pseudo-terminal.
//  (a) without line pacing: exchanges per second and the program's CPU time per exchange;
//  (b) with the simulator pacing both directions at 9600 and 38400 baud (10 bits per byte), the
//      program with both trend plots live and a GO/NG run going on, against a reference poller
//      (a bare QSerialPort that writes the next query as soon as a reply line is complete) run
//      in turn against the same kind of simulator in this process: the exchange rates as a ratio,
//      each as a share of what the line allows, and the time from a reply's last byte to the
//      next command's write as the simulator saw it (p50, p99, max), and the part of it the
//      program spends between reading the reply's last byte and handing the next command over.
//  The program is measured again with the plot window open on the voltages, fed by the polling,
//  and again recording every reading (its files on the disk of the working folder), as a ratio
//  to the same program without recording.
//  (c) at 38400 baud, GO/NG runs of one second one after another, each recorded as it ends: with
//      the run history keeping every run against the same without the history, measured in turn.

#include "BenchCore.h"
#include "ErrorReport.h"
#include "GoNGHistory.h"
#include "GoNGListModel.h"
#include "HistoryDatabase.h"
#include "PumpingWait.h"
#include "RecordingSettings.h"
#include "ScpiCommands.h"
#include "SequenceGrid.h"
#include "SettingsFile.h"
#include "SystemSerialPort.h"
#include "TFormVAWindow.h"
#include "TForm_Main.h"
#include "support/SimProcess.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QPushButton>
#include <QSerialPort>
#include <QTemporaryDir>
#include <QTimer>

#include <algorithm>
#include <cstdio>
#include <optional>
#include <sys/resource.h>
#include <vector>

namespace {

constexpr int kSettleMs = 2500;
constexpr int kConnectMs = 30000; // the longest wait for the instrument to answer
constexpr int kMeasureMs = 5000;
constexpr int kRounds = 4; // reference and program measured in turn, this many times each

// CPU time of the user-interface thread. The scheduler's own nanosecond account is used where
// the kernel offers it: tick-sampled accounting (getrusage on many virtual machines) charges a
// process that wakes a thousand times a second for whole ticks at random.
double CpuSeconds()
{
    QFile schedstat(QStringLiteral("/proc/thread-self/schedstat"));
    if (schedstat.open(QIODevice::ReadOnly))
        return schedstat.readAll().split(' ').value(0).toDouble() / 1e9;
    rusage usage{};
    getrusage(RUSAGE_THREAD, &usage);
    const auto seconds = [](const timeval& t) {
        return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_usec) / 1e6;
    };
    return seconds(usage.ru_utime) + seconds(usage.ru_stime);
}

// One answered command: its text and the length of its reply line, both with the line feed.
struct Exchange
{
    QByteArray command;
    int replyBytes;
};

struct Figures
{
    int exchanges = 0;
    qint64 lineBytes = 0; // command and reply bytes of the exchanges, both directions
    double wallSeconds = 0;
    double cpuSeconds = 0;
    std::vector<double> gapsMs;     // reply's last byte to the next command's write
    std::vector<double> handlingUs; // reading a reply's line feed to writing the next command
    int runsStored = 0;             // in the run history

    void add(const Figures& other)
    {
        exchanges += other.exchanges;
        lineBytes += other.lineBytes;
        wallSeconds += other.wallSeconds;
        cpuSeconds += other.cpuSeconds;
        runsStored += other.runsStored;
        gapsMs.insert(gapsMs.end(), other.gapsMs.begin(), other.gapsMs.end());
        handlingUs.insert(handlingUs.end(), other.handlingUs.begin(), other.handlingUs.end());
    }
    double rate() const { return exchanges / wallSeconds; }
    // share of the wall time the line carried the exchanged bytes
    double lineShare(int baudRate) const
    {
        return static_cast<double>(lineBytes) * 10.0 / baudRate / wallSeconds;
    }
};

// Counts the exchanges answered during the measuring time, and afterwards works out from the
// simulator's log (when it completed each command line, at the line's pace) how long each reply's
// last byte waited for the next command: the time between two completed commands less the
// wire time of the reply in between and of the second command.
class ExchangeRecorder
{
public:
    void answered(const QByteArray& command, const QByteArray& reply)
    {
        m_exchanges.push_back({command, int(reply.size()) + 1});
        if (m_measuring)
            m_figures.lineBytes += command.size() + reply.size() + 1;
    }

    void measureFor(int ms)
    {
        const qint64 first = qint64(m_exchanges.size());
        const double cpuStart = CpuSeconds();
        QElapsedTimer clock;
        clock.start();
        m_measuring = true;
        PumpingWait(quint32(ms));
        m_measuring = false;
        m_figures.wallSeconds = static_cast<double>(clock.nsecsElapsed()) / 1e9;
        m_figures.cpuSeconds = CpuSeconds() - cpuStart;
        m_first = first;
        m_figures.exchanges = int(qint64(m_exchanges.size()) - first);
    }

    Figures figures(const SimProcess& sim, int baudRate) const
    {
        Figures figures = m_figures;
        const double byteMs = baudRate ? 10000.0 / baudRate : 0.0;
        const auto log = sim.receivedLinesWithTimes();
        const qint64 last = qMin<qint64>(m_first + m_figures.exchanges, log.size()) - 1;
        for (qint64 i = m_first; i < last; ++i) {
            const Exchange& exchange = m_exchanges[size_t(i)];
            const Exchange& next = m_exchanges[size_t(i + 1)];
            // the log and the exchanges line up only while every command was answered once
            if (log[int(i)].second.toLatin1() + '\n' != exchange.command ||
                log[int(i + 1)].second.toLatin1() + '\n' != next.command)
                break;
            const double betweenMs = (log[int(i + 1)].first - log[int(i)].first) * 1000.0;
            figures.gapsMs.push_back(betweenMs -
                                     (exchange.replyBytes + next.command.size()) * byteMs);
        }
        return figures;
    }

private:
    std::vector<Exchange> m_exchanges;
    Figures m_figures;
    qint64 m_first = 0;
    bool m_measuring = false;
};

// The program's serial port, timing what happens between reading a line feed and the next write.
class TimingSerialPort : public SystemSerialPort
{
public:
    QByteArray readAll() override
    {
        QByteArray bytes = SystemSerialPort::readAll();
        if (bytes.contains('\n'))
            m_lineEnd.start();
        return bytes;
    }
    bool write(const QByteArray& bytes) override
    {
        const bool written = SystemSerialPort::write(bytes);
        if (m_recording && m_lineEnd.isValid())
            handlingUs.push_back(static_cast<double>(m_lineEnd.nsecsElapsed()) / 1000.0);
        m_lineEnd.invalidate();
        return written;
    }
    void record(bool on) { m_recording = on; }

    std::vector<double> handlingUs;

private:
    QElapsedTimer m_lineEnd;
    bool m_recording = false;
};

QStringList SimArguments(int baudRate)
{
    return baudRate ? QStringList{QStringLiteral("--baud"), QString::number(baudRate)}
                    : QStringList{};
}

// A GO/NG run of one step on channel 1, judged at every current reply: one long run, or runs of
// one second, each started again as soon as the one before has ended and been recorded.
void StartGoNGRuns(TForm_Main& window, BenchCore& core, bool oneAfterAnother)
{
    auto* grid = window.findChild<SequenceGrid*>(QStringLiteral("TeThemeStringGridGoNg"));
    auto* run = window.findChild<QPushButton*>(QStringLiteral("TeThemeButton_GoNGRun"));
    QAbstractItemModel* goNG = grid->model();
    goNG->setData(goNG->index(0, GoNGListModel::SettingColumn), QStringLiteral("5"));
    goNG->setData(goNG->index(0, GoNGListModel::MaxColumn), QStringLiteral("1"));
    goNG->setData(goNG->index(0, GoNGListModel::MinColumn), QStringLiteral("0.2"));
    goNG->setData(goNG->index(0, GoNGListModel::TimeColumn),
                  oneAfterAnother ? QStringLiteral("1") : QStringLiteral("600"));
    if (oneAfterAnother) {
        auto* timer = core.findChild<QTimer*>(QStringLiteral("Timer_RunGoNG"));
        QObject::connect(timer, &QTimer::timeout, run,
                         [run] { QTimer::singleShot(0, run, [run] { run->click(); }); });
    }
    run->click();
    if (!core.GoNGRunning())
        std::fprintf(stderr, "error: the GO/NG run did not start\n");
}

// What runs beside the polling while the program is measured.
enum class Beside
{
    Plots,                 // the trend plots and a GO/NG run
    PlotWindow,            // and the plot window open on the voltages
    RecordingEveryReading, // and a recording of every reading
    RunsOneAfterAnother,   // GO/NG runs of one second one after another instead of one long run
    RunsKeptInHistory,     // and the run history keeping each
};

// the runs a history file holds
int RunsIn(const QString& path)
{
    HistoryDatabase history(localTarget(path));
    QStringList ids;
    history.runIds(&ids);
    return int(ids.size());
}

Figures MeasureProgram(int baudRate, Beside beside)
{
    SimProcess sim(SimArguments(baudRate));
    QTemporaryDir programDir(QDir::current().filePath(QStringLiteral("bench-polling-XXXXXX")));
    SettingsImage settings = defaultSettingsImage();
    settings.comm->setPortName(sim.portName());
    writeSettingsImage(programDir.filePath(QStringLiteral("Config.dat")), settings);
    if (beside == Beside::RecordingEveryReading) {
        RecordingSettings recording;
        recording.record = true; // from the start on
        recording.rowIntervalSeconds = 0;
        writeRecordingSettings(recordingSettingsPath(programDir.path()), recording);
    }

    auto* port = new TimingSerialPort;
    BenchCore::Options options;
    options.makePort = [port] { return port; };
    if (beside == Beside::RunsKeptInHistory)
        options.historyFolder = programDir.path();
    BenchCore core(programDir.path(), options);
    Instrument& instrument = core.instrument();
    GoNGHistory* history = core.history();
    ExchangeRecorder recorder;
    QObject::connect(
        &instrument.pipeline(), &CommandPipeline::replyTakenIn,
        [&](const QByteArray& head, const QByteArray& line) { recorder.answered(head, line); });
    TForm_Main window(core);
    window.show();
    // A GO/NG run starts only once the instrument answers, which a busy machine can take seconds
    // to reach.
    QElapsedTimer connecting;
    connecting.start();
    while (!instrument.isExchanging() && connecting.elapsed() < kConnectMs)
        PumpingWait(10);
    PumpingWait(kSettleMs / 2);
    // channel 1 on, so the plots and the verdicts see changing values
    instrument.AppendCommand("OUTP 1;:Syst:Err?\n");
    StartGoNGRuns(window, core,
                  beside == Beside::RunsOneAfterAnother || beside == Beside::RunsKeptInHistory);
    if (beside == Beside::PlotWindow) {
        auto* plotWindow = window.findChild<TFormVAWindow*>();
        plotWindow->openTrend(instrument.trend(), Quantity::Voltage);
        plotWindow->show();
    }
    PumpingWait(kSettleMs / 2);
    port->record(true);
    recorder.measureFor(kMeasureMs);
    port->record(false);
    Figures figures = recorder.figures(sim, baudRate);
    figures.handlingUs = port->handlingUs;
    if (history) {
        while (history->isBusy())
            PumpingWait(10);
        figures.runsStored = RunsIn(localHistoryPath(programDir.path()));
    }
    return figures;
}

// The least a poller can do: write the next query the moment a reply line is complete.
Figures MeasureReference(int baudRate)
{
    SimProcess sim(SimArguments(baudRate));
    QSerialPort port(systemPortName(sim.portName()));
    port.setBaudRate(QSerialPort::Baud9600);
    if (!port.open(QIODevice::ReadWrite))
        std::fprintf(stderr, "error: reference poller: %s\n", qPrintable(port.errorString()));
    const QByteArray queries[] = {Scpi::kMeasureVoltages, Scpi::kMeasureCurrents};
    int next = 0;
    QByteArray received;
    ExchangeRecorder recorder;
    QObject::connect(&port, &QSerialPort::readyRead, [&] {
        received += port.readAll();
        const int end = received.indexOf('\n');
        if (end < 0)
            return;
        const QByteArray& answered = queries[next];
        next = 1 - next;
        port.write(queries[next]);
        recorder.answered(answered, received.left(end));
        received.remove(0, end + 1);
    });
    port.write(queries[next]);
    PumpingWait(kSettleMs / 2);
    recorder.measureFor(kMeasureMs);
    return recorder.figures(sim, baudRate);
}

double Percentile(std::vector<double> values, double share)
{
    if (values.empty())
        return 0;
    std::sort(values.begin(), values.end());
    return values[size_t(share * double(values.size() - 1))];
}

void PrintGaps(const char* who, const Figures& figures)
{
    std::printf("    %-9s reply -> next write: p50 %.2f ms, p99 %.2f ms, max %.2f ms (%zu gaps)\n",
                who, Percentile(figures.gapsMs, 0.5), Percentile(figures.gapsMs, 0.99),
                Percentile(figures.gapsMs, 1.0), figures.gapsMs.size());
}

} // namespace

int main(int argc, char* argv[])
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication application(argc, argv);
    ErrorReport::setPresenter(
        [](const QString& text) { std::fprintf(stderr, "error: %s\n", qPrintable(text)); });

    for (const Beside beside : {Beside::Plots, Beside::PlotWindow}) {
        const Figures own = MeasureProgram(0, beside);
        std::printf("polling, no line pacing%s: %d exchanges in %.2f s = %.0f exchanges/s, "
                    "CPU %.1f us per exchange\n",
                    beside == Beside::PlotWindow ? ", plot window open" : "", own.exchanges,
                    own.wallSeconds, own.rate(), own.cpuSeconds / own.exchanges * 1e6);
    }

    for (const int baudRate : {9600, 38400}) {
        Figures reference;
        Figures program;
        Figures withPlotWindow;
        Figures recording;
        for (int round = 0; round < kRounds; ++round) {
            reference.add(MeasureReference(baudRate));
            program.add(MeasureProgram(baudRate, Beside::Plots));
            withPlotWindow.add(MeasureProgram(baudRate, Beside::PlotWindow));
            recording.add(MeasureProgram(baudRate, Beside::RecordingEveryReading));
        }
        std::printf("polling at %5d baud, plots live and a GO/NG run going on: program %.1f "
                    "exchanges/s, reference %.1f exchanges/s, ratio %.3f (goal >= 0.98)\n",
                    baudRate, program.rate(), reference.rate(), program.rate() / reference.rate());
        std::printf("    share of the line-rate limit: program %.3f, reference %.3f\n",
                    program.lineShare(baudRate), reference.lineShare(baudRate));
        std::printf("    with the plot window open: program %.1f exchanges/s, ratio %.3f, share of "
                    "the line-rate limit %.3f\n",
                    withPlotWindow.rate(), withPlotWindow.rate() / reference.rate(),
                    withPlotWindow.lineShare(baudRate));
        std::printf("    recording every reading: program %.1f exchanges/s, ratio to the same "
                    "program without recording %.3f (goal >= 0.99)\n",
                    recording.rate(), recording.rate() / program.rate());
        PrintGaps("program", program);
        PrintGaps("recording", recording);
        PrintGaps("reference", reference);
        std::printf("    program   line feed read -> next command written: p50 %.0f us, p99 %.0f "
                    "us, max %.0f us\n",
                    Percentile(program.handlingUs, 0.5), Percentile(program.handlingUs, 0.99),
                    Percentile(program.handlingUs, 1.0));
        std::printf("    recording line feed read -> next command written: p50 %.0f us, p99 %.0f "
                    "us, max %.0f us\n",
                    Percentile(recording.handlingUs, 0.5), Percentile(recording.handlingUs, 0.99),
                    Percentile(recording.handlingUs, 1.0));
        std::fflush(stdout);
    }

    // the history stores each run on its own thread; the polling must not notice
    constexpr int kHistoryBaudRate = 38400;
    Figures withHistory;
    Figures withoutHistory;
    for (int round = 0; round < kRounds; ++round) {
        // in turn, each first in one of the rounds
        const bool historyFirst = round % 2 == 0;
        for (const bool keptInHistory : {historyFirst, !historyFirst})
            (keptInHistory ? withHistory : withoutHistory)
                .add(MeasureProgram(kHistoryBaudRate, keptInHistory ? Beside::RunsKeptInHistory
                                                                    : Beside::RunsOneAfterAnother));
    }
    std::printf("GO/NG runs of 1 s one after another at %d baud: with the run history %.1f "
                "exchanges/s, without %.1f exchanges/s, ratio %.3f (goal >= 0.99); %d runs "
                "stored\n",
                kHistoryBaudRate, withHistory.rate(), withoutHistory.rate(),
                withHistory.rate() / withoutHistory.rate(), withHistory.runsStored);
    return 0;
}
