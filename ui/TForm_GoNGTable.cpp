/*
 * Builds the result table manager: a name box with Display and Delete Table above a grid bound to
 * the GoNGTableBrowser's model, and the export choice with Report, Export and Close below, all on
 * a tab page that addPage can join with further pages. FillTableList fills the name box from the
 * result folder. Display opens the chosen table through the browser, and its success switches
 * Report and the grid's row actions on through showTableOpen. Deleting a table closes the browser
 * before the file goes and the list is refilled. Questions to the operator go through replaceable
 * functions, and the dialog-owned exporter keeps the workbook folder, which WorkbookFolderSetting
 * also stores.
 */
#include "TForm_GoNGTable.h"

#include "AccessibleNames.h"
#include "ErrorReport.h"
#include "GoNGReport.h"
#include "GoNGResultStore.h"
#include "GoNGTableModel.h"
#include "ReportPreview.h"
#include "ResultFieldDelegate.h"
#include "ResultTableFiles.h"
#include "TDBGridExport.h"
#include "TextTable.h"

#include <QAction>
#include <QComboBox>
#include <QCoreApplication>
#include <QDateTime>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QLabel>
#include <QLocale>
#include <QMessageBox>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QScrollArea>
#include <QTabBar>
#include <QTabWidget>
#include <QTableView>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

// Applied by resize in the constructor, not as a minimum, so the operator may still resize the
// window.
constexpr QSize kDesignClientSize(387, 357);
constexpr int kNameBoxWidth = 121;
constexpr int kDropDownRows = 4;
// pages of rows the report holds while it is shown or printed
constexpr int kReportPages = 4;

QPushButton* button(const char* name, const QString& text)
{
    auto* button = named(new QPushButton(text), name);
    // Enter in the grid or the name box presses no button: it would display the table anew.
    button->setAutoDefault(false);
    return button;
}

// The default Confirmation: the box takes the parent's window title, and only Yes counts as
// consent.
bool askYesNo(QWidget* parent, const QString& text)
{
    return QMessageBox::question(parent, parent->windowTitle(), text,
                                 QMessageBox::Yes | QMessageBox::No) == QMessageBox::Yes;
}

// The default FolderQuestion; a cancelled folder dialog gives "", which chooseWorkbookFolder
// treats as no choice.
QString askFolder(QWidget* parent, const QString& current)
{
    return QFileDialog::getExistingDirectory(
        parent, QCoreApplication::translate("TForm_GoNGTable", "Folder for exported workbooks"),
        current);
}

} // namespace

// The exporter is parented to the dialog and is deleted with it.
TForm_GoNGTable::TForm_GoNGTable(const QString& programDir, QWidget* parent)
    : QDialog(parent), m_programDir(programDir), m_confirm(&askYesNo), m_askFolder(&askFolder),
      m_workbookFolder(programDir), m_exporter(new TDBGridExport(this))
{
    setObjectName(QStringLiteral("Form_GoNGTable"));
    setWindowTitle(QStringLiteral("View Battery Recorder"));
    setModal(true);
    buildLayout();
    // Close rejects, so the dialog never ends by accept.
    connect(m_displayButton, &QPushButton::clicked, this, &TForm_GoNGTable::TeThemeButton6Click);
    connect(m_deleteTableButton, &QPushButton::clicked, this,
            &TForm_GoNGTable::TeThemeButton7Click);
    connect(m_reportButton, &QPushButton::clicked, this, &TForm_GoNGTable::TeThemeButton2Click);
    connect(m_exportButton, &QPushButton::clicked, this, &TForm_GoNGTable::TeThemeButton3Click);
    connect(m_closeButton, &QPushButton::clicked, this, &QDialog::reject);
    connect(m_appendRow, &QAction::triggered, this, &TForm_GoNGTable::appendRow);
    connect(m_deleteRow, &QAction::triggered, this, &TForm_GoNGTable::deleteRow);
    connect(m_folderButton, &QToolButton::clicked, this, &TForm_GoNGTable::chooseWorkbookFolder);
    connect(&m_table, &GoNGTableBrowser::errorOccurred, this,
            [](const QString& error) { ErrorReport::show(error); });
    // An edited value, or the table shown anew, is seen whole.
    connect(m_table.model(), &QAbstractItemModel::dataChanged, this, &TForm_GoNGTable::fitColumns);
    // A reset (another table shown) refits every column, while dataChanged refits only the columns
    // of the changed range.
    connect(m_table.model(), &QAbstractItemModel::modelReset, m_grid,
            &QTableView::resizeColumnsToContents);
    // The exporter takes its folder from the stored setting rather than straight from programDir.
    m_exporter->setWorkbookFolder(m_workbookFolder.folder());
    showWorkbookFolder();
    // Report and the row actions stay disabled until a Display succeeds.
    showTableOpen(false);
    nameControls();
    resize(kDesignClientSize);
}

