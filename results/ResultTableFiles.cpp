#include "ResultTableFiles.h"

#include <QDirIterator>
#include <QFile>
#include <QFileInfo>

namespace ResultTableFiles {

QStringList List(const QString& folder)
{
    QStringList names;
    QDirIterator entries(folder,
                         QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
    while (entries.hasNext()) {
        entries.next();
        if (entries.fileName().toUpper().contains(QLatin1String(".DB")))
            names << entries.fileName();
    }
    return names;
}

void Delete(const QString& path)
{
    if (QFileInfo(path).isFile())
        QFile::remove(path);
}

} // namespace ResultTableFiles
