#include "ProgramFolders.h"

#include "GoNGReport.h"
#include "GoNGResultStore.h"

#include <QDir>
#include <QFile>
#include <QTemporaryFile>

bool CanCreateFilesIn(const QString& folder)
{
    QTemporaryFile probe(QDir(folder).filePath(QStringLiteral(".write-probe-XXXXXX")));
    return probe.open();
}

ProgramFolders ChooseProgramFolders(const QString& programDir, const QString& perUserFolder)
{
    if (CanCreateFilesIn(programDir) || perUserFolder.isEmpty())
        return ProgramFolders(programDir);
    const QString results = GoNGResultStore::ResultFolder(perUserFolder);
    if (!QDir().mkpath(results))
        return ProgramFolders(programDir);
    const QString reportTemplate = GoNGReport::TemplatePath(perUserFolder);
    // the operator's own copy, to edit: an installed template may be read-only
    if (!QFile::exists(reportTemplate) &&
        QFile::copy(GoNGReport::TemplatePath(programDir), reportTemplate))
        QFile::setPermissions(reportTemplate, QFile::ReadOwner | QFile::WriteOwner |
                                                  QFile::ReadGroup | QFile::ReadOther);
    return ProgramFolders(programDir, perUserFolder);
}
