#pragma once

#include <QSqlRecord>
#include <QVector>

// All rows of a table in table order, with the table's fields (which a table without rows has
// as well).
struct TableRows
{
    QSqlRecord fields;
    QVector<QSqlRecord> rows;
};
