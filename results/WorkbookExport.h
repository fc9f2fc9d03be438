#pragma once

#include "ExportSource.h"

#include <QChar>
#include <QDateTime>
#include <QMap>
#include <QString>
#include <QStringList>

struct lxw_format;
struct lxw_workbook;
struct lxw_worksheet;

// The sheets of a new workbook as a spreadsheet program names them. An export fills the first.
inline const QStringList kNewWorkbookSheets = {QStringLiteral("Sheet1"), QStringLiteral("Sheet2"),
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
QString sheetNameError(const QString& name);

// Writes the source as a new workbook of NewWorkbookSheets to `path`: on the first sheet, row 1
// holds the column titles and each further row a record, each sheet column as wide as its grid
// column in pixels divided by 6 (whole characters). A cell whose text a number shows the same
// (see NumberCellOf) holds that number, with a number format that shows its decimals; any other
// text stays text. The rows go to a temporary file as they are written, so memory stays flat
// however many there are; finish() puts the workbook together at `path`, which takes a while for
// a large one and touches nothing but the job, so it may run on a thread of its own. After a
// failure, and when abandoned, no file is left at `path`.
class WorkbookExportJob : public ExportJob
{
public:
    WorkbookExportJob(ExportSource source, WorkbookExportOptions options, QString path);
    ~WorkbookExportJob() override;

    bool finish() override;
    void abandon() override;

protected:
    bool open() override;
    bool writeLine(int line, const QStringList& texts) override;

private:
    bool writeCell(int row, int column, const QString& text);
    lxw_format* numberFormat(int decimals);
    void free();

    WorkbookExportOptions m_options;
    QString m_path;
    lxw_workbook* m_workbook = nullptr;
    QVector<lxw_worksheet*> m_sheets;
    QMap<int, lxw_format*> m_numberFormats; // by decimals
};

// Runs a workbook export to its end at once; "" or the error.
QString writeWorkbook(const ExportSource& source, const WorkbookExportOptions& options,
                      const QString& path, ExportProgress* progress);

// Where the exporter puts workbooks unless the operator chooses another folder:
// "<the user's documents>/<application name> exports".
QString defaultWorkbookFolder();

// "<folder>/Export 2026-12-12 221500.xlsx" for the time, or that name with " (2)", " (3)", ...
// before the suffix when a file of the name is there already.
QString newWorkbookPath(const QString& folder, const QDateTime& time);
