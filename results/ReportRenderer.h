#pragma once

#include "ReportTemplate.h"

#include <QColor>
#include <QSqlRecord>
#include <QVector>

#include <functional>
#include <optional>

// What a report shows besides the rows: the values of {{Table}}, {{Date}}, {{RunTime}} and
// {{Rows}}.
struct ReportHeading
{
    QString table;
    QString date;
    QString runTime;
    int rows = 0;
};

// The look the report gives a report object: a fill colour and, where valid, a text colour, and
// the text bold or as the template has it.
struct ObjectLook
{
    QColor fill;
    QColor text;
    bool bold = false;
};

// The report hook, asked before each report object is written: the object's look on `row` (null
// outside the row element), or none to leave the object as the template has it.
using ObjectLooks =
    std::function<std::optional<ObjectLook>(const QString& object, const QSqlRecord* row)>;

// What one page of a report holds.
struct ReportPage
{
    int number = 1;   // from 1
    int count = 1;    // of pages in all
    int firstRow = 0; // the position in the table of rows.first()
    QVector<QSqlRecord> rows;
    bool opening = true; // what comes before the row element
    bool closing = true; // what comes after the row element
};

// The first placeholder of the template that has no value in a report over a table of `fields`,
// as an error text; "" when all have one.
QString unknownName(const ReportTemplate& layout, const QSqlRecord& fields);

// The flow of a page, without its header and footer, as rich text for a QTextDocument: what the
// page holds of the template, the row element once for each of its rows.
QString renderPageBody(const ReportTemplate& layout, const ReportHeading& heading,
                       const ReportPage& page, const ObjectLooks& looks);

// The page header or footer of a page as rich text; "" when the template has none.
QString renderMargin(const ReportTemplate& layout, ReportTemplate::Margin margin,
                     const ReportHeading& heading, const ReportPage& page,
                     const ObjectLooks& looks);
