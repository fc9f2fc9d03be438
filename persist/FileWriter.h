#pragma once

#include <QByteArray>
#include <QString>

#include <functional>

class QIODevice;

// Writes `bytes` as the whole new content of the file at `path`. The bytes go to a temporary
// file beside it, unbuffered so that every failed write (a full disk, a file-size limit) is seen
// at once, are forced to the disk, and only then does the temporary file replace the old one.
// On any failure the old file stays as it was, byte for byte, and no temporary file is left.
// Returns an empty text, or the error naming the full path and the system's reason.
QString WriteWholeFile(const QString& path, const QByteArray& bytes);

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
QString WriteWholeFile(const QString& path,
                       const std::function<ContentWritten(QIODevice& file)>& write);
