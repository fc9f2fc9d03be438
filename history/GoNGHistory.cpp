#include "GoNGHistory.h"

#include "OutboxDelivery.h"
#include "RunKeeper.h"

#include <atomic>
#include <climits>

// What the keeping thread's jobs use; the keeper itself is used on that thread only.
struct GoNGHistory::Keeping
{
    explicit Keeping(GoNGHistory* owner) : answers(owner) {}

    AnswerOutlet answers;
    std::unique_ptr<RunKeeper> keeper;
};

// What the delivery thread's jobs use; the delivery itself is used on that thread only.
struct GoNGHistory::Delivering
{
    Delivering(GoNGHistory* owner, int answerLimitMs)
        : answers(owner), guard(std::make_shared<ServerCallGuard>(answerLimitMs))
    {
    }

    AnswerOutlet answers;
    std::shared_ptr<ServerCallGuard> guard;
    std::atomic_bool closing{false};
    std::atomic_bool requested{false}; // a delivery is posted and has not started yet
    std::unique_ptr<OutboxDelivery> delivery;
};

GoNGHistory::GoNGHistory(const QString& dataFolder, const HistoryTimeLimits& limits,
                         QObject* parent)
    : QObject(parent), m_limits(limits), m_dataFolder(dataFolder),
      m_settings(readHistorySettings(historySettingsPath(dataFolder))),
      m_keeping(std::make_shared<Keeping>(this)),
      m_delivering(std::make_shared<Delivering>(this, limits.serverAnswerMs))
{
    m_retry.setInterval(limits.retryIntervalMs);
    connect(&m_retry, &QTimer::timeout, this, &GoNGHistory::retry);
    m_notice.setSingleShot(true);
    m_notice.setInterval(limits.noticeAfterMs);
    connect(&m_notice, &QTimer::timeout, this, [this] {
        m_noticeDue = true;
        showWaiting();
    });
    const QString outbox = historyOutboxPath(dataFolder);
    m_keeping->keeper = std::make_unique<RunKeeper>(outbox, target());
    m_delivering->delivery =
        std::make_unique<OutboxDelivery>(outbox, target(), m_delivering->guard);
    // runs an earlier session left in the outbox are delivered now
    requestDelivery();
}

GoNGHistory::~GoNGHistory()
{
    close();
    m_keeping->answers.close();
    m_delivering->answers.close();
    // The run in flight has what is left of the grace to reach the history; then its server
    // call is cut off, and the run stays in the outbox.
    const qint64 graceLeft = qMax<qint64>(0, m_limits.closeGraceMs - m_closeClock.elapsed());
    if (!m_delivery.waitForJobs(int(graceLeft)))
        m_delivering->guard->interrupt();
    m_delivery.post([delivering = m_delivering] { delivering->delivery.reset(); });
    // What no guard can cut off (the database driver's own connection attempt, a host name
    // being looked up) is left behind: the process ends without it.
    m_delivery.finish(m_limits.letGoMs);
    // every run taken is on disk before the history goes
    m_keeper.post([keeping = m_keeping] { keeping->keeper.reset(); });
    m_keeper.finish(-1);
}

HistoryTarget GoNGHistory::target() const
{
    return targetOf(m_settings, m_dataFolder, m_password);
}

QString GoNGHistory::applySettings(const HistorySettings& settings, const QString& password)
{
    m_settings = settings;
    if (!password.isEmpty())
        m_password = password;
    m_passwordAsked = false;
    keep([target = target()](RunKeeper& keeper) { keeper.setTarget(target); });
    m_delivery.post([delivering = m_delivering, target = target()] {
        delivering->delivery->setTarget(target);
    });
    requestDelivery();
    return writeSettings();
}

QString GoNGHistory::setAskSerialEachRun(bool ask)
{
    if (m_settings.askSerialEachRun == ask)
        return {};
    m_settings.askSerialEachRun = ask;
    return writeSettings();
}

void GoNGHistory::setPassword(const QString& password)
{
    applySettings(m_settings, password);
}

QString GoNGHistory::writeSettings()
{
    return writeHistorySettings(historySettingsPath(m_dataFolder), m_settings);
}

