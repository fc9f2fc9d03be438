#pragma once

#include "TExportProgressForm.h"

#include <QObject>
#include <QPointer>
#include <QString>
#include <QTableView>

#include <functional>
#include <memory>

class ExportJob;

// Writes what a table view shows to a delimited text file, or to a new spreadsheet workbook
// that the desktop's application for it then opens: the view's visible columns in the order the
// view shows them, with their header titles, and every record of its model, however the model
// fetches them. It knows nothing of what the view shows, so it serves any grid.
//
// The records are written a part at a time from the event loop (RunInSteps), so the program goes
// on meanwhile, behind the progress window whose Cancel ends the export: a cancelled export
// leaves no file, and a file it was to replace stays as it was. So does an export whose model
// changes while it is written (rows added or removed, the table shown anew).
//
// Failures are reported through ErrorReport and end the export with false; nothing is thrown.
class TDBGridExport : public QObject
{
    Q_OBJECT
public:
    enum TSpaceMark
    {
        csComma,
        csSemicolon,
        csTab,
        csBlank,
        csEnter,
    };
    Q_ENUM(TSpaceMark)

    // What the exporter asks of the desktop. Tests put in their own, so that no dialog opens and
    // a desktop without a spreadsheet application can be played.
    struct Desktop
    {
        // the text file to write, or "" when the operator gives none
        std::function<QString(QWidget* parent)> askTextFileName;
        // false when no application can open the workbook
        std::function<bool(const QString& path)> openWorkbook;
        // where new workbooks are written; created when missing
        QString workbookFolder;
        // tells the operator that the export went well but something was left to them; nothing
        // is told without it
        std::function<void(QWidget* parent, const QString& text)> tell;
    };
    static Desktop systemDesktop();

    explicit TDBGridExport(QObject* owner);

    QPointer<QTableView> DB_Grid;
    bool Show_Progress = true;
    // the text export's file; asked for when empty, kept for the next export
    QString TxtFileName;
    QString Title;     // the workbook's document title
    QString SheetName; // the name of the workbook's first sheet

    TSpaceMark SpaceMark() const { return m_spaceMark; }
    void setSpaceMark(TSpaceMark mark);

    // Exports `grid` (then held in DB_Grid) to a new workbook in WorkbookFolder() and opens it;
    // true when the workbook has been written. When no application opens it, the operator is
    // told where it is.
    bool ExportToExcel(QTableView* grid);
    bool ExportToExcel();
    // Exports `grid` (then held in DB_Grid) to TxtFileName, asking for the file first when
    // `askForName` is true or no name is kept; true when the file has been written, false when
    // the operator gave no name or cancelled (nothing is written) or the export failed.
    bool ExportToTxt(QTableView* grid, bool askForName);
    bool ExportToTxt(bool askForName);

    void setDesktop(Desktop desktop);
    const QString& workbookFolder() const { return m_desktop.workbookFolder; }
    void setWorkbookFolder(const QString& folder) { m_desktop.workbookFolder = folder; }

private:
    enum class Outcome
    {
        Written,
        Failed,
        Cancelled,
    };
    Outcome run(ExportJob& job, bool finishOnThread);
    bool openWorkbook(const QString& path);
    std::unique_ptr<TExportProgressForm> presentForm(TExportProgressForm::Kind kind) const;
    QWidget* dialogParent() const;

    TSpaceMark m_spaceMark = csTab;
    QChar m_separatorChar = QLatin1Char('\t');
    Desktop m_desktop = systemDesktop();
};
