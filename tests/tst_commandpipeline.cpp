#include "CommandPipeline.h"
#include "ReplyParsing.h"
#include "ScpiCommands.h"
#include "support/FakeSerialPort.h"

#include <QSignalSpy>
#include <QtTest>

namespace {

const QByteArray kVolt5 = BuildVoltCommand(5);
const QByteArray kNoError = "0,\"No error\"\n";
const QByteArray kReading = "1.000,2.000,3.000\n";

// A pipeline on a fake port whose reply handler judges lines as the instrument session does
// (refusal first, then the shape a reply to the head must have) and records what it took in.
struct Fixture
{
    FakeSerialPort port;
    QByteArrayList dispatched; // lines taken in or refused, in order
    CommandPipeline pipeline{&port, [this](const QByteArray& head, const QByteArray& line) {
                                 if (IsRefusal(line)) {
                                     dispatched << line;
                                     return CommandPipeline::Verdict::Refused;
                                 }
                                 if (!FitsCommand(head, line))
                                     return CommandPipeline::Verdict::Stray;
                                 dispatched << line;
                                 return CommandPipeline::Verdict::Accepted;
                             }};

    Fixture()
    {
        QObject::connect(&port, &SerialPort::readyRead, &pipeline, &CommandPipeline::Receive);
        pipeline.setSettleMs(1);
    }
    // opening queries written and the time-out armed, as a new connection leaves them
    void start(const QByteArrayList& commands)
    {
        pipeline.Start(commands);
        pipeline.ArmTimeout();
    }
    QByteArray lastWritten() const
    {
        return port.written.isEmpty() ? QByteArray() : port.written.last();
    }
};

} // namespace

class TestCommandPipeline : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void pollsInPairsWhenQueueRunsDry();
    void producerCommandGoesAheadOfNextPollingPair_data();
    void producerCommandGoesAheadOfNextPollingPair();
    void linesBeforeTheWriteCannotAnswerIt();
    void strayLinesAreDroppedAndTheReplyFound_data();
    void strayLinesAreDroppedAndTheReplyFound();
    void splitReplyDispatchesOnceAtLineFeed();
    void refusalsAreResentThenGivenUp();
    void retryCountSpansCommands();
    void timeoutResendsAndReportsSilence();
    void lateReplyDoesNotShiftLaterReplies_data();
    void lateReplyDoesNotShiftLaterReplies();
    void timeoutArmingKeepsRunningPeriod();
    void partialLineKeepsTimeoutArmedAndIsDroppedAtResend();
    void timeoutWithEmptyQueueStaysIdle();
    void lineWithEmptyQueueIsDropped();
    void suspendedPipelineDispatchesAndSendsNothing();
    void failedWriteLeavesPipelineIdle();
    void nulBytesDiscardedCarriageReturnKept();
    void floodWithoutLineFeedStaysBoundedAndResynchronises();
};

void TestCommandPipeline::pollsInPairsWhenQueueRunsDry()
{
    Fixture f;
    QSignalSpy sent(&f.pipeline, &CommandPipeline::CommandSent);
    f.start({Scpi::Identify, Scpi::QueryOutput});
    QCOMPARE(f.port.written, QByteArrayList{Scpi::Identify});
    QCOMPARE(sent.count(), 0); // the opening write does not count as a send
    // a reply is announced once the command after it has been written
    QList<QPair<QByteArray, int>> takenIn; // head, commands written by then
    QObject::connect(&f.pipeline, &CommandPipeline::ReplyTakenIn,
                     [&f, &takenIn](const QByteArray& head, const QByteArray&) {
                         takenIn.append({head, int(f.port.written.size())});
                     });

    f.port.receive("PSU-SIM,5837P,1,1\n");
    f.port.receive("0\n");
    f.port.receive("1.000,2.000,3.000\n");
    f.port.receive("0.100,0.200,0.300\n");
    f.port.receive("1.000,2.000,3.000\n");
    QCOMPARE(f.port.written,
             (QByteArrayList{Scpi::Identify, Scpi::QueryOutput, Scpi::MeasureVoltages,
                             Scpi::MeasureCurrents, Scpi::MeasureVoltages, Scpi::MeasureCurrents}));
    QCOMPARE(sent.count(), 5);
    QCOMPARE(takenIn, (QList<QPair<QByteArray, int>>{{Scpi::Identify, 2},
                                                     {Scpi::QueryOutput, 3},
                                                     {Scpi::MeasureVoltages, 4},
                                                     {Scpi::MeasureCurrents, 5},
                                                     {Scpi::MeasureVoltages, 6}}));
    QCOMPARE(f.pipeline.CommandQueue(), (QByteArrayList{Scpi::MeasureCurrents}));
    QVERIFY(f.pipeline.IsTimeoutArmed());
}

