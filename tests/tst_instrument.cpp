#include "Instrument.h"
#include "ScpiCommands.h"
#include "support/FakeSerialPort.h"
#include "support/InstrumentProbe.h"
#include "support/OutputEchoCases.h"

#include <QSignalSpy>
#include <QtTest>

namespace {

const QByteArrayList kOpening = {Scpi::kIdentify, Scpi::kQueryOutput, Scpi::kQueryChannel,
                                 Scpi::kQueryVoltageSetpoints, Scpi::kQueryCurrentSetpoints};

// Waits short enough for a test, long enough to tell the stages apart.
LinkTiming ShortTiming()
{
    LinkTiming timing;
    timing.reopenWaitMs = 40;
    timing.settleWaitMs = 20;
    timing.replyTimeoutMs = 60000; // the tests fire the time-out themselves
    timing.lateReplySettleMs = 1;
    timing.portWatchMs = 10;
    return timing;
}

// A session on a fake port, with every error it reports recorded.
struct Session
{
    FakeSerialPort* port = new FakeSerialPort;
    Instrument instrument{port, ShortTiming()};
    QStringList errors;

    Session()
    {
        QObject::connect(&instrument, &Instrument::errorOccurred,
                         [this](const QString& text) { errors << text; });
    }
    const CommandPipeline& pipeline() { return instrument.pipeline(); }
    QByteArray head() { return pipeline().CommandQueue().value(0); }
    // the reply time-out runs out now
    void timeOut()
    {
        auto* timer = instrument.findChild<QTimer*>(QStringLiteral("Timer_OverTime"));
        QVERIFY(timer && timer->isActive());
        QVERIFY(QMetaObject::invokeMethod(timer, "timeout"));
    }
    // connects and waits until the first opening query has gone out
    void connect()
    {
        instrument.ConnectPort();
        QTRY_VERIFY(!instrument.isConnecting());
    }
    // answers the opening queries as the simulator does at power-on
    void answerOpening()
    {
        for (const char* reply :
             {"PSU-SIM,5837P,000001,1.00", "0", "1", "1.000,2.000,3.000", "0.100,0.200,0.300"})
            port->receive(QByteArray(reply) + '\n');
    }
    // answers whatever is in flight with a plausible reply, `count` times
    void answerPolls(int count)
    {
        for (int i = 0; i < count; ++i) {
            const QByteArray h = head();
            port->receive(h == Scpi::kMeasureVoltages   ? "5.000,6.000,7.000\n"
                          : h == Scpi::kMeasureCurrents ? "0.500,0.600,0.700\n"
                                                        : "0,\"No error\"\n");
        }
    }
};

} // namespace

// The instrument session on a fake port: connecting, taking replies in, staying in step with
// a misbehaving line, and a port that breaks and comes back.
class TestInstrument : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void connectWaitsThenSendsOpeningQueries();
    void nothingIsDispatchedOrSentWhileConnecting();
    void secondConnectDuringWaitsRunsAfterTheFirst();
    void portThatCannotOpenIsReportedOnce();
    void repliesBecomeTheInstrumentsState();
    void outputChangeIsEchoed_data();
    void outputChangeIsEchoed();
    void channelIsTakenInOnceThenFollowsTheTabs();
    void operatorGesturesQueueTheirCommands();
    void stateQueryGivenUpIsTold_data();
    void stateQueryGivenUpIsTold();
    void silenceDisablesControlsUntilDataArrive();
    void controlsFollowTheLinkAndTheRuns_data();
    void controlsFollowTheLinkAndTheRuns();
    void strayReadingWhilePollingKeepsReadingsInStep();
    void lostPortIsWatchedAndReconnectedByName();
    void portBreakingInsideAWriteStaysLostUntilReconnected_data();
    void portBreakingInsideAWriteStaysLostUntilReconnected();
    void closingLeavesInputUnread();
};

