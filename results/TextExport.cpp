#include "TextExport.h"

#include <QTextCodec>

#include <cerrno>

namespace {

constexpr int kChunkCharacters = 1 << 16;

} // namespace

TextExportJob::TextExportJob(ExportSource source, TextExportFormat format, QString path)
    : ExportJob(std::move(source)), m_format(format), m_path(std::move(path)), m_file(m_path)
{
}

bool TextExportJob::Open()
{
    return m_file.open(QIODevice::WriteOnly) ||
           Fail(CannotWriteError(m_path, m_file.errorString()));
}

bool TextExportJob::WriteLine(int, const QStringList& texts)
{
    m_pending += texts.join(m_format.separator);
    m_pending += QLatin1String("\r\n");
    return m_pending.size() < kChunkCharacters || flush();
}

bool TextExportJob::Finish()
{
    if (!flush())
        return false;
    return m_file.commit() || Fail(CannotWriteError(m_path, m_file.errorString()));
}

void TextExportJob::Abandon()
{
    // the file written beside the old one is removed; the old one stays
    if (!m_file.isOpen())
        return;
    m_file.cancelWriting();
    m_file.commit();
}

bool TextExportJob::flush()
{
    const QByteArray bytes = m_format.codec->fromUnicode(m_pending);
    m_pending.clear();
    errno = 0;
    return m_file.write(bytes) == bytes.size() || failWriting();
}

bool TextExportJob::failWriting()
{
    // A write cut short (a full disk, a size limit) leaves the file with no reason to give; the
    // system's is in errno.
    const QString reason = errno != 0 ? qt_error_string(errno) : m_file.errorString();
    return Fail(CannotWriteError(m_path, reason));
}

QString WriteTextExport(const ExportSource& source, const TextExportFormat& format,
                        const QString& path, ExportProgress* progress)
{
    TextExportJob job(source, format, path);
    return RunToEnd(job, progress);
}
