#include "WorkbookExport.h"

#include "PlainNumber.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>

#include <xlsxwriter.h>

#include <cerrno>
#include <memory>

namespace {

using ScratchWorkbook = std::unique_ptr<lxw_workbook, decltype(&lxw_workbook_free)>;

QString NewWorkSheetError()
{
    return QStringLiteral("New Excel WorkSheet Error") + QChar(0xFF01);
}

// Sheet names a spreadsheet program refuses: libxlsxwriter knows the rules on length,
// characters, apostrophes and names in use in any letter case; "History" is reserved as well.
bool RefusedSheetName(const QString& name)
{
    if (name.compare(QLatin1String("History"), Qt::CaseInsensitive) == 0)
        return true;
    // a workbook without a file and without temporary files, dropped after the question
    ScratchWorkbook scratch(workbook_new(nullptr), lxw_workbook_free);
    for (const QString& other : NewWorkbookSheets.mid(1))
        workbook_add_worksheet(scratch.get(), other.toUtf8().constData());
    return workbook_validate_sheet_name(scratch.get(), name.toUtf8().constData()) != LXW_NO_ERROR;
}

// The sheets in order, the first named `firstName` where it is not empty; the first sheet, or
// null when the workbook could not take them.
lxw_worksheet* AddSheets(lxw_workbook* workbook, const QString& firstName)
{
    QStringList names = NewWorkbookSheets;
    if (!firstName.isEmpty())
        names[0] = firstName;
    lxw_worksheet* first = nullptr;
    for (const QString& name : names) {
        lxw_worksheet* sheet = workbook_add_worksheet(workbook, name.toUtf8().constData());
        if (!sheet)
            return nullptr;
        first = first ? first : sheet;
    }
    return first;
}

void SetTitle(lxw_workbook* workbook, const QString& title)
{
    if (title.isEmpty())
        return;
    QByteArray text = title.toUtf8();
    lxw_doc_properties properties{};
    properties.title = text.data();
    workbook_set_properties(workbook, &properties);
}

QString CellError(int row, int column, lxw_error error)
{
    return QCoreApplication::translate("GridExport",
                                       "Cannot write row %1, column %2 of the sheet: %3")
        .arg(row + 1)
        .arg(column + 1)
        .arg(QString::fromUtf8(lxw_strerror(error)));
}

// Writes cells as a spreadsheet program takes typed text: a plain number becomes that number,
// anything else stays text.
class SheetRows
{
public:
    SheetRows(lxw_worksheet* sheet, QChar decimalPoint) : m_sheet(sheet), m_point(decimalPoint) {}

    bool Write(int row, const QStringList& texts)
    {
        for (int column = 0; column < texts.size(); ++column)
            if (!Write(row, column, texts[column]))
                return false;
        return true;
    }

    QString Error() const { return m_error; }

private:
    bool Write(int row, int column, const QString& text)
    {
        const std::optional<double> number = PlainNumber(text, m_point);
        // a grid has far fewer columns than a worksheet's 16,384
        const auto sheetColumn = static_cast<lxw_col_t>(column);
        const lxw_error error =
            number ? worksheet_write_number(m_sheet, row, sheetColumn, *number, nullptr)
                   : worksheet_write_string(m_sheet, row, sheetColumn, text.toUtf8().constData(),
                                            nullptr);
        if (error != LXW_NO_ERROR)
            m_error = CellError(row, column, error);
        return error == LXW_NO_ERROR;
    }

    lxw_worksheet* m_sheet;
    QChar m_point;
    QString m_error;
};

void SetColumnWidths(lxw_worksheet* sheet, const QVector<ExportColumn>& columns)
{
    for (int column = 0; column < columns.size(); ++column)
        worksheet_set_column(sheet, static_cast<lxw_col_t>(column), static_cast<lxw_col_t>(column),
                             columns[column].widthPixels / 6, nullptr);
}

QString Fill(lxw_workbook* workbook, const ExportSource& source,
             const WorkbookExportOptions& options, ExportProgress* progress)
{
    lxw_worksheet* sheet = AddSheets(workbook, options.sheetName);
    if (!sheet)
        return NewWorkSheetError();
    SetTitle(workbook, options.title);
    SetColumnWidths(sheet, source.columns);
    SheetRows rows(sheet, options.decimalPoint);
    const bool written =
        rows.Write(0, ColumnTitles(source)) && WalkRecords(source, progress, [&](int row) {
            return rows.Write(row + 1, RecordTexts(source, row));
        });
    return written ? QString() : rows.Error();
}

// The system's reason where there is one ("Not a directory", "File too large"): libxlsxwriter's
// own text only guesses at it.
QString CloseFailure(lxw_error error, int systemError)
{
    return systemError != 0 ? qt_error_string(systemError) : QString::fromUtf8(lxw_strerror(error));
}

} // namespace

QString SheetNameError(const QString& name)
{
    if (name.isEmpty())
        return {};
    // the first sheet is not compared: it is the one that takes the name
    if (NewWorkbookSheets.mid(1).contains(name))
        return QStringLiteral("WorkSheet Name Repeat!");
    if (RefusedSheetName(name))
        return QStringLiteral("WorkSheet Name Error!");
    return {};
}

QString WriteWorkbook(const ExportSource& source, const WorkbookExportOptions& options,
                      const QString& path, ExportProgress* progress)
{
    const QString nameError = SheetNameError(options.sheetName);
    if (!nameError.isEmpty())
        return nameError;
    // Rows go to a temporary file as they are written, so memory stays flat however many there
    // are; the rows must then be written in order, as they are.
    lxw_workbook_options workbookOptions{};
    workbookOptions.constant_memory = LXW_TRUE;
    const QByteArray fileName = QFile::encodeName(path);
    lxw_workbook* workbook = workbook_new_opt(fileName.constData(), &workbookOptions);
    if (!workbook)
        return NewWorkSheetError();
    const QString error = Fill(workbook, source, options, progress);
    // closing is the only way to free the workbook with its temporary files; it writes the file
    errno = 0;
    const lxw_error closed = workbook_close(workbook);
    if (error.isEmpty() && closed == LXW_NO_ERROR)
        return {};
    const int systemError = errno;
    QFile::remove(path);
    return error.isEmpty() ? CannotWriteError(path, CloseFailure(closed, systemError)) : error;
}

QString DefaultWorkbookFolder()
{
    return QDir(QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation))
        .filePath(QCoreApplication::applicationName() + QStringLiteral(" exports"));
}

QString NewWorkbookPath(const QString& folder, const QDateTime& time)
{
    const QString stem =
        QStringLiteral("Export ") + time.toString(QStringLiteral("yyyy-MM-dd HHmmss"));
    const QDir dir(folder);
    QString path = dir.filePath(stem + QStringLiteral(".xlsx"));
    for (int copy = 2; QFileInfo::exists(path); ++copy)
        path = dir.filePath(QStringLiteral("%1 (%2).xlsx").arg(stem).arg(copy));
    return path;
}