void TestInstrument::connectWaitsThenSendsOpeningQueries()
{
    Session s;
    TCommConfig config;
    config.setPortName(QStringLiteral("ttyUSB3"));
    config.BaudRateIndex = 3;
    s.instrument.setCommConfig(config);
    s.port->clock().start();
    s.instrument.ConnectPort();
    QVERIFY(s.instrument.isConnecting());
    QVERIFY(!s.port->isOpen()); // closed for the first wait
    QTRY_VERIFY(!s.instrument.isConnecting());
    // the waits are lower bounds whatever the machine's load
    QVERIFY(s.port->openedAtMs >= ShortTiming().reopenWaitMs);
    QVERIFY(s.port->writtenAtMs - s.port->openedAtMs >= ShortTiming().settleWaitMs);
    QCOMPARE(s.port->portName(), QStringLiteral("ttyUSB3"));
    QCOMPARE(s.port->baudRate(), 38400);
    QCOMPARE(s.port->written, QByteArrayList{Scpi::kIdentify});
    QCOMPARE(s.pipeline().CommandQueue(), kOpening);
    QVERIFY(s.pipeline().isTimeoutArmed());

    // an index outside the list leaves the port's rate as it was
    config.BaudRateIndex = 7;
    s.instrument.setCommConfig(config);
    s.connect();
    QCOMPARE(s.port->baudRate(), 38400);
    QVERIFY(s.errors.isEmpty());
}

void TestInstrument::nothingIsDispatchedOrSentWhileConnecting()
{
    // Reconnecting while polling: replies of the old exchange arrive during the waits.
    Session s;
    s.connect();
    s.answerOpening();
    s.answerPolls(3);
    s.instrument.AppendCommand(BuildVoltCommand(5));
    s.port->written.clear();

    s.port->onOpen = [&s] {
        s.port->receive("STRAY,BANNER,1,2\n"); // a device that greets when opened
        s.port->arrive("OLD,LINE,1,2\n");      // at the driver when the first command goes out
    };
    s.instrument.ConnectPort();
    s.port->receive("0.500,0.600,0.700\n");
    s.port->receive("1.000,1.000,1.000\n");
    QVERIFY(s.port->written.isEmpty());
    QTRY_VERIFY(!s.instrument.isConnecting());
    QCOMPARE(s.port->written, QByteArrayList{Scpi::kIdentify});
    QCOMPARE(s.pipeline().CommandQueue(), kOpening); // the old queue is gone

    s.answerOpening();
    QCOMPARE(s.instrument.model(), QStringLiteral("4720"));
    QCOMPARE(s.instrument.setpoint(3, Quantity::Voltage), 3.0);
    QCOMPARE(s.port->written, kOpening + QByteArrayList{Scpi::kMeasureVoltages});
}

void TestInstrument::secondConnectDuringWaitsRunsAfterTheFirst()
{
    Session s;
    s.instrument.ConnectPort();
    s.instrument.ConnectPort(); // confirmed again while the first still waits
    QTRY_VERIFY(s.port->written.size() == 2 && !s.instrument.isConnecting());
    QCOMPARE(s.port->written, (QByteArrayList{Scpi::kIdentify, Scpi::kIdentify}));
    QVERIFY(s.errors.isEmpty());
}

void TestInstrument::portThatCannotOpenIsReportedOnce()
{
    Session s;
    s.port->setOpenSucceeds(false);
    s.connect();
    QCOMPARE(s.errors, QStringList{QStringLiteral("fake port error")});
    // nothing is sent, and nothing more is said, until a port opens
    QCOMPARE(s.pipeline().state(), CommandPipeline::State::PortFailed);
    QVERIFY(!s.pipeline().isTimeoutArmed());
    QVERIFY(!s.instrument.controlGroupsEnabled());
    QVERIFY(s.port->written.isEmpty());
}

