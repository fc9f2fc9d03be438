#include "CommandPipeline.h"
#include "ReplyParsing.h"
#include "ScpiCommands.h"
#include "support/FakeSerialPort.h"

#include <QSignalSpy>
#include <QtTest>

Q_DECLARE_METATYPE(CommandPipeline::State)

namespace {

using State = CommandPipeline::State;

const QByteArray kVolt5 = BuildVoltCommand(5);
const QByteArray kNoError = "0,\"No error\"\n";
const QByteArray kReading = "1.000,2.000,3.000\n";
const QByteArray kVoltages = "5.000,0.000,0.000\n";
const QByteArray kCurrents = "0.500,0.000,0.000\n";

// A pipeline on a fake port with a clock the test moves, whose reply handler judges lines as the
// instrument session does (refusal, then stray) and records what it took in.
struct Fixture
{
    FakeSerialPort port;
    qint64 nowNs = 0;
    QByteArrayList dispatched; // lines taken in or refused, in order
    CommandPipeline pipeline{&port,
                             [this](const QByteArray& head, const QByteArray& line) {
                                 if (isRefusal(line)) {
                                     dispatched << line;
                                     return CommandPipeline::Verdict::Refused;
                                 }
                                 if (isStray(head, line))
                                     return CommandPipeline::Verdict::Stray;
                                 dispatched << line;
                                 return CommandPipeline::Verdict::Taken;
                             },
                             {Scpi::kMeasureVoltages, Scpi::kMeasureCurrents}};

