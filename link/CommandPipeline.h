#pragma once

#include "LineAssembler.h"
#include "ReplyTimes.h"

#include <QByteArrayList>
#include <QElapsedTimer>
#include <QObject>
#include <QTimer>

#include <functional>

class SerialPort;

// The strictly alternating command pipeline to the instrument: one command on the line at a
// time, the next written only when a reply line to the current one has been taken in or the
// current one has been given up. Producers append complete commands; the head of the queue is
// the command in flight. When the queue runs dry the idle commands (the polling pair) are
// queued, so the instrument is polled without pause.
//
// Retries. One retry counter serves every command: it counts each refusal, each time-out and
// each re-send after the link fell out of step, whichever command they concerned, and it is
// cleared only when a command is given up. So a command goes out again at most kMaxResends
// times, and fewer when earlier retries of other commands are still counted. A give-up is
// reported (commandGivenUp, with what the last retry was for), and the next command goes out
// once the line has settled: an unanswered command may still be answered long after, and
// nothing received before that next command went out can answer it.
//
// Staying in step. Each command gets one reply line, but a line can also come from elsewhere:
// noise, a reading repeated by the instrument, a late answer to a command that timed out.
// What the pipeline does about it:
// - bytes received before a command is written cannot answer it: a new exchange starts with
//   the input discarded, and a settle (below) drops what arrives meanwhile;
// - an empty line, and an echo of the command in flight (its text without the line feed), are
//   no replies: some instruments send an empty line around their replies, or echo every command
//   line before answering it. Such a line is skipped before anything else is judged, wherever
//   it comes (an echo comes much sooner than a reply could, an empty line right behind one), so
//   it neither counts as out of step nor costs a settle, and its time is not a reply's time;
// - a line that the reply handler recognises as the answer to another kind of command (Stray)
//   is dropped; the time-out stays armed and the next line is looked at;
// - more received right behind a line (another line, or the start of one) shows the link is out
//   of step: the line may just as well be a late answer to an earlier command as the reply, so
//   nothing of it is taken; the line settles and the command in flight goes out again, counted
//   as a retry (a refusal counts as one anyway). After a re-send for a time-out both lines may
//   answer the same command, so there the first is taken and the next command waits for the
//   settle;
// - a line that completes sooner after the write than the instrument answers that kind of
//   command (ReplyTimes) is out of step too: it is dropped with whatever follows, the line
//   settles, and the command in flight goes out again, counted as a retry;
// - after a time-out the head is sent again at once; the instrument may then answer both
//   sendings, so the command after it waits for the line to settle.
// Settling means dropping every byte for a short time, then writing the head.
// What it cannot tell: a line of the right shape that arrives on its own while a command is in
// flight, and not too soon for it, is taken as its reply. The real reply then comes too soon
// for the next command and brings the link back in step, so such a line costs one wrong reply
// when both commands' times are known (ReplyTimes: 16 replies each, of 10 ms or more). On a quicker
// link, or when the next command's time is not known yet, replies can stay one command off until
// two lines arrive together.
//
// A port that fails, also from inside a write (while a reply is handled), leaves the pipeline in
// PortFailed: nothing is written or armed after it until the next start.
//
// Every write, received line and decision is logged under the category "psu.link" (LinkLog.h).
class CommandPipeline : public QObject
{
    Q_OBJECT
public:
    static constexpr int kDefaultReplyTimeoutMs = 5000;
    static constexpr int kDefaultSettleMs = 300;
    static constexpr int kMaxResends = 3;

    enum class State
    {
        Stopped,             // no exchange (before the first start, while a connection is
                             // made, when closing): nothing is written, bytes are dropped
        AwaitingReply,       // the head is on the line; the reply time-out runs
        AwaitingRepeatReply, // the head went out again after a time-out: the instrument may
                             // answer both sendings, so the next command waits for a settle
        Settling,            // received bytes are dropped for a while, then the head is written
        PortFailed           // the port cannot be used: nothing is written until the next start
    };
    Q_ENUM(State)

    // What made the last retry of a command that was given up.
    enum class GiveUpCause
    {
        Refused,    // the instrument refused it
        Unanswered, // no reply came in time
        OutOfStep   // what came back could not be told from an earlier command's answer
    };
    Q_ENUM(GiveUpCause)