void TestInstrument::repliesBecomeTheInstrumentsState()
{
    Session s;
    QSignalSpy status(&s.instrument, &Instrument::linkStatusChanged);
    QSignalSpy setpoints(&s.instrument, &Instrument::setpointChanged);
    s.connect();
    QCOMPARE(s.instrument.status(), Instrument::LinkStatus::Waiting);
    s.port->receive("PSU,B5837C,1,1.0\n");
    QCOMPARE(s.instrument.model(), QStringLiteral("4720"));
    QCOMPARE(s.instrument.status(), Instrument::LinkStatus::Normal);
    QCOMPARE(status.count(), 1);
    // A second line right behind the reply: either may be a late line, so OUTP? goes out again
    // once the line has settled.
    s.port->receive("0\n1\n");
    QTRY_COMPARE(s.port->written.size(), 3);
    QCOMPARE(s.port->written.last(), Scpi::kQueryOutput);
    s.port->receive("0\n");
    QCOMPARE(s.port->written.last(), Scpi::kQueryChannel);
    s.port->receive("1\n");
    s.port->receive("40.000,2.25,9\n");
    QCOMPARE(s.instrument.setpoint(1, Quantity::Voltage), 40.0); // as reported, beyond range
    QCOMPARE(s.instrument.setpoint(2, Quantity::Voltage), 2.25);
    s.port->receive("1.5,0.125,4\n");
    QCOMPARE(s.instrument.setpoint(3, Quantity::Current), 4.0);
    QCOMPARE(setpoints.count(), 6);

    // readings are shown once the next command has gone out
    QByteArrayList writtenWhenShown;
    QObject::connect(&s.instrument, &Instrument::measured,
                     [&s, &writtenWhenShown] { writtenWhenShown << s.port->written.last(); });
    s.port->receive("12.000,5.500,3.300\n");
    QCOMPARE(s.instrument.measuredValue(2, Quantity::Voltage), 5.5);
    QCOMPARE(s.instrument.measuredValue(2, Quantity::Current), 0.0);
    QCOMPARE(s.instrument.trend().rowCount(), 1);
    s.port->receive("0.1234567,1,2\n");
    QCOMPARE(s.instrument.measuredValue(1, Quantity::Current), 0.123456); // as parsed
    QCOMPARE(s.instrument.trend().rowCount(), 2);
    QCOMPARE(s.instrument.trend().row(1).values[0], 12.0);
    QCOMPARE(s.instrument.trend().row(1).values[3], 0.123456);
    QCOMPARE(writtenWhenShown, (QByteArrayList{Scpi::kMeasureCurrents, Scpi::kMeasureVoltages}));
    QCOMPARE(status.count(), 1);
}

void TestInstrument::outputChangeIsEchoed_data()
{
    AddOutputEchoRows();
}

void TestInstrument::outputChangeIsEchoed()
{
    QFETCH(bool, shownOn);
    QFETCH(QByteArray, reply);
    QFETCH(bool, nowOn);
    QFETCH(QByteArrayList, queued);
    Session s;
    QSignalSpy changed(&s.instrument, &Instrument::outputChanged);
    s.instrument.setOutput(shownOn);
    InstrumentProbe::startExchange(s.instrument, {Scpi::kQueryOutput, "next\n"});
    s.port->receive(reply + '\n');
    QCOMPARE(s.pipeline().CommandQueue(), queued);
    QCOMPARE(s.instrument.outputOn(), nowOn);
    QCOMPARE(changed.count(), shownOn != nowOn ? 1 : 0);
}

void TestInstrument::channelIsTakenInOnceThenFollowsTheTabs()
{
    Session s;
    QSignalSpy tab(&s.instrument, &Instrument::channelSelected);
    QSignalSpy labels(&s.instrument, &Instrument::outputChannelChanged);
    s.instrument.selectChannel(2); // before synchronisation: nothing is sent
    QVERIFY(s.pipeline().CommandQueue().isEmpty());
    InstrumentProbe::startExchange(s.instrument, {Scpi::kQueryChannel, Scpi::kQueryChannel});
    s.port->receive("X\n");
    QVERIFY(s.instrument.isChannelSynced());
    QCOMPARE(tab.count(), 1);
    QCOMPARE(tab.first().first().toInt(), 3);
    s.port->receive("1\n");
    QCOMPARE(tab.count(), 1); // later replies only relabel
    QCOMPARE(labels.count(), 2);
    QCOMPARE(s.instrument.outputChannel(), 1);

    const int queued = s.pipeline().CommandQueue().size();
    s.instrument.selectChannel(2);
    QCOMPARE(s.pipeline().CommandQueue().mid(queued),
             (QByteArrayList{BuildChannelCommand(2), Scpi::kQueryOutput, Scpi::kQueryChannel}));
}

