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

QString newWorkSheetError()
{
    return QStringLiteral("New Excel WorkSheet Error") + QChar(0xFF01);
}

// Sheet names a spreadsheet program refuses: libxlsxwriter knows the rules on length,
// characters, apostrophes and names in use in any letter case; "History" is reserved as well.
bool refusedSheetName(const QString& name)
{
    if (name.compare(QLatin1String("History"), Qt::CaseInsensitive) == 0)
        return true;
    // a workbook without a file and without temporary files, dropped after the question
    ScratchWorkbook scratch(workbook_new(nullptr), lxw_workbook_free);
    for (const QString& other : kNewWorkbookSheets.mid(1))
        workbook_add_worksheet(scratch.get(), other.toUtf8().constData());
    return workbook_validate_sheet_name(scratch.get(), name.toUtf8().constData()) != LXW_NO_ERROR;
}

void setTitle(lxw_workbook* workbook, const QString& title)
{
    if (title.isEmpty())
        return;
    QByteArray text = title.toUtf8();
    lxw_doc_properties properties{};
    properties.title = text.data();
    workbook_set_properties(workbook, &properties);
}

QString cellError(int row, int column, lxw_error error)
{
    return QCoreApplication::translate("GridExport",
                                       "Cannot write row %1, column %2 of the sheet: %3")
        .arg(row + 1)
        .arg(column + 1)
        .arg(QString::fromUtf8(lxw_strerror(error)));
}

// The system's reason where there is one ("Not a directory", "File too large"): libxlsxwriter's
// own text only guesses at it.
QString closeFailure(lxw_error error, int systemError)
{
    return systemError != 0 ? qt_error_string(systemError) : QString::fromUtf8(lxw_strerror(error));
}

} // namespace

QString sheetNameError(const QString& name)
{
    if (name.isEmpty())
        return {};
    // the first sheet is not compared: it is the one that takes the name
    if (kNewWorkbookSheets.mid(1).contains(name))
        return QStringLiteral("WorkSheet Name Repeat!");
    if (refusedSheetName(name))
        return QStringLiteral("WorkSheet Name Error!");
    return {};
}

WorkbookExportJob::WorkbookExportJob(ExportSource source, WorkbookExportOptions options,
                                     QString path)
    : ExportJob(std::move(source)), m_options(std::move(options)), m_path(std::move(path))
{
}

WorkbookExportJob::~WorkbookExportJob()
{
    free();
}

bool WorkbookExportJob::open()
{
    if (const QString nameError = sheetNameError(m_options.sheetName); !nameError.isEmpty())
        return fail(nameError);
    lxw_workbook_options options{};
    options.constant_memory = LXW_TRUE;
    const QByteArray fileName = QFile::encodeName(m_path);
    m_workbook = workbook_new_opt(fileName.constData(), &options);
    if (!m_workbook)
        return fail(newWorkSheetError());
    QStringList names = kNewWorkbookSheets;
    if (!m_options.sheetName.isEmpty())
        names[0] = m_options.sheetName;
    for (const QString& name : names) {
        lxw_worksheet* sheet = workbook_add_worksheet(m_workbook, name.toUtf8().constData());
        if (!sheet)
            return fail(newWorkSheetError());
        m_sheets << sheet;
    }
    setTitle(m_workbook, m_options.title);
    const QVector<ExportColumn>& columns = source().columns;
    for (int column = 0; column < columns.size(); ++column) {
        // a grid has far fewer columns than a worksheet's 16,384
        const auto sheetColumn = static_cast<lxw_col_t>(column);
        worksheet_set_column(m_sheets[0], sheetColumn, sheetColumn, columns[column].widthPixels / 6,
                             nullptr);
    }
    return true;
}

bool WorkbookExportJob::writeLine(int line, const QStringList& texts)
{
    for (int column = 0; column < texts.size(); ++column) {
        if (!writeCell(line, column, texts[column]))
            return false;
    }
    return true;
}

bool WorkbookExportJob::writeCell(int row, int column, const QString& text)
{
    const std::optional<NumberCell> number = numberCellOf(text, m_options.decimalPoint);
    // rows and columns within a worksheet's, which the export's lines and grid columns keep to
    const auto sheetRow = static_cast<lxw_row_t>(row);
    const auto sheetColumn = static_cast<lxw_col_t>(column);
    const lxw_error error =
        number ? worksheet_write_number(m_sheets[0], sheetRow, sheetColumn, number->value,
                                        numberFormat(number->decimals))
               : worksheet_write_string(m_sheets[0], sheetRow, sheetColumn,
                                        text.toUtf8().constData(), nullptr);
    return error == LXW_NO_ERROR || fail(cellError(row, column, error));
}

lxw_format* WorkbookExportJob::numberFormat(int decimals)
{
    // whole numbers show as they are in the general format
    if (decimals == 0)
        return nullptr;
    lxw_format*& format = m_numberFormats[decimals];
    if (!format) {
        format = workbook_add_format(m_workbook);
        const QByteArray code = "0." + QByteArray(decimals, '0');
        format_set_num_format(format, code.constData());
    }
    return format;
}

bool WorkbookExportJob::finish()
{
    // closing writes the file and frees the workbook with its temporary files
    errno = 0;
    const lxw_error closed = workbook_close(std::exchange(m_workbook, nullptr));
    m_sheets.clear();
    if (closed == LXW_NO_ERROR)
        return true;
    const int systemError = errno;
    QFile::remove(m_path);
    return fail(cannotWriteError(m_path, closeFailure(closed, systemError)));
}

void WorkbookExportJob::abandon()
{
    free();
    QFile::remove(m_path);
}

void WorkbookExportJob::free()
{
    if (!m_workbook)
        return;
    // The workbook is dropped without being written; libxlsxwriter leaves the sheets' temporary
    // files open then, which would hold their rows on disk until the program ends.
    for (lxw_worksheet* sheet : qAsConst(m_sheets)) {
        if (sheet->optimize_tmpfile) {
            fclose(sheet->optimize_tmpfile);
            sheet->optimize_tmpfile = nullptr;
        }
    }
    m_sheets.clear();
    lxw_workbook_free(std::exchange(m_workbook, nullptr));
}

QString writeWorkbook(const ExportSource& source, const WorkbookExportOptions& options,
                      const QString& path, ExportProgress* progress)
{
    WorkbookExportJob job(source, options, path);
    return runToEnd(job, progress);
}

QString defaultWorkbookFolder()
{
    return QDir(QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation))
        .filePath(QCoreApplication::applicationName() + QStringLiteral(" exports"));
}

QString newWorkbookPath(const QString& folder, const QDateTime& time)
{
    const QString stem =
        QStringLiteral("Export ") + time.toString(QStringLiteral("yyyy-MM-dd HHmmss"));
    const QDir dir(folder);
    QString path = dir.filePath(stem + QStringLiteral(".xlsx"));
    for (int copy = 2; QFileInfo::exists(path); ++copy)
        path = dir.filePath(QStringLiteral("%1 (%2).xlsx").arg(stem).arg(copy));
    return path;
}
