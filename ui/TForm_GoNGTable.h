#pragma once

#include "GoNGTableBrowser.h"
#include "WorkbookFolderSetting.h"

#include <QDialog>

#include <functional>

class QAction;
class QComboBox;
class QLabel;
class QPushButton;
class QRadioButton;
class QTabWidget;
class QTableView;
class QToolButton;
class TDBGridExport;
class TextTable;

// The GoNG Manager: lists the GO/NG result tables of the result folder, shows one in a grid in
// which the operator edits, appends and deletes rows, deletes table files, prints the table shown
// through the report template and exports the grid. Created once and shown modally; it keeps its
// state between openings, the table shown included.
class TForm_GoNGTable : public QDialog
{
    Q_OBJECT
public:
    // asks the operator `text` with Yes and No; true for Yes
    using Confirmation = std::function<bool(QWidget* parent, const QString& text)>;
    // asks the operator for a folder, starting at `current`; "" when none is chosen
    using FolderQuestion = std::function<QString(QWidget* parent, const QString& current)>;

    // `programDir` holds the result folder "db" and the report template in it.
    explicit TForm_GoNGTable(const QString& programDir, QWidget* parent = nullptr);

    void LoadCaptions(const TextTable& texts);
    // Lists the tables of the result folder, selects the first, and sets the buttons: Display and
    // Delete Table when there is a table, Report not until a table is displayed.
    void FillTableList();
    // How the window asks before it deletes; a message box unless replaced (tests answer).
    void setConfirmation(Confirmation confirm) { m_confirm = std::move(confirm); }
    // Adds a page beside the result tables, which the window then offers as tabs; the window
    // grows to the page's size when the page is shown.
    void addPage(QWidget* page, const QString& title);
    // How the window asks for the workbook folder; a folder dialog unless replaced.
    void setFolderQuestion(FolderQuestion ask) { m_askFolder = std::move(ask); }
    TDBGridExport& exporter() const { return *m_exporter; }

private:
    void buildLayout();
    void nameControls();
    // The table file the name box names: a listed entry, or a typed name of a table file in the
    // result folder, with or without ".db"; "" when there is none, and the operator is told.
    QString chosenTable() const;
    QString tablePath(const QString& name) const;
    void showTableOpen(bool open);
    void fitColumns(const QModelIndex& from, const QModelIndex& to);
    void chooseWorkbookFolder();
    void showWorkbookFolder();

    void TeThemeButton6Click(); // Display
    void TeThemeButton7Click(); // Delete Table
    void TeThemeButton2Click(); // Report
    void TeThemeButton3Click(); // Export
    void appendRow();
    void deleteRow();

    QString m_programDir;
    GoNGTableBrowser m_table;
    Confirmation m_confirm;
    FolderQuestion m_askFolder;
    WorkbookFolderSetting m_workbookFolder;
    TDBGridExport* m_exporter;

    QTabWidget* m_pages;
    QLabel* m_nameLabel;
    QComboBox* m_tableNameBox;
    QPushButton* m_displayButton;
    QPushButton* m_deleteTableButton;
    QTableView* m_grid;
    QAction* m_appendRow;
    QAction* m_deleteRow;
    QRadioButton* m_exportToWorkbook;
    QRadioButton* m_exportToText;
    QToolButton* m_folderButton; // where workbooks go
    QPushButton* m_reportButton;
    QPushButton* m_exportButton;
    QPushButton* m_closeButton;
};
