#pragma once

#include "HistoryRun.h"
#include "HistorySettings.h"
#include "JobThread.h"
#include "ServerCallGuard.h"
#include "ServerProbe.h"

#include <QElapsedTimer>
#include <QObject>
#include <QTimer>

#include <memory>

// The times the history works by; tests make them shorter.
struct HistoryTimeLimits
{
    // a server operation (connecting included) that gets no answer within this is given up
    int serverAnswerMs = kServerAnswerLimitMs;
    // runs that wait for the history are tried again this often
    int retryIntervalMs = 30000;
    // runs that have waited this long are shown as waiting, though nothing failed yet
    int noticeAfterMs = 1000;
    // how long a close lets the run in flight reach the history before it is cut off
    int closeGraceMs = 1000;
    // how long a close waits for a delivery it has cut off before leaving it behind
    int letGoMs = 500;
};

// The bench's GO/NG run history: where runs are kept (the local history file or a server, as
// the history's settings file says), the serial number of the unit under test, and the keeping
// itself. A finished run goes on the bench's disk at once, on a thread and a connection of its
// own (RunKeeper); the delivery to a server takes it from there on another (OutboxDelivery), so
// that neither a slow disk nor a server that hangs ever holds up the serial link, the window, a
// run made meanwhile, or the end of the program. Runs that wait for the history are tried again
// every retryIntervalMs; those still waiting when the program ends are delivered after its next
// start.
class GoNGHistory : public QObject
{
    Q_OBJECT
public:
    // `dataFolder` holds the settings file and the result folder with the local history and the
    // outbox.
    explicit GoNGHistory(const QString& dataFolder, const HistoryTimeLimits& limits = {},
                         QObject* parent = nullptr);
    // Closes (close()), then returns once every run taken is on disk. A delivery that does not
    // end within the close's grace is cut off: its run stays in the outbox.
    ~GoNGHistory() override;

    const QString& dataFolder() const { return m_dataFolder; }
    const HistoryTimeLimits& limits() const { return m_limits; }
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
    // The program is closing: delivery ends once the run in flight has reached the history, and
    // what waits stays in the outbox for the next start. Runs recorded later are still kept.
    void close();

    // Runs the history does not hold yet, once they have waited noticeAfterMs or something
    // failed, and why.
    int waiting() const { return m_shownRuns; }
    const QString& waitingReason() const { return m_shownReason; }
    // Whether runs taken or deliveries asked for are still being handled.
    bool isBusy() const { return m_busy > 0; }

Q_SIGNALS:
    void serialNumberChanged(const QString& serialNumber);
    void waitingChanged(int runs, const QString& reason);
    // The server wants a password it did not get, or refused the one it got. Emitted once until
    // the operator gives a password again, so that a refused or cancelled prompt is not repeated.
    void passwordWanted(const QString& reason);

private:
    struct Keeping;
    struct Delivering;

    void keep(std::function<void(class RunKeeper&)> job);
    void kept(qint64 outboxRuns, int held, const QString& reason);
    void requestDelivery();
    void delivered(qint64 outboxRuns, const QString& reason);
    void deliveryEnded(qint64 outboxRuns, const QString& reason, ServerProbe::Outcome probe);
    void showWaiting();
    QString writeSettings();

    const HistoryTimeLimits m_limits;
    QString m_dataFolder;
    HistorySettings m_settings;
    QString m_password;
    QString m_serialNumber;
    qint64 m_outboxRuns = 0;
    int m_heldRuns = 0;
    QString m_keepingReason;
    QString m_deliveryReason;
    bool m_noticeDue = false; // runs have waited noticeAfterMs
    int m_shownRuns = 0;
    QString m_shownReason;
    int m_busy = 0;
    bool m_passwordAsked = false;
    bool m_closing = false;
    QElapsedTimer m_closeClock;
    QTimer m_retry;
    QTimer m_notice;
    // shared with the jobs of the threads, which may outlive this object when let go
    std::shared_ptr<Keeping> m_keeping;
    std::shared_ptr<Delivering> m_delivering;
    JobThread m_keeper{QStringLiteral("GO/NG history keeper")};
    JobThread m_delivery{QStringLiteral("GO/NG history delivery")};
};