    enum class Verdict
    {
        Taken,   // the reply has been taken in: the next command goes out
        Refused, // the instrument refused the head: it is sent again or given up
        Stray    // the line answers another kind of command: it is dropped
    };
    // Judges a complete reply line against the head and takes it in when it answers it.
    using ReplyHandler = std::function<Verdict(const QByteArray& head, const QByteArray& line)>;
    // A monotonic clock in nanoseconds (tests inject their own).
    using Clock = std::function<qint64()>;

    // `idleCommands` are queued whenever the queue runs dry.
    CommandPipeline(SerialPort* port, ReplyHandler handler, const QByteArrayList& idleCommands,
                    QObject* parent = nullptr);

    void setReplyTimeoutMs(int ms) { m_overTimeTimer.setInterval(ms); }
    void setSettleMs(int ms) { m_settleTimer.setInterval(ms); }
    void setClock(Clock clock) { m_clock = std::move(clock); }
    // Judges a line as the handler would, but without taking anything in. With a judge, a line
    // found out of step (more right behind it) is never handed to the handler, so nothing of it
    // is taken in, not even what a handler takes in at once (an output state that is echoed).
    void setJudge(ReplyHandler judge) { m_judge = std::move(judge); }

    // Queues a complete command behind the others.
    void append(const QByteArray& command);
    // Replaces the queue with `commands` and writes the first, after discarding every byte
    // received before it (a new connection's opening). The retry counter is kept.
    void start(const QByteArrayList& commands);
    // Ends the exchange (a connection is being made, or the program closes): the queue is
    // emptied, nothing is written and received bytes are dropped until the next start.
    void stop();
    // The port failed to open or broke: nothing is written until the next start. The queue is
    // kept.
    void portFailed();
    // The receive event: reads what waits at the port and takes in at most one reply.
    void receive();

    // read-only view
    State state() const { return m_state; }
    const QByteArrayList& CommandQueue() const { return m_queue; }
    int RetryCount() const { return m_retryCount; }
    bool isTimeoutArmed() const { return m_overTimeTimer.isActive(); }

Q_SIGNALS:
    // `line` answered `head` and has been taken in; the next command has gone out already (or
    // waits for the line to settle), so whatever follows from the reply costs the line no time.
    void replyTakenIn(const QByteArray& head, const QByteArray& line);
    // A command was written again or as the next one (not the opening write of a start).
    void commandSent(const QByteArray& command);
    // Nothing came back in time; the head is sent again or given up.
    void replyTimedOut(const QByteArray& head);
    // `command` went unanswered or refused too often and was dropped from the queue.
    void commandGivenUp(const QByteArray& command, CommandPipeline::GiveUpCause cause);
    // The link was found out of step: a line came too soon to be the reply, or more came behind
    // it. The reply taken last may have been a stray line or an earlier command's answer.
    void fellOutOfStep();
    // The port refused a write; the pipeline stays in PortFailed until the next start.
    void writeFailed(const QString& message);

private:
    enum class Write
    {
        Opening, // the first command of a start: not reported as sent
        Next,
        Again
    };

    void takeReply(const QByteArray& line, qint64 sinceWrite, bool outOfStep);
    void refuse(bool outOfStep);
    // Nothing received is taken: the head goes out again once the line has settled.
    void fallOutOfStep();
    // The head is finished: it leaves the queue and the next command goes out, after a settle
    // when `settleFirst` or when the head was re-sent after a time-out.
    void SendNextCommand(bool settleFirst);
    // The head was refused, timed out, or came back out of step (`cause`): it goes out again,
    // after a settle when `settleFirst`; once the retries are used up it is given up instead and
    // the next command goes out after a settle.
    void RetryCommand(GiveUpCause cause, bool settleFirst);
    void Timer_OverTimeTimer();
    // Drops received bytes for the settling time, then makes the `next` write.
    void settle(Write next);
    void settled();
    void writeHead(Write kind);
    void discardInput();

    SerialPort* m_port;
    ReplyHandler m_handler;
    ReplyHandler m_judge;
    QByteArrayList m_idleCommands;
    QByteArrayList m_queue;
    LineAssembler m_lines;
    ReplyTimes m_replyTimes;
    State m_state = State::Stopped;
    int m_retryCount = 0;
    int m_portFailures = 0;             // counts portFailed(), to notice one raised inside a write
    Write m_pendingWrite = Write::Next; // while settling
    // the head was written right after a settle, so its reply is known to be in step
    bool m_wroteAfterSettle = false;
    qint64 m_writtenAtNs = 0; // by m_clock
    QElapsedTimer m_elapsed;
    Clock m_clock;
    QTimer m_overTimeTimer;
    QTimer m_settleTimer;
};
