#include "ResultRecording.h"

ResultRecording::ResultRecording(QString programDir, QString recorderName,
                                 GoNGResultStore::ResultRows rows, QDateTime recorded,
                                 Timing timing, QObject* parent)
    : QObject(parent), m_programDir(std::move(programDir)), m_recorderName(std::move(recorderName)),
      m_rows(std::move(rows)), m_time(std::move(recorded)), m_timing(timing)
{
    m_retry.setSingleShot(true);
    m_retry.setInterval(m_timing.retryIntervalMs);
    connect(&m_retry, &QTimer::timeout, this, &ResultRecording::attempt);
}

void ResultRecording::record()
{
    record(m_recorderName);
}

void ResultRecording::record(const QString& recorderName)
{
    if (m_recorded)
        return;
    m_recorderName = recorderName;
    m_retry.stop();
    m_waited.start();
    attempt();
}

void ResultRecording::attempt()
{
    const GoNGResultStore::StoreOutcome outcome = GoNGResultStore::store(
        m_programDir, m_recorderName, m_rows, m_time, m_timing.attemptTimeoutMs);
    if (outcome.error.isEmpty()) {
        m_recorded = true;
        Q_EMIT recorded(m_recorderName);
        return;
    }
    if (outcome.locked && m_waited.elapsed() + m_timing.retryIntervalMs < m_timing.lockWaitMs) {
        m_retry.start();
        return;
    }
    Q_EMIT failed(outcome.error);
}

QString ResultRecording::recordLastTime()
{
    m_retry.stop();
    if (m_recorded)
        return {};
    const QString error =
        GoNGResultStore::store(m_programDir, m_recorderName, m_rows, m_time).error;
    m_recorded = error.isEmpty();
    return error;
}
