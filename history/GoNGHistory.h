#pragma once

#include "HistoryRun.h"
#include "HistorySettings.h"
#include "JobThread.h"
#include "ServerProbe.h"

#include <QObject>
#include <QTimer>

#include <atomic>
#include <functional>
#include <memory>

class HistoryRecorder;

// The bench's GO/NG run history: where runs are kept (the local history file or a server, as
// the history's settings file says), the serial number of the unit under test, and the storing
// itself, which runs on a thread of its own, so that neither a slow disk nor an unreachable server
// ever holds up the serial link or the window. Runs that wait for the history are tried again
// every RetryIntervalMs; those still waiting when the program ends are delivered after its next
// start.
class GoNGHistory : public QObject
{
    Q_OBJECT
public:
    static constexpr int kRetryIntervalMs = 30000;

    // `dataFolder` holds the settings file and the result folder with the local history and the
    // outbox.
    explicit GoNGHistory(const QString& dataFolder, QObject* parent = nullptr);
    // Stores the runs taken so far before it returns: in the history, or for a server in the
    // outbox, so that an unreachable server does not hold up the end of the program.
    ~GoNGHistory() override;

    const QString& dataFolder() const { return m_dataFolder; }
    const HistorySettings& settings() const { return m_settings; }
    // Keeps the settings in the settings file and sends later runs, and those that wait, where
    // they say. A password given serves this session only; "" keeps the session's password.
    // Returns "" or why the settings file could not be written (they apply all the same).
    QString applySettings(const HistorySettings& settings, const QString& password);
    QString setAskSerialEachRun(bool ask);
    // The password of this session for the server; never written anywhere.
    void setPassword(const QString& password);
    // What the history's readers connect to.
    HistoryTarget target() const;

    // The serial number of the next run's unit, as typed or scanned.
    const QString& serialNumber() const { return m_serialNumber; }
    void setSerialNumber(const QString& serialNumber);

    // Keeps the run; returns at once.
    void record(const HistoryRun& run);
    // Tries again to deliver the runs that wait.
    void retry();

    // Runs the history does not hold yet, and why.
    int waiting() const { return m_waiting; }
    const QString& waitingReason() const { return m_reason; }
    // Whether runs taken or deliveries asked for are still being handled.
    bool isBusy() const { return m_busy > 0; }

Q_SIGNALS:
    void serialNumberChanged(const QString& serialNumber);
    void waitingChanged(int runs, const QString& reason);
    // The server wants a password it did not get, or refused the one it got. Emitted once until
    // the operator gives a password again, so that a refused or cancelled prompt is not repeated.
    void passwordWanted(const QString& reason);

private:
    void post(std::function<void(HistoryRecorder&)> job);
    void handled(int waiting, const QString& reason, ServerProbe::Outcome probe);
    QString writeSettings();

    QString m_dataFolder;
    HistorySettings m_settings;
    QString m_password;
    QString m_serialNumber;
    int m_waiting = 0;
    QString m_reason;
    int m_busy = 0;
    bool m_passwordAsked = false;
    std::atomic_bool m_closing{false}; // read by the jobs' thread
    QTimer m_retry;
    // used by the jobs only, on their thread; goes before the thread is joined
    std::unique_ptr<HistoryRecorder> m_recorder;
    JobThread m_jobs{QStringLiteral("GO/NG history")};
};
