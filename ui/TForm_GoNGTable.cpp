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

constexpr QSize kDesignClientSize(387, 357);
constexpr int kNameBoxWidth = 121;
constexpr int kDropDownRows = 4;
// pages of rows the report holds while it is shown or printed
constexpr int kReportPages = 4;

template <typename Widget> Widget* Named(Widget* widget, const char* name)
{
    widget->setObjectName(QLatin1String(name));
    return widget;
}

QPushButton* Button(const char* name, const QString& text)
{
    auto* button = Named(new QPushButton(text), name);
    // Enter in the grid or the name box presses no button: it would display the table anew.
    button->setAutoDefault(false);
    return button;
}

bool AskYesNo(QWidget* parent, const QString& text)
{
    return QMessageBox::question(parent, parent->windowTitle(), text,
                                 QMessageBox::Yes | QMessageBox::No) == QMessageBox::Yes;
}

QString AskFolder(QWidget* parent, const QString& current)
{
    return QFileDialog::getExistingDirectory(
        parent, QCoreApplication::translate("TForm_GoNGTable", "Folder for exported workbooks"),
        current);
}

} // namespace

TForm_GoNGTable::TForm_GoNGTable(const QString& programDir, QWidget* parent)
    : QDialog(parent), m_programDir(programDir), m_confirm(&AskYesNo), m_askFolder(&AskFolder),
      m_workbookFolder(programDir), m_exporter(new TDBGridExport(this))
{
    setObjectName(QStringLiteral("Form_GoNGTable"));
    setWindowTitle(tr("View Battery Recorder"));
    setModal(true);
    buildLayout();
    connect(TeThemeButton6, &QPushButton::clicked, this, &TForm_GoNGTable::TeThemeButton6Click);
    connect(TeThemeButton7, &QPushButton::clicked, this, &TForm_GoNGTable::TeThemeButton7Click);
    connect(TeThemeButton2, &QPushButton::clicked, this, &TForm_GoNGTable::TeThemeButton2Click);
    connect(TeThemeButton3, &QPushButton::clicked, this, &TForm_GoNGTable::TeThemeButton3Click);
    connect(TeThemeButton5, &QPushButton::clicked, this, &QDialog::reject);
    connect(m_appendRow, &QAction::triggered, this, &TForm_GoNGTable::DBGrid1AppendRow);
    connect(m_deleteRow, &QAction::triggered, this, &TForm_GoNGTable::DBGrid1DeleteRow);
    connect(m_folderButton, &QToolButton::clicked, this, &TForm_GoNGTable::chooseWorkbookFolder);
    connect(&m_table, &GoNGTableBrowser::errorOccurred, this,
            [](const QString& error) { ErrorReport::Show(error); });
    // An edited value, or the table shown anew, is seen whole.
    connect(m_table.model(), &QAbstractItemModel::dataChanged, this, &TForm_GoNGTable::fitColumns);
    connect(m_table.model(), &QAbstractItemModel::modelReset, DBGrid1,
            &QTableView::resizeColumnsToContents);
    m_exporter->SetWorkbookFolder(m_workbookFolder.folder());
    showWorkbookFolder();
    showTableOpen(false);
    nameControls();
    resize(kDesignClientSize);
}

