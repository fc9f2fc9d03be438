/*
 * Keeps the chosen workbook folder as one key in an INI file at a fixed name inside the folder
 * given to the constructor. Each call opens that file afresh, so nothing is cached between calls.
 */
#include "WorkbookFolderSetting.h"

#include "WorkbookExport.h"

#include <QCoreApplication>
#include <QDir>
#include <QSettings>

namespace {

const QString kKey = QStringLiteral("Export/WorkbookFolder");

} // namespace

WorkbookFolderSetting::WorkbookFolderSetting(const QString& folder)
    : m_path(QDir(folder).filePath(QLatin1String(kFileName)))
{
}

QString WorkbookFolderSetting::folder() const
{
    const QString chosen = QSettings(m_path, QSettings::IniFormat).value(kKey).toString();
    // An unset key and a stored empty text both give defaultWorkbookFolder(), so setFolder("")
    // acts as giving up the choice.
    return chosen.isEmpty() ? defaultWorkbookFolder() : chosen;
}

QString WorkbookFolderSetting::setFolder(const QString& folder)
{
    QSettings settings(m_path, QSettings::IniFormat);
    settings.setValue(kKey, folder);
    // Writing at once lets status() report a failed write here, rather than leaving it unseen.
    settings.sync();
    if (settings.status() == QSettings::NoError)
        return {};
    return QCoreApplication::translate("GridExport",
                                       "Cannot keep the workbook folder in \"%1\": the file cannot "
                                       "be written")
        .arg(QDir::toNativeSeparators(m_path));
}