void TestCommandPipeline::producerCommandGoesAheadOfNextPollingPair_data()
{
    QTest::addColumn<bool>("whileMeasuringVoltages");
    QTest::addColumn<QByteArrayList>("expected");
    QTest::newRow("during MEAS:ALL?")
        << true
        << QByteArrayList{Scpi::MeasureVoltages, Scpi::MeasureCurrents, kVolt5,
                          Scpi::MeasureVoltages};
    QTest::newRow("during MEAS:CURR:ALL?")
        << false << QByteArrayList{Scpi::MeasureCurrents, kVolt5, Scpi::MeasureVoltages};
}

void TestCommandPipeline::producerCommandGoesAheadOfNextPollingPair()
{
    QFETCH(bool, whileMeasuringVoltages);
    QFETCH(QByteArrayList, expected);
    Fixture f;
    f.start({Scpi::Identify});
    f.port.receive("a,b,c,d\n"); // queue ran dry: polling pair, MEAS:ALL? in flight
    if (!whileMeasuringVoltages)
        f.port.receive(kReading);
    f.port.written.clear();
    f.port.written << f.pipeline.CommandQueue().first();
    f.pipeline.Append(kVolt5);
    while (f.port.written.size() < expected.size())
        f.port.receive(f.pipeline.CommandQueue().first() == kVolt5 ? kNoError : kReading);
    QCOMPARE(f.port.written, expected);
}

void TestCommandPipeline::linesBeforeTheWriteCannotAnswerIt()
{
    // A reply and a second line (a repeated reply, line noise) in one read: the second line was
    // complete before the next command went out, so it cannot be that command's reply.
    Fixture f;
    f.start({Scpi::MeasureVoltages, Scpi::MeasureCurrents, Scpi::Identify});
    f.port.receive("0.000,0.000,0.000\n1.000,2.000,3.000\n");
    QCOMPARE(f.dispatched, QByteArrayList{"0.000,0.000,0.000"});
    QVERIFY(f.pipeline.RxBuffer().isEmpty());
    QCOMPARE(f.lastWritten(), Scpi::MeasureCurrents);
    QVERIFY(f.pipeline.IsTimeoutArmed());

    // the next reply answers the command in flight: back in step at once
    f.port.receive("0.100,0.200,0.300\n");
    QCOMPARE(f.dispatched, (QByteArrayList{"0.000,0.000,0.000", "0.100,0.200,0.300"}));
    QCOMPARE(f.lastWritten(), Scpi::Identify);
}

void TestCommandPipeline::strayLinesAreDroppedAndTheReplyFound_data()
{
    QTest::addColumn<QByteArray>("head");
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QByteArray>("reply");
    QTest::newRow("identity before a reading")
        << Scpi::MeasureVoltages << QByteArray("PSU,1,2,3\n1,2,3\n") << QByteArray("1,2,3");
    QTest::newRow("reading before an identity")
        << Scpi::Identify << QByteArray("1,2,3\nA,B,C,D\n") << QByteArray("A,B,C,D");
    QTest::newRow("error line before an output state")
        << Scpi::QueryOutput << QByteArray("0,\"No error\"\n1\n") << QByteArray("1");
    QTest::newRow("reading before an error line")
        << kVolt5 << QByteArray("1,2,3\n0,\"No error\"\n") << QByteArray("0,\"No error\"");
    QTest::newRow("empty line and noise before a channel")
        << Scpi::QueryChannel << QByteArray("\r\n\xb1#\xfe,%\n2\n") << QByteArray("2");
}

void TestCommandPipeline::strayLinesAreDroppedAndTheReplyFound()
{
    QFETCH(QByteArray, head);
    QFETCH(QByteArray, bytes);
    QFETCH(QByteArray, reply);
    Fixture f;
    f.start({head, Scpi::QueryOutput});
    f.port.receive(bytes);
    QCOMPARE(f.dispatched, QByteArrayList{reply});
    QCOMPARE(f.port.written, (QByteArrayList{head, Scpi::QueryOutput}));

    // a stray alone is dropped and the time-out stays armed for the real reply
    f.port.receive("1.000,2.000,3.000\n");
    QCOMPARE(f.port.written.size(), 2);
    QVERIFY(f.pipeline.IsTimeoutArmed());
}

void TestCommandPipeline::splitReplyDispatchesOnceAtLineFeed()
{
    Fixture f;
    QSignalSpy received(&f.port, &SerialPort::readyRead);
    f.start({Scpi::MeasureVoltages});
    f.port.receive("12.000,");
    f.port.receive("5.500,");
    QVERIFY(f.dispatched.isEmpty());
    f.port.receive("3.300\n");
    QCOMPARE(received.count(), 3);
    QCOMPARE(f.dispatched, QByteArrayList{"12.000,5.500,3.300"});
}