void TestInstrument::operatorGesturesQueueTheirCommands()
{
    Session s;
    QSignalSpy setpoints(&s.instrument, &Instrument::setpointChanged);
    s.instrument.sendSetpoint(2, Quantity::Voltage, 5.01);
    s.instrument.sendSetpoint(3, Quantity::Current, 0.00001);
    s.instrument.showSetpoint(1, Quantity::Voltage, 31.0); // a preset queues its own commands
    s.instrument.setOutput(true);
    QCOMPARE(s.pipeline().CommandQueue(),
             (QByteArrayList{"VOLT 5.01;:Syst:Err?\n", "Curr 1E-5;:Syst:Err?\n",
                             "OUTP 1;:Syst:Err?\n"}));
    QCOMPARE(s.instrument.setpoint(2, Quantity::Voltage), 5.01);
    QCOMPARE(s.instrument.setpoint(1, Quantity::Voltage), 31.0);
    QCOMPARE(setpoints.count(), 3);
    QCOMPARE(Instrument::setpointLimit(3, Quantity::Voltage), 6.0);
    QCOMPARE(Instrument::setpointLimit(1, Quantity::Voltage), 31.0);
    QCOMPARE(Instrument::setpointLimit(2, Quantity::Current), 3.1);
}

void TestInstrument::stateQueryGivenUpIsTold_data()
{
    QTest::addColumn<QByteArray>("command");
    QTest::addColumn<QString>("unknown"); // what the notice says is not known; "" for no notice
    QTest::newRow("identity") << Scpi::kIdentify << "identity (the power type)";
    QTest::newRow("output state") << Scpi::kQueryOutput << "output state";
    QTest::newRow("selected channel") << Scpi::kQueryChannel << "selected channel";
    QTest::newRow("voltage set-points") << Scpi::kQueryVoltageSetpoints << "voltage set-points";
    QTest::newRow("current set-points") << Scpi::kQueryCurrentSetpoints << "current set-points";
    // polling and set commands go on without them; a GO/NG run hears of them
    QTest::newRow("readings") << Scpi::kMeasureVoltages << "";
    QTest::newRow("a set command") << BuildVoltCommand(5) << "";
}

void TestInstrument::stateQueryGivenUpIsTold()
{
    QFETCH(QByteArray, command);
    QFETCH(QString, unknown);
    Session s;
    QSignalSpy notices(&s.instrument, &Instrument::stateQueryGivenUp);
    QSignalSpy givenUp(&s.instrument, &Instrument::commandGivenUp);
    InstrumentProbe::startExchange(s.instrument, {command});
    for (int i = 0; i <= CommandPipeline::kMaxResends; ++i)
        s.timeOut();
    QCOMPARE(givenUp.count(), 1);
    QCOMPARE(notices.count(), unknown.isEmpty() ? 0 : 1);
    if (unknown.isEmpty())
        return;
    const QString notice = notices.first().first().toString();
    QVERIFY2(
        notice.contains(QStringLiteral("The instrument's %1 could not be read: %2 was given up, "
                                       "the instrument did not answer it.")
                            .arg(unknown, QString::fromLatin1(command.trimmed()))),
        qPrintable(notice));
}

void TestInstrument::silenceDisablesControlsUntilDataArrive()
{
    Session s;
    QVERIFY(s.instrument.controlGroupsEnabled()); // nothing known against the link yet
    s.connect();
    QVERIFY(!s.instrument.controlGroupsEnabled()); // until the instrument answers
    s.port->receive("PSU,");                       // any received byte brings them
    QVERIFY(s.instrument.controlGroupsEnabled());
    s.timeOut();
    QVERIFY(!s.instrument.controlGroupsEnabled());
    QCOMPARE(s.port->written, (QByteArrayList{Scpi::kIdentify, Scpi::kIdentify}));
    s.port->receive("PSU,"); // any received byte brings them back
    QVERIFY(s.instrument.controlGroupsEnabled());
}

