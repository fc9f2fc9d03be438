#pragma once

#include "Channels.h"
#include "CommConfig.h"
#include "CommandPipeline.h"
#include "Quantity.h"
#include "ReplyParsing.h"
#include "TrendStore.h"

#include <QObject>
#include <QTimer>

#include <array>
#include <optional>

class SerialPort;

// The waits of the link, in milliseconds (tests shorten them).
struct LinkTiming
{
    int reopenWaitMs = 1000; // after closing the port, before opening it again
    int settleWaitMs = 300;  // after opening, before the first command
    int replyTimeoutMs = CommandPipeline::kDefaultReplyTimeoutMs;
    int lateReplySettleMs = CommandPipeline::kDefaultSettleMs;
    int portWatchMs = 1000; // how often a lost port is looked for
};

// The session with the instrument: the connection (open, settle, opening queries, polling, the
// reply time-out), the interpretation of every reply and the instrument's state as data
// (measured values, set-points, output, selected channel, model, the state of the link), the
// live trend data, and whether the operator's control groups are usable. It runs without
// widgets; views show its state through its signals and hand the operator's gestures to it.
//
// The control groups (hotkeys, channel tabs with the knobs, output switch) are usable while the
// instrument answers, its port is not lost and no sequence runs. The instrument counts as
// answering from the first bytes it sends after a connection is made until its port fails or a
// reply times out; before the first connection nothing is known against it.
//
// A connection never nests an event loop: its waits (after closing the old port, after opening
// the new one) are timers, during which nothing is dispatched or sent. A connection requested
// while another one waits runs after it. When an open port breaks, or a write to it fails (also
// one made while a reply is handled), the link is lost: the status says so until a new
// connection's first reply, nothing is written meanwhile, and the session watches about once a
// second for the same port name to come back and then connects again.
//
// What a run needs to know to trust a reading is told as it happens: which command a reply
// answered, which command was given up and why, when the exchange broke off and when a new one
// began, and when a reading taken may have been a stray line.
class Instrument : public QObject
{
    Q_OBJECT
public:
    using Timing = LinkTiming;

    enum class LinkStatus
    {
        Waiting, // nothing taken in yet
        Normal,  // replies are taken in
        Lost     // the port broke; watching for it to come back
    };
    Q_ENUM(LinkStatus)

    // Takes ownership of `port`.
    explicit Instrument(SerialPort* port, const Timing& timing = Timing(),
                        QObject* parent = nullptr);

    // The highest set-point a channel's knob takes: 31 V on channels 1 and 2, 6 V on
    // channel 3, 3.1 A on every channel.
    static double setpointLimit(int channel, Quantity quantity);

    // connection
    const TCommConfig& commConfig() const { return m_commConfig; }
    void setCommConfig(const TCommConfig& config) { m_commConfig = config; }
    // (Re)opens the port named by the settings and starts the exchange with the opening queries.
    void ConnectPort();
    bool isConnecting() const { return m_stage != Stage::Idle; }
    // Commands appended now go out: a connection's exchange runs and its port has not failed.
    bool isExchanging() const
    {
        return m_pipeline.state() != CommandPipeline::State::Stopped &&
               m_pipeline.state() != CommandPipeline::State::PortFailed;
    }
    // The program is closing: received bytes are left unread and no connection is made.
    void beginClose();
    // The queue is emptied and the port closed.
    void finishClose();
    bool isClosing() const { return m_closing; }

    // the operator's gestures and the producers of commands
    void AppendCommand(const QByteArray& command);
    // A knob was turned: the set-point read-out follows at once, and "VOLT"/"Curr" is queued
    // for the channel the instrument has selected.
    void sendSetpoint(int channel, Quantity quantity, double value);
    // A set-point shown without any command (a preset queues its own).
    void showSetpoint(int channel, Quantity quantity, double value);
    void setOutput(bool on);
    // The operator chose a channel's tab; ignored until the instrument's own channel is known.
    void selectChannel(int channel);
    // A sequence run started or stopped: while one runs, the control groups are not usable.
    void setSequenceRunning(bool running);
    // Deletes the live trend data (when the main window is first shown).
    void clearTrend() { m_trend.clear(); }

    // state
    double measuredValue(int channel, Quantity quantity) const;
    double setpoint(int channel, Quantity quantity) const;
    bool outputOn() const { return m_outputOn; }
    int outputChannel() const { return m_outputChannel; }
    bool isChannelSynced() const { return m_channelSynced; }
    bool controlGroupsEnabled() const { return m_controlGroupsEnabled; }
    QString model() const { return m_model; }
    LinkStatus status() const { return m_status; }
    // the open port's driver passes received bytes on at once
    bool lowLatency() const { return m_lowLatency; }
    const TrendStore& trend() const { return m_trend; }
    // The command pipeline, read-only: its state, queue and retry count, and its signals.
    const CommandPipeline& pipeline() const { return m_pipeline; }