    Fixture()
    {
        QObject::connect(&port, &SerialPort::readyRead, &pipeline, &CommandPipeline::receive);
        pipeline.setClock([this] { return nowNs; });
    }
    QByteArray lastWritten() const
    {
        return port.written.isEmpty() ? QByteArray() : port.written.last();
    }
    // `bytes` arrive `ms` after the last thing that happened
    void receiveAfter(double ms, const QByteArray& bytes)
    {
        nowNs += qint64(ms * 1e6);
        port.receive(bytes);
    }
    // the timers run out now
    void timeOut() { fire("Timer_OverTime"); }
    void settle() { fire("settleTimer"); }
    void fire(const char* timerName)
    {
        auto* timer = pipeline.findChild<QTimer*>(QLatin1String(timerName));
        QVERIFY(timer && timer->isActive());
        QVERIFY(QMetaObject::invokeMethod(timer, "timeout"));
    }
    // polls until each polling command has been answered `count` times in `ms`, so the
    // instrument's time for them is known
    void pollFor(int count, double ms)
    {
        for (int i = 0; i < 2 * count; ++i)
            receiveAfter(ms, pipeline.CommandQueue().first() == Scpi::kMeasureVoltages ? kVoltages
                                                                                       : kCurrents);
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
    void moreAfterAReplyIsOutOfStep_data();
    void moreAfterAReplyIsOutOfStep();
    void strayLinesAreDroppedAndTheReplyFound_data();
    void strayLinesAreDroppedAndTheReplyFound();
    void emptyLinesAndEchoesAreSkipped_data();
    void emptyLinesAndEchoesAreSkipped();
    void splitReplyDispatchesOnceAtLineFeed();
    void lineEndsAndNulBytes_data();
    void lineEndsAndNulBytes();
    void refusalsAreResentThenGivenUp_data();
    void refusalsAreResentThenGivenUp();
    void retryCountSpansCommands();
    void timeoutResendsAndReportsSilence();
    void lateReplyDoesNotShiftLaterReplies_data();
    void lateReplyDoesNotShiftLaterReplies();
    void strayLineKeepsTheRunningTimeout();
    void partialLineKeepsTimeoutArmedAndIsDroppedAtResend();
    void replyTimes_data();
    void replyTimes();
    void lineTooSoonForTheHeadIsOutOfStep_data();
    void lineTooSoonForTheHeadIsOutOfStep();
    void quickerInstrumentIsRelearntAfterOneResend();
    void lineBeforeAnyStartIsDropped();
    void stoppedPipelineDispatchesAndSendsNothing();
    void failedWriteLeavesPortFailed();
    void floodWithoutLineFeedStaysBoundedAndResynchronises();
    void trafficLogIsOffUnlessSwitchedOn();
};

void TestCommandPipeline::pollsInPairsWhenQueueRunsDry()
{
    Fixture f;
    QSignalSpy sent(&f.pipeline, &CommandPipeline::commandSent);
    f.pipeline.start({Scpi::kIdentify, Scpi::kQueryOutput});
    QCOMPARE(f.port.written, QByteArrayList{Scpi::kIdentify});
    QCOMPARE(sent.count(), 0); // the opening write does not count as a send
    QCOMPARE(f.pipeline.state(), State::AwaitingReply);
    // a reply is announced once the command after it has been written
    QList<QPair<QByteArray, int>> takenIn; // head, commands written by then
    QObject::connect(&f.pipeline, &CommandPipeline::replyTakenIn,
                     [&f, &takenIn](const QByteArray& head, const QByteArray&) {
                         takenIn.append({head, int(f.port.written.size())});
                     });

    f.port.receive("PSU-SIM,5837P,1,1\n");
    f.port.receive("0\n");
    f.port.receive("1.000,2.000,3.000\n");
    f.port.receive("0.100,0.200,0.300\n");
    f.port.receive("1.000,2.000,3.000\n");
    QCOMPARE(f.port.written, (QByteArrayList{Scpi::kIdentify, Scpi::kQueryOutput,
                                             Scpi::kMeasureVoltages, Scpi::kMeasureCurrents,
                                             Scpi::kMeasureVoltages, Scpi::kMeasureCurrents}));
    QCOMPARE(sent.count(), 5);
    QCOMPARE(takenIn, (QList<QPair<QByteArray, int>>{{Scpi::kIdentify, 2},
                                                     {Scpi::kQueryOutput, 3},
                                                     {Scpi::kMeasureVoltages, 4},
                                                     {Scpi::kMeasureCurrents, 5},
                                                     {Scpi::kMeasureVoltages, 6}}));
    QCOMPARE(f.pipeline.CommandQueue(), (QByteArrayList{Scpi::kMeasureCurrents}));
    QVERIFY(f.pipeline.isTimeoutArmed());
}

void TestCommandPipeline::producerCommandGoesAheadOfNextPollingPair_data()
{
    QTest::addColumn<bool>("whileMeasuringVoltages");
    QTest::addColumn<QByteArrayList>("expected");
    QTest::newRow("during MEAS:ALL?")
        << true
        << QByteArrayList{Scpi::kMeasureVoltages, Scpi::kMeasureCurrents, kVolt5,
                          Scpi::kMeasureVoltages};
    QTest::newRow("during MEAS:CURR:ALL?")
        << false << QByteArrayList{Scpi::kMeasureCurrents, kVolt5, Scpi::kMeasureVoltages};
}

void TestCommandPipeline::producerCommandGoesAheadOfNextPollingPair()
{
    QFETCH(bool, whileMeasuringVoltages);
    QFETCH(QByteArrayList, expected);
    Fixture f;
    f.pipeline.start({Scpi::kIdentify});
    f.port.receive("a,b,c,d\n"); // queue ran dry: polling pair, MEAS:ALL? in flight
    if (!whileMeasuringVoltages)
        f.port.receive(kReading);
    f.port.written.clear();
    f.port.written << f.pipeline.CommandQueue().first();
    f.pipeline.append(kVolt5);
    while (f.port.written.size() < expected.size())
        f.port.receive(f.pipeline.CommandQueue().first() == kVolt5 ? kNoError : kReading);
    QCOMPARE(f.port.written, expected);
}

void TestCommandPipeline::moreAfterAReplyIsOutOfStep_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<bool>("outOfStep");
    QTest::addColumn<int>("retries");
    // What follows a line in the same read was on its way before the next command went out:
    // the line may as well be an earlier command's late answer, so the command goes out again.
    QTest::newRow("a second line")
        << QByteArray("0.000,0.000,0.000\n1.000,2.000,3.000\n") << true << 1;
    QTest::newRow("the start of a line") << QByteArray("0.000,0.000,0.000\n1.0") << true << 1;
    QTest::newRow("an empty line and a line")
        << QByteArray("0.000,0.000,0.000\n\n1.000,2.000,3.000\n") << true << 1;
    QTest::newRow("a refusal and a line")
        << QByteArray("-100,\"Command error\"\n0.000,0.000,0.000\n") << true << 1;
    // an instrument that ends its lines with LF CR leaves a carriage return behind every line
    QTest::newRow("a carriage return") << QByteArray("0.000,0.000,0.000\n\r") << false << 0;
    // some instruments send an empty line behind their replies: it answers nothing
    QTest::newRow("an empty line") << QByteArray("0.000,0.000,0.000\n\n") << false << 0;
    QTest::newRow("empty lines ending in CR LF")
        << QByteArray("0.000,0.000,0.000\r\n\r\n\n\r") << false << 0;
}

void TestCommandPipeline::moreAfterAReplyIsOutOfStep()
{
    QFETCH(QByteArray, bytes);
    QFETCH(bool, outOfStep);
    QFETCH(int, retries);
    Fixture f;
    QSignalSpy taken(&f.pipeline, &CommandPipeline::replyTakenIn);
    f.pipeline.start({Scpi::kMeasureVoltages, Scpi::kMeasureCurrents, Scpi::kIdentify});
    f.port.receive(bytes);
    QCOMPARE(f.dispatched.size(), 1); // judged, but only a line in step is taken
    QCOMPARE(f.pipeline.RetryCount(), retries);
    const QByteArray next = retries ? Scpi::kMeasureVoltages : Scpi::kMeasureCurrents;
    if (!outOfStep) {
        QCOMPARE(f.lastWritten(), next);
        return;
    }
    // the line settles before the next command, or the refused one again, goes out
    QCOMPARE(f.pipeline.state(), State::Settling);
    QCOMPARE(f.port.written.size(), 1);
    QVERIFY(!f.pipeline.isTimeoutArmed());
    QCOMPARE(taken.count(), retries ? 0 : 1);
    f.port.receive("1.000,1.000,1.000\n"); // dropped while settling
    f.settle();
    QCOMPARE(f.port.written, (QByteArrayList{Scpi::kMeasureVoltages, next}));
    QCOMPARE(f.pipeline.state(), State::AwaitingReply);
    f.port.receive("0.100,0.200,0.300\n");
    QCOMPARE(f.dispatched.size(), 2);
    QCOMPARE(f.dispatched.last(), QByteArray("0.100,0.200,0.300"));
}

void TestCommandPipeline::strayLinesAreDroppedAndTheReplyFound_data()
{
    QTest::addColumn<QByteArray>("head");
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QByteArray>("reply");
    QTest::newRow("identity before a reading")
        << Scpi::kMeasureVoltages << QByteArray("PSU,1,2,3\n1,2,3\n") << QByteArray("1,2,3");
    QTest::newRow("reading before an identity")
        << Scpi::kIdentify << QByteArray("1,2,3\nA,B,C,D\n") << QByteArray("A,B,C,D");
    QTest::newRow("error line before an output state")
        << Scpi::kQueryOutput << QByteArray("0,\"No error\"\n1\n") << QByteArray("1");
    QTest::newRow("reading before an error line")
        << kVolt5 << QByteArray("1,2,3\r\n+0,\"No error\"\r\n") << QByteArray("+0,\"No error\"");
    QTest::newRow("an error line and a reading before a channel")
        << Scpi::kQueryChannel << QByteArray("No error\n1,2,3\n2\n") << QByteArray("2");
}

void TestCommandPipeline::strayLinesAreDroppedAndTheReplyFound()
{
    QFETCH(QByteArray, head);
    QFETCH(QByteArray, bytes);
    QFETCH(QByteArray, reply);
    Fixture f;
    f.pipeline.start({head, Scpi::kQueryOutput});
    f.port.receive(bytes);
    QCOMPARE(f.dispatched, QByteArrayList{reply});
    QCOMPARE(f.port.written, (QByteArrayList{head, Scpi::kQueryOutput}));

    // a stray alone is dropped and the time-out stays armed for the real reply
    f.port.receive("1.000,2.000,3.000\n");
    QCOMPARE(f.port.written.size(), 2);
    QVERIFY(f.pipeline.isTimeoutArmed());
}

void TestCommandPipeline::emptyLinesAndEchoesAreSkipped_data()
{
    // The instrument answers in 50 ms, and that time is known. The first chunk arrives 1 ms after
    // MEAS:ALL? was written, far too soon for a reply; the second at 50 ms.
    QTest::addColumn<QByteArrayList>("chunks");
    QTest::newRow("echo, then the reply") << QByteArrayList{"MEAS:ALL?\n", kVoltages};
    QTest::newRow("echo and reply in CR LF")
        << QByteArrayList{"MEAS:ALL?\r\n", "5.000,0.000,0.000\r\n"};
    QTest::newRow("echo and reply in one read") << QByteArrayList{"", "MEAS:ALL?\n" + kVoltages};
    QTest::newRow("empty line behind the last reply") << QByteArrayList{"\n", kVoltages};
    QTest::newRow("empty lines around the reply")
        << QByteArrayList{"", "\r\n" + kVoltages + "\n\r\n"};
    QTest::newRow("empty line and echo") << QByteArrayList{"\nMEAS:ALL?\n", kVoltages};
}

void TestCommandPipeline::emptyLinesAndEchoesAreSkipped()
{
    QFETCH(QByteArrayList, chunks);
    Fixture f;
    QSignalSpy outOfStep(&f.pipeline, &CommandPipeline::fellOutOfStep);
    f.pipeline.start({Scpi::kMeasureVoltages, Scpi::kMeasureCurrents});
    f.pollFor(ReplyTimes::kMinSamples, 50);
    f.dispatched.clear();

    f.receiveAfter(1, chunks[0]);
    f.receiveAfter(49, chunks[1]);
    QCOMPARE(f.dispatched, QByteArrayList{kVoltages.trimmed()});
    QCOMPARE(outOfStep.count(), 0);
    QCOMPARE(f.pipeline.RetryCount(), 0);
    QCOMPARE(f.lastWritten(), Scpi::kMeasureCurrents); // at once, without a settle
    QCOMPARE(f.pipeline.state(), State::AwaitingReply);
    // the skipped lines' times taught nothing: a reading as soon as they came is still too soon
    f.receiveAfter(50, kCurrents);
    f.receiveAfter(1, kVoltages);
    QCOMPARE(outOfStep.count(), 1);
}

void TestCommandPipeline::splitReplyDispatchesOnceAtLineFeed()
{
    Fixture f;
    QSignalSpy received(&f.port, &SerialPort::readyRead);
    f.pipeline.start({Scpi::kMeasureVoltages});
    f.port.receive("12.000,");
    f.port.receive("5.500,");
    QVERIFY(f.dispatched.isEmpty());
    f.port.receive("3.300\n");
    QCOMPARE(received.count(), 3);
    QCOMPARE(f.dispatched, QByteArrayList{"12.000,5.500,3.300"});
}

void TestCommandPipeline::lineEndsAndNulBytes_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QByteArray>("line");
    QTest::newRow("LF") << QByteArray("2\n") << QByteArray("2");
    QTest::newRow("CR LF") << QByteArray("2\r\n") << QByteArray("2");
    QTest::newRow("NUL bytes") << QByteArray("2\0\r\0\n", 5) << QByteArray("2");
    QTest::newRow("CR inside the line") << QByteArray("2\r3\n") << QByteArray("2\r3");
    QTest::newRow("one CR only") << QByteArray("2\r\r\n") << QByteArray("2\r");
}

