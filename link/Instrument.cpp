#include "Instrument.h"

#include "LinkLog.h"
#include "ReplyParsing.h"
#include "ScpiCommands.h"
#include "SerialPort.h"

#include <QDateTime>

namespace {

QString giveUpReason(CommandPipeline::GiveUpCause cause)
{
    switch (cause) {
    case CommandPipeline::GiveUpCause::Refused:
        return Instrument::tr("the instrument refused it");
    case CommandPipeline::GiveUpCause::Unanswered:
        return Instrument::tr("the instrument did not answer it");
    case CommandPipeline::GiveUpCause::OutOfStep:
        break;
    }
    return Instrument::tr("its replies could not be told from stray lines");
}

// What the program does not know of the instrument when `command`, a query of its state, is
// given up; empty for every other command.
QString unreadState(const QByteArray& command)
{
    if (command == Scpi::kIdentify)
        return Instrument::tr("identity (the power type)");
    if (command == Scpi::kQueryOutput)
        return Instrument::tr("output state");
    if (command == Scpi::kQueryChannel)
        return Instrument::tr("selected channel");
    if (command == Scpi::kQueryVoltageSetpoints)
        return Instrument::tr("voltage set-points");
    if (command == Scpi::kQueryCurrentSetpoints)
        return Instrument::tr("current set-points");
    return QString();
}

// What the pipeline does with a line of this meaning.
CommandPipeline::Verdict verdictOn(const ReplyMeaning& reply)
{
    switch (reply.kind) {
    case ReplyMeaning::Refusal:
        return CommandPipeline::Verdict::Refused;
    case ReplyMeaning::Stray:
        return CommandPipeline::Verdict::Stray;
    default:
        return CommandPipeline::Verdict::Taken;
    }
}

} // namespace

Instrument::Instrument(SerialPort* port, const Timing& timing, QObject* parent)
    : QObject(parent), m_powerComPort(port),
      m_pipeline(port,
                 [this](const QByteArray& head, const QByteArray& line) {
                     return DispatchReply(head, line);
                 },
                 {Scpi::kMeasureVoltages, Scpi::kMeasureCurrents}),
      m_timing(timing)
{
    qRegisterMetaType<Quantity>();
    qRegisterMetaType<LinkStatus>();
    m_powerComPort->setParent(this);
    m_powerComPort->setObjectName(QStringLiteral("PowerComPort"));
    m_pipeline.setParent(this);
    m_pipeline.setReplyTimeoutMs(timing.replyTimeoutMs);
    m_pipeline.setSettleMs(timing.lateReplySettleMs);
    m_connectTimer.setSingleShot(true);
    m_connectTimer.setTimerType(Qt::PreciseTimer); // the waits never end early
    m_portWatch.setInterval(timing.portWatchMs);

    connect(m_powerComPort, &SerialPort::readyRead, this, &Instrument::PowerComPortRxChar);
    connect(m_powerComPort, &SerialPort::failed, this, &Instrument::PowerComPortFailed);
    connect(&m_pipeline, &CommandPipeline::commandSent, this, &Instrument::commandSent);
    connect(&m_pipeline, &CommandPipeline::replyTakenIn, this, &Instrument::showReply);
    connect(&m_pipeline, &CommandPipeline::replyTimedOut, this, [this] { setAnswering(false); });
    connect(&m_pipeline, &CommandPipeline::writeFailed, this, &Instrument::loseLink);
    connect(&m_pipeline, &CommandPipeline::commandGivenUp, this, &Instrument::reportGivenUp);
    connect(&m_pipeline, &CommandPipeline::fellOutOfStep, this, &Instrument::readingsInDoubt);
    m_pipeline.setJudge([](const QByteArray& head, const QByteArray& line) {
        return verdictOn(interpretReply(head, line));
    });
    connect(&m_connectTimer, &QTimer::timeout, this, &Instrument::connectStageEnded);
    connect(&m_portWatch, &QTimer::timeout, this, &Instrument::watchPort);
}

double Instrument::setpointLimit(int channel, Quantity quantity)
{
    if (quantity == Quantity::Current)
        return 3.1;
    return channel == 3 ? 6.0 : 31.0;
}

void Instrument::ConnectPort()
{
    if (m_closing)
        return;
    if (isConnecting()) {
        m_connectAgain = true;
        return;
    }
    m_portWatch.stop();
    LINK_LOG << "connecting to" << m_commConfig.portNameText();
    const CommandPipeline::State state = m_pipeline.state();
    if (state != CommandPipeline::State::Stopped && state != CommandPipeline::State::PortFailed)
        interruptExchange(tr("the connection to the instrument was made anew"));
    // Nothing of the old exchange may be dispatched or sent while the port is reopened, and
    // what the operator would queue meanwhile would be dropped when the new exchange starts.
    m_pipeline.stop();
    m_linkLost = false;
    setAnswering(false);
    if (m_powerComPort->isOpen())
        m_powerComPort->close();
    setLowLatency(false);
    m_stage = Stage::ReopenWait;
    m_connectTimer.start(m_timing.reopenWaitMs);
}

