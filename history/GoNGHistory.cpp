#include "GoNGHistory.h"

#include "HistoryRecorder.h"

GoNGHistory::GoNGHistory(const QString& dataFolder, QObject* parent)
    : QObject(parent), m_dataFolder(dataFolder),
      m_settings(readHistorySettings(historySettingsPath(dataFolder)))
{
    m_retry.setInterval(kRetryIntervalMs);
    connect(&m_retry, &QTimer::timeout, this, &GoNGHistory::retry);
    // Runs an earlier session left in the outbox are delivered now.
    m_jobs.post([this, outbox = historyOutboxPath(dataFolder), target = target()] {
        m_recorder = std::make_unique<HistoryRecorder>(outbox, target);
    });
    retry();
}

GoNGHistory::~GoNGHistory()
{
    // the jobs still waiting keep their runs in the outbox, for the next start to deliver
    m_closing = true;
    m_jobs.post([this] { m_recorder.reset(); });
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
    post([target = target()](HistoryRecorder& recorder) {
        recorder.setTarget(target);
        recorder.deliver();
    });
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
    post([run](HistoryRecorder& recorder) { recorder.record(run); });
}

void GoNGHistory::retry()
{
    post([](HistoryRecorder& recorder) { recorder.deliver(); });
}

void GoNGHistory::post(std::function<void(HistoryRecorder&)> job)
{
    ++m_busy;
    m_jobs.post([this, job = std::move(job)] {
        if (m_closing)
            m_recorder->holdBackServer();
        job(*m_recorder);
        QMetaObject::invokeMethod(
            this,
            [this, waiting = m_recorder->waiting(), reason = m_recorder->reason(),
             probe = m_recorder->lastProbe()] { handled(waiting, reason, probe); },
            Qt::QueuedConnection);
    });
}

void GoNGHistory::handled(int waiting, const QString& reason, ServerProbe::Outcome probe)
{
    --m_busy;
    if (waiting > 0)
        m_retry.start();
    else
        m_retry.stop();
    if (waiting != m_waiting || reason != m_reason) {
        m_waiting = waiting;
        m_reason = reason;
        Q_EMIT waitingChanged(waiting, reason);
    }
    const bool wantsPassword =
        probe == ServerProbe::PasswordMissing || probe == ServerProbe::PasswordRefused;
    if (wantsPassword && !m_passwordAsked) {
        m_passwordAsked = true;
        Q_EMIT passwordWanted(reason);
    }
}