// The controls are usable only while the instrument answers, its port is not lost and no run
// is going on, whatever order these come and go in.
void TestInstrument::controlsFollowTheLinkAndTheRuns_data()
{
    QTest::addColumn<QStringList>("events");
    QTest::addColumn<bool>("usable");
    QTest::newRow("answering") << QStringList{"answer"} << true;
    QTest::newRow("run started") << QStringList{"answer", "run"} << false;
    QTest::newRow("data during a run") << QStringList{"run", "answer"} << false;
    QTest::newRow("run stopped") << QStringList{"answer", "run", "stop"} << true;
    QTest::newRow("silent when the run stops")
        << QStringList{"answer", "run", "time-out", "stop"} << false;
    QTest::newRow("port lost when the run stops")
        << QStringList{"answer", "run", "port lost", "stop"} << false;
    QTest::newRow("lost port back and answering")
        << QStringList{"answer", "port lost", "port back", "answer"} << true;
    QTest::newRow("the next command cannot be written")
        << QStringList{"answer", "write fails"} << false;
}

void TestInstrument::controlsFollowTheLinkAndTheRuns()
{
    QFETCH(QStringList, events);
    QFETCH(bool, usable);
    Session s;
    s.connect();
    for (const QString& event : events) {
        if (event == "answer") {
            s.answerOpening();
        } else if (event == "run") {
            s.instrument.setSequenceRunning(true);
        } else if (event == "stop") {
            s.instrument.setSequenceRunning(false);
        } else if (event == "time-out") {
            s.timeOut();
        } else if (event == "port lost") {
            s.port->breakDown();
        } else if (event == "write fails") {
            s.port->close();
            s.answerPolls(1);
        } else if (event == "port back") {
            s.port->setAvailable(true);
            QTRY_VERIFY(s.port->isOpen() && !s.instrument.isConnecting());
        }
    }
    QCOMPARE(s.instrument.controlGroupsEnabled(), usable);
}

void TestInstrument::strayReadingWhilePollingKeepsReadingsInStep()
{
    // A repeated reading in the same read as the reply to MEAS:ALL?, then polling goes on:
    // voltages stay voltages and currents currents.
    Session s;
    s.connect();
    s.answerOpening();
    QCOMPARE(s.head(), Scpi::kMeasureVoltages);
    QSignalSpy inDoubt(&s.instrument, &Instrument::readingsInDoubt);
    s.port->receive("9.000,9.000,9.000\n5.000,6.000,7.000\n");
    QCOMPARE(inDoubt.count(), 1);
    QCOMPARE(s.head(), Scpi::kMeasureVoltages);
    // neither line is taken; MEAS:ALL? goes out again once the line has settled
    QTRY_COMPARE(s.port->written.size(), 7);
    QCOMPARE(s.instrument.trend().rowCount(), 0);
    s.answerPolls(4);
    QCOMPARE(s.instrument.measuredValue(1, Quantity::Voltage), 5.0);
    QCOMPARE(s.instrument.measuredValue(1, Quantity::Current), 0.5);
    QCOMPARE(
        s.port->written.mid(5),
        (QByteArrayList{Scpi::kMeasureVoltages, Scpi::kMeasureVoltages, Scpi::kMeasureCurrents,
                        Scpi::kMeasureVoltages, Scpi::kMeasureCurrents, Scpi::kMeasureVoltages}));
    QVERIFY(s.errors.isEmpty());
}

