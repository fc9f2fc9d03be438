#pragma once

#include <QString>

// The recorder's settings, kept in "Recording.ini" in the data folder beside "Config.dat":
//
//     [Recording]
//     Record=true
//     RowIntervalSeconds=1
//     FileLimitMB=50
//
// A value that is missing or out of range reads as its default.
struct RecordingSettings
{
    static constexpr int kMaxRowIntervalSeconds = 3600;
    static constexpr int kMinFileLimitMB = 1;
    static constexpr int kMaxFileLimitMB = 2000;

    // Record was on when the operator last switched it: recording resumes at the next start
    bool record = false;
    // one row every this many seconds; 0: a row for every reading
    int rowIntervalSeconds = 1;
    // a new file begins before one would grow past this many MB (2^20 bytes)
    int fileLimitMB = 50;

    qint64 fileLimitBytes() const { return qint64(fileLimitMB) << 20; }
    bool operator==(const RecordingSettings& other) const
    {
        return record == other.record && rowIntervalSeconds == other.rowIntervalSeconds &&
               fileLimitMB == other.fileLimitMB;
    }
    bool operator!=(const RecordingSettings& other) const { return !(*this == other); }
};

// where the settings of the data folder `dataFolder` are kept
QString recordingSettingsPath(const QString& dataFolder);
// The settings in the file at `path`; the defaults when there is none.
RecordingSettings readRecordingSettings(const QString& path);
// Writes the file whole; returns an empty text or the error.
QString writeRecordingSettings(const QString& path, const RecordingSettings& settings);