void TestCommandPipeline::refusalsAreResentThenGivenUp()
{
    Fixture f;
    f.start({kVolt5, Scpi::QueryOutput});
    for (int i = 0; i < 3; ++i) {
        f.port.receive("-222,\"Data out of range, value too large\"\n");
        QCOMPARE(f.lastWritten(), kVolt5);
        QCOMPARE(f.pipeline.RetryCount(), i + 1);
    }
    f.port.receive("-100,\"Command error\"\n");
    QCOMPARE(f.port.written, (QByteArrayList{kVolt5, kVolt5, kVolt5, kVolt5, Scpi::QueryOutput}));
    QCOMPARE(f.pipeline.RetryCount(), 0);
}

void TestCommandPipeline::retryCountSpansCommands()
{
    Fixture f;
    f.start({kVolt5, Scpi::QueryOutput, Scpi::QueryChannel});
    f.port.receive("too\n");
    f.port.receive("too\n");
    f.port.receive(kNoError); // accepted: the count is kept
    QCOMPARE(f.pipeline.RetryCount(), 2);
    f.port.receive("COMMAND\n");
    f.port.receive("COMMAND\n"); // fourth refusal since the last give-up
    QCOMPARE(f.port.written, (QByteArrayList{kVolt5, kVolt5, kVolt5, Scpi::QueryOutput,
                                             Scpi::QueryOutput, Scpi::QueryChannel}));
}

void TestCommandPipeline::timeoutResendsAndReportsSilence()
{
    Fixture f;
    QSignalSpy silence(&f.pipeline, &CommandPipeline::ReplyTimedOut);
    QSignalSpy sent(&f.pipeline, &CommandPipeline::CommandSent);
    f.start({Scpi::Identify, Scpi::QueryOutput});
    for (int i = 0; i < 4; ++i)
        f.pipeline.Timer_OverTimeTimer();
    QCOMPARE(silence.count(), 4);
    QCOMPARE(f.port.written,
             (QByteArrayList{Scpi::Identify, Scpi::Identify, Scpi::Identify, Scpi::Identify}));
    // given up: the next command waits until late answers to the unanswered one have settled
    QVERIFY(f.pipeline.IsSettling());
    QVERIFY(!f.pipeline.IsTimeoutArmed());
    QTRY_COMPARE(f.port.written.size(), 5);
    QCOMPARE(f.lastWritten(), Scpi::QueryOutput);
    QCOMPARE(sent.count(), 4);
    QVERIFY(f.pipeline.IsTimeoutArmed());
}

void TestCommandPipeline::lateReplyDoesNotShiftLaterReplies_data()
{
    QTest::addColumn<bool>("inOneRead");
    QTest::newRow("late reply and re-send's reply in one read") << true;
    QTest::newRow("in two reads") << false;
}

void TestCommandPipeline::lateReplyDoesNotShiftLaterReplies()
{
    // MEAS:ALL? goes unanswered for longer than the time-out and is sent again; then the
    // instrument answers both sendings. The second answer must not be taken for the reply to
    // MEAS:CURR:ALL?, or every later reading would be one command off.
    QFETCH(bool, inOneRead);
    Fixture f;
    f.start({Scpi::MeasureVoltages, Scpi::MeasureCurrents});
    f.port.receive("1.0"); // a partial line before the time-out is dropped with it
    f.pipeline.Timer_OverTimeTimer();
    QCOMPARE(f.port.written, (QByteArrayList{Scpi::MeasureVoltages, Scpi::MeasureVoltages}));
    QVERIFY(f.pipeline.RxBuffer().isEmpty());

    const QByteArray late = "1.000,2.000,3.000\n";
    const QByteArray again = "1.000,2.000,3.001\n";
    if (inOneRead) {
        f.port.receive(late + again);
    } else {
        f.port.receive(late);
        f.port.receive(again);
    }
    QCOMPARE(f.dispatched, QByteArrayList{"1.000,2.000,3.000"});
    QTRY_COMPARE(f.port.written.size(), 3);
    QCOMPARE(f.lastWritten(), Scpi::MeasureCurrents);
    f.port.receive("0.100,0.200,0.300\n");
    QCOMPARE(f.dispatched.last(), QByteArray("0.100,0.200,0.300"));
    QCOMPARE(f.lastWritten(), Scpi::MeasureVoltages);
    // once settled, replies go out without waiting
    f.port.receive(kReading);
    QCOMPARE(f.lastWritten(), Scpi::MeasureCurrents);
}

void TestCommandPipeline::timeoutArmingKeepsRunningPeriod()
{
    Fixture f;
    f.start({Scpi::Identify});
    const QTimer* timer = f.pipeline.findChild<QTimer*>(QStringLiteral("Timer_OverTime"));
    QVERIFY(timer);
    QCOMPARE(timer->interval(), 5000);
    QTest::qWait(50);
    const int left = timer->remainingTime();
    f.pipeline.ArmTimeout();
    QVERIFY(timer->remainingTime() <= left);
}

