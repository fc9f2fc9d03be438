#pragma once

#include <QByteArray>
#include <QSaveFile>
#include <QString>

#include <functional>

class QIODevice;

// The one checked way the program writes a file whole. The bytes go to a temporary file beside
// the file at `path`, unbuffered so that every failed write (a full disk, a file-size limit) is
// seen at once, are forced to the disk, and only then does the temporary file replace the old
// one. On any failure, and when the writing is given up, the old file stays as it was, byte for
// byte, and no temporary file is left. Errors name the full path and the system's reason.
class WholeFileWriter
{
public:
    explicit WholeFileWriter(const QString& path);
    // Writing that was neither committed nor given up is given up.
    ~WholeFileWriter();
    WholeFileWriter(const WholeFileWriter&) = delete;
    WholeFileWriter& operator=(const WholeFileWriter&) = delete;

    // Opens the temporary file; "" or the error.
    QString open();
    // Writes the next piece of the content; false when it fell short (error() says why, and
    // the writing has been given up).
    bool write(const QByteArray& bytes);
    // The temporary file, for writers that write to a device themselves. After a write to it
    // fell short, failed() gives the error.
    QIODevice& device() { return m_file; }
    // A write to device() fell short: the writing is given up; returns the error, with the
    // system's reason for that write.
    QString failed();
    // Forces the content to the disk and puts it in place of the old file; "" or the error.
    QString commit();
    // Takes back what was written; the old file stays.
    void giveUp();

    const QString& error() const { return m_error; }

private:
    QString m_path;
    QSaveFile m_file;
    QString m_error;
};

// Writes `bytes` as the whole new content of the file at `path` (WholeFileWriter). Returns an
// empty text, or the error.
QString writeWholeFile(const QString& path, const QByteArray& bytes);

// How a content writer ended.
enum class ContentWritten
{
    Done,
    Failed,   // a write to the device fell short
    Cancelled // the operator stopped it
};

// The same for content too large to hold in memory: `write` writes it piece by piece to the
// device it is given and checks every write. A cancelled write leaves the old file as it was
// and returns an empty text, like a written one.
QString writeWholeFile(const QString& path,
                       const std::function<ContentWritten(QIODevice& file)>& write);