void Instrument::connectStageEnded()
{
    if (m_stage == Stage::ReopenWait) {
        openPort();
        return;
    }
    m_pipeline.start({Scpi::kIdentify, Scpi::kQueryOutput, Scpi::kQueryChannel,
                      Scpi::kQueryVoltageSetpoints, Scpi::kQueryCurrentSetpoints});
    if (m_pipeline.state() != CommandPipeline::State::PortFailed)
        Q_EMIT exchangeStarted();
    finishConnect();
}

void Instrument::openPort()
{
    if (const std::optional<qint32> baudRate = baudRateForIndex(m_commConfig.BaudRateIndex))
        m_powerComPort->setBaudRate(*baudRate);
    if (m_powerComPort->open(m_commConfig.portNameText())) {
        LINK_LOG << (m_powerComPort->isLowLatency() ? "port open, low latency" : "port open");
        setLowLatency(m_powerComPort->isLowLatency());
        m_stage = Stage::SettleWait;
        m_connectTimer.start(m_timing.settleWaitMs);
        return;
    }
    LINK_LOG << "cannot open the port:" << m_powerComPort->errorString();
    m_pipeline.portFailed();
    // A lost port that shows up but cannot be opened yet is tried again at the next look.
    if (m_reconnectingLostPort)
        m_portWatch.start();
    else
        Q_EMIT errorOccurred(m_powerComPort->errorString());
    finishConnect();
}

void Instrument::finishConnect()
{
    m_stage = Stage::Idle;
    m_reconnectingLostPort = false;
    if (std::exchange(m_connectAgain, false))
        ConnectPort();
}

void Instrument::beginClose()
{
    m_closing = true;
    m_connectTimer.stop();
    m_stage = Stage::Idle;
    m_portWatch.stop();
}

void Instrument::finishClose()
{
    m_pipeline.stop();
    m_powerComPort->close();
    setLowLatency(false);
}

void Instrument::PowerComPortRxChar()
{
    if (m_closing)
        return;
    const bool exchanging = m_pipeline.state() != CommandPipeline::State::Stopped;
    // a reply completed here is answered by the next command before anything is shown
    m_pipeline.receive();
    if (!exchanging)
        return;
    Q_EMIT received();
    // the instrument answers, unless the command after its reply could not be written
    setAnswering(m_pipeline.state() != CommandPipeline::State::PortFailed);
}

void Instrument::PowerComPortFailed(const QString& message)
{
    loseLink(message);
}

void Instrument::loseLink(const QString& message)
{
    // A failure met in a write and the port's own report of it are one loss.
    if (m_linkLost)
        return;
    m_linkLost = true;
    LINK_LOG << "port failed:" << message;
    m_pipeline.portFailed();
    if (m_powerComPort->isOpen())
        m_powerComPort->close();
    setAnswering(false);
    setLowLatency(false);
    Q_EMIT errorOccurred(message);
    if (m_closing)
        return;
    setStatus(LinkStatus::Lost);
    interruptExchange(message);
    m_portWatch.start();
}

void Instrument::interruptExchange(const QString& cause)
{
    if (m_replyToShow)
        m_gapAfterReply = true; // the port broke while the reply was handled
    else
        m_trend.markGap();
    Q_EMIT linkInterrupted(cause);
}

void Instrument::watchPort()
{
    if (isConnecting() || !m_powerComPort->isAvailable(m_commConfig.portNameText()))
        return;
    m_portWatch.stop();
    LINK_LOG << "the port is back";
    m_reconnectingLostPort = true;
    ConnectPort();
}

void Instrument::setStatus(LinkStatus status)
{
    if (m_status == status)
        return;
    m_status = status;
    Q_EMIT linkStatusChanged(status);
    EnableControlGroups();
}

void Instrument::setLowLatency(bool on)
{
    if (m_lowLatency == on)
        return;
    m_lowLatency = on;
    Q_EMIT lowLatencyChanged(on);
}

void Instrument::setAnswering(bool answering)
{
    m_answering = answering;
    EnableControlGroups();
}

void Instrument::setSequenceRunning(bool running)
{
    m_sequenceRunning = running;
    EnableControlGroups();
}

void Instrument::EnableControlGroups()
{
    const bool enabled = m_answering && m_status != LinkStatus::Lost && !m_sequenceRunning;
    if (m_controlGroupsEnabled == enabled)
        return;
    m_controlGroupsEnabled = enabled;
    Q_EMIT controlGroupsEnabledChanged(enabled);
}

void Instrument::AppendCommand(const QByteArray& command)
{
    m_pipeline.append(command);
}

void Instrument::sendSetpoint(int channel, Quantity quantity, double value)
{
    showSetpoint(channel, quantity, value);
    AppendCommand(quantity == Quantity::Voltage ? BuildVoltCommand(value)
                                                : BuildCurrCommand(value));
}

void Instrument::showSetpoint(int channel, Quantity quantity, double value)
{
    (quantity == Quantity::Voltage ? m_voltageSetpoint : m_currentSetpoint)[channelSlot(channel)] =
        value;
    Q_EMIT setpointChanged(channel, quantity, value);
}

