#pragma once

#include "ReportTemplate.h"
#include "TableRows.h"

#include <QColor>

#include <functional>
#include <optional>

// What a report shows besides the rows: the values of {{Table}} and {{Date}}.
struct ReportHeading
{
    QString table;
    QString date;
};

// The report hook, asked before each report object is written: the object's fill colour on
// `row` (null outside the row element), or none to leave the object as the template has it.
using ObjectFill =
    std::function<std::optional<QColor>(const QString& object, const QSqlRecord* row)>;

// The report of `rows` laid out by `layout`, as rich text for a QTextDocument; or "" when the
// template names a value the report does not know, and `error` says where and which.
QString RenderReport(const ReportTemplate& layout, const ReportHeading& heading,
                     const TableRows& rows, const ObjectFill& fill, QString* error);
