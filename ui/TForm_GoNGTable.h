#pragma once

#include "GoNGTableBrowser.h"

#include <QDialog>

#include <functional>

class QAction;
class QComboBox;
class QLabel;
class QPushButton;
class QRadioButton;
class QTabWidget;
class QTableView;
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

private:
    void buildLayout();
    void nameControls();
    QString tablePath(int entry) const;
    void showTableOpen(bool open);

    void TeThemeButton6Click(); // Display
    void TeThemeButton7Click(); // Delete Table
    void TeThemeButton2Click(); // Report
    void TeThemeButton3Click(); // Export
    void DBGrid1AppendRow();
    void DBGrid1DeleteRow();

    QString m_programDir;
    GoNGTableBrowser m_table;
    Confirmation m_confirm;
    TDBGridExport* m_exporter;

    QTabWidget* m_pages;
    QLabel* Label4;
    QComboBox* TeThemeComboBox1;
    QPushButton* TeThemeButton6;
    QPushButton* TeThemeButton7;
    QTableView* DBGrid1;
    QAction* m_appendRow;
    QAction* m_deleteRow;
    QRadioButton* TeThemeRadioButton4; // Excel
    QRadioButton* TeThemeRadioButton3; // Txt
    QPushButton* TeThemeButton2;
    QPushButton* TeThemeButton3;
    QPushButton* TeThemeButton5;
};