void TestCommandPipeline::lineEndsAndNulBytes()
{
    QFETCH(QByteArray, bytes);
    QFETCH(QByteArray, line);
    Fixture f;
    f.pipeline.start({Scpi::kQueryChannel});
    f.port.receive(bytes);
    QCOMPARE(f.dispatched, QByteArrayList{line});
}

void TestCommandPipeline::refusalsAreResentThenGivenUp_data()
{
    QTest::addColumn<bool>("lastBySilence");
    // the command given up may still be answered late: the next one waits for a settle
    QTest::newRow("fourth refusal") << false;
    QTest::newRow("time-out after three refusals") << true;
}

void TestCommandPipeline::refusalsAreResentThenGivenUp()
{
    QFETCH(bool, lastBySilence);
    Fixture f;
    QSignalSpy givenUp(&f.pipeline, &CommandPipeline::commandGivenUp);
    f.pipeline.start({kVolt5, Scpi::kQueryOutput});
    for (int i = 0; i < 3; ++i) {
        f.port.receive("-222,\"Data out of range, value too large\"\n");
        QCOMPARE(f.lastWritten(), kVolt5);
        QCOMPARE(f.pipeline.RetryCount(), i + 1);
    }
    QVERIFY(givenUp.isEmpty());
    if (lastBySilence)
        f.timeOut();
    else
        f.port.receive("-100,\"Command error\"\n");
    QCOMPARE(f.pipeline.state(), State::Settling);
    f.port.receive(kNoError); // a late answer to the command given up is dropped
    f.settle();
    QCOMPARE(givenUp.count(), 1);
    QCOMPARE(givenUp.first().first().toByteArray(), kVolt5);
    QCOMPARE(f.pipeline.RetryCount(), 0);
    QCOMPARE(f.port.written, (QByteArrayList{kVolt5, kVolt5, kVolt5, kVolt5, Scpi::kQueryOutput}));
}

