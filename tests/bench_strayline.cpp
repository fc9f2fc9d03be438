// Stray line benchmark: how long one unexpected reading-shaped line ("9.000,9.000,9.000") keeps
// the session's readings wrong, against psu-sim over a pseudo-terminal with a reply delay.
//
// Channel 1 is set to 5 V into 10 ohm, so a voltage reading is 5 and a current reading 0.5; any
// other reading of channel 1 is wrong (the stray's 9, or a voltage taken for a current and the
// reverse). Each trial injects the line at a random moment of polling and records every reading
// for two seconds; it prints, over the trials, how many readings were wrong and for how long
// (from the first wrong reading to the last), as median and worst.
//  (a) the line arrives on its own, at any moment (psu-sim "send"), replies 50 ms after each
//      command;
//  (b) the line rides right behind a reply to MEAS:ALL? (psu-sim "extra"), with the line paced
//      at 9600 baud and replies 50 ms after each command.

#include "Instrument.h"
#include "SystemSerialPort.h"
#include "support/SimProcess.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QRandomGenerator>
#include <QTimer>

#include <algorithm>
#include <cstdio>
#include <vector>

namespace {

constexpr int kTrials = 8;
constexpr int kMaxObserveMs = 10000; // a swap still on after this is reported as lasting this long
constexpr int kInStepMs = 1000;      // right readings for this long end a trial

void waitMs(int ms)
{
    QEventLoop loop;
    QTimer::singleShot(ms, &loop, &QEventLoop::quit);
    loop.exec();
}

double elapsedMs(const QElapsedTimer& clock)
{
    return static_cast<double>(clock.nsecsElapsed()) / 1e6;
}

struct Trial
{
    int wrongReadings = 0;
    double wrongForMs = 0; // first to last wrong reading
};

class Bench
{
public:
    explicit Bench(const QStringList& simArguments) : m_sim(simArguments)
    {
        TCommConfig config;
        config.setPortName(m_sim.portName());
        m_instrument.setCommConfig(config);
        QObject::connect(&m_instrument, &Instrument::measured,
                         [this](Quantity quantity, const std::array<double, 3>& values) {
                             const double expected = quantity == Quantity::Voltage ? 5.0 : 0.5;
                             const double now = elapsedMs(m_clock);
                             if (values[0] == expected)
                                 return;
                             if (m_wrongReadings++ == 0)
                                 m_firstWrongMs = now;
                             m_lastWrongMs = now;
                         });
        m_clock.start();
    }

    bool start()
    {
        m_instrument.ConnectPort();
        waitMs(2500);
        m_instrument.AppendCommand("APP:VOLT 5,0,0;:Syst:Err?\n");
        m_instrument.setOutput(true);
        // long enough for the session to know how soon the supply answers
        waitMs(4000);
        return m_instrument.measuredValue(1, Quantity::Voltage) == 5.0;
    }

    // Injects the disturbance at a random moment and waits until the readings have been right
    // for a while. A swap that outlasts the observation is ended by connecting anew.
    Trial run(const QString& disturbance)
    {
        waitMs(200 + int(QRandomGenerator::global()->bounded(300)));
        m_wrongReadings = 0;
        const double injectedMs = elapsedMs(m_clock);
        m_sim.control(disturbance);
        double nowMs = injectedMs;
        do {
            waitMs(50);
            nowMs = elapsedMs(m_clock);
        } while (nowMs - injectedMs < kMaxObserveMs &&
                 (m_wrongReadings == 0 ? nowMs - injectedMs : nowMs - m_lastWrongMs) < kInStepMs);
        Trial trial{m_wrongReadings, m_wrongReadings ? m_lastWrongMs - m_firstWrongMs : 0.0};
        if (nowMs - injectedMs >= kMaxObserveMs)
            start();
        return trial;
    }

private:
    SimProcess m_sim;
    Instrument m_instrument{new SystemSerialPort};
    QElapsedTimer m_clock;
    int m_wrongReadings = 0;
    double m_firstWrongMs = 0;
    double m_lastWrongMs = 0;
};

template <typename T> T median(std::vector<T> values)
{
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

void measure(const char* title, const QStringList& simArguments, const QString& disturbance)
{
    Bench bench(simArguments);
    if (!bench.start()) {
        std::printf("%s: polling did not start\n", title);
        return;
    }
    std::vector<int> wrong;
    std::vector<double> wrongFor;
    for (int i = 0; i < kTrials; ++i) {
        const Trial trial = bench.run(disturbance);
        wrong.push_back(trial.wrongReadings);
        wrongFor.push_back(trial.wrongForMs);
    }
    std::printf("%s: wrong readings median %d, worst %d; wrong for median %.0f ms, worst %.0f ms "
                "(%d trials)\n",
                title, median(wrong), *std::max_element(wrong.begin(), wrong.end()),
                median(wrongFor), *std::max_element(wrongFor.begin(), wrongFor.end()), kTrials);
    std::fflush(stdout);
}

} // namespace

int main(int argc, char* argv[])
{
    QCoreApplication application(argc, argv);
    measure("(a) unsolicited line, replies after 50 ms", {"--delay", "50"},
            QStringLiteral("send 9.000,9.000,9.000\\n"));
    measure("(b) line behind a reply, 9600 baud, replies after 50 ms",
            {"--delay", "50", "--baud", "9600"},
            QStringLiteral("extra MEAS:ALL? 1 9.000,9.000,9.000"));
    return 0;
}
