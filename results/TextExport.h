#pragma once

#include "ExportSource.h"

#include <QChar>
#include <QString>

class QTextCodec;

struct TextExportFormat
{
    QChar separator;
    QTextCodec* codec = nullptr; // an 8-bit code page, as the settings files are written in
};

// Writes the source as delimited text to `path`: a line of the column titles, then one line per
// record of the records' display texts, the fields of a line separated by the separator (so a
// record whose last field is empty ends in one) and every line, the last too, ended by CR LF.
// A file already at `path` is replaced only once the new one is complete; on any failure it
// stays as it was. Returns "" or the error, which names the file and the system's reason.
QString WriteTextExport(const ExportSource& source, const TextExportFormat& format,
                        const QString& path, ExportProgress* progress);
