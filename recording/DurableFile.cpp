/*
 * DurableFile writes through a raw descriptor opened write-only in append mode. Per-platform
 * helpers give opening, sizing, writing, truncating, syncing and closing one set of names, so the
 * class code below is shared by both systems. The two factories create or open a file, and
 * append() loops over partial writes, cutting the file back to its last known size when a write
 * fails. Each error becomes a translated text that names the absolute native path and the system's
 * message. syncFolder() forces a folder's entries to the disk.
 */
#include "DurableFile.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>

#ifdef Q_OS_WIN
#include <io.h>
#include <share.h>
#else
#include <unistd.h>
#endif

namespace {

#ifdef Q_OS_WIN
// _SH_DENYWR keeps other writers out while the file is open; on failure the descriptor stays -1.
int openFile(const QString& path, int flags)
{
    int descriptor = -1;
    _wsopen_s(&descriptor, reinterpret_cast<const wchar_t*>(QDir::toNativeSeparators(path).utf16()),
              flags | _O_WRONLY | _O_APPEND | _O_BINARY, _SH_DENYWR, _S_IREAD | _S_IWRITE);
    return descriptor;
}
qint64 fileSize(int descriptor)
{
    struct _stat64 status;
    return _fstat64(descriptor, &status) == 0 ? status.st_size : -1;
}
long long writeSome(int descriptor, const char* data, qint64 size)
{
    // _write takes an unsigned count, so at most 1 GiB goes per call; append() loops for the rest,
    // so 3 GiB takes at least three calls.
    return _write(descriptor, data, unsigned(qMin<qint64>(size, 1 << 30)));
}
int truncateDescriptor(int descriptor, qint64 size)
{
    // Mapped to 0 or -1 to match ftruncate's convention.
    return _chsize_s(descriptor, size) == 0 ? 0 : -1;
}
int syncFile(int descriptor)
{
    return _commit(descriptor);
}
int closeDescriptor(int descriptor)
{
    return _close(descriptor);
}
// _O_EXCL with _O_CREAT fails on an existing path, so create() never replaces a file.
constexpr int kCreate = _O_CREAT | _O_EXCL;
#else
int openFile(const QString& path, int flags)
{
    int descriptor;
    // Retried while a signal interrupts the open. O_CLOEXEC keeps child processes from inheriting
    // the descriptor, and 0644 applies only when the file is created.
    do
        descriptor = ::open(QFile::encodeName(path).constData(),
                            flags | O_WRONLY | O_APPEND | O_CLOEXEC, 0644);
    while (descriptor < 0 && errno == EINTR);
    return descriptor;
}
qint64 fileSize(int descriptor)
{
    struct stat status
    {
    };
    return ::fstat(descriptor, &status) == 0 ? qint64(status.st_size) : -1;
}
long long writeSome(int descriptor, const char* data, qint64 size)
{
    // May write fewer bytes than asked for; append() advances and writes again.
    return ::write(descriptor, data, size_t(size));
}
int truncateDescriptor(int descriptor, qint64 size)
{
    return ::ftruncate(descriptor, off_t(size));
}
int syncFile(int descriptor)
{
    return ::fsync(descriptor);
}
int closeDescriptor(int descriptor)
{
    return ::close(descriptor);
}
// O_EXCL with O_CREAT makes the open fail if the path already exists.
constexpr int kCreate = O_CREAT | O_EXCL;
#endif

// The texts of this file, translated in the context "DurableFile".
struct Texts
{
    // Gives Texts a static tr() in the context "DurableFile", under which the QT_TRANSLATE_NOOP
    // texts of this file are marked.
    Q_DECLARE_TR_FUNCTIONS(DurableFile)
};

// `what` must hold %1 for the absolute native path and %2 for the system's message for
// `errorNumber`.
QString failure(const char* what, const QString& path, int errorNumber)
{
    return Texts::tr(what).arg(QDir::toNativeSeparators(QFileInfo(path).absoluteFilePath()),
                               qt_error_string(errorNumber));
}

} // namespace

DurableFile::DurableFile(int descriptor, const QString& path, qint64 size)
    : m_descriptor(descriptor), m_path(path), m_size(size)
{
}

DurableFile::~DurableFile()
{
    // The result of close is not checked; nothing is reported from the destructor.
    closeDescriptor(m_descriptor);
}

