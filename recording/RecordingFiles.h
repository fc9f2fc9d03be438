#pragma once

#include "PlotTimeText.h"
#include "TrendStore.h"

#include <QString>

#include <memory>

class DurableFile;
class FileSyncer;

// The files of the recordings in one folder, written on one thread. A recording begins a file
// named after its start time; a new file takes over at local midnight and before a file would
// grow past its size limit. Each file is whole on its own (header, column line, rows) and says
// in a note where it continues. Rows and notes are gathered until flush(), which hands them to
// the system in one write; the syncer puts them on the disk.
//
// Every operation returns an empty text or the error that stops the recording; after one, the
// caller abandons the recording, and every file keeps ending with a whole line.
class RecordingFiles
{
public:
    RecordingFiles(const QString& folder, FileSyncer& syncer);
    ~RecordingFiles();
    RecordingFiles(const RecordingFiles&) = delete;
    RecordingFiles& operator=(const RecordingFiles&) = delete;

    // A file grows up to `bytes`, but holds at least one row.
    void setFileLimit(qint64 bytes) { m_fileLimit = bytes; }

    // Begins a recording at `time` in a new file whose header holds `note`.
    QString begin(qint64 time, const QString& note);
    QString addRow(const TrendRow& row);
    void addNote(qint64 time, const QString& text);
    // Ends the recording with `note`; the file is synced and closed.
    QString end(qint64 time, const QString& note);
    // Hands the gathered lines to the system.
    QString flush();
    // Gives up the recording after an error: what was written is synced, and nothing more is.
    void abandon();

    // A file written until a crash, a kill, a power cut or a write error (a full disk) ends
    // without a closing note, maybe in the middle of a line: in every recording of the folder
    // that does, the partial line is cut off and a note at `time` says that the file was not
    // closed. Files that end as closed, and files other than recordings, are left as they are;
    // so is a file that cannot be read or written, whose partial last line readers leave out.
    // The file being written is left alone; so must be any other program's (the data folder is
    // locked to one program).
    void closeUnfinished(qint64 time);

    bool isRecording() const { return m_file != nullptr; }
    // the file being written and its size with the lines not yet flushed
    QString filePath() const;
    qint64 fileSize() const;

private:
    void removeStaleParts();
    QString openFile(qint64 time, const QString& note);
    QString cannotMakeFile(int errorNumber) const;
    void closeIfUnfinished(const QString& path, qint64 time);
    QString continueInNewFile(qint64 time);
    bool needsNewFile(qint64 time, qint64 bytes) const;

    QString m_folder;
    FileSyncer& m_syncer;
    qint64 m_fileLimit;
    std::shared_ptr<DurableFile> m_file;
    QByteArray m_pending;
    QByteArray m_line;
    qint64 m_rowsInFile = 0;
    qint64 m_dayStart = 0; // the local day of the file, [start, end)
    qint64 m_dayEnd = 0;
    PlotTimeWriter m_times;
};