void TestCommandPipeline::retryCountSpansCommands()
{
    Fixture f;
    f.pipeline.start({kVolt5, Scpi::kQueryOutput, Scpi::kQueryChannel});
    f.port.receive("too\n");
    f.port.receive("too\n");
    f.port.receive(kNoError); // taken: the count is kept
    QCOMPARE(f.pipeline.RetryCount(), 2);
    f.port.receive("COMMAND\n");
    f.port.receive("COMMAND\n"); // fourth refusal since the last give-up
    f.settle();
    QCOMPARE(f.port.written, (QByteArrayList{kVolt5, kVolt5, kVolt5, Scpi::kQueryOutput,
                                             Scpi::kQueryOutput, Scpi::kQueryChannel}));
}

void TestCommandPipeline::timeoutResendsAndReportsSilence()
{
    Fixture f;
    QSignalSpy silence(&f.pipeline, &CommandPipeline::replyTimedOut);
    QSignalSpy sent(&f.pipeline, &CommandPipeline::commandSent);
    QSignalSpy givenUp(&f.pipeline, &CommandPipeline::commandGivenUp);
    f.pipeline.start({Scpi::kIdentify, Scpi::kQueryOutput});
    for (int i = 0; i < 4; ++i)
        f.timeOut();
    QCOMPARE(silence.count(), 4);
    QCOMPARE(silence.first().first().toByteArray(), Scpi::kIdentify);
    QCOMPARE(f.port.written,
             (QByteArrayList{Scpi::kIdentify, Scpi::kIdentify, Scpi::kIdentify, Scpi::kIdentify}));
    QCOMPARE(givenUp.count(), 1);
    // given up: the next command waits until late answers to the unanswered one have settled
    QCOMPARE(f.pipeline.state(), State::Settling);
    QVERIFY(!f.pipeline.isTimeoutArmed());
    f.settle();
    QCOMPARE(f.lastWritten(), Scpi::kQueryOutput);
    QCOMPARE(sent.count(), 4);
    QVERIFY(f.pipeline.isTimeoutArmed());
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
    f.pipeline.start({Scpi::kMeasureVoltages, Scpi::kMeasureCurrents});
    f.port.receive("1.0"); // a partial line before the time-out is dropped with it
    f.timeOut();
    QCOMPARE(f.port.written, (QByteArrayList{Scpi::kMeasureVoltages, Scpi::kMeasureVoltages}));
    QCOMPARE(f.pipeline.state(), State::AwaitingRepeatReply);

    const QByteArray late = "1.000,2.000,3.000\n";
    const QByteArray again = "1.000,2.000,3.001\n";
    if (inOneRead) {
        f.port.receive(late + again);
    } else {
        f.port.receive(late);
        f.port.receive(again);
    }
    QCOMPARE(f.dispatched, QByteArrayList{"1.000,2.000,3.000"});
    f.settle();
    QCOMPARE(f.port.written.size(), 3);
    QCOMPARE(f.lastWritten(), Scpi::kMeasureCurrents);
    f.port.receive("0.100,0.200,0.300\n");
    QCOMPARE(f.dispatched.last(), QByteArray("0.100,0.200,0.300"));
    QCOMPARE(f.lastWritten(), Scpi::kMeasureVoltages);
    // once settled, replies go out without waiting
    f.port.receive(kReading);
    QCOMPARE(f.lastWritten(), Scpi::kMeasureCurrents);
}

