#pragma once

#include "ExportSource.h"
#include "FileWriter.h"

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
// The lines go out a chunk at a time as they are made, so memory does not grow with the records,
// through the program's checked writer (WholeFileWriter): a file already at `path` is replaced
// only by finish(), with the new one complete and on the disk; on any failure, and when
// abandoned, it stays as it was. Errors name the file and the system's reason.
class TextExportJob : public ExportJob
{
public:
    TextExportJob(ExportSource source, TextExportFormat format, QString path);

    bool finish() override;
    void abandon() override;

protected:
    bool open() override;
    bool writeLine(int line, const QStringList& texts) override;

private:
    bool flush();

    TextExportFormat m_format;
    WholeFileWriter m_file;
    QString m_pending;
};

// Runs a text export to its end at once; "" or the error.
QString writeTextExport(const ExportSource& source, const TextExportFormat& format,
                        const QString& path, ExportProgress* progress);
