#pragma once

#include <QSqlError>
#include <QString>

// The cause of a failed table operation in SQLite's own words ("database is locked", "file is
// not a database"); the driver's words only when SQLite said nothing.
inline QString sqlErrorCause(const QSqlError& error)
{
    return error.databaseText().isEmpty() ? error.driverText() : error.databaseText();
}
