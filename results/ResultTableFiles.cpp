/*
 * Lists the result folder's entries that pass a name test and deletes one table file, turning a
 * failed deletion into a translated message.
 */
#include "ResultTableFiles.h"

#include <QCoreApplication>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>

namespace ResultTableFiles {

QStringList list(const QString& folder)
{
    QStringList names;
    QDirIterator entries(folder,
                         QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
    while (entries.hasNext()) {
        entries.next();
        // A substring test on the upper-cased name, so ".db" in any letter case may stand anywhere
        // in it.
        if (entries.fileName().toUpper().contains(QLatin1String(".DB")))
            names << entries.fileName();
    }
    return names;
}

QString remove(const QString& path)
{
    QFile file(path);
    // A path that is no file, whether missing or a folder, counts as done, and no deletion is
    // tried.
    if (!QFileInfo(path).isFile() || file.remove())
        return {};
    return QCoreApplication::translate("ResultTableFiles", "Cannot delete the table \"%1\": %2")
        .arg(QDir::toNativeSeparators(path), file.errorString());
}

} // namespace ResultTableFiles
