#include "Instrument.h"
#include "SystemSerialPort.h"
#include "support/SimProcess.h"

#include <QDeadlineTimer>
#include <QElapsedTimer>
#include <QtTest>

namespace {

// The instrument's output is on when the session connects, so its state is echoed.
const QStringList kOpeningTraffic = {
    "*IDN?",     "OUTP?",          "INST:NSEL?", "APP:VOLT?",     "APP:CURR?", "OUTP 1;:Syst:Err?",
    "MEAS:ALL?", "MEAS:CURR:ALL?", "MEAS:ALL?",  "MEAS:CURR:ALL?"};

// A session on the simulator's port with short connection waits, its errors recorded.
struct Session
{
    explicit Session(const QStringList& simArguments) : sim(simArguments)
    {
        LinkTiming timing;
        timing.reopenWaitMs = 0;
        timing.settleWaitMs = 50;
        instrument = std::make_unique<Instrument>(new SystemSerialPort, timing);
        TCommConfig config;
        config.setPortName(sim.portName());
        instrument->setCommConfig(config);
        QObject::connect(instrument.get(), &Instrument::errorOccurred,
                         [this](const QString& text) { errors << text; });
        instrument->ConnectPort();
    }
    // the command lines the simulator has received, once there are at least `count`
    QStringList linesAfter(int count)
    {
        const QDeadlineTimer deadline(10000);
        while (sim.receivedLines().size() < count && !deadline.hasExpired())
            QTest::qWait(10);
        return sim.receivedLines();
    }

    SimProcess sim;
    std::unique_ptr<Instrument> instrument;
    QStringList errors;
};

} // namespace

// The session against psu-sim over a pseudo-terminal, the simulator speaking as real supplies
// do: other line ends, error-queue wordings and identities.
class TestLinkDialects : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void openingTrafficIsExact_data();
    void openingTrafficIsExact();
    void emptyLinesCostNoPolling();
};

void TestLinkDialects::openingTrafficIsExact_data()
{
    QTest::addColumn<QStringList>("dialect");
    QTest::addColumn<QString>("model");
    QTest::newRow("LF, quoted errors") << QStringList() << "4720";
    QTest::newRow("CR LF") << QStringList{"--eol", "crlf"} << "4720";
    QTest::newRow("+0 errors") << QStringList{"--errors", "plus"} << "4720";
    QTest::newRow("unquoted errors") << QStringList{"--errors", "unquoted"} << "4720";
    QTest::newRow("errors in words only") << QStringList{"--errors", "text"} << "4720";
    QTest::newRow("identity of 3 fields") << QStringList{"--idn", "A,BC,1"} << "BC";
    QTest::newRow("identity of 5 fields") << QStringList{"--idn", "ACME,PS3,123,1.0,2"} << "PS3";
    QTest::newRow("CR LF, unquoted errors, 3 fields")
        << QStringList{"--eol", "crlf", "--errors", "unquoted", "--idn", "A,BC,1"} << "BC";
    QTest::newRow("empty line behind every reply") << QStringList{"--empty", "1"} << "4720";
    QTest::newRow("echo of every command") << QStringList{"--echo", "on"} << "4720";
    QTest::newRow("echo, empty lines and CR LF")
        << QStringList{"--echo", "on", "--empty", "2", "--eol", "crlf"} << "4720";
}

// Every opening query is answered once, the output state found on is echoed once, and polling
// goes on: no command is sent again, whatever the wording.
void TestLinkDialects::openingTrafficIsExact()
{
    QFETCH(QStringList, dialect);
    QFETCH(QString, model);
    Session session(dialect + QStringList{"--output", "1=on"});
    QVERIFY(!session.sim.portName().isEmpty());
    const Instrument& instrument = *session.instrument;
    QCOMPARE(session.linesAfter(kOpeningTraffic.size()).mid(0, kOpeningTraffic.size()),
             kOpeningTraffic);
    QCOMPARE(instrument.model(), model);
    QVERIFY(instrument.outputOn());
    QCOMPARE(instrument.status(), Instrument::LinkStatus::Normal);
    QVERIFY(instrument.controlGroupsEnabled());
    QCOMPARE(instrument.pipeline().RetryCount(), 0);
    QVERIFY(session.errors.isEmpty());
}

// An empty line behind every third reply costs polling no more than its byte on the wire: nothing
// is sent again, and the polling rate stays close to the rate without empty lines, measured
// alternately in the same run so that the machine's load weighs on both alike. At 19200 baud a
// polling exchange takes about 15 ms, long enough for the instrument's answering time to be
// judged, and the empty line arrives right after the next command was written.
void TestLinkDialects::emptyLinesCostNoPolling()
{
    constexpr int kPhaseMs = 1000;
    Session session({"--baud", "19200"});
    QVERIFY(!session.sim.portName().isEmpty());
    const int pollingFrom = 5; // behind the opening queries; there is no output state to echo
    session.linesAfter(pollingFrom + 2 * ReplyTimes::kMinSamples);
    const CommandPipeline& pipeline = session.instrument->pipeline();
    QSignalSpy outOfStep(&pipeline, &CommandPipeline::fellOutOfStep);
    QSignalSpy timedOut(&pipeline, &CommandPipeline::replyTimedOut);
    QSignalSpy givenUp(&pipeline, &CommandPipeline::commandGivenUp);
    int answered = 0;
    connect(session.instrument.get(), &Instrument::commandAnswered, this,
            [&answered] { ++answered; });
    // replies per second, alternately without and with an empty line behind every third reply
    double without = 0;
    double with = 0;
    for (int round = 0; round < 2; ++round) {
        for (const int emptyLineEvery : {0, 3}) {
            QVERIFY(session.sim.control(QStringLiteral("empty %1").arg(emptyLineEvery)));
            const int before = answered;
            QElapsedTimer elapsed;
            elapsed.start();
            QTest::qWait(kPhaseMs);
            (emptyLineEvery ? with : without) +=
                (answered - before) * 1000.0 / double(elapsed.elapsed());
        }
    }
    qInfo("polling rate: %.1f replies/s without empty lines, %.1f with one behind every third "
          "reply (ratio %.3f)",
          without / 2, with / 2, with / without);
    QVERIFY2(with >= 0.9 * without, qPrintable(QString::number(with / without)));
    QCOMPARE(outOfStep.count(), 0);
    QCOMPARE(timedOut.count(), 0);
    QCOMPARE(givenUp.count(), 0);
    const QStringList polling = session.sim.receivedLines().mid(pollingFrom);
    for (int i = 0; i < polling.size(); ++i)
        QCOMPARE(polling[i], QString::fromLatin1(i % 2 ? "MEAS:CURR:ALL?" : "MEAS:ALL?"));
    QVERIFY(session.errors.isEmpty());
}

QTEST_MAIN(TestLinkDialects)
#include "tst_linkdialects.moc"