void TForm_GoNGTable::buildLayout()
{
    m_nameLabel = named(new QLabel(QStringLiteral("Name")), "Label4");
    m_tableNameBox = named(new QComboBox, "TeThemeComboBox1");
    m_tableNameBox->setEditable(true);
    // A typed name is never added to the list; chosenTable resolves it instead.
    m_tableNameBox->setInsertPolicy(QComboBox::NoInsert);
    m_tableNameBox->setMinimumWidth(kNameBoxWidth);
    m_tableNameBox->setToolTip(tr("Tables in the result folder"));
    m_nameLabel->setBuddy(m_tableNameBox);
    m_displayButton = button("TeThemeButton6", QStringLiteral("Display"));
    m_deleteTableButton = button("TeThemeButton7", QStringLiteral("Delete Table"));
    auto* choice = new QHBoxLayout;
    choice->addWidget(m_nameLabel);
    choice->addWidget(m_tableNameBox, 1);
    choice->addWidget(m_displayButton);
    choice->addWidget(m_deleteTableButton);

    m_grid = named(new QTableView, "DBGrid1");
    // The grid shares the browser's model, so grid edits, appends and deletes act on the rows the
    // browser holds.
    m_grid->setModel(m_table.model());
    m_grid->setItemDelegate(new ResultFieldDelegate(m_grid));
    m_grid->setToolTip(tr("Rows of the displayed table"));
    // Rows are appended and deleted from the grid's context menu or with its keys.
    m_appendRow = named(new QAction(QStringLiteral("AppendLine"), m_grid), "DBGrid1AppendRow");
    m_appendRow->setShortcut(QKeySequence(Qt::Key_Insert));
    m_deleteRow = named(new QAction(QStringLiteral("DeleteLine"), m_grid), "DBGrid1DeleteRow");
    m_deleteRow->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_Delete));
    for (QAction* action : {m_appendRow, m_deleteRow}) {
        // Insert and Ctrl+Delete act only while the focus is in the grid or one of its editors.
        action->setShortcutContext(Qt::WidgetWithChildrenShortcut);
        m_grid->addAction(action);
    }
    // The grid's right-click menu lists exactly the actions added to it, here AppendLine and
    // DeleteLine.
    m_grid->setContextMenuPolicy(Qt::ActionsContextMenu);

    m_exportToWorkbook = named(new QRadioButton(QStringLiteral("Excel")), "TeThemeRadioButton4");
    // Export picks the format from this radio pair; the workbook is preselected.
    m_exportToWorkbook->setChecked(true);
    m_exportToText = named(new QRadioButton(QStringLiteral("Txt")), "TeThemeRadioButton3");
    m_folderButton = named(new QToolButton, "WorkbookFolder");
    m_folderButton->setText(QStringLiteral("..."));
    m_reportButton = button("TeThemeButton2", QStringLiteral("Report"));
    m_exportButton = button("TeThemeButton3", QStringLiteral("Export"));
    m_closeButton = button("TeThemeButton5", QStringLiteral("Close"));
    auto* commands = new QHBoxLayout;
    commands->addWidget(m_exportToWorkbook);
    commands->addWidget(m_folderButton);
    commands->addWidget(m_exportToText);
    commands->addStretch();
    commands->addWidget(m_reportButton);
    commands->addWidget(m_exportButton);
    commands->addWidget(m_closeButton);

    auto* tables = new QWidget;
    auto* column = new QVBoxLayout(tables);
    column->addLayout(choice);
    column->addWidget(m_grid, 1);
    column->addLayout(commands);
    // The result tables alone show no tab.
    m_pages = new QTabWidget;
    m_pages->setDocumentMode(true);
    // The tab bar appears only once addPage has added a second page.
    m_pages->setTabBarAutoHide(true);
    m_pages->addTab(tables, tr("Tables"));
    m_pages->setToolTip(tr("The result tables and the run history"));
    auto* window = new QVBoxLayout(this);
    window->setContentsMargins(0, 0, 0, 0);
    window->addWidget(m_pages);
}

