#include "FileWriter.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QSaveFile>

#include <cerrno>

#ifdef Q_OS_UNIX
#include <unistd.h>
#endif

namespace {

// Forces the written bytes to the disk, so that the renamed file holds them even after a
// power cut.
bool Sync(QSaveFile& file)
{
#ifdef Q_OS_UNIX
    return ::fsync(file.handle()) == 0;
#else
    return file.flush();
#endif
}

// The reason of a failed operation: the file's own text, or the system's for the error number
// the operation left when the file has none to give (a write cut short by a size limit).
QString Reason(const QSaveFile& file, int errorNumber)
{
    const QString text = file.errorString();
    const bool saysNothing =
        text.isEmpty() || text.compare(QLatin1String("Unknown error"), Qt::CaseInsensitive) == 0;
    return saysNothing && errorNumber != 0 ? qt_error_string(errorNumber) : text;
}

QString WriteError(const QString& path, const QString& reason)
{
    return QCoreApplication::translate("FileWriter", "Cannot write \"%1\": %2")
        .arg(QFileInfo(path).absoluteFilePath(), reason);
}

} // namespace

QString WriteWholeFile(const QString& path, const QByteArray& bytes)
{
    return WriteWholeFile(path, [&bytes](QIODevice& file) {
        return file.write(bytes) == bytes.size() ? ContentWritten::Done : ContentWritten::Failed;
    });
}

QString WriteWholeFile(const QString& path,
                       const std::function<ContentWritten(QIODevice& file)>& write)
{
    QSaveFile file(path);
    errno = 0;
    if (!file.open(QIODevice::WriteOnly | QIODevice::Unbuffered))
        return WriteError(path, Reason(file, errno));
    errno = 0;
    const ContentWritten written = write(file);
    if (written == ContentWritten::Cancelled) {
        file.cancelWriting();
        return {};
    }
    if (written == ContentWritten::Failed || !file.flush() || !Sync(file)) {
        const QString reason = Reason(file, errno);
        file.cancelWriting();
        return WriteError(path, reason);
    }
    errno = 0;
    if (!file.commit())
        return WriteError(path, Reason(file, errno));
    return {};
}