    // handlers
    void PowerComPortRxChar();
    void PowerComPortFailed(const QString& message);
    CommandPipeline::Verdict DispatchReply(const QByteArray& head, const QByteArray& line);
    void PlotReadings();

Q_SIGNALS:
    // measured values of channels 1..3 taken in from a polling reply
    void measured(Quantity quantity, const PerChannel<double>& values);
    void setpointChanged(int channel, Quantity quantity, double value);
    // the instrument reported another output state than the one shown
    void outputChanged(bool on);
    // the instrument's selected channel, taken in once after connecting: the tab to show
    void channelSelected(int channel);
    // the channel the output switch acts on, after every channel reply
    void outputChannelChanged(int channel);
    void identityReceived(const QString& model);
    void linkStatusChanged(Instrument::LinkStatus status);
    void lowLatencyChanged(bool on);
    void controlGroupsEnabledChanged(bool enabled);
    // traffic, for the receive and transmit LEDs
    void received();
    void commandSent();
    // a fault of the environment (a port that cannot be opened or that broke) to report
    void errorOccurred(const QString& message);
    // A reply to `command` has been taken in; sent before the values it carries are taken in.
    void commandAnswered(const QByteArray& command);
    // `command` was dropped unanswered or refused; `reason` says what its last retry was for.
    void commandGivenUp(const QByteArray& command, const QString& reason);
    // A query of the instrument's state (its identity, output, selected channel or set-points,
    // asked when a connection opens) was given up: `notice` tells the operator what stays
    // unknown and why, stamped with the time of the traffic log's entry.
    void stateQueryGivenUp(const QString& notice);
    // The exchange broke off (the port was lost, or a connection is made anew): commands queued
    // and not yet answered are dropped. `cause` says why, for the operator.
    void linkInterrupted(const QString& cause);
    // A connection's opening queries went out; commands appended from now on are sent.
    void exchangeStarted();
    // The link was found out of step: the reading taken last may have been a stray line.
    void readingsInDoubt();

private:
    // Tests put commands in flight on a fake port without a connection's waits.
    friend struct InstrumentProbe;

    enum class Stage
    {
        Idle,
        ReopenWait,
        SettleWait
    };

    void connectStageEnded();
    void openPort();
    void finishConnect();
    // The port broke or refused a write: nothing goes out until it has been opened again.
    void loseLink(const QString& message);
    // The exchange in progress ends: the trend gets a break, and runs are told why.
    void interruptExchange(const QString& cause);
    void watchPort();
    void setStatus(LinkStatus status);
    void setAnswering(bool answering);
    // Works out whether the control groups are usable, and says so when that changes.
    void EnableControlGroups();
    void setLowLatency(bool on);
    void showReply(const QByteArray& head);
    void reportGivenUp(const QByteArray& command, CommandPipeline::GiveUpCause cause);
    void takeMeasured(Quantity quantity, const PerChannel<double>& values);
    void takeSetpoints(Quantity quantity, const PerChannel<double>& values);
    void takeOutputState(bool on);
    void takeSelectedChannel(int channel);

    SerialPort* m_powerComPort;
    CommandPipeline m_pipeline;
    TrendStore m_trend;
    TCommConfig m_commConfig;
    Timing m_timing;

    Stage m_stage = Stage::Idle;
    bool m_connectAgain = false;
    bool m_reconnectingLostPort = false;
    bool m_linkLost = false; // since the last loss, until a connection is made again
    QTimer m_connectTimer;
    QTimer m_portWatch;

    bool m_closing = false;
    bool m_channelSynced = false;
    bool m_sequenceRunning = false;
    bool m_answering = true;
    bool m_controlGroupsEnabled = true;
    LinkStatus m_status = LinkStatus::Waiting;
    bool m_lowLatency = false;
    std::optional<ReplyMeaning> m_replyToShow; // taken in, shown once the next command is out
    bool m_gapAfterReply = false;              // the exchange broke off while m_replyToShow waited
    QString m_model;
    PerChannel<double> m_measuredVoltage{};
    PerChannel<double> m_measuredCurrent{};
    PerChannel<double> m_voltageSetpoint{};
    PerChannel<double> m_currentSetpoint{};
    bool m_outputOn = false;
    int m_outputChannel = 1;
};
