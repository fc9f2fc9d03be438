#include "TextExport.h"

#include <QSaveFile>
#include <QTextCodec>

#include <cerrno>

namespace {

// Gathers lines and writes them out encoded a chunk at a time, so that the memory an export
// takes does not grow with the number of records.
class EncodedLines
{
public:
    EncodedLines(QIODevice& file, const QTextCodec& codec) : m_file(file), m_codec(codec) {}

    bool Add(const QString& line)
    {
        m_pending += line;
        m_pending += QLatin1String("\r\n");
        return m_pending.size() < kChunkCharacters || Flush();
    }

    bool Flush()
    {
        const QByteArray bytes = m_codec.fromUnicode(m_pending);
        m_pending.clear();
        errno = 0;
        if (m_file.write(bytes) == bytes.size())
            return true;
        // A write cut short (a full disk, a size limit) leaves the file with no reason to give;
        // the system's is in errno.
        m_error = qt_error_string(errno);
        return false;
    }

    // why writing failed, or "" when the file has to say
    QString Error() const { return m_error; }

private:
    static constexpr int kChunkCharacters = 1 << 16;

    QIODevice& m_file;
    const QTextCodec& m_codec;
    QString m_pending;
    QString m_error;
};

} // namespace

QString WriteTextExport(const ExportSource& source, const TextExportFormat& format,
                        const QString& path, ExportProgress* progress)
{
    // QSaveFile writes beside the old file and replaces it only on commit; an uncommitted file
    // is thrown away when it goes out of scope.
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return CannotWriteError(path, file.errorString());
    EncodedLines lines(file, *format.codec);
    const bool written =
        lines.Add(ColumnTitles(source).join(format.separator)) &&
        WalkRecords(
            source, progress,
            [&](int row) { return lines.Add(RecordTexts(source, row).join(format.separator)); }) &&
        lines.Flush() && file.commit();
    if (written)
        return {};
    return CannotWriteError(path, lines.Error().isEmpty() ? file.errorString() : lines.Error());
}