void TestCommandPipeline::strayLineKeepsTheRunningTimeout()
{
    Fixture f;
    f.pipeline.start({Scpi::kIdentify});
    const QTimer* timer = f.pipeline.findChild<QTimer*>(QStringLiteral("Timer_OverTime"));
    QVERIFY(timer);
    QCOMPARE(timer->interval(), 5000);
    QTest::qWait(50);
    const int left = timer->remainingTime();
    f.port.receive("1,2,3\n"); // a reading cannot answer *IDN?
    QVERIFY(timer->isActive());
    QVERIFY(timer->remainingTime() <= left);
}

void TestCommandPipeline::partialLineKeepsTimeoutArmedAndIsDroppedAtResend()
{
    Fixture f;
    f.pipeline.start({Scpi::kMeasureVoltages});
    f.port.receive("1.000,2.0");
    QVERIFY(f.pipeline.isTimeoutArmed());
    f.port.arrive("00,3."); // at the driver, not read yet
    f.timeOut();            // the link stopped mid-line: the head goes out again
    QCOMPARE(f.port.written, (QByteArrayList{Scpi::kMeasureVoltages, Scpi::kMeasureVoltages}));
    f.port.receive("4.000,5.000,6.000\n");
    QCOMPARE(f.dispatched, QByteArrayList{"4.000,5.000,6.000"});
}

