#pragma once

#include <QStringList>

// The entries of the result folder that are offered as result tables, and their deletion.
namespace ResultTableFiles {

// The names of the entries of `folder` whose name, in upper case, contains ".DB" anywhere:
// files and folders alike, hidden ones too, in the order in which the file system returns them.
// So "x.dbf" and "old.DB.bak" are listed, and so is a folder named "t.db".
QStringList list(const QString& folder);

// Deletes the file at `path` and nothing else: a folder stays and a missing file is no fault.
// Returns "" or, when the file cannot be deleted (a folder that may not be written to), the
// error, which names the file and the system's reason; the file stays as it is then.
QString remove(const QString& path);

} // namespace ResultTableFiles
