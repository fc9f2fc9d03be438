#include "CommandPipeline.h"

#include "ScpiCommands.h"
#include "SerialPort.h"

CommandPipeline::CommandPipeline(SerialPort* port, ReplyHandler handler, QObject* parent)
    : QObject(parent), m_port(port), m_handler(std::move(handler))
{
    Timer_OverTime.setParent(this);
    Timer_OverTime.setObjectName(QStringLiteral("Timer_OverTime"));
    Timer_OverTime.setInterval(DefaultReplyTimeoutMs);
    // counted from the write of the command in flight, and never shorter
    Timer_OverTime.setTimerType(Qt::PreciseTimer);
    connect(&Timer_OverTime, &QTimer::timeout, this, &CommandPipeline::Timer_OverTimeTimer);
    m_settleTimer.setParent(this);
    m_settleTimer.setSingleShot(true);
    m_settleTimer.setInterval(DefaultSettleMs);
    connect(&m_settleTimer, &QTimer::timeout, this, &CommandPipeline::settled);
}

void CommandPipeline::setReplyTimeoutMs(int ms)
{
    Timer_OverTime.setInterval(ms);
}

void CommandPipeline::Append(const QByteArray& command)
{
    m_queue.append(command);
}

void CommandPipeline::Clear()
{
    m_queue.clear();
}

void CommandPipeline::Suspend()
{
    m_suspended = true;
    m_queue.clear();
    DisarmTimeout();
    m_settleTimer.stop();
    m_lines.clear();
}

void CommandPipeline::Start(const QByteArrayList& commands)
{
    m_suspended = false;
    m_settleTimer.stop();
    m_lateRepliesPossible = false;
    m_queue = commands;
    discardInput();
    writeHead();
}

void CommandPipeline::ArmTimeout()
{
    // Arming an armed time-out keeps its running period.
    if (!Timer_OverTime.isActive())
        Timer_OverTime.start();
}

void CommandPipeline::DisarmTimeout()
{
    Timer_OverTime.stop();
}

void CommandPipeline::Receive()
{
    const QByteArray bytes = m_port->readAll();
    if (m_suspended || IsSettling())
        return;
    m_lines.append(bytes);
    // The time-out stays armed until a reply is taken in, so a link that stops in the middle
    // of a line, or sends only strays, is noticed like one that stays silent.
    while (const std::optional<QByteArray> line = m_lines.takeLine()) {
        // A line with no command in flight has nothing to answer; it is dropped.
        if (m_queue.isEmpty())
            continue;
        switch (m_handler(m_queue.constFirst(), *line)) {
        case Verdict::Accepted: {
            DisarmTimeout();
            const QByteArray head = m_queue.constFirst();
            SendNextCommand();
            Q_EMIT ReplyTakenIn(head, *line);
            return;
        }
        case Verdict::Refused:
            DisarmTimeout();
            RetryCommand();
            return;
        case Verdict::Stray:
            break;
        }
    }
}

void CommandPipeline::SendNextCommand()
{
    if (m_queue.isEmpty())
        return;
    m_queue.removeFirst();
    if (m_queue.isEmpty())
        m_queue << Scpi::MeasureVoltages << Scpi::MeasureCurrents;
    sendHead();
}

void CommandPipeline::RetryCommand()
{
    if (m_queue.isEmpty())
        return;
    if (++m_retryCount > MaxResends) {
        m_retryCount = 0;
        SendNextCommand();
        return;
    }
    writeHeadAndArm();
}

void CommandPipeline::Timer_OverTimeTimer()
{
    DisarmTimeout();
    Q_EMIT ReplyTimedOut();
    if (!m_queue.isEmpty()) {
        // The unanswered command may still be answered, after the re-send has gone out.
        m_lateRepliesPossible = true;
        discardInput();
    }
    RetryCommand();
}

void CommandPipeline::sendHead()
{
    if (m_lateRepliesPossible) {
        DisarmTimeout();
        m_settleTimer.start();
        return;
    }
    writeHeadAndArm();
}

void CommandPipeline::writeHeadAndArm()
{
    const bool written = writeHead();
    Q_EMIT CommandSent();
    if (written)
        ArmTimeout();
}

void CommandPipeline::settled()
{
    m_lateRepliesPossible = false;
    discardInput();
    if (!m_queue.isEmpty())
        sendHead();
}

bool CommandPipeline::writeHead()
{
    // Nothing received so far can answer the command about to be written.
    m_lines.clear();
    if (m_port->write(m_queue.constFirst()))
        return true;
    Q_EMIT WriteFailed(m_port->errorString());
    return false;
}

void CommandPipeline::discardInput()
{
    m_port->discardInput();
    m_lines.clear();
}
