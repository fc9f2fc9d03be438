/*
 * Chooses where the program keeps what it writes and holds that folder for one program.
 * ChooseProgramFolders uses CanCreateFilesIn() and IsSystemFolder() to keep data beside the
 * program. Otherwise it prepares the per-user folder with a result folder and a report template.
 * DataFolderLock takes a lock file in the chosen folder and builds the refusal message when
 * another program holds it.
 */
#include "ProgramFolders.h"

#include "GoNGReport.h"
#include "GoNGResultStore.h"

#include <QDir>
#include <QFile>
#include <QTemporaryFile>

#include <cstdio>

bool CanCreateFilesIn(const QString& folder)
{
    // The name pattern makes the probe file unique; QTemporaryFile removes it again when the probe
    // goes out of scope.
    QTemporaryFile probe(QDir(folder).filePath(QStringLiteral(".write-probe-XXXXXX")));
    return probe.open();
}

bool IsSystemFolder(const QString& folder)
{
    // Example: "/usr/bin/../lib" cleans to "/usr/lib" and counts as a system folder, while
    // "/usrdata" does not, since the prefix must be "/usr/".
    const QString path = QDir::cleanPath(QDir(folder).absolutePath());
    return path == QLatin1String("/usr") || path.startsWith(QLatin1String("/usr/"));
}

ProgramFolders ChooseProgramFolders(const QString& programDir, const QString& perUserFolder)
{
    const bool keptBesideProgram = CanCreateFilesIn(programDir) && !IsSystemFolder(programDir);
    // An empty per-user path (none known) also keeps the data beside the program.
    if (keptBesideProgram || perUserFolder.isEmpty())
        return ProgramFolders(programDir);
    const QString results = GoNGResultStore::resultFolder(perUserFolder);
    // mkpath also creates the per-user folder above the result folder. On failure the program
    // folder is used after all.
    if (!QDir().mkpath(results))
        return ProgramFolders(programDir);
    const QString reportTemplate = GoNGReport::templatePath(perUserFolder);
    // the operator's own copy, to edit: an installed template may be read-only
    if (!QFile::exists(reportTemplate) &&
        QFile::copy(GoNGReport::templatePath(programDir), reportTemplate))
        QFile::setPermissions(reportTemplate, QFile::ReadOwner | QFile::WriteOwner |
                                                  QFile::ReadGroup | QFile::ReadOther);
    return ProgramFolders(programDir, perUserFolder);
}

DataFolderLock::DataFolderLock(const QString& dataFolder)
    : m_lock(QDir(dataFolder).filePath(QStringLiteral("psu-control.lock")))
{
    // A program may run for months: only a lock whose program is gone is stale, never an old one.
    m_lock.setStaleLockTime(0);
    // A zero timeout tries once and never waits for the other program.
    if (m_lock.tryLock(0))
        return;
    const QString folder = QDir::toNativeSeparators(dataFolder);
    // Any failure other than another holder (such as no permission) leaves the refusal empty, so
    // the program goes on without a lock.
    if (m_lock.error() != QLockFile::LockFailedError) {
        std::fprintf(stderr, "psu-control: %s\n",
                     qPrintable(tr("The data folder %1 cannot be locked; a second psu-control "
                                   "on it would not be noticed.")
                                    .arg(folder)));
        return;
    }
    qint64 pid = 0;
    QString hostName;
    QString application;
    // When the lock's owner cannot be read, the message names only the folder.
    m_refusal = m_lock.getLockInfo(&pid, &hostName, &application)
                    ? tr("psu-control already runs on the data folder %1 (process %2 on %3).")
                          .arg(folder)
                          .arg(pid)
                          .arg(hostName)
                    : tr("psu-control already runs on the data folder %1.").arg(folder);
    m_refusal += QLatin1Char(' ') +
                 tr("Only one program at a time may use a data folder, since both would write "
                    "its settings, recordings and results. Close the other program first.");
}