void GoNGHistory::setSerialNumber(const QString& serialNumber)
{
    if (serialNumber == m_serialNumber)
        return;
    m_serialNumber = serialNumber;
    Q_EMIT serialNumberChanged(serialNumber);
}

void GoNGHistory::record(const HistoryRun& run)
{
    keep([run](RunKeeper& keeper) { keeper.keep(run); });
}

void GoNGHistory::retry()
{
    if (m_heldRuns > 0)
        keep([](RunKeeper& keeper) { keeper.keepHeld(); });
    requestDelivery();
}

void GoNGHistory::close()
{
    if (m_closing)
        return;
    m_closing = true;
    m_delivering->closing = true;
    m_retry.stop();
    m_closeClock.start();
}

void GoNGHistory::keep(std::function<void(RunKeeper&)> job)
{
    ++m_busy;
    m_keeper.post([this, keeping = m_keeping, job = std::move(job)] {
        RunKeeper& keeper = *keeping->keeper;
        job(keeper);
        keeping->answers.post([this, outboxRuns = keeper.outboxRuns(), held = keeper.held(),
                               reason = keeper.reason()] { kept(outboxRuns, held, reason); });
    });
}

void GoNGHistory::kept(qint64 outboxRuns, int held, const QString& reason)
{
    --m_busy;
    m_outboxRuns = outboxRuns;
    m_heldRuns = held;
    m_keepingReason = reason;
    showWaiting();
    if (outboxRuns > 0)
        requestDelivery();
}

// One delivery at a time is posted: requests made while it waits to start are served by it.
void GoNGHistory::requestDelivery()
{
    if (m_closing || m_delivering->requested.exchange(true))
        return;
    ++m_busy;
    m_delivery.post([this, delivering = m_delivering] {
        delivering->requested = false;
        OutboxDelivery& delivery = *delivering->delivery;
        delivery.deliver([&](qint64 outboxRuns) {
            delivering->answers.post(
                [this, outboxRuns, reason = delivery.reason()] { delivered(outboxRuns, reason); });
            return !delivering->closing;
        });
        delivering->answers.post(
            [this, outboxRuns = delivery.waiting(), reason = delivery.reason(),
             probe = delivery.lastProbe()] { deliveryEnded(outboxRuns, reason, probe); });
    });
}

void GoNGHistory::delivered(qint64 outboxRuns, const QString& reason)
{
    m_outboxRuns = outboxRuns;
    m_deliveryReason = reason;
    showWaiting();
}

void GoNGHistory::deliveryEnded(qint64 outboxRuns, const QString& reason,
                                ServerProbe::Outcome probe)
{
    --m_busy;
    // a run the local history file could not take has reached it now
    if (reason.isEmpty() && m_heldRuns == 0)
        m_keepingReason.clear();
    delivered(outboxRuns, reason);
    if (outboxRuns > 0 && !m_closing)
        m_retry.start();
    else
        m_retry.stop();
    const bool wantsPassword =
        probe == ServerProbe::PasswordMissing || probe == ServerProbe::PasswordRefused;
    if (wantsPassword && !m_passwordAsked) {
        m_passwordAsked = true;
        Q_EMIT passwordWanted(reason);
    }
}

// Runs on their way show once something failed, or once they have waited noticeAfterMs: a run
// that reaches the history at once is never shown as waiting.
void GoNGHistory::showWaiting()
{
    const int runs = int(qMin<qint64>(m_outboxRuns + m_heldRuns, INT_MAX));
    const QString& failure = m_keepingReason.isEmpty() ? m_deliveryReason : m_keepingReason;
    if (runs == 0) {
        m_notice.stop();
        m_noticeDue = false;
    } else if (failure.isEmpty() && !m_noticeDue && !m_notice.isActive()) {
        m_notice.start();
    }
    const bool shown = runs > 0 && (!failure.isEmpty() || m_noticeDue);
    const int shownRuns = shown ? runs : 0;
    const QString reason = !shown               ? QString()
                           : !failure.isEmpty() ? failure
                                                : tr("On their way to %1").arg(target().describe());
    if (shownRuns == m_shownRuns && reason == m_shownReason)
        return;
    m_shownRuns = shownRuns;
    m_shownReason = reason;
    Q_EMIT waitingChanged(shownRuns, reason);
}
