/*
 * Writes export lines as delimited text: they gather in a pending string, which is encoded with
 * the format's codec and handed to the whole-file writer a chunk at a time. finish() writes out
 * the rest and commits the file, and abandon() gives it up.
 */
#include "TextExport.h"

#include <QTextCodec>

namespace {

// 65,536 characters; the pending text is written out once it reaches this size.
constexpr int kChunkCharacters = 1 << 16;

} // namespace

TextExportJob::TextExportJob(ExportSource source, TextExportFormat format, QString path)
    : ExportJob(std::move(source)), m_format(format), m_file(path)
{
}

bool TextExportJob::open()
{
    const QString error = m_file.open();
    return error.isEmpty() || fail(error);
}

bool TextExportJob::writeLine(int, const QStringList& texts)
{
    m_pending += texts.join(m_format.separator);
    m_pending += QLatin1String("\r\n");
    // Writes only when the pending text has reached the chunk size; smaller amounts wait for the
    // next line or for finish().
    return m_pending.size() < kChunkCharacters || flush();
}

bool TextExportJob::finish()
{
    if (!flush())
        return false;
    const QString error = m_file.commit();
    return error.isEmpty() || fail(error);
}

void TextExportJob::abandon()
{
    m_file.giveUp();
}

bool TextExportJob::flush()
{
    // The text is encoded only when it is written out, a chunk at a time.
    const QByteArray bytes = m_format.codec->fromUnicode(m_pending);
    m_pending.clear();
    return m_file.write(bytes) || fail(m_file.error());
}

QString writeTextExport(const ExportSource& source, const TextExportFormat& format,
                        const QString& path, ExportProgress* progress)
{
    TextExportJob job(source, format, path);
    return runToEnd(job, progress);
}