void TForm_GoNGTable::buildLayout()
{
    Label4 = Named(new QLabel(tr("Name")), "Label4");
    TeThemeComboBox1 = Named(new QComboBox, "TeThemeComboBox1");
    TeThemeComboBox1->setEditable(true);
    TeThemeComboBox1->setInsertPolicy(QComboBox::NoInsert);
    TeThemeComboBox1->setMinimumWidth(kNameBoxWidth);
    TeThemeComboBox1->setToolTip(tr("Tables in the result folder"));
    Label4->setBuddy(TeThemeComboBox1);
    TeThemeButton6 = Button("TeThemeButton6", tr("Display"));
    TeThemeButton7 = Button("TeThemeButton7", tr("Delete Table"));
    auto* choice = new QHBoxLayout;
    choice->addWidget(Label4);
    choice->addWidget(TeThemeComboBox1, 1);
    choice->addWidget(TeThemeButton6);
    choice->addWidget(TeThemeButton7);

    DBGrid1 = Named(new QTableView, "DBGrid1");
    DBGrid1->setModel(m_table.model());
    DBGrid1->setItemDelegate(new ResultFieldDelegate(DBGrid1));
    DBGrid1->setToolTip(tr("Rows of the displayed table"));
    // Rows are appended and deleted from the grid's context menu or with its keys.
    m_appendRow = Named(new QAction(tr("AppendLine"), DBGrid1), "DBGrid1AppendRow");
    m_appendRow->setShortcut(QKeySequence(Qt::Key_Insert));
    m_deleteRow = Named(new QAction(tr("DeleteLine"), DBGrid1), "DBGrid1DeleteRow");
    m_deleteRow->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_Delete));
    for (QAction* action : {m_appendRow, m_deleteRow}) {
        action->setShortcutContext(Qt::WidgetWithChildrenShortcut);
        DBGrid1->addAction(action);
    }
    DBGrid1->setContextMenuPolicy(Qt::ActionsContextMenu);

    TeThemeRadioButton4 = Named(new QRadioButton(QStringLiteral("Excel")), "TeThemeRadioButton4");
    TeThemeRadioButton4->setChecked(true);
    TeThemeRadioButton3 = Named(new QRadioButton(QStringLiteral("Txt")), "TeThemeRadioButton3");
    m_folderButton = Named(new QToolButton, "WorkbookFolder");
    m_folderButton->setText(QStringLiteral("..."));
    TeThemeButton2 = Button("TeThemeButton2", tr("Report"));
    TeThemeButton3 = Button("TeThemeButton3", tr("Export"));
    TeThemeButton5 = Button("TeThemeButton5", tr("Close"));
    auto* commands = new QHBoxLayout;
    commands->addWidget(TeThemeRadioButton4);
    commands->addWidget(m_folderButton);
    commands->addWidget(TeThemeRadioButton3);
    commands->addStretch();
    commands->addWidget(TeThemeButton2);
    commands->addWidget(TeThemeButton3);
    commands->addWidget(TeThemeButton5);

    auto* tables = new QWidget;
    auto* column = new QVBoxLayout(tables);
    column->addLayout(choice);
    column->addWidget(DBGrid1, 1);
    column->addLayout(commands);
    // The result tables alone show no tab.
    m_pages = new QTabWidget;
    m_pages->setDocumentMode(true);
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
    const auto caption = [&texts](auto* element, int index) {
        element->setText(texts.text(index, element->text()));
    };
    setWindowTitle(texts.text(119, windowTitle()));
    caption(Label4, 121);
    caption(TeThemeButton6, 159);
    caption(TeThemeButton7, 160);
    caption(TeThemeButton2, 125);
    caption(TeThemeButton3, 127);
    caption(TeThemeButton5, 72);
    caption(m_appendRow, 74);
    caption(m_deleteRow, 76);
    nameControls();
}

void TForm_GoNGTable::nameControls()
{
    NameAfterCaptions({m_pages, Label4, TeThemeComboBox1, TeThemeButton6, TeThemeButton7, DBGrid1,
                       TeThemeRadioButton4, TeThemeRadioButton3, TeThemeButton2, TeThemeButton3,
                       TeThemeButton5});
    // "..." says nothing to a screen reader
    m_folderButton->setAccessibleName(tr("Workbook folder"));
}

void TForm_GoNGTable::FillTableList()
{
    TeThemeComboBox1->clear();
    TeThemeComboBox1->clearEditText();
    const QStringList tables = ResultTableFiles::List(GoNGResultStore::ResultFolder(m_programDir));
    TeThemeComboBox1->addItems(tables);
    TeThemeComboBox1->setMaxVisibleItems(qMin(tables.size(), kDropDownRows));
    TeThemeComboBox1->setCurrentIndex(tables.isEmpty() ? -1 : 0);
    TeThemeButton6->setEnabled(!tables.isEmpty());
    TeThemeButton7->setEnabled(!tables.isEmpty());
    TeThemeButton2->setEnabled(false);
}

QString TForm_GoNGTable::chosenTable() const
{
    const QString name = TeThemeComboBox1->currentText();
    if (name.isEmpty())
        return {};
    if (TeThemeComboBox1->findText(name, Qt::MatchExactly) >= 0)
        return name;
    // A typed name, as the store names its files: "Line2" finds "Line2.db". A name that would
    // leave the result folder is no table name.
    const QString asStored = GoNGResultStore::TableFileName(name);
    for (const QString& candidate : {name, asStored}) {
        if (!asStored.isEmpty() && candidate.toUpper().contains(QLatin1String(".DB")) &&
            QFileInfo::exists(tablePath(candidate)))
            return candidate;
    }
    ErrorReport::Show(
        tr("There is no table \"%1\" in the result folder \"%2\".")
            .arg(name, QDir::toNativeSeparators(GoNGResultStore::ResultFolder(m_programDir))));
    return {};
}