void TestInstrument::lostPortIsWatchedAndReconnectedByName()
{
    Session s;
    TCommConfig config;
    config.setPortName(QStringLiteral("ttyUSB0"));
    s.instrument.setCommConfig(config);
    s.port->setLowLatency(true); // an adapter whose driver takes low-latency mode
    s.connect();
    s.answerOpening();
    QVERIFY(s.instrument.lowLatency());
    QSignalSpy status(&s.instrument, &Instrument::linkStatusChanged);

    s.port->breakDown();
    QVERIFY(!s.instrument.lowLatency());
    QCOMPARE(s.errors, QStringList{QStringLiteral("fake port stopped working")});
    QCOMPARE(s.instrument.status(), Instrument::LinkStatus::Lost);
    QVERIFY(!s.instrument.controlGroupsEnabled());
    QVERIFY(!s.pipeline().isTimeoutArmed());

    // while the device is away nothing is opened; when it is back, the normal connect runs
    const int opensBefore = s.port->written.size();
    QTRY_VERIFY(s.port->availabilityChecks() >= 3);
    QVERIFY(!s.port->isOpen());
    s.port->setAvailable(true);
    QTRY_COMPARE(s.port->written.size(), opensBefore + 1);
    QCOMPARE(s.port->written.last(), Scpi::kIdentify);
    QCOMPARE(s.port->portName(), QStringLiteral("ttyUSB0"));
    QVERIFY(s.instrument.lowLatency());
    s.answerOpening();
    QCOMPARE(s.instrument.status(), Instrument::LinkStatus::Normal);
    QVERIFY(s.instrument.controlGroupsEnabled());
    QCOMPARE(s.errors.size(), 1);
}

void TestInstrument::portBreakingInsideAWriteStaysLostUntilReconnected_data()
{
    QTest::addColumn<bool>("reportedInWrite");
    QTest::newRow("the write fails") << false;
    QTest::newRow("the port reports the breakdown from inside the write") << true;
}

void TestInstrument::portBreakingInsideAWriteStaysLostUntilReconnected()
{
    // The adapter is unplugged while a reply is handled: the next command's write fails.
    QFETCH(bool, reportedInWrite);
    Session s;
    s.connect();
    s.answerOpening();
    s.answerPolls(2);
    QSignalSpy interrupted(&s.instrument, &Instrument::linkInterrupted);
    s.port->breakInNextWrite(reportedInWrite);
    const int writes = s.port->written.size();
    s.answerPolls(1);

    QCOMPARE(s.instrument.status(), Instrument::LinkStatus::Lost);
    QCOMPARE(s.pipeline().state(), CommandPipeline::State::PortFailed);
    QVERIFY(!s.pipeline().isTimeoutArmed());
    QVERIFY(!s.instrument.controlGroupsEnabled());
    QCOMPARE(s.errors, QStringList{QLatin1String(reportedInWrite ? "fake port stopped working"
                                                                 : "fake port error")});
    QCOMPARE(interrupted.count(), 1);
    QCOMPARE(s.port->written.size(), writes);

    // only a new connection leaves the state: once the port is back, the normal connect runs
    QTRY_VERIFY(s.port->availabilityChecks() >= 2);
    s.port->setAvailable(true);
    QTRY_COMPARE(s.port->written.size(), writes + 1);
    QCOMPARE(s.port->written.last(), Scpi::kIdentify);
    s.answerOpening();
    QCOMPARE(s.instrument.status(), Instrument::LinkStatus::Normal);
    QVERIFY(s.instrument.controlGroupsEnabled());
    QCOMPARE(s.errors.size(), 1);
    // the trend draws no line across the outage
    QVERIFY(s.instrument.trend().gaps().empty());
    s.answerPolls(2);
    QCOMPARE(s.instrument.trend().gaps().size(), size_t(1));
}

void TestInstrument::closingLeavesInputUnread()
{
    Session s;
    s.connect();
    s.instrument.beginClose();
    s.port->receive("PSU,5837P,1,1\n");
    QVERIFY(s.instrument.model().isEmpty());
    QCOMPARE(s.port->written, QByteArrayList{Scpi::kIdentify});
    s.instrument.ConnectPort(); // no connection is made any more
    QVERIFY(!s.instrument.isConnecting());
    s.instrument.finishClose();
    QVERIFY(!s.port->isOpen());
    QVERIFY(s.pipeline().CommandQueue().isEmpty());
}

QTEST_GUILESS_MAIN(TestInstrument)
#include "tst_instrument.moc"
