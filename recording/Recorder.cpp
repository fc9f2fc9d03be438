/*
 * Turns the session's replies and link events into rows and notes for the writer on the link's
 * thread. Each reading or note is stamped through readClock(), which may add a note for a clock
 * change. Replies go through the assembler into takeReading(), which notes unexplained gaps and
 * lets the pacer choose rows. Failures and status changes come back from the writer's threads as
 * queued calls, tagged with the recording number so that a late failure of an earlier recording is
 * ignored.
 */
#include "Recorder.h"

#include "RecordingFormat.h"

#include <QDateTime>
#include <QDir>

#include <chrono>

namespace {

// While recording, the status is checked once a second so that the file size shown keeps up with
// the writes.
constexpr int kStatusRefreshMs = 1000;

qint64 monotonicMs()
{
    return std::chrono::duration_cast<std::chrono::milliseconds>(
               std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

} // namespace

// `m_pacer` is built from `m_settings`, which is declared before it and so already read.
Recorder::Recorder(const QString& dataFolder, QObject* parent, Clock clock, const Timing& timing,
                   Clock monotonic)
    : QObject(parent), m_dataFolder(dataFolder), m_folder(folderIn(dataFolder)),
      m_clock(clock ? clock : Clock(&QDateTime::currentMSecsSinceEpoch)),
      m_monotonic(monotonic ? std::move(monotonic)
                  : clock   ? std::move(clock)
                            : Clock(&monotonicMs)),
      m_timing(timing), m_settings(readRecordingSettings(recordingSettingsPath(dataFolder))),
      m_pacer(m_settings.rowIntervalSeconds)
{
    // The writer's threads report through the event loop of this object's thread.
    m_writer = std::make_unique<RecordingWriter>(
        m_folder, timing.syncIntervalMs,
        [this](quint64 recording, const QString& error, const QString& keptIn) {
            // The recording number travels with the error so that takeFailure() can drop a failure
            // of a recording that has since ended.
            QMetaObject::invokeMethod(
                this, [this, recording, error, keptIn] { takeFailure(recording, error, keptIn); },
                Qt::QueuedConnection);
        },
        [this] {
            QMetaObject::invokeMethod(this, &Recorder::refreshStatus, Qt::QueuedConnection);
        });
    m_writer->setFileLimit(m_settings.fileLimitBytes());
    m_statusTimer.setInterval(kStatusRefreshMs);
    connect(&m_statusTimer, &QTimer::timeout, this, &Recorder::refreshStatus);
}

Recorder::~Recorder()
{
    // The closing note must reach the writer and the disk before the writer and its threads go
    // away.
    closeForExit();
    m_writer.reset();
}

QString Recorder::folderIn(const QString& dataFolder)
{
    return QDir(dataFolder).filePath(QStringLiteral("recordings"));
}

void Recorder::changeSettings(const RecordingSettings& settings)
{
    RecordingSettings changed = settings;
    // Record is kept as it is, so this never starts or stops a recording, and only a change of
    // rate or file limit counts as a change.
    changed.record = m_settings.record;
    if (changed == m_settings)
        return;
    m_settings = changed;
    // A new pacer has no last stretch, so the next reading becomes a row.
    m_pacer = RowPacer(m_settings.rowIntervalSeconds);
    m_writer->setFileLimit(m_settings.fileLimitBytes());
    saveSettings();
}

void Recorder::resumeAtStart()
{
    m_writer->closeUnfinished(readClock());
    if (m_settings.record && !m_recording)
        start(RecordingFormat::programStarted(m_settings.rowIntervalSeconds));
}

void Recorder::setRecording(bool on)
{
    if (on != m_recording) {
        if (on)
            start(RecordingFormat::recordingStarted(m_settings.rowIntervalSeconds));
        else
            stop(RecordingFormat::recordingStopped());
    }
    // Also after a failure has stopped the recording, the saved Record stays on until the operator
    // turns it off here.
    if (m_settings.record != on) {
        m_settings.record = on;
        saveSettings();
    }
}

void Recorder::closeForExit()
{
    if (m_recording)
        stop(RecordingFormat::programClosed());
    m_writer->waitUntilSynced();
}

void Recorder::start(const QString& note)
{
    // The new number makes failures still queued for the last recording stale. The assembler,
    // pacer, gap and clock state start over, so nothing of that recording carries into this one.
    ++m_recordingNumber;
    m_recording = true;
    m_failureReported = false;
    m_stopReason.clear();
    m_assembler.takePartial();
    m_pacer.restart();
    m_lastReadingTime.reset();
    m_noteSinceReading = false;
    m_clockWatch.reset();
    m_writer->begin(m_recordingNumber, readClock(), note);
    m_statusTimer.start();
    Q_EMIT recordingChanged(true);
    Q_EMIT statusChanged();
}

void Recorder::stop(const QString& note)
{
    // The end time is read first; any clock note it adds and the partial reading are written
    // before the closing note.
    const qint64 time = readClock();
    takePartialReading();
    m_writer->end(time, note);
    m_recording = false;
    m_statusTimer.stop();
    Q_EMIT recordingChanged(false);
    Q_EMIT statusChanged();
}

void Recorder::takeMeasured(Quantity quantity, const PerChannel<double>& values)
{
    if (!m_recording)
        return;
    // With `gapMs` 5000, voltages at 1000 and currents at 7000 are 6000 apart, so the voltages end
    // as a reading of their own.
    const qint64 now = readClock();
    // half a reading from before a pause is no part of the cycle that follows it
    if (const std::optional<qint64> begun = m_assembler.partialTime();
        begun && now - *begun > m_timing.gapMs)
        takePartialReading();
    if (const std::optional<TrendRow> reading = m_assembler.take(quantity, values, now))
        takeReading(*reading);
}

void Recorder::takeReading(const TrendRow& reading)
{
    // a pause that nothing else explains is a gap too
    if (m_lastReadingTime && !m_noteSinceReading &&
        reading.time - *m_lastReadingTime > m_timing.gapMs) {
        m_writer->addNote(reading.time,
                          RecordingFormat::noReadings(reading.time - *m_lastReadingTime));
        m_pacer.restart();
    }
    m_lastReadingTime = reading.time;
    m_noteSinceReading = false;
    if (m_pacer.admits(reading.time))
        m_writer->addRow(reading);
}

void Recorder::takePartialReading()
{
    if (const std::optional<TrendRow> reading = m_assembler.takePartial())
        takeReading(*reading);
}

void Recorder::addNote(const QString& text)
{
    addNote(readClock(), text);
}

void Recorder::addNote(qint64 time, const QString& text)
{
    // The reading begun is written first, so the note follows the values it came after; the pacer
    // restarts so that the next reading becomes a row.
    takePartialReading();
    m_writer->addNote(time, text);
    m_noteSinceReading = true;
    m_pacer.restart();
}

// A clock set back gives the rows after it earlier times than those before it, a clock set
// forward a jump that is no pause in the readings: the note tells a reader of the file why, and
// breaks the curves there.
qint64 Recorder::readClock()
{
    const qint64 time = m_clock();
    const std::optional<qint64> step = m_clockWatch.take(time, m_monotonic());
    // Clock changes are noted only while recording, with the new time, and before the reading or
    // note that asked for the time.
    if (step && m_recording)
        addNote(time, *step < 0 ? RecordingFormat::clockSetBack(-*step)
                                : RecordingFormat::clockSetForward(*step));
    return time;
}

void Recorder::takeLinkLost()
{
    m_linkLost = true;
    if (m_recording)
        addNote(RecordingFormat::linkLost());
}

void Recorder::takeLinkBack()
{
    // Only a return after a loss gets a note, so repeated returns give at most one.
    if (!std::exchange(m_linkLost, false))
        return;
    if (m_recording)
        addNote(RecordingFormat::linkBack());
}

void Recorder::saveSettings()
{
    // Runs on the writer's thread with copies of the path and settings, so later changes here do
    // not alter what is written; an error comes back as a queued signal.
    m_writer->run([this, path = recordingSettingsPath(m_dataFolder), settings = m_settings] {
        const QString error = writeRecordingSettings(path, settings);
        if (!error.isEmpty())
            QMetaObject::invokeMethod(
                this, [this, error] { Q_EMIT settingsNotSaved(error); }, Qt::QueuedConnection);
    });
}

void Recorder::takeFailure(quint64 recording, const QString& error, const QString& keptIn)
{
    // Each recording's failure is reported at most once, and only for the current recording.
    if (recording != m_recordingNumber || m_failureReported)
        return;
    m_failureReported = true;
    m_stopReason = error;
    // If the operator already stopped the recording, recordingChanged is not sent again.
    if (m_recording) {
        m_recording = false;
        m_statusTimer.stop();
        Q_EMIT recordingChanged(false);
    }
    Q_EMIT statusChanged();
    // Where no file was made, the error says so, and there is nothing to keep.
    Q_EMIT failed(keptIn.isEmpty() ? error
                                   : tr("Recording has stopped: %1\nWhat was recorded up to "
                                        "then is kept in \"%2\".")
                                         .arg(error, QDir::toNativeSeparators(keptIn)));
}

Recorder::Status Recorder::status() const
{
    const RecordingWriter::Status written = m_writer->status();
    Status status;
    status.recording = m_recording;
    status.stopReason = m_stopReason;
    // The file and its size are shown only while recording.
    if (m_recording) {
        status.filePath = written.filePath;
        status.fileBytes = written.fileBytes;
    }
    return status;
}

void Recorder::refreshStatus()
{
    const RecordingWriter::Status written = m_writer->status();
    // The status is announced only when the file or its size differs from what was last shown.
    if (written.filePath == m_shownStatus.filePath && written.fileBytes == m_shownStatus.fileBytes)
        return;
    m_shownStatus = written;
    Q_EMIT statusChanged();
}