void TForm_GoNGTable::addPage(QWidget* page, const QString& title)
{
    // In a scroll area, so that a large page does not make the result tables' page larger.
    auto* scroll = new QScrollArea;
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setWidgetResizable(true);
    scroll->setWidget(page);
    scroll->setAccessibleName(title);
    m_pages->addTab(scroll, title);
    // On switching to this page the window grows to the page's hint plus the tab bar height,
    // capped at 90% of the screen's free area. Example: hint 600×400, tab bar 24 high, window
    // 387×357 gives 600×424. A larger window keeps its size unless it exceeds the cap; without a
    // screen the window becomes exactly the wanted size.
    connect(m_pages, &QTabWidget::currentChanged, this, [this, scroll, page](int index) {
        if (m_pages->widget(index) != scroll)
            return;
        const QSize wanted = page->sizeHint() + QSize(0, m_pages->tabBar()->sizeHint().height());
        QSize room = wanted;
        if (const QScreen* screen = this->screen())
            room = screen->availableGeometry().size() * 9 / 10;
        resize(size().expandedTo(wanted).boundedTo(room));
    });
}

void TForm_GoNGTable::LoadCaptions(const TextTable& texts)
{
    // One helper serves labels, buttons and actions, each having text() and setText(); the current
    // text goes along with the index.
    const auto caption = [&texts](auto* element, int index) {
        element->setText(texts.text(index, element->text()));
    };
    setWindowTitle(texts.text(119, windowTitle()));
    caption(m_nameLabel, 121);
    caption(m_displayButton, 159);
    caption(m_deleteTableButton, 160);
    caption(m_reportButton, 125);
    caption(m_exportButton, 127);
    // Close reads text 72, the same index the hotkey dialog uses for Cancel.
    caption(m_closeButton, 72);
    caption(m_appendRow, 74);
    caption(m_deleteRow, 76);
    // Runs again so that it sees the new captions.
    nameControls();
}

void TForm_GoNGTable::nameControls()
{
    nameAfterCaptions({m_pages, m_nameLabel, m_tableNameBox, m_displayButton, m_deleteTableButton,
                       m_grid, m_exportToWorkbook, m_exportToText, m_reportButton, m_exportButton,
                       m_closeButton});
    // "..." says nothing to a screen reader
    m_folderButton->setAccessibleName(tr("Workbook folder"));
}

void TForm_GoNGTable::FillTableList()
{
    m_tableNameBox->clear();
    m_tableNameBox->clearEditText();
    const QStringList tables = ResultTableFiles::list(GoNGResultStore::resultFolder(m_programDir));
    m_tableNameBox->addItems(tables);
    m_tableNameBox->setMaxVisibleItems(qMin(tables.size(), kDropDownRows));
    // With no tables nothing is selected and Display and Delete Table are disabled; Report is
    // disabled in either case until the next Display.
    m_tableNameBox->setCurrentIndex(tables.isEmpty() ? -1 : 0);
    m_displayButton->setEnabled(!tables.isEmpty());
    m_deleteTableButton->setEnabled(!tables.isEmpty());
    m_reportButton->setEnabled(false);
}

QString TForm_GoNGTable::chosenTable() const
{
    // Resolution order: an empty name gives "" without a message, a listed entry is taken as it
    // stands, and only then is the typed name tried as a file.
    const QString name = m_tableNameBox->currentText();
    if (name.isEmpty())
        return {};
    if (m_tableNameBox->findText(name, Qt::MatchExactly) >= 0)
        return name;
    // A typed name, as the store names its files: "Line2" finds "Line2.db". A name that would
    // leave the result folder is no table name.
    const QString asStored = GoNGResultStore::tableFileName(name);
    // Typed "Line2": the candidate "Line2" fails the ".DB" test, "Line2.db" passes when the file
    // exists. The test ignores case and looks anywhere in the name. An empty asStored rejects both
    // candidates.
    for (const QString& candidate : {name, asStored}) {
        if (!asStored.isEmpty() && candidate.toUpper().contains(QLatin1String(".DB")) &&
            QFileInfo::exists(tablePath(candidate)))
            return candidate;
    }
    // The message names the typed text and the folder in native separators.
    ErrorReport::show(
        tr("There is no table \"%1\" in the result folder \"%2\".")
            .arg(name, QDir::toNativeSeparators(GoNGResultStore::resultFolder(m_programDir))));
    return {};
}

QString TForm_GoNGTable::tablePath(const QString& name) const
{
    return QDir(GoNGResultStore::resultFolder(m_programDir)).filePath(name);
}

// Report, appending and deleting rows need a table shown.
void TForm_GoNGTable::showTableOpen(bool open)
{
    m_reportButton->setEnabled(open);
    m_appendRow->setEnabled(open);
    m_deleteRow->setEnabled(open);
}

void TForm_GoNGTable::fitColumns(const QModelIndex& from, const QModelIndex& to)
{
    for (int column = from.column(); column <= to.column(); ++column)
        m_grid->resizeColumnToContents(column);
}

