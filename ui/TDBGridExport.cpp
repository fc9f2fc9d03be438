#include "TDBGridExport.h"

#include "ErrorReport.h"
#include "SystemLanguage.h"
#include "TextExport.h"
#include "WorkbookExport.h"

#include <QDateTime>
#include <QDesktopServices>
#include <QDir>
#include <QFileDialog>
#include <QHeaderView>
#include <QLocale>
#include <QUrl>

namespace {

// The columns the grid shows, in the order it shows them, over its model.
ExportSource SourceOf(const QTableView& grid)
{
    ExportSource source{grid.model(), grid.rootIndex(), {}};
    const QHeaderView& header = *grid.horizontalHeader();
    for (int visual = 0; visual < header.count(); ++visual) {
        const int logical = header.logicalIndex(visual);
        if (!header.isSectionHidden(logical))
            source.columns.append({logical,
                                   source.model->headerData(logical, Qt::Horizontal).toString(),
                                   header.sectionSize(logical)});
    }
    return source;
}

QString AskTextFileName(QWidget* parent)
{
    QFileDialog dialog(parent, QStringLiteral("Input File Name,Please"));
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setFileMode(QFileDialog::AnyFile);
    dialog.setDefaultSuffix(QStringLiteral("txt"));
    dialog.setNameFilter(QStringLiteral("Text(*.Txt) (*.txt *.Txt *.TXT)"));
    dialog.setOption(QFileDialog::HideNameFilterDetails);
    return dialog.exec() == QDialog::Accepted ? dialog.selectedFiles().value(0) : QString();
}

bool OpenWithDesktop(const QString& path)
{
    return QDesktopServices::openUrl(QUrl::fromLocalFile(path));
}

// Reports the error; false, so that a failing step ends its export in one line.
bool Fail(const QString& error, const QString& details = QString())
{
    ErrorReport::Show(error, details);
    return false;
}

} // namespace

TDBGridExport::Desktop TDBGridExport::SystemDesktop()
{
    return {AskTextFileName, OpenWithDesktop, DefaultWorkbookFolder()};
}

TDBGridExport::TDBGridExport(QObject* owner) : QObject(owner) {}

void TDBGridExport::SetSpaceMark(TSpaceMark mark)
{
    static constexpr char kSeparators[] = {',', ';', '\t', ' ', '\r'};
    m_spaceMark = mark;
    m_separatorChar = QLatin1Char(kSeparators[mark]);
}

void TDBGridExport::SetDesktop(Desktop desktop)
{
    m_desktop = std::move(desktop);
}

bool TDBGridExport::ExportToExcel(QTableView* grid)
{
    DB_Grid = grid;
    return ExportToExcel();
}

bool TDBGridExport::ExportToExcel()
{
    if (!DB_Grid)
        return Fail(QStringLiteral("Input DBGrid Name"));
    const QString nameError = SheetNameError(SheetName);
    if (!nameError.isEmpty())
        return Fail(nameError);
    if (!QDir().mkpath(m_desktop.workbookFolder))
        return Fail(tr("Cannot create the folder \"%1\" for the workbook")
                        .arg(QDir::toNativeSeparators(m_desktop.workbookFolder)));
    const QString path = NewWorkbookPath(m_desktop.workbookFolder, QDateTime::currentDateTime());
    return WriteWorkbookFile(path) && OpenWorkbook(path);
}

bool TDBGridExport::WriteWorkbookFile(const QString& path)
{
    const auto form = PresentForm(TExportProgressForm::Progress);
    const QString error = WriteWorkbook(
        SourceOf(*DB_Grid), {Title, SheetName, QLocale::system().decimalPoint()}, path, form.get());
    return error.isEmpty() || Fail(error);
}

bool TDBGridExport::OpenWorkbook(const QString& path)
{
    const auto form = PresentForm(TExportProgressForm::Wait);
    return m_desktop.openWorkbook(path) ||
           Fail(QStringLiteral("Not found Excel Application in your system, So can not Run Excel!"),
                tr("The workbook has been written to %1").arg(QDir::toNativeSeparators(path)));
}

bool TDBGridExport::ExportToTxt(QTableView* grid, bool askForName)
{
    DB_Grid = grid;
    return ExportToTxt(askForName);
}

bool TDBGridExport::ExportToTxt(bool askForName)
{
    if (askForName)
        TxtFileName.clear();
    if (TxtFileName.isEmpty())
        TxtFileName = m_desktop.askTextFileName(DialogParent());
    if (TxtFileName.isEmpty())
        return false;
    if (!DB_Grid)
        return Fail(QStringLiteral("Input DBGrid Name,Please"));
    const auto form = PresentForm(TExportProgressForm::Progress);
    const QString error =
        WriteTextExport(SourceOf(*DB_Grid), {m_separatorChar, AnsiCodePage(SystemLanguageId())},
                        TxtFileName, form.get());
    return error.isEmpty() || Fail(error);
}

// Null unless the export shows its windows; the window goes when the export's step ends, in
// failure as in success.
std::unique_ptr<TExportProgressForm>
TDBGridExport::PresentForm(TExportProgressForm::Kind kind) const
{
    if (!Show_Progress)
        return nullptr;
    auto form = std::make_unique<TExportProgressForm>(kind);
    form->Present();
    return form;
}

QWidget* TDBGridExport::DialogParent() const
{
    if (auto* window = qobject_cast<QWidget*>(parent()))
        return window;
    return DB_Grid ? DB_Grid->window() : nullptr;
}