void TestCommandPipeline::replyTimes_data()
{
    QTest::addColumn<int>("samples");
    QTest::addColumn<double>("shortestMs");
    QTest::addColumn<double>("lineMs");
    QTest::addColumn<bool>("tooSoon");
    const int enough = ReplyTimes::kMinSamples;
    QTest::newRow("well before") << enough << 50.0 << 10.0 << true;
    QTest::newRow("just before the share") << enough << 50.0 << 29.9 << true;
    QTest::newRow("at the share") << enough << 50.0 << 30.0 << false;
    QTest::newRow("quicker than ever, within the share") << enough << 50.0 << 40.0 << false;
    QTest::newRow("too few replies known") << enough - 1 << 50.0 << 1.0 << false;
    QTest::newRow("a quick link is not judged") << enough << 9.9 << 0.1 << false;
    QTest::newRow("the quickest link judged") << enough << 10.0 << 5.0 << true;
}

void TestCommandPipeline::replyTimes()
{
    QFETCH(int, samples);
    QFETCH(double, shortestMs);
    QFETCH(double, lineMs);
    QFETCH(bool, tooSoon);
    ReplyTimes times;
    for (int i = 0; i < samples; ++i)
        times.record(kVolt5, qint64((shortestMs + i) * 1e6));
    QCOMPARE(times.tooSoon(BuildVoltCommand(12), qint64(lineMs * 1e6)), tooSoon);
    // each kind of command has its own times
    QVERIFY(!times.tooSoon(Scpi::kMeasureVoltages, 0));
}

void TestCommandPipeline::lineTooSoonForTheHeadIsOutOfStep_data()
{
    // The instrument answers every command 50 ms after it was written. One line it did not
    // send in answer to anything ("9.000,9.000,9.000") arrives `strayMs` after MEAS:ALL? was
    // written; the real reply still follows at 50 ms.
    QTest::addColumn<double>("strayMs");
    QTest::addColumn<QByteArrayList>("taken");
    // too soon to be the reply: nothing wrong is taken
    QTest::newRow("stray early") << 10.0
                                 << QByteArrayList{kVoltages.trimmed(), kCurrents.trimmed()};
    // taken as the voltages; the real voltages then come too soon for MEAS:CURR:ALL? and are
    // not taken for currents
    QTest::newRow("stray late") << 35.0
                                << QByteArrayList{"9.000,9.000,9.000", kCurrents.trimmed(),
                                                  kVoltages.trimmed()};
}

