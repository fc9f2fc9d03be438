#include "FileWriter.h"

#include <QCoreApplication>
#include <QFileInfo>

#include <cerrno>

#ifdef Q_OS_UNIX
#include <unistd.h>
#endif

namespace {

// Forces the written bytes to the disk, so that the renamed file holds them even after a
// power cut.
bool syncFile(QSaveFile& file)
{
#ifdef Q_OS_UNIX
    return ::fsync(file.handle()) == 0;
#else
    return file.flush();
#endif
}

// The reason of a failed operation: the file's own text, or the system's for the error number
// the operation left when the file has none to give (a write cut short by a size limit).
QString failureReason(const QSaveFile& file, int errorNumber)
{
    const QString text = file.errorString();
    const bool saysNothing =
        text.isEmpty() || text.compare(QLatin1String("Unknown error"), Qt::CaseInsensitive) == 0;
    return saysNothing && errorNumber != 0 ? qt_error_string(errorNumber) : text;
}

QString writeError(const QString& path, const QString& reason)
{
    return QCoreApplication::translate("FileWriter", "Cannot write \"%1\": %2")
        .arg(QFileInfo(path).absoluteFilePath(), reason);
}

} // namespace

WholeFileWriter::WholeFileWriter(const QString& path) : m_path(path), m_file(path) {}

WholeFileWriter::~WholeFileWriter()
{
    giveUp();
}

QString WholeFileWriter::open()
{
    errno = 0;
    if (!m_file.open(QIODevice::WriteOnly | QIODevice::Unbuffered))
        m_error = writeError(m_path, failureReason(m_file, errno));
    // a write to the device is checked against the system's error number it leaves
    errno = 0;
    return m_error;
}

bool WholeFileWriter::write(const QByteArray& bytes)
{
    errno = 0;
    if (m_file.write(bytes) == bytes.size())
        return true;
    failed();
    return false;
}

QString WholeFileWriter::failed()
{
    m_error = writeError(m_path, failureReason(m_file, errno));
    giveUp();
    return m_error;
}

QString WholeFileWriter::commit()
{
    errno = 0;
    if (!m_file.flush() || !syncFile(m_file))
        return failed();
    errno = 0;
    if (!m_file.commit())
        m_error = writeError(m_path, failureReason(m_file, errno));
    return m_error;
}

void WholeFileWriter::giveUp()
{
    if (!m_file.isOpen())
        return;
    m_file.cancelWriting();
    m_file.commit(); // removes the temporary file
}

QString writeWholeFile(const QString& path, const QByteArray& bytes)
{
    return writeWholeFile(path, [&bytes](QIODevice& file) {
        return file.write(bytes) == bytes.size() ? ContentWritten::Done : ContentWritten::Failed;
    });
}

QString writeWholeFile(const QString& path,
                       const std::function<ContentWritten(QIODevice& file)>& write)
{
    WholeFileWriter file(path);
    if (QString error = file.open(); !error.isEmpty())
        return error;
    switch (write(file.device())) {
    case ContentWritten::Cancelled:
        file.giveUp();
        return {};
    case ContentWritten::Failed:
        return file.failed();
    case ContentWritten::Done:
        break;
    }
    return file.commit();
}