std::unique_ptr<DurableFile> DurableFile::create(const QString& path, QString* error,
                                                 int* errorNumber)
{
    const int descriptor = openFile(path, kCreate);
    if (descriptor < 0) {
        *errorNumber = errno;
        *error = failure(QT_TRANSLATE_NOOP("DurableFile", "Cannot create \"%1\": %2"), path,
                         *errorNumber);
        return nullptr;
    }
    return std::unique_ptr<DurableFile>(new DurableFile(descriptor, path, 0));
}

std::unique_ptr<DurableFile> DurableFile::openToAppend(const QString& path, QString* error)
{
    const int descriptor = openFile(path, 0);
    // The size at opening starts m_size, so a failed append later cuts the file back to at least
    // this length. The error text takes errno before the descriptor is closed.
    const qint64 size = descriptor < 0 ? -1 : fileSize(descriptor);
    if (size < 0) {
        *error = failure(QT_TRANSLATE_NOOP("DurableFile", "Cannot open \"%1\": %2"), path, errno);
        if (descriptor >= 0)
            closeDescriptor(descriptor);
        return nullptr;
    }
    return std::unique_ptr<DurableFile>(new DurableFile(descriptor, path, size));
}

QString DurableFile::error(const char* what, int errorNumber)
{
    // Kept for errorNumber(); sync() does not use this path.
    m_errorNumber = errorNumber;
    return failure(what, m_path, errorNumber);
}

QString DurableFile::append(const QByteArray& bytes)
{
    const char* data = bytes.constData();
    qint64 left = bytes.size();
    while (left > 0) {
        const long long written = writeSome(m_descriptor, data, left);
        // An interrupted write is retried without moving on.
        if (written < 0 && errno == EINTR)
            continue;
        if (written <= 0) {
            // a zero-byte write of a regular file means it takes no more
            const int reason = written < 0 ? errno : ENOSPC;
            // The file keeps ending with the last whole append; should even this fail, a
            // reader leaves out the incomplete last line.
            truncateDescriptor(m_descriptor, m_size);
            return error(QT_TRANSLATE_NOOP("DurableFile", "Cannot write \"%1\": %2"), reason);
        }
        data += written;
        left -= written;
    }
    // m_size grows only once every byte is written, so it always marks the end of the last whole
    // append, which a failed write cuts back to.
    m_size += bytes.size();
    return {};
}

QString DurableFile::rename(const QString& path, bool* exists)
{
    // QFile refuses an existing name, and takes the new one in one step where the system can
    // (renameat2 with RENAME_NOREPLACE on Linux).
    *exists = QFile::exists(path);
    QFile file(m_path);
    // An existing name is refused before any rename is tried.
    if (*exists || !file.rename(path)) {
        // QFile keeps the system's number to itself
        m_errorNumber = *exists ? EEXIST : 0;
        return Texts::tr(R"(Cannot rename "%1" to "%2": %3)")
            .arg(QDir::toNativeSeparators(m_path), QDir::toNativeSeparators(path),
                 *exists ? qt_error_string(EEXIST) : file.errorString());
    }
    // The path changes only once the rename has succeeded.
    m_path = path;
    return {};
}

QString DurableFile::truncate(qint64 size)
{
    // On failure m_size keeps its old value.
    if (truncateDescriptor(m_descriptor, size) != 0)
        return error(QT_TRANSLATE_NOOP("DurableFile", "Cannot write \"%1\": %2"), errno);
    m_size = size;
    return {};
}

QString DurableFile::sync() const
{
    if (syncFile(m_descriptor) != 0)
        // not kept as errorNumber(): a sync runs on a thread other than the appending one
        return failure(QT_TRANSLATE_NOOP("DurableFile", "Cannot save \"%1\" to the disk: %2"),
                       m_path, errno);
    return {};
}

QString syncFolder(const QString& folder)
{
#ifdef Q_OS_WIN
    // Windows forces a folder's entries to the disk only with its whole volume; the sync of
    // the file has to do.
    Q_UNUSED(folder);
    return {};
#else
    // The folder is opened read-only just to fsync its entries. `reason` takes errno from
    // whichever step failed first, and it is read before close() can change errno.
    const int descriptor = ::open(QFile::encodeName(folder).constData(), O_RDONLY | O_CLOEXEC);
    const int reason = descriptor < 0 || ::fsync(descriptor) != 0 ? errno : 0;
    if (descriptor >= 0)
        ::close(descriptor);
    if (reason == 0)
        return {};
    return failure(
        QT_TRANSLATE_NOOP("DurableFile", "Cannot save the folder \"%1\" to the disk: %2"), folder,
        reason);
#endif
}
