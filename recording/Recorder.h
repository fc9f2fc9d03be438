#pragma once

#include "Channels.h"
#include "ClockWatch.h"
#include "Quantity.h"
#include "ReadingRows.h"
#include "RecordingSettings.h"
#include "RecordingWriter.h"

#include <QObject>
#include <QTimer>

#include <array>
#include <functional>
#include <memory>
#include <optional>

// The waits of the recorder, in milliseconds (tests and benchmarks change them).
struct RecorderTiming
{
    int syncIntervalMs = 5000; // the longest a written row waits to be synced
    int gapMs = 5000;          // a longer pause in the readings gets a note (the reply time-out)
};

// Continuous recording of the readings to files in the folder "recordings" of the data folder.
// It takes the polled readings and the link's losses and returns as they happen, pairs each
// polling cycle's voltages and currents into one row, keeps every reading or one every N
// seconds, and notes the start and end of a recording, the program's start and close, a lost
// and a returned link, any pause in the readings longer than the reply time-out and a clock set
// back (the rows after it have earlier times than those before it). All file
// work runs on the writer's threads; this object, on the thread that serves the link, only
// hands it over.
//
// Record stays as the operator last set it, also across a restart: a recording that was on
// when the program closed or crashed resumes in a new file at the next start. A write error
// stops the recording; it is reported once, with the reason kept for the status.
class Recorder : public QObject
{
    Q_OBJECT
public:
    // the time of a reading, in milliseconds since the epoch
    using Clock = std::function<qint64()>;
    using Timing = RecorderTiming;

    struct Status
    {
        bool recording = false;
        QString filePath; // the file being written, once it exists
        qint64 fileBytes = 0;
        QString stopReason; // why the last recording stopped by itself
    };

    // Reads the settings of `dataFolder`; `clock` stamps the readings (the system's local
    // clock unless given). `monotonic`, a clock that no setting of the time moves, tells when
    // `clock` was set back: the system's monotonic clock unless given, or, where only `clock` is
    // given, `clock` itself, which then never seems set back.
    explicit Recorder(const QString& dataFolder, QObject* parent = nullptr, Clock clock = {},
                      const Timing& timing = Timing(), Clock monotonic = {});
    // Closes the recording as closeForExit() does.
    ~Recorder() override;

    static QString folderIn(const QString& dataFolder);
    const QString& folder() const { return m_folder; }

    const RecordingSettings& settings() const { return m_settings; }
    // Takes the rate and file limit of `settings` (Record stays) and saves them.
    void changeSettings(const RecordingSettings& settings);

    // The program has started: the files of recordings that were never ended (by a crash, a kill,
    // a power cut or a write error) get their closing note, and a recording that was on resumes.
    // Only with the data folder locked to this program, or another one's recording would be taken
    // for unfinished.
    void resumeAtStart();
    // The operator's Record; saved as the setting.
    void setRecording(bool on);
    bool isRecording() const { return m_recording; }
    // The program closes: the recording ends with a note and is on the disk when this returns;
    // the setting stays, so that it resumes at the next start.
    void closeForExit();

    // what the instrument session reports
    void takeMeasured(Quantity quantity, const PerChannel<double>& values);
    void takeLinkLost();
    void takeLinkBack();

    Status status() const;
    // Returns once every reading taken so far is written (the system has it).
    void waitUntilWritten() { m_writer->waitUntilWritten(); }
    FileSyncer::Statistics syncStatistics() const { return m_writer->syncStatistics(); }

Q_SIGNALS:
    void recordingChanged(bool on);
    // recording on or off, the file or its size changed
    void statusChanged();
    // The recording stopped by itself, once per recording: `message` tells the operator why and
    // which file keeps what was recorded.
    void failed(const QString& message);
    // the settings could not be saved
    void settingsNotSaved(const QString& error);

private:
    void start(const QString& note);
    void stop(const QString& note);
    void takeReading(const TrendRow& reading);
    void takePartialReading();
    // the time of a reading or note; notes a clock set back since the last time taken
    qint64 readClock();
    void addNote(qint64 time, const QString& text);
    void addNote(const QString& text);
    void saveSettings();
    void takeFailure(quint64 recording, const QString& error, const QString& keptIn);
    void refreshStatus();

    QString m_dataFolder;
    QString m_folder;
    Clock m_clock;
    Clock m_monotonic;
    ClockWatch m_clockWatch;
    Timing m_timing;
    RecordingSettings m_settings;

    bool m_recording = false;
    quint64 m_recordingNumber = 0;
    bool m_failureReported = false;
    QString m_stopReason;
    bool m_linkLost = false;

    ReadingAssembler m_assembler;
    RowPacer m_pacer;
    std::optional<qint64> m_lastReadingTime;
    bool m_noteSinceReading = false;

    RecordingWriter::Status m_shownStatus;
    QTimer m_statusTimer;
    std::unique_ptr<RecordingWriter> m_writer;
};
