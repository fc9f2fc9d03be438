#include "CommandPipeline.h"

#include "LinkLog.h"
#include "SerialPort.h"

namespace {

QString milliseconds(qint64 ns)
{
    return QString::number(static_cast<double>(ns) / 1e6, 'f', 1) + QStringLiteral(" ms");
}

// What an instrument may send besides its replies: an empty line around a reply, or an echo of
// the command line it received (the command without its line feed) ahead of the reply. Neither
// answers anything. Returns the log's verdict on such a line, nullptr for any other line.
const char* answersNothing(const QByteArray& head, const QByteArray& line)
{
    if (line.isEmpty())
        return "skipped: empty";
    if (line.size() + 1 == head.size() && head.startsWith(line) && head.endsWith('\n'))
        return "skipped: echo of the command";
    return nullptr;
}

QString emptyLinesBehind(int count)
{
    if (count == 0)
        return QString();
    if (count == 1)
        return QStringLiteral("; an empty line behind it skipped");
    return QStringLiteral("; %1 empty lines behind it skipped").arg(count);
}

} // namespace

CommandPipeline::CommandPipeline(SerialPort* port, ReplyHandler handler,
                                 const QByteArrayList& idleCommands, QObject* parent)
    : QObject(parent), m_port(port), m_handler(std::move(handler)), m_idleCommands(idleCommands)
{
    Q_ASSERT(!m_idleCommands.isEmpty());
    qRegisterMetaType<GiveUpCause>();
    m_elapsed.start();
    m_clock = [this] { return m_elapsed.nsecsElapsed(); };
    m_overTimeTimer.setParent(this);
    m_overTimeTimer.setObjectName(QStringLiteral("Timer_OverTime"));
    m_overTimeTimer.setInterval(kDefaultReplyTimeoutMs);
    // counted from the write of the command in flight, and never shorter
    m_overTimeTimer.setTimerType(Qt::PreciseTimer);
    connect(&m_overTimeTimer, &QTimer::timeout, this, &CommandPipeline::Timer_OverTimeTimer);
    m_settleTimer.setParent(this);
    m_settleTimer.setObjectName(QStringLiteral("settleTimer"));
    m_settleTimer.setSingleShot(true);
    m_settleTimer.setInterval(kDefaultSettleMs);
    connect(&m_settleTimer, &QTimer::timeout, this, &CommandPipeline::settled);
}

void CommandPipeline::append(const QByteArray& command)
{
    m_queue.append(command);
}

void CommandPipeline::start(const QByteArrayList& commands)
{
    Q_ASSERT(!commands.isEmpty());
    m_settleTimer.stop();
    m_queue = commands;
    m_replyTimes.clear();
    discardInput();
    writeHead(Write::Opening);
}

void CommandPipeline::stop()
{
    m_state = State::Stopped;
    m_queue.clear();
    m_overTimeTimer.stop();
    m_settleTimer.stop();
    m_lines.clear();
}

void CommandPipeline::portFailed()
{
    ++m_portFailures;
    m_state = State::PortFailed;
    m_overTimeTimer.stop();
    m_settleTimer.stop();
    m_lines.clear();
}

void CommandPipeline::receive()
{
    const QByteArray bytes = m_port->readAll();
    if (m_state != State::AwaitingReply && m_state != State::AwaitingRepeatReply)
        return;
    m_lines.append(bytes);
    // The time-out stays armed until a reply is taken in, so a link that stops in the middle
    // of a line, or sends only strays, is noticed like one that stays silent.
    while (const std::optional<QByteArray> line = m_lines.takeLine()) {
        const QByteArray& head = m_queue.constFirst();
        const qint64 sinceWrite = m_clock() - m_writtenAtNs;
        // Skipped before anything is judged: an echo comes much sooner than any reply, and
        // neither it nor an empty line tells anything about the link's step.
        if (const char* skipped = answersNothing(head, *line)) {
            LINK_LOG << "line" << linkText(*line) << "after" << milliseconds(sinceWrite) << skipped;
            continue;
        }
        // Right after a settle nothing else can be on its way; after a re-send the line may well
        // be the answer to the first sending, of the same command.
        if (m_state == State::AwaitingReply && !m_wroteAfterSettle &&
            m_replyTimes.tooSoon(head, sinceWrite)) {
            LINK_LOG << "line" << linkText(*line) << "after" << milliseconds(sinceWrite)
                     << "out of step: too soon to answer" << linkText(head);
            fallOutOfStep();
            return;
        }
        const Verdict verdict = m_judge ? m_judge(head, *line) : m_handler(head, *line);
        if (verdict == Verdict::Stray) {
            LINK_LOG << "line" << linkText(*line) << "after" << milliseconds(sinceWrite)
                     << "stray: answers another kind of command";
            continue;
        }
        // Nothing but this one line (and empty lines) can have come back before the next
        // command is written.
        const QString emptyBehind = emptyLinesBehind(m_lines.dropEmptyLines());
        const bool outOfStep = m_lines.holdsMore();
        if (outOfStep && verdict == Verdict::Taken && m_state == State::AwaitingReply) {
            LINK_LOG << "line" << linkText(*line) << "after" << milliseconds(sinceWrite)
                     << "out of step: more follows it" + emptyBehind;
            fallOutOfStep();
            return;
        }
        const char* what = verdict == Verdict::Taken
                               ? (outOfStep ? "taken; more follows it" : "taken")
                               : (outOfStep ? "refusal; out of step: more follows it" : "refusal");
        LINK_LOG << "line" << linkText(*line) << "after" << milliseconds(sinceWrite)
                 << what + emptyBehind;
        if (verdict == Verdict::Taken && m_judge)
            m_handler(head, *line);
        if (verdict == Verdict::Taken)
            takeReply(*line, sinceWrite, outOfStep);
        else
            refuse(outOfStep);
        return;
    }
}

