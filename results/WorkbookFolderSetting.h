#pragma once

#include <QString>

// The folder the operator has chosen for exported workbooks, kept in the program's own settings
// file "psu-control.ini" (group Export, key WorkbookFolder), beside Config.dat and apart from it.
// Until a folder is chosen, and when the one chosen is given up, workbooks go to
// defaultWorkbookFolder().
class WorkbookFolderSetting
{
public:
    static constexpr char kFileName[] = "psu-control.ini";

    // `folder` holds the settings file
    explicit WorkbookFolderSetting(const QString& folder);

    QString folder() const;
    // Keeps `folder` as the chosen one; "" or why the settings file cannot be written.
    QString setFolder(const QString& folder);

private:
    QString m_path;
};