void Instrument::setOutput(bool on)
{
    m_outputOn = on;
    AppendCommand(BuildOutputCommand(on));
}

void Instrument::selectChannel(int channel)
{
    // Before the instrument's own channel is known, the tabs may be changed freely.
    if (!m_channelSynced)
        return;
    AppendCommand(BuildChannelCommand(channel));
    AppendCommand(Scpi::kQueryOutput);
    AppendCommand(Scpi::kQueryChannel);
}

double Instrument::measuredValue(int channel, Quantity quantity) const
{
    return (quantity == Quantity::Voltage ? m_measuredVoltage
                                          : m_measuredCurrent)[channelSlot(channel)];
}

double Instrument::setpoint(int channel, Quantity quantity) const
{
    return (quantity == Quantity::Voltage ? m_voltageSetpoint
                                          : m_currentSetpoint)[channelSlot(channel)];
}

// Judges the line against the head. What changes the traffic (the output state, which is echoed,
// and the selected channel) is taken in at once, before the next command is written; everything
// else waits in m_replyToShow until that command has gone out (showReply).
CommandPipeline::Verdict Instrument::DispatchReply(const QByteArray& head, const QByteArray& line)
{
    const ReplyMeaning reply = interpretReply(head, line);
    switch (reply.kind) {
    case ReplyMeaning::Refusal:
    case ReplyMeaning::Stray:
        return verdictOn(reply);
    case ReplyMeaning::OutputState:
        takeOutputState(reply.outputOn);
        break;
    case ReplyMeaning::SelectedChannel:
        takeSelectedChannel(reply.channel);
        break;
    default:
        m_replyToShow = reply;
        break;
    }
    return CommandPipeline::Verdict::Taken;
}

void Instrument::showReply(const QByteArray& head)
{
    Q_EMIT commandAnswered(head);
    if (const std::optional<ReplyMeaning> reply = std::exchange(m_replyToShow, std::nullopt)) {
        switch (reply->kind) {
        case ReplyMeaning::Identity:
            m_model = reply->model;
            Q_EMIT identityReceived(m_model);
            break;
        case ReplyMeaning::MeasuredVoltages:
            takeMeasured(Quantity::Voltage, reply->values);
            break;
        case ReplyMeaning::MeasuredCurrents:
            takeMeasured(Quantity::Current, reply->values);
            break;
        case ReplyMeaning::VoltageSetpoints:
            takeSetpoints(Quantity::Voltage, reply->values);
            break;
        case ReplyMeaning::CurrentSetpoints:
            takeSetpoints(Quantity::Current, reply->values);
            break;
        default:
            break;
        }
    }
    // The command after the reply may have found the port broken: the link stays lost, and the
    // trend's break comes after this reply's reading, which was measured before it.
    if (std::exchange(m_gapAfterReply, false))
        m_trend.markGap();
    if (m_pipeline.state() != CommandPipeline::State::PortFailed)
        setStatus(LinkStatus::Normal);
}

void Instrument::reportGivenUp(const QByteArray& command, CommandPipeline::GiveUpCause cause)
{
    const QString reason = giveUpReason(cause);
    if (const QString state = unreadState(command); !state.isEmpty()) {
        const QString notice =
            tr("%1 The instrument's %2 could not be read: %3 was given up, %4.")
                .arg(linkTime(), state, QString::fromLatin1(command.trimmed()), reason);
        LINK_LOG << "the operator is told:" << notice;
        Q_EMIT stateQueryGivenUp(notice);
    }
    Q_EMIT commandGivenUp(command, reason);
}

void Instrument::takeMeasured(Quantity quantity, const PerChannel<double>& values)
{
    (quantity == Quantity::Voltage ? m_measuredVoltage : m_measuredCurrent) = values;
    PlotReadings();
    Q_EMIT measured(quantity, values);
}

void Instrument::takeSetpoints(Quantity quantity, const PerChannel<double>& values)
{
    for (int channel = 1; channel <= kChannelCount; ++channel)
        showSetpoint(channel, quantity, values[channelSlot(channel)]);
}

void Instrument::takeOutputState(bool on)
{
    if (on == m_outputOn)
        return;
    // A change shows on the switch and is echoed to the instrument, as a click on it is.
    m_outputOn = on;
    Q_EMIT outputChanged(on);
    AppendCommand(BuildOutputCommand(on));
}

void Instrument::takeSelectedChannel(int channel)
{
    // Only the first reply moves the tabs; later ones follow the operator's tab changes.
    if (!m_channelSynced)
        Q_EMIT channelSelected(channel);
    m_outputChannel = channel;
    Q_EMIT outputChannelChanged(channel);
    m_channelSynced = true;
}

void Instrument::PlotReadings()
{
    // One clock reading serves the six points of a reply.
    TrendValues row{};
    for (const int channel : kChannels) {
        const size_t slot = channelSlot(channel);
        row[slot] = m_measuredVoltage[slot];
        row[slot + static_cast<size_t>(kChannelCount)] = m_measuredCurrent[slot];
    }
    m_trend.append(QDateTime::currentMSecsSinceEpoch(), row);
}
