/*
 * Chooses where the program keeps what it writes. A write probe and a /usr test decide whether
 * data stays beside the program. Otherwise the per-user folder gets its result folder made and its
 * own copy of the report template, and any failure there falls back to the program folder.
 */
#include "ProgramFolders.h"

#include "GoNGReport.h"
#include "GoNGResultStore.h"

#include <QDir>
#include <QFile>
#include <QTemporaryFile>

bool CanCreateFilesIn(const QString& folder)
{
    // The XXXXXX becomes a unique suffix, so the probe never meets an existing file; the probe is
    // removed again when it goes out of scope.
    QTemporaryFile probe(QDir(folder).filePath(QStringLiteral(".write-probe-XXXXXX")));
    return probe.open();
}

bool IsSystemFolder(const QString& folder)
{
    // cleanPath turns "/usr/./bin" into "/usr/bin" and "/usr/../opt" into "/opt", so the prefix
    // test sees the real place; "/usrlocal" fails the test because the prefix needs its slash.
    const QString path = QDir::cleanPath(QDir(folder).absolutePath());
    return path == QLatin1String("/usr") || path.startsWith(QLatin1String("/usr/"));
}

ProgramFolders ChooseProgramFolders(const QString& programDir, const QString& perUserFolder)
{
    const bool keptBesideProgram = CanCreateFilesIn(programDir) && !IsSystemFolder(programDir);
    // With no per-user folder there is nowhere else, so the program folder stays even when it is
    // not writable.
    if (keptBesideProgram || perUserFolder.isEmpty())
        return ProgramFolders(programDir);
    const QString results = GoNGResultStore::resultFolder(perUserFolder);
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