void TForm_GoNGTable::TeThemeButton6Click()
{
    const QString name = chosenTable();
    if (name.isEmpty())
        return;
    // open returns an error text, empty on success. A failed open also disables Report and the row
    // actions, even when another table was shown before.
    const QString error = m_table.open(tablePath(name));
    showTableOpen(error.isEmpty());
    if (!error.isEmpty()) {
        ErrorReport::show(error);
        return;
    }
    // All six fields, the verdict last, fit the designed width only when sized to their texts;
    // the rows read so far are measured, not the whole table.
    m_grid->resizeColumnsToContents();
}

void TForm_GoNGTable::TeThemeButton7Click()
{
    const QString name = chosenTable();
    if (name.isEmpty())
        return;
    // The question is not translated, e.g. "Delete Table Line2.db".
    if (!m_confirm(this, QStringLiteral("Delete Table ") + name))
        return;
    // The shown table is closed whichever table is deleted, and the row actions go with it.
    m_table.close();
    showTableOpen(false);
    const QString error = ResultTableFiles::remove(tablePath(name));
    // The list is refilled even when the removal failed; the error is reported afterwards.
    FillTableList();
    if (!error.isEmpty())
        ErrorReport::show(error);
}

void TForm_GoNGTable::TeThemeButton2Click()
{
    const QString templatePath = GoNGReport::templatePath(m_programDir);
    // An installation without a report template prints no reports; that is no fault to report.
    if (!QFileInfo::exists(templatePath))
        return;
    // ReportPreview calls this with an error out-parameter. The heading carries the table's file
    // name, the present time, the run's recorded time in local time or "" when it is invalid, and
    // 0. Only kReportPages pages of rows are passed.
    const auto prepare = [this, templatePath](QString* error) {
        const QDateTime run = m_table.runRecorded();
        const ReportHeading heading{
            QFileInfo(m_table.path()).fileName(),
            QLocale().toString(QDateTime::currentDateTime(), QLocale::ShortFormat),
            run.isValid() ? QLocale().toString(run.toLocalTime(), QLocale::ShortFormat) : QString(),
            0};
        return GoNGReport::prepare(templatePath, heading, m_table.rows(kReportPages), error);
    };
    // showPreview returns an error text, shown only when not empty.
    const QString error = ReportPreview::showPreview(prepare, windowTitle(), this);
    if (!error.isEmpty())
        ErrorReport::show(error);
}

void TForm_GoNGTable::TeThemeButton3Click()
{
    // With no table shown there is nothing to hand on.
    if (m_table.path().isEmpty())
        return;
    // One exporter, owned by the window, serves every export; a text export asks for a new
    // file name each time.
    if (m_exportToWorkbook->isChecked())
        m_exporter->ExportToExcel(m_grid);
    else
        m_exporter->ExportToTxt(m_grid, true);
}

void TForm_GoNGTable::appendRow()
{
    // appendRow gives the new row, or a negative number when none was added; the cursor then moves
    // to its first column and opens its editor.
    const int row = m_table.model()->appendRow();
    if (row < 0)
        return;
    const QModelIndex first = m_table.model()->index(row, 0);
    m_grid->setCurrentIndex(first);
    m_grid->scrollTo(first);
    m_grid->edit(first);
}

void TForm_GoNGTable::deleteRow()
{
    const QModelIndex current = m_grid->currentIndex();
    if (!current.isValid())
        return;
    const int row = current.row();
    const int column = current.column();
    // Rows are counted from 1 for the operator: model row 0 asks "Delete row 1?".
    if (!m_confirm(this, tr("Delete row %1?").arg(row + 1)))
        return;
    GoNGTableModel& model = *m_table.model();
    model.removeRow(row);
    // the operator goes on where the row was
    m_grid->setCurrentIndex(model.index(qMin(row, model.rowCount() - 1), column));
}

void TForm_GoNGTable::chooseWorkbookFolder()
{
    // A cancelled question changes nothing.
    const QString folder = m_askFolder(this, m_exporter->workbookFolder());
    if (folder.isEmpty())
        return;
    // The exporter and the tooltip take the new folder even when storing it fails; that error is
    // reported last.
    m_exporter->setWorkbookFolder(folder);
    showWorkbookFolder();
    const QString error = m_workbookFolder.setFolder(folder);
    if (!error.isEmpty())
        ErrorReport::show(error);
}

void TForm_GoNGTable::showWorkbookFolder()
{
    m_folderButton->setToolTip(tr("Folder for exported workbooks: %1")
                                   .arg(QDir::toNativeSeparators(m_exporter->workbookFolder())));
}
