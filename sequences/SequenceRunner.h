#pragma once

#include "SequenceCells.h"

#include <QByteArrayList>
#include <QObject>
#include <QTimer>

// The three sequences, in the order of their pages: the voltage scan, the program and the GO/NG
// test.
enum class Sequence
{
    VoltageScan,
    Program,
    GoNG
};
constexpr Sequence kSequences[] = {Sequence::VoltageScan, Sequence::Program, Sequence::GoNG};

// What the three sequence runners share: a sink for their commands, a step timer and the running
// state. The main window reacts to started/stopped by disabling and enabling the controls the
// run excludes.
//
// A run that loses its link goes on with its steps; commands queued meanwhile are lost with the
// exchange, so once a new exchange has begun the run applies its current setting again and goes
// on from there (a long run survives a replugged adapter). A run that reaches its end while the
// link is away applies its last setting once the link is back, so the instrument is not left at
// an earlier step's. A GO/NG run stops instead.
class SequenceRunner : public QObject
{
    Q_OBJECT
public:
    SequenceRunner(CommandSink sink, const QString& timerName, QObject* parent = nullptr);

    // Starts the run; returns an error text and starts nothing when a step time is invalid.
    virtual QString run() = 0;
    bool isRunning() const { return m_running; }
    // Ends the run; commands already queued are still sent.
    virtual void stop();
    const QTimer& stepTimer() const { return m_timer; }

    // The exchange with the instrument broke off (`cause`, for the operator): commands queued and
    // not yet answered are lost.
    virtual void linkInterrupted(const QString& cause);
    // A new exchange began: a run that lost its link applies its current setting again, and one
    // that ended meanwhile its last setting.
    void exchangeStarted();
    // Another run has taken the instrument over: a last setting still owed is not sent.
    void forgetOwedSetting() { m_owedSetting.clear(); }

Q_SIGNALS:
    void started();
    void stopped();
    // What the operator is told about a running run's link (in the status bar).
    void notice(const QString& text);

protected:
    // Sets the time to the next step; 0 means the step lasts until stop.
    void setStepInterval(int ms);
    void markStarted(int firstIntervalMs);
    // Ends a run that went through all its steps, keeping its last setting for the link's return
    // when the link is away.
    void finish();
    // The commands that apply the setting in force now.
    virtual QByteArrayList currentSetting() const = 0;
    // Queues them.
    virtual void queueCurrentSetting();
    // Names the setting in force now, for the operator ("step 3").
    virtual QString currentSettingName() const = 0;

    CommandSink m_sink;

private:
    QTimer m_timer;
    bool m_running = false;
    bool m_linkInterrupted = false;
    // the last setting of a run that ended while the link was away, with its name; empty when
    // nothing is owed
    QByteArrayList m_owedSetting;
    QString m_owedSettingName;
};