void TestCommandPipeline::lineTooSoonForTheHeadIsOutOfStep()
{
    QFETCH(double, strayMs);
    QFETCH(QByteArrayList, taken);
    Fixture f;
    QSignalSpy sent(&f.pipeline, &CommandPipeline::commandSent);
    f.pipeline.start({Scpi::kMeasureVoltages, Scpi::kMeasureCurrents});
    f.pollFor(ReplyTimes::kMinSamples, 50);
    QCOMPARE(f.pipeline.CommandQueue().first(), Scpi::kMeasureVoltages);
    f.dispatched.clear();
    const int sentBefore = sent.count();

    f.receiveAfter(strayMs, "9.000,9.000,9.000\n");
    f.receiveAfter(50 - strayMs, kVoltages);
    // out of step: the command in flight goes out again once the line has settled
    QCOMPARE(f.pipeline.state(), State::Settling);
    QCOMPARE(f.pipeline.RetryCount(), 1);
    const QByteArray resent = f.pipeline.CommandQueue().first();
    f.receiveAfter(15, kCurrents); // still on its way: dropped
    f.settle();
    QCOMPARE(f.lastWritten(), resent);
    QCOMPARE(sent.count(), sentBefore + (taken.size() == 3 ? 2 : 1));
    f.receiveAfter(50, resent == Scpi::kMeasureVoltages ? kVoltages : kCurrents);
    f.receiveAfter(50, f.pipeline.CommandQueue().first() == Scpi::kMeasureVoltages ? kVoltages
                                                                                   : kCurrents);
    QCOMPARE(f.dispatched, taken);
}

void TestCommandPipeline::quickerInstrumentIsRelearntAfterOneResend()
{
    // The instrument answered in 50 ms and now answers in 10: the first quicker reply looks too
    // soon and costs one re-send; the re-sent command's reply is known to be in step, shows the
    // times are stale and starts them anew, so polling goes on without further re-sends.
    Fixture f;
    f.pipeline.start({Scpi::kMeasureVoltages, Scpi::kMeasureCurrents});
    f.pollFor(ReplyTimes::kMinSamples, 50);
    const int writtenBefore = f.port.written.size();
    f.receiveAfter(10, kVoltages);
    QCOMPARE(f.pipeline.state(), State::Settling);
    f.settle();
    f.pollFor(ReplyTimes::kMinSamples, 10);
    QCOMPARE(f.pipeline.state(), State::AwaitingReply);
    QCOMPARE(f.port.written.size(), writtenBefore + 1 + 2 * ReplyTimes::kMinSamples);
    QCOMPARE(f.pipeline.RetryCount(), 1);
}

void TestCommandPipeline::lineBeforeAnyStartIsDropped()
{
    Fixture f;
    f.port.receive("stray\n");
    QVERIFY(f.dispatched.isEmpty());
    QCOMPARE(f.pipeline.state(), State::Stopped);
    QVERIFY(f.pipeline.CommandQueue().isEmpty());
}

void TestCommandPipeline::stoppedPipelineDispatchesAndSendsNothing()
{
    Fixture f;
    f.pipeline.start({Scpi::kMeasureVoltages});
    f.pipeline.stop();
    QVERIFY(f.pipeline.CommandQueue().isEmpty());
    QVERIFY(!f.pipeline.isTimeoutArmed());
    f.pipeline.append(kVolt5); // appended while a connection is being made
    f.port.receive(kReading);
    f.port.receive("PSU,5837P,1,1\n");
    QVERIFY(f.dispatched.isEmpty());
    QCOMPARE(f.port.written, QByteArrayList{Scpi::kMeasureVoltages});

    // a new connection starts clean: what arrived before its first command is dropped
    f.port.arrive("PSU,OLD,1,1\n");
    f.pipeline.start({Scpi::kIdentify, Scpi::kQueryOutput});
    QCOMPARE(f.pipeline.CommandQueue(), (QByteArrayList{Scpi::kIdentify, Scpi::kQueryOutput}));
    f.port.receive("PSU,NEW,1,1\n");
    QCOMPARE(f.dispatched, QByteArrayList{"PSU,NEW,1,1"});
    QCOMPARE(f.lastWritten(), Scpi::kQueryOutput);
}