void CommandPipeline::takeReply(const QByteArray& line, qint64 sinceWrite, bool outOfStep)
{
    m_overTimeTimer.stop();
    const QByteArray head = m_queue.constFirst();
    if (m_state == State::AwaitingReply) {
        if (m_wroteAfterSettle)
            m_replyTimes.recordInStep(head, sinceWrite);
        else
            m_replyTimes.record(head, sinceWrite);
    }
    SendNextCommand(outOfStep);
    Q_EMIT replyTakenIn(head, line);
}

void CommandPipeline::refuse(bool outOfStep)
{
    m_overTimeTimer.stop();
    if (outOfStep)
        Q_EMIT fellOutOfStep();
    RetryCommand(GiveUpCause::Refused, outOfStep);
}

void CommandPipeline::fallOutOfStep()
{
    m_overTimeTimer.stop();
    Q_EMIT fellOutOfStep();
    RetryCommand(GiveUpCause::OutOfStep, true);
}

void CommandPipeline::SendNextCommand(bool settleFirst)
{
    m_queue.removeFirst();
    if (m_queue.isEmpty())
        m_queue = m_idleCommands;
    // After a re-send, the instrument may still answer the earlier sending.
    if (settleFirst || m_state == State::AwaitingRepeatReply) {
        settle(Write::Next);
        return;
    }
    writeHead(Write::Next);
}

void CommandPipeline::RetryCommand(GiveUpCause cause, bool settleFirst)
{
    if (++m_retryCount > kMaxResends) {
        m_retryCount = 0;
        const QByteArray command = m_queue.constFirst();
        LINK_LOG << "given up:" << linkText(command);
        Q_EMIT commandGivenUp(command, cause);
        // Whatever answers to it are still on their way must not answer the next command.
        SendNextCommand(true);
        return;
    }
    if (settleFirst) {
        settle(Write::Again);
        return;
    }
    writeHead(Write::Again);
}

void CommandPipeline::Timer_OverTimeTimer()
{
    m_overTimeTimer.stop();
    if (m_queue.isEmpty())
        return;
    LINK_LOG << "time-out: no reply to" << linkText(m_queue.constFirst()) << "in"
             << m_overTimeTimer.interval() << "ms";
    Q_EMIT replyTimedOut(m_queue.constFirst());
    // A partial line, or lines that came while the head was unanswered, answer nothing now.
    discardInput();
    // The instrument may still answer the unanswered sending: the head goes out again at once,
    // since a late answer to it answers the re-send as well, but the command after it waits for
    // the line to settle.
    m_state = State::AwaitingRepeatReply;
    RetryCommand(GiveUpCause::Unanswered, false);
}

void CommandPipeline::settle(Write next)
{
    LINK_LOG << "settling: received bytes are dropped for" << m_settleTimer.interval() << "ms";
    m_state = State::Settling;
    m_pendingWrite = next;
    m_overTimeTimer.stop();
    discardInput();
    m_settleTimer.start();
}

void CommandPipeline::settled()
{
    discardInput();
    writeHead(m_pendingWrite);
    m_wroteAfterSettle = m_state == State::AwaitingReply;
}

void CommandPipeline::writeHead(Write kind)
{
    const QByteArray& head = m_queue.constFirst();
    // Nothing received so far can answer the command about to be written. The time is taken
    // before the write, so that no reply can seem quicker than it was.
    m_lines.clear();
    m_wroteAfterSettle = false;
    m_writtenAtNs = m_clock();
    LINK_LOG << (kind == Write::Again ? "write again" : "write") << linkText(head);
    // The port may fail inside the write and say so at once (portFailed): the pipeline then
    // stays failed, nothing is armed.
    const int failuresBefore = m_portFailures;
    const bool written = m_port->write(head);
    if (m_portFailures != failuresBefore)
        return;
    if (!written) {
        LINK_LOG << "write failed:" << m_port->errorString();
        portFailed();
        Q_EMIT writeFailed(m_port->errorString());
        return;
    }
    if (kind != Write::Again || m_state != State::AwaitingRepeatReply)
        m_state = State::AwaitingReply;
    m_overTimeTimer.start();
    if (kind != Write::Opening)
        Q_EMIT commandSent(head);
}

void CommandPipeline::discardInput()
{
    m_port->discardInput();
    m_lines.clear();
}