QString TForm_GoNGTable::tablePath(const QString& name) const
{
    return QDir(GoNGResultStore::ResultFolder(m_programDir)).filePath(name);
}

// Report, appending and deleting rows need a table shown.
void TForm_GoNGTable::showTableOpen(bool open)
{
    TeThemeButton2->setEnabled(open);
    m_appendRow->setEnabled(open);
    m_deleteRow->setEnabled(open);
}

void TForm_GoNGTable::fitColumns(const QModelIndex& from, const QModelIndex& to)
{
    for (int column = from.column(); column <= to.column(); ++column)
        DBGrid1->resizeColumnToContents(column);
}

void TForm_GoNGTable::TeThemeButton6Click()
{
    const QString name = chosenTable();
    if (name.isEmpty())
        return;
    const QString error = m_table.Open(tablePath(name));
    showTableOpen(error.isEmpty());
    if (!error.isEmpty()) {
        ErrorReport::Show(error);
        return;
    }
    // All six fields, the verdict last, fit the designed width only when sized to their texts;
    // the rows read so far are measured, not the whole table.
    DBGrid1->resizeColumnsToContents();
}

void TForm_GoNGTable::TeThemeButton7Click()
{
    const QString name = chosenTable();
    if (name.isEmpty())
        return;
    if (!m_confirm(this, QStringLiteral("Delete Table ") + name))
        return;
    m_table.Close();
    showTableOpen(false);
    const QString error = ResultTableFiles::Delete(tablePath(name));
    FillTableList();
    if (!error.isEmpty())
        ErrorReport::Show(error);
}

void TForm_GoNGTable::TeThemeButton2Click()
{
    const QString templatePath = GoNGReport::TemplatePath(m_programDir);
    // An installation without a report template prints no reports; that is no fault to report.
    if (!QFileInfo::exists(templatePath))
        return;
    const auto prepare = [this, templatePath](QString* error) {
        const QDateTime run = m_table.RunRecorded();
        const ReportHeading heading{
            QFileInfo(m_table.path()).fileName(),
            QLocale().toString(QDateTime::currentDateTime(), QLocale::ShortFormat),
            run.isValid() ? QLocale().toString(run.toLocalTime(), QLocale::ShortFormat) : QString(),
            0};
        return GoNGReport::Prepare(templatePath, heading, m_table.Rows(kReportPages), error);
    };
    const QString error = ReportPreview::Show(prepare, windowTitle(), this);
    if (!error.isEmpty())
        ErrorReport::Show(error);
}

void TForm_GoNGTable::TeThemeButton3Click()
{
    // With no table shown there is nothing to hand on.
    if (m_table.path().isEmpty())
        return;
    // One exporter, owned by the window, serves every export; a text export asks for a new
    // file name each time.
    if (TeThemeRadioButton4->isChecked())
        m_exporter->ExportToExcel(DBGrid1);
    else
        m_exporter->ExportToTxt(DBGrid1, true);
}

void TForm_GoNGTable::DBGrid1AppendRow()
{
    const int row = m_table.model()->appendRow();
    if (row < 0)
        return;
    const QModelIndex first = m_table.model()->index(row, 0);
    DBGrid1->setCurrentIndex(first);
    DBGrid1->scrollTo(first);
    DBGrid1->edit(first);
}

void TForm_GoNGTable::DBGrid1DeleteRow()
{
    const QModelIndex current = DBGrid1->currentIndex();
    if (!current.isValid())
        return;
    const int row = current.row();
    const int column = current.column();
    if (!m_confirm(this, tr("Delete row %1?").arg(row + 1)))
        return;
    GoNGTableModel& model = *m_table.model();
    model.removeRow(row);
    // the operator goes on where the row was
    DBGrid1->setCurrentIndex(model.index(qMin(row, model.rowCount() - 1), column));
}

void TForm_GoNGTable::chooseWorkbookFolder()
{
    const QString folder = m_askFolder(this, m_exporter->WorkbookFolder());
    if (folder.isEmpty())
        return;
    m_exporter->SetWorkbookFolder(folder);
    showWorkbookFolder();
    const QString error = m_workbookFolder.setFolder(folder);
    if (!error.isEmpty())
        ErrorReport::Show(error);
}

void TForm_GoNGTable::showWorkbookFolder()
{
    m_folderButton->setToolTip(tr("Folder for exported workbooks: %1")
                                   .arg(QDir::toNativeSeparators(m_exporter->WorkbookFolder())));
}