void TestCommandPipeline::partialLineKeepsTimeoutArmedAndIsDroppedAtResend()
{
    Fixture f;
    f.start({Scpi::MeasureVoltages});
    f.port.receive("1.000,2.0");
    QVERIFY(f.pipeline.IsTimeoutArmed());
    f.port.arrive("00,3.");           // at the driver, not read yet
    f.pipeline.Timer_OverTimeTimer(); // the link stopped mid-line: the head goes out again
    QCOMPARE(f.port.written, (QByteArrayList{Scpi::MeasureVoltages, Scpi::MeasureVoltages}));
    QVERIFY(f.pipeline.RxBuffer().isEmpty());
    f.port.receive("4.000,5.000,6.000\n");
    QCOMPARE(f.dispatched, QByteArrayList{"4.000,5.000,6.000"});
}

void TestCommandPipeline::timeoutWithEmptyQueueStaysIdle()
{
    Fixture f;
    f.pipeline.ArmTimeout();
    f.pipeline.Timer_OverTimeTimer();
    QVERIFY(f.port.written.isEmpty());
    QVERIFY(!f.pipeline.IsTimeoutArmed());
    QVERIFY(!f.pipeline.IsSettling());
    QCOMPARE(f.pipeline.RetryCount(), 0);
}

void TestCommandPipeline::lineWithEmptyQueueIsDropped()
{
    Fixture f;
    f.port.receive("stray\n");
    QVERIFY(f.dispatched.isEmpty());
    QVERIFY(f.pipeline.RxBuffer().isEmpty());
    QVERIFY(f.pipeline.CommandQueue().isEmpty());
}

void TestCommandPipeline::suspendedPipelineDispatchesAndSendsNothing()
{
    Fixture f;
    f.start({Scpi::MeasureVoltages});
    f.pipeline.Suspend();
    QVERIFY(f.pipeline.CommandQueue().isEmpty());
    QVERIFY(!f.pipeline.IsTimeoutArmed());
    f.pipeline.Append(kVolt5); // appended while a connection is being made
    f.port.receive(kReading);
    f.port.receive("PSU,5837P,1,1\n");
    QVERIFY(f.dispatched.isEmpty());
    QCOMPARE(f.port.written, QByteArrayList{Scpi::MeasureVoltages});

    // a new connection starts clean: what arrived before its first command is dropped
    f.port.arrive("PSU,OLD,1,1\n");
    f.pipeline.Start({Scpi::Identify, Scpi::QueryOutput});
    QCOMPARE(f.pipeline.CommandQueue(), (QByteArrayList{Scpi::Identify, Scpi::QueryOutput}));
    f.port.receive("PSU,NEW,1,1\n");
    QCOMPARE(f.dispatched, QByteArrayList{"PSU,NEW,1,1"});
    QCOMPARE(f.lastWritten(), Scpi::QueryOutput);
}

void TestCommandPipeline::failedWriteLeavesPipelineIdle()
{
    Fixture f;
    QSignalSpy failed(&f.pipeline, &CommandPipeline::WriteFailed);
    f.start({Scpi::Identify, Scpi::QueryOutput});
    f.port.close();
    f.pipeline.Timer_OverTimeTimer();
    QCOMPARE(failed.count(), 1);
    QCOMPARE(failed.first().first().toString(), QStringLiteral("fake port error"));
    QVERIFY(!f.pipeline.IsTimeoutArmed());
}

void TestCommandPipeline::nulBytesDiscardedCarriageReturnKept()
{
    Fixture f;
    f.start({Scpi::QueryChannel});
    f.port.receive(QByteArray("2\0\r\n", 4));
    QCOMPARE(f.dispatched, QByteArrayList{"2\r"});
}

void TestCommandPipeline::floodWithoutLineFeedStaysBoundedAndResynchronises()
{
    Fixture f;
    f.start({Scpi::MeasureVoltages, Scpi::QueryOutput});
    const QByteArray chunk(1 << 20, 'X');
    for (int i = 0; i < 100; ++i) {
        f.port.receive(chunk);
        QVERIFY(f.pipeline.RxBuffer().size() <= LineAssembler::Limit);
    }
    QVERIFY(f.dispatched.isEmpty());
    QVERIFY(f.pipeline.IsTimeoutArmed());
    // the rest of the broken line is dropped up to its line feed; the next line is read
    f.port.receive("XXX\n1.000,2.000,3.000\n");
    QCOMPARE(f.dispatched, QByteArrayList{"1.000,2.000,3.000"});
    QCOMPARE(f.lastWritten(), Scpi::QueryOutput);
}

QTEST_GUILESS_MAIN(TestCommandPipeline)
#include "tst_commandpipeline.moc"
