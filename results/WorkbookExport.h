#pragma once

#include "ExportSource.h"

#include <QChar>
#include <QDateTime>
#include <QString>
#include <QStringList>

// The sheets of a new workbook as a spreadsheet program names them. An export fills the first.
inline const QStringList NewWorkbookSheets = {QStringLiteral("Sheet1"), QStringLiteral("Sheet2"),
                                              QStringLiteral("Sheet3")};

struct WorkbookExportOptions
{
    QString title;      // the workbook's document title, when not empty
    QString sheetName;  // the first sheet's name, when not empty
    QChar decimalPoint; // of the number texts in the records
};

// "" when `name` is empty (the first sheet keeps its name) or can name the first sheet;
// "WorkSheet Name Repeat!" when another sheet of a new workbook bears exactly that name;
// "WorkSheet Name Error!" when a spreadsheet program would refuse to rename the sheet so.
QString SheetNameError(const QString& name);

// Writes the source as a new workbook of NewWorkbookSheets to `path`: on the first sheet, row 1
// holds the column titles and each further row a record, each sheet column as wide as its grid
// column in pixels divided by 6 (whole characters). A cell whose text is a plain number (see
// PlainNumber) holds that number, any other text stays text. Returns "" or the error; after an
// error no file is left at `path`.
QString WriteWorkbook(const ExportSource& source, const WorkbookExportOptions& options,
                      const QString& path, ExportProgress* progress);

// Where the exporter puts workbooks: "<the user's documents>/<application name> exports".
QString DefaultWorkbookFolder();

// "<folder>/Export 2026-12-12 221500.xlsx" for the time, or that name with " (2)", " (3)", ...
// before the suffix when a file of the name is there already.
QString NewWorkbookPath(const QString& folder, const QDateTime& time);