void TestCommandPipeline::failedWriteLeavesPortFailed()
{
    Fixture f;
    QSignalSpy failed(&f.pipeline, &CommandPipeline::writeFailed);
    QSignalSpy sent(&f.pipeline, &CommandPipeline::commandSent);
    f.pipeline.start({Scpi::kIdentify, Scpi::kQueryOutput});
    f.port.close();
    f.timeOut();
    QCOMPARE(failed.count(), 1);
    QCOMPARE(failed.first().first().toString(), QStringLiteral("fake port error"));
    QCOMPARE(sent.count(), 0); // nothing went out
    QCOMPARE(f.pipeline.state(), State::PortFailed);
    QVERIFY(!f.pipeline.isTimeoutArmed());
    // nothing is read or written until a new start
    f.port.receive("PSU,5837P,1,1\n");
    QVERIFY(f.dispatched.isEmpty());
    f.port.open(QStringLiteral("fake"));
    f.pipeline.start({Scpi::kIdentify});
    QCOMPARE(f.pipeline.state(), State::AwaitingReply);
}

void TestCommandPipeline::floodWithoutLineFeedStaysBoundedAndResynchronises()
{
    const QByteArray chunk(1 << 20, 'X');
    LineAssembler lines;
    for (int i = 0; i < 100; ++i) {
        lines.append(chunk);
        QVERIFY(lines.buffer().size() <= LineAssembler::kLimit);
    }

    Fixture f;
    f.pipeline.start({Scpi::kMeasureVoltages, Scpi::kQueryOutput});
    for (int i = 0; i < 100; ++i)
        f.port.receive(chunk);
    QVERIFY(f.dispatched.isEmpty());
    QVERIFY(f.pipeline.isTimeoutArmed());
    // the rest of the broken line is dropped up to its line feed; the next line is read
    f.port.receive("XXX\n1.000,2.000,3.000\n");
    QCOMPARE(f.dispatched, QByteArrayList{"1.000,2.000,3.000"});
    QCOMPARE(f.lastWritten(), Scpi::kQueryOutput);
}

namespace {

QStringList logged;

void recordLinkMessage(QtMsgType, const QMessageLogContext& context, const QString& message)
{
    if (QLatin1String(context.category) == QLatin1String("psu.link"))
        logged << message;
}

} // namespace

void TestCommandPipeline::trafficLogIsOffUnlessSwitchedOn()
{
    const QtMessageHandler previous = qInstallMessageHandler(recordLinkMessage);
    const auto exchange = [] {
        Fixture f;
        f.pipeline.start({Scpi::kQueryOutput, kVolt5});
        f.port.receive("OUTP?\n1,2,3\n1\r\n\n");
        f.port.receive("-100,\"Command error\"\n");
        f.timeOut();
        f.timeOut();
        f.timeOut();
    };
    exchange();
    QVERIFY(logged.isEmpty());

    QLoggingCategory::setFilterRules(QStringLiteral("psu.link.debug=true"));
    exchange();
    QLoggingCategory::setFilterRules(QString());
    qInstallMessageHandler(previous);
    const QStringList expected = {
        R"(write "OUTP?\n")",
        R"(line "OUTP?" after 0.0 ms skipped: echo of the command)",
        R"(line "1,2,3" after 0.0 ms stray: answers another kind of command)",
        R"(line "1" after 0.0 ms taken; an empty line behind it skipped)",
        R"(write "VOLT 5;:Syst:Err?\n")",
        R"(line "-100,\"Command error\"" after 0.0 ms refusal)",
        R"(write again "VOLT 5;:Syst:Err?\n")",
        R"(time-out: no reply to "VOLT 5;:Syst:Err?\n" in 5000 ms)",
        R"(write again "VOLT 5;:Syst:Err?\n")",
        R"(time-out: no reply to "VOLT 5;:Syst:Err?\n" in 5000 ms)",
        R"(write again "VOLT 5;:Syst:Err?\n")",
        R"(time-out: no reply to "VOLT 5;:Syst:Err?\n" in 5000 ms)",
        R"(given up: "VOLT 5;:Syst:Err?\n")",
        R"(settling: received bytes are dropped for 300 ms)"};
    QCOMPARE(logged.size(), expected.size());
    // each entry starts with the local time in milliseconds
    const QRegularExpression stamp(QStringLiteral("^\\d\\d:\\d\\d:\\d\\d\\.\\d\\d\\d "));
    for (int i = 0; i < logged.size(); ++i) {
        QVERIFY2(stamp.match(logged[i]).hasMatch(), qPrintable(logged[i]));
        QCOMPARE(logged[i].mid(13), expected[i]);
    }
}

QTEST_GUILESS_MAIN(TestCommandPipeline)
#include "tst_commandpipeline.moc"
