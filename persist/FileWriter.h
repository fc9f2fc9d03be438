#pragma once

#include <QByteArray>
#include <QString>

// Writes `bytes` as the whole new content of the file at `path`. The bytes go to a temporary
// file beside it, unbuffered so that every failed write (a full disk, a file-size limit) is seen
// at once, are forced to the disk, and only then does the temporary file replace the old one.
// On any failure the old file stays as it was, byte for byte, and no temporary file is left.
// Returns an empty text, or the error naming the full path and the system's reason.
QString WriteWholeFile(const QString& path, const QByteArray& bytes);
