#pragma once

#include "LineAssembler.h"

#include <QByteArrayList>
#include <QObject>
#include <QTimer>

#include <functional>

class SerialPort;

// The strictly alternating command pipeline to the instrument: one command on the line at a
// time, the next sent only when a reply line to the current one has been taken in or the
// current one has been given up. Producers append complete commands; the head of the queue is
// the command in flight. When the queue runs dry the polling pair is queued, so the instrument
// is polled without pause.
//
// The pipeline never falls out of step with the instrument, whatever arrives on the line:
// - bytes received before a command is written cannot answer it: every write drops the lines
//   and the partial line received so far;
// - a line the reply handler calls stray (its shape cannot answer the head) is dropped, the
//   time-out stays armed and the next complete line is looked at;
// - after a time-out, what has been received is dropped before the head goes out again; once a
//   command has gone unanswered, the instrument may still answer it late, so before the next
//   command is written the pipeline waits a short settling time and drops what arrived in it;
// - while suspended (a connection is being made) nothing is dispatched or sent.
class CommandPipeline : public QObject
{
    Q_OBJECT
public:
    static constexpr int DefaultReplyTimeoutMs = 5000;
    static constexpr int DefaultSettleMs = 300;
    static constexpr int MaxResends = 3;

    enum class Verdict
    {
        Accepted, // the reply has been taken in: the next command goes out
        Refused,  // the instrument refused the head: it is sent again or given up
        Stray     // the line cannot answer the head: it is dropped
    };
    // Judges a complete reply line against the head and takes it in when it answers it.
    using ReplyHandler = std::function<Verdict(const QByteArray& head, const QByteArray& line)>;

    CommandPipeline(SerialPort* port, ReplyHandler handler, QObject* parent = nullptr);

    void setReplyTimeoutMs(int ms);
    void setSettleMs(int ms) { m_settleTimer.setInterval(ms); }

    void Append(const QByteArray& command);
    const QByteArrayList& CommandQueue() const { return m_queue; }
    void Clear();

    // Stops the exchange while a connection is made: the queue is emptied, the time-out
    // disarmed, and received bytes are dropped until Start.
    void Suspend();
    bool IsSuspended() const { return m_suspended; }
    // Replaces the queue with `commands` and writes the first, after dropping every byte
    // received before it (a new connection's opening).
    void Start(const QByteArrayList& commands);

    void ArmTimeout();
    void DisarmTimeout();
    bool IsTimeoutArmed() const { return Timer_OverTime.isActive(); }
    // waiting for late replies to settle before the next command is written
    bool IsSettling() const { return m_settleTimer.isActive(); }

    // The receive event: reads what waits at the port and takes in at most one reply.
    void Receive();

    void SendNextCommand();
    void RetryCommand();
    void Timer_OverTimeTimer();

    int RetryCount() const { return m_retryCount; }
    const QByteArray& RxBuffer() const { return m_lines.buffer(); }

Q_SIGNALS:
    // `line` answered `head` and has been taken in; the next command has gone out already, so
    // whatever follows from the reply (read-outs, plots, verdicts) costs the line no time.
    void ReplyTakenIn(const QByteArray& head, const QByteArray& line);
    // A command went out by SendNextCommand or RetryCommand (emitted after the write).
    void CommandSent();
    // Nothing came back in time; the head is about to be sent again or given up.
    void ReplyTimedOut();
    // The port refused a write; the pipeline stays idle until the next Start.
    void WriteFailed(const QString& message);

private:
    // Writes the head now, or after the settling time when late replies may still arrive.
    void sendHead();
    void settled();
    bool writeHead();
    // a command of SendNextCommand or RetryCommand
    void writeHeadAndArm();
    void discardInput();

    SerialPort* m_port;
    ReplyHandler m_handler;
    QByteArrayList m_queue;
    LineAssembler m_lines;
    int m_retryCount = 0;
    bool m_suspended = false;
    bool m_lateRepliesPossible = false;
    QTimer Timer_OverTime;
    QTimer m_settleTimer;
};
