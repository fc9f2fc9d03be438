/*
 * Drives TDBGridExport over a QTableView and checks the text files and xlsx workbooks it writes,
 * the windows it shows and the errors it reports. The Grid fixture replaces the desktop through
 * setDesktop with lambdas. They record how often a file name was asked for, which workbooks were
 * handed to the spreadsheet application and what the operator was told. Grid also routes
 * ErrorReport messages into a list. FormWatch records every TExportProgressForm shown, and
 * PaintCount counts paint events. Support helpers read files and workbooks back, so each test
 * compares bytes, cells, column widths and folder listings.
 */
#include "ErrorReport.h"
#include "GoNGResultStore.h"
#include "TDBGridExport.h"
#include "TExportProgressForm.h"
#include "support/FileBytes.h"
#include "support/FileSizeLimit.h"
#include "support/LazyTableModel.h"
#include "support/XlsxContents.h"

#include <QAccessible>
#include <QDir>
#include <QHeaderView>
#include <QLabel>
#include <QPointer>
#include <QProgressBar>
#include <QPushButton>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QSqlTableModel>
#include <QTemporaryDir>
#include <QTimer>
#include <QtTest>

namespace {

using Rows = QVector<QStringList>;

// These are the titles of every LazyTableModel that Grid builds, so the tests use columns 0 to 3.
const QStringList kTitles = {"Channel", "Setting", "Real", "Pass"};

QStringList Files(const QString& folder)
{
    // Only regular files are listed, so the exports subfolder never shows up in a listing of dir;
    // QDir sorts the names by default, which the expected lists rely on.
    return QDir(folder).entryList(QDir::Files);
}

// A grid in a window that owns an exporter, with the desktop played by the test: the operator
// answers the file dialog with `fileName`, and a spreadsheet application opens workbooks while
// `canOpen` holds.
struct Grid
{
    // The temporary folder is removed with everything in it when the Grid goes away.
    QTemporaryDir dir;
    LazyTableModel model;
    QWidget window;
    // The view and the exporter are children of window. Members are destroyed in reverse order, so
    // window, and with it the view, goes before the model it shows.
    QTableView* view = new QTableView(&window);
    TDBGridExport* exporter = new TDBGridExport(&window);
    QStringList errors;
    QStringList told;
    // This is declared after dir, so dir already exists when the path is built.
    QString fileName = dir.filePath("out.txt");
    int asked = 0;
    bool canOpen = true;
    QStringList opened;

    // The default second row holds "N" and an empty Real; batch is handed to LazyTableModel, and
    // the large tests pass 256.
    explicit Grid(Rows rows = {{"1", "5", "0.5", "Pass"}, {"2", "N", "", "N"}}, int batch = 1)
        : model(kTitles, std::move(rows), batch)
    {
        view->setModel(&model);
        // The presenter captures this, which is why the destructor clears it before the Grid is
        // gone.
        ErrorReport::setPresenter([this](const QString& text) { errors << text; });
        // The dialog answers with fileName and counts each question. The opener records the
        // workbook path and reports success as canOpen. Workbooks go to the exports folder, and
        // messages for the operator are collected in told.
        exporter->setDesktop({[this](QWidget*) {
                                  ++asked;
                                  return fileName;
                              },
                              [this](const QString& path) {
                                  opened << path;
                                  return canOpen;
                              },
                              dir.filePath("exports"),
                              [this](QWidget*, const QString& text) { told << text; }});
    }
    ~Grid() { ErrorReport::setPresenter({}); }

    QString workbookFolder() const { return dir.filePath("exports"); }
};

// The export windows shown while it lives, each for as long as the window lives.
class FormWatch : public QObject
{
public:
    // A filter on the application sees the events of every object, so each form shown while this
    // watch lives is recorded.
    FormWatch() { qApp->installEventFilter(this); }
    ~FormWatch() override { qApp->removeEventFilter(this); }

    QStringList shown() const
    {
        QStringList names;
        for (const Shown& form : m_forms)
            names << form.name;
        return names;
    }
    bool anyLeft() const
    {
        // QPointer turns null when its form is destroyed, so this is true only if a shown form
        // still exists.
        return std::any_of(m_forms.begin(), m_forms.end(),
                           [](const Shown& form) { return !form.window.isNull(); });
    }

protected:
    bool eventFilter(QObject* object, QEvent* event) override
    {
        // Forms are recorded on Show and named by objectName; a form shown twice appears twice.
        // Returning false lets every event pass on.
        if (event->type() == QEvent::Show)
            if (auto* form = qobject_cast<TExportProgressForm*>(object))
                m_forms.append({form, form->objectName()});
        return false;
    }

private:
    struct Shown
    {
        QPointer<QWidget> window;
        QString name;
    };
    QList<Shown> m_forms;
};

class PaintCount : public QObject
{
public:
    int count = 0;

protected:
    bool eventFilter(QObject*, QEvent* event) override
    {
        // The bool adds 1 for a paint event and 0 for anything else.
        count += event->type() == QEvent::Paint;
        return false;
    }
};

} // namespace

// The enums need these declarations so addColumn and QFETCH can carry them.
Q_DECLARE_METATYPE(TDBGridExport::TSpaceMark)
Q_DECLARE_METATYPE(TExportProgressForm::Kind)

// The grid exporter over a table view: what the view shows is what is written, the file dialog,
// the spreadsheet application and every failure.
class TestDBGridExport : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void separatorMarks_data();
    void separatorMarks();
    void columnsAsTheViewShowsThem_data();
    void columnsAsTheViewShowsThem();
    void resultTableIsExportedWhole();
    void laterTextExportWritesAgainWithoutAsking();
    void noFileNameWritesNothing();
    void missingGridIsReported_data();
    void missingGridIsReported();
    void gridWithoutModelWritesTitlesOnly();
    void sheetNameIsCheckedBeforeAnythingIsWritten_data();
    void sheetNameIsCheckedBeforeAnythingIsWritten();
    void workbookIsWrittenToTheUserFolderAndOpened();
    void workbookStaysWhenNoApplicationOpensIt();
    void failedExportIsReportedAndClosesItsWindow_data();
    void failedExportIsReportedAndClosesItsWindow();
    void noWindowsWithoutProgress();
    void exportLetsTheProgramGoOnAndCancelLeavesNoFile_data();
    void exportLetsTheProgramGoOnAndCancelLeavesNoFile();
    void tableChangedDuringTheExportWritesNothing_data();
    void tableChangedDuringTheExportWritesNothing();
    void formControlsHaveAccessibleNames_data();
    void formControlsHaveAccessibleNames();
    void progressPaintingIsPaced();
};

void TestDBGridExport::separatorMarks_data()
{
    // A mark of -1 means setSpaceMark is not called, so the default can be checked.
    QTest::addColumn<int>("mark"); // -1: the new exporter's own
    QTest::addColumn<QByteArray>("bytes");
    QTest::newRow("default: Tab") << -1 << QByteArray("Channel\tPass\r\n1\t\r\n");
    QTest::newRow("comma") << int(TDBGridExport::csComma) << QByteArray("Channel,Pass\r\n1,\r\n");
    QTest::newRow("semicolon") << int(TDBGridExport::csSemicolon)
                               << QByteArray("Channel;Pass\r\n1;\r\n");
    QTest::newRow("Tab") << int(TDBGridExport::csTab) << QByteArray("Channel\tPass\r\n1\t\r\n");
    QTest::newRow("blank") << int(TDBGridExport::csBlank) << QByteArray("Channel Pass\r\n1 \r\n");
    // With csEnter the fields are split by CR while rows still end in CRLF; the empty Pass field
    // leaves "1\r\r\n".
    QTest::newRow("enter: a lone CR between fields")
        << int(TDBGridExport::csEnter) << QByteArray("Channel\rPass\r\n1\r\r\n");
}

void TestDBGridExport::separatorMarks()
{
    QFETCH(int, mark);
    QFETCH(QByteArray, bytes);
    Grid grid({{"1", "5", "0.5", ""}});
    // Hiding Setting and Real leaves Channel and Pass, so each row holds exactly one separator,
    // and the empty Pass shows it is still written.
    grid.view->setColumnHidden(1, true);
    grid.view->setColumnHidden(2, true);
    if (mark >= 0)
        grid.exporter->setSpaceMark(TDBGridExport::TSpaceMark(mark));
    QCOMPARE(grid.exporter->SpaceMark(),
             mark >= 0 ? TDBGridExport::TSpaceMark(mark) : TDBGridExport::csTab);
    QVERIFY(grid.exporter->ExportToTxt(grid.view, true));
    QCOMPARE(ReadFile(grid.fileName), bytes);
}

void TestDBGridExport::columnsAsTheViewShowsThem_data()
{
    // section widths 60, 72, 84 and 96 pixels: sheet columns of 10, 12, 14 and 16 characters
    QTest::addColumn<QVector<int>>("order"); // logical columns in the order the view shows them
    QTest::addColumn<QVector<int>>("hidden");
    QTest::addColumn<QByteArray>("text");
    QTest::addColumn<QStringList>("widths");
    QTest::newRow("all in model order")
        << QVector<int>{0, 1, 2, 3} << QVector<int>{}
        << QByteArray("Channel\tSetting\tReal\tPass\r\n1\t5\t0.5\tPass\r\n")
        << QStringList{"10.7109375", "12.7109375", "14.7109375", "16.7109375"};
    QTest::newRow("hidden middle column leaves no gap")
        << QVector<int>{0, 1, 2, 3} << QVector<int>{1}
        << QByteArray("Channel\tReal\tPass\r\n1\t0.5\tPass\r\n")
        << QStringList{"10.7109375", "14.7109375", "16.7109375"};
    QTest::newRow("moved column in its place on screen")
        << QVector<int>{3, 0, 1, 2} << QVector<int>{}
        << QByteArray("Pass\tChannel\tSetting\tReal\r\nPass\t1\t5\t0.5\r\n")
        << QStringList{"16.7109375", "10.7109375", "12.7109375", "14.7109375"};
    QTest::newRow("moved and hidden")
        << QVector<int>{3, 0, 1, 2} << QVector<int>{0, 2}
        << QByteArray("Pass\tSetting\r\nPass\t5\r\n") << QStringList{"16.7109375", "12.7109375"};
}

void TestDBGridExport::columnsAsTheViewShowsThem()
{
    QFETCH(QVector<int>, order);
    QFETCH(QVector<int>, hidden);
    QFETCH(QByteArray, text);
    QFETCH(QStringList, widths);
    Grid grid({{"1", "5", "0.5", "Pass"}});
    QHeaderView* header = grid.view->horizontalHeader();
    for (int column = 0; column < kTitles.size(); ++column)
        header->resizeSection(column, 60 + 12 * column);
    for (int visual = 0; visual < order.size(); ++visual)
        header->moveSection(header->visualIndex(order[visual]), visual);
    for (const int column : hidden)
        grid.view->setColumnHidden(column, true);

    QVERIFY(grid.exporter->ExportToTxt(grid.view, true));
    QCOMPARE(ReadFile(grid.fileName), text);

    // The same view is then written as a workbook and checked cell by cell against the text lines,
    // so both formats must follow the view; 2 × titles cells shows that hidden columns leave no
    // cells.
    QVERIFY(grid.exporter->ExportToExcel(grid.view));
    QCOMPARE(grid.opened.size(), 1);
    const XlsxContents sheet = ReadXlsx(grid.opened[0]);
    QCOMPARE(sheet.error, QString());
    // Splitting on '\n' and trimming removes the '\r' of each line.
    const QList<QByteArray> lines = text.split('\n');
    const QList<QByteArray> titles = lines[0].trimmed().split('\t');
    const QList<QByteArray> record = lines[1].trimmed().split('\t');
    QCOMPARE(sheet.cells.size(), 2 * titles.size());
    for (int column = 0; column < titles.size(); ++column) {
        // The letters A to D are enough because at most four columns are shown.
        const QString letter(QChar('A' + column));
        QCOMPARE(sheet.cells.value(letter + "1").text, QString(titles[column]));
        QCOMPARE(sheet.cells.value(letter + "2").text, QString(record[column]));
    }
    QCOMPARE(sheet.columnWidths.values(), widths);
    QCOMPARE(grid.errors, QStringList());
}

// A result table as the GoNG Manager shows it: a table model over SQLite, which fetches its rows
// 256 at a time.
void TestDBGridExport::resultTableIsExportedWhole()
{
    // 1000 rows is more than one fetch of 256, and the row count checked after select confirms
    // that the export must fetch the rest itself.
    constexpr int kRows = 1000;
    Grid grid;
    const QString path = grid.dir.filePath("GoNG.db");
    QCOMPARE(GoNGResultStore::CreateGoNGResultTable(path), QString());
    {
        QSqlDatabase database = QSqlDatabase::addDatabase("QSQLITE", "export");
        database.setDatabaseName(path);
        QVERIFY(database.open());
        QVERIFY(database.transaction());
        QSqlQuery insert(database);
        // The placeholders take channel, setting, real and pass, while Max and Min are fixed at
        // '1' and '0'. Row 999 gets channel 999 % 3 + 1 = 1 and, being odd, "Pass", which matches
        // the last record checked below.
        QVERIFY(insert.prepare(QStringLiteral("INSERT INTO %1 VALUES (?, ?, ?, '1', '0', ?)")
                                   .arg(GoNGResultStore::kTableName)));
        for (int row = 0; row < kRows; ++row) {
            insert.addBindValue(row % 3 + 1);
            insert.addBindValue(QString::number(row));
            insert.addBindValue("0.5");
            insert.addBindValue(row % 2 ? "Pass" : "NoPass");
            QVERIFY(insert.exec());
        }
        QVERIFY(database.commit());
        QSqlTableModel model(nullptr, database);
        model.setTable(GoNGResultStore::kTableName);
        QVERIFY(model.select());
        QVERIFY(model.rowCount() < kRows);
        grid.view->setModel(&model);

        QVERIFY(grid.exporter->ExportToTxt(grid.view, true));
        const QList<QByteArray> lines = ReadFile(grid.fileName).split('\n');
        // One title line, 1000 records and the empty piece after the final '\n'.
        QCOMPARE(lines.size(), 1 + kRows + 1);
        QCOMPARE(lines[0], QByteArray("Channel\tSetting\tReal\tMax\tMin\tPass\r"));
        QCOMPARE(lines[kRows], QByteArray("1\t999\t0.5\t1\t0\tPass\r"));
        // The view returns to the fixture model before the SQL model dies at the end of the block;
        // the database handle also goes out of scope before removeDatabase.
        grid.view->setModel(&grid.model);
    }
    QSqlDatabase::removeDatabase("export");
    QCOMPARE(grid.errors, QStringList());
}

void TestDBGridExport::laterTextExportWritesAgainWithoutAsking()
{
    Grid grid;
    grid.view->setColumnHidden(1, true);
    grid.view->setColumnHidden(2, true);
    QVERIFY(grid.exporter->ExportToTxt(grid.view, true));
    QCOMPARE(grid.asked, 1);
    // The first export keeps the chosen name.
    QCOMPARE(grid.exporter->TxtFileName, grid.fileName);

    // The data is edited and the dialog's answer changed, so the second export must read the table
    // again and write to the kept name without asking; the output shows it also keeps the earlier
    // hidden columns.
    grid.model.setData(grid.model.index(0, 3), "NoPass", Qt::EditRole);
    grid.fileName = grid.dir.filePath("never.txt");
    QVERIFY(grid.exporter->ExportToTxt(false));
    QCOMPARE(grid.asked, 1);
    QCOMPARE(ReadFile(grid.dir.filePath("out.txt")),
             QByteArray("Channel\tPass\r\n1\tNoPass\r\n2\tN\r\n"));

    // a fresh name is asked for even when one is kept
    QVERIFY(grid.exporter->ExportToTxt(grid.view, true));
    // The dialog was asked again and never.txt was written, next to the earlier file.
    QCOMPARE(grid.asked, 2);
    QCOMPARE(Files(grid.dir.path()), (QStringList{"never.txt", "out.txt"}));
    QCOMPARE(grid.errors, QStringList());
}

void TestDBGridExport::noFileNameWritesNothing()
{
    Grid grid;
    FormWatch forms;
    // The dialog answers with an empty name, so the export returns false, keeps no name and
    // writes, shows and reports nothing.
    grid.fileName.clear();
    QVERIFY(!grid.exporter->ExportToTxt(grid.view, true));
    QCOMPARE(grid.asked, 1);
    QCOMPARE(grid.exporter->TxtFileName, QString());
    QCOMPARE(Files(grid.dir.path()), QStringList());
    QCOMPARE(forms.shown(), QStringList());
    QCOMPARE(grid.errors, QStringList());
}

void TestDBGridExport::missingGridIsReported_data()
{
    QTest::addColumn<bool>("workbook");
    QTest::addColumn<int>("asked");
    QTest::addColumn<QString>("error");
    // No grid was ever given. The text export asks for a file name before it reports this, and the
    // workbook export reports it at once; the two messages differ.
    QTest::newRow("text: the name is asked for first") << false << 1 << "Input DBGrid Name,Please";
    QTest::newRow("workbook") << true << 0 << "Input DBGrid Name";
}

void TestDBGridExport::missingGridIsReported()
{
    QFETCH(bool, workbook);
    QFETCH(int, asked);
    QFETCH(QString, error);
    Grid grid;
    FormWatch forms;
    QVERIFY(!(workbook ? grid.exporter->ExportToExcel() : grid.exporter->ExportToTxt(true)));
    QCOMPARE(grid.errors, QStringList{error});
    QCOMPARE(grid.asked, asked);
    QCOMPARE(forms.shown(), QStringList());
    QCOMPARE(Files(grid.dir.path()), QStringList());
    QCOMPARE(grid.opened, QStringList());
}

void TestDBGridExport::gridWithoutModelWritesTitlesOnly()
{
    Grid grid;
    // A view without a model gives a text file holding only the line end of an empty title row,
    // and a workbook without cells.
    QTableView empty;
    QVERIFY(grid.exporter->ExportToTxt(&empty, true));
    QCOMPARE(ReadFile(grid.fileName), QByteArray("\r\n"));
    QVERIFY(grid.exporter->ExportToExcel(&empty));
    QCOMPARE(ReadXlsx(grid.opened.value(0)).cells.size(), 0);
    QCOMPARE(grid.errors, QStringList());
}

void TestDBGridExport::sheetNameIsCheckedBeforeAnythingIsWritten_data()
{
    QTest::addColumn<QString>("sheetName");
    QTest::addColumn<QString>("error");
    // "Sheet2" is already the name of the workbook's second sheet, and a colon is refused. Both
    // are reported before any window, file or opening.
    QTest::newRow("name of sheet 2") << "Sheet2"
                                     << "WorkSheet Name Repeat!";
    QTest::newRow("refused name") << "a:b"
                                  << "WorkSheet Name Error!";
}

void TestDBGridExport::sheetNameIsCheckedBeforeAnythingIsWritten()
{
    QFETCH(QString, sheetName);
    QFETCH(QString, error);
    Grid grid;
    FormWatch forms;
    grid.exporter->SheetName = sheetName;
    QVERIFY(!grid.exporter->ExportToExcel(grid.view));
    QCOMPARE(grid.errors, QStringList{error});
    QCOMPARE(forms.shown(), QStringList());
    QCOMPARE(grid.opened, QStringList());
    QCOMPARE(Files(grid.workbookFolder()), QStringList());
}

void TestDBGridExport::workbookIsWrittenToTheUserFolderAndOpened()
{
    Grid grid;
    FormWatch forms;
    grid.exporter->SheetName = "Results";
    grid.exporter->Title = "Line 3";
    // The exports folder does not exist yet, so the export has to create it.
    QVERIFY(!QFileInfo::exists(grid.workbookFolder()));
    QVERIFY(grid.exporter->ExportToExcel(grid.view));
    // Without a view the second export reuses the grid and writes a second, differently named
    // workbook.
    QVERIFY(grid.exporter->ExportToExcel());
    QCOMPARE(grid.errors, QStringList());
    QCOMPARE(grid.opened.size(), 2);
    QVERIFY(grid.opened[0] != grid.opened[1]);
    for (const QString& path : grid.opened) {
        QCOMPARE(QFileInfo(path).absolutePath(), grid.workbookFolder());
        QVERIFY(path.endsWith(".xlsx"));
        const XlsxContents workbook = ReadXlsx(path);
        QCOMPARE(workbook.error, QString());
        QCOMPARE(workbook.sheetNames, (QStringList{"Results", "Sheet2", "Sheet3"}));
        QCOMPARE(workbook.title, QString("Line 3"));
        // D3 is the Pass field of the second record (row 1 holds the titles), and "N" is stored as
        // text.
        QCOMPARE(workbook.cells.value("D3"), Text("N"));
    }
    // the progress window while the records are written, the wait window while the
    // application is asked to open the workbook
    QCOMPARE(forms.shown(), (QStringList{"ExportProgressForm", "ExportWaitForm",
                                         "ExportProgressForm", "ExportWaitForm"}));
    QVERIFY(!forms.anyLeft());
}

// Written is written: the operator is told where the workbook is, not that the export failed.
void TestDBGridExport::workbookStaysWhenNoApplicationOpensIt()
{
    Grid grid;
    // The opener reports failure, yet the export still counts as done and the operator is told
    // where the file is.
    grid.canOpen = false;
    QVERIFY(grid.exporter->ExportToExcel(grid.view));
    QCOMPARE(grid.opened.size(), 1);
    const QString path = grid.opened[0];
    QCOMPARE(grid.errors, QStringList());
    QCOMPARE(grid.told,
             QStringList{"The workbook has been written to " + QDir::toNativeSeparators(path) +
                         "\nNot found Excel Application in your system, So can not Run "
                         "Excel!"});
    // A digit field such as Channel "1" is stored as a number.
    QCOMPARE(ReadXlsx(path).cells.value("A2"), Number("1"));
}

void TestDBGridExport::failedExportIsReportedAndClosesItsWindow_data()
{
    QTest::addColumn<bool>("workbook");
    QTest::addColumn<bool>("sizeLimit"); // otherwise the target's folder is a regular file
    QTest::addColumn<QString>("reason");
    QTest::addColumn<QStringList>("forms");
    const QStringList progress{"ExportProgressForm"};
    QTest::newRow("text, folder is a regular file")
        << false << false << "Not a directory" << progress;
    QTest::newRow("text, file size limit") << false << true << "File too large" << progress;
    QTest::newRow("workbook, folder is a regular file")
        << true << false << "for the workbook" << QStringList();
    QTest::newRow("workbook, file size limit") << true << true << "File too large" << progress;
}

void TestDBGridExport::failedExportIsReportedAndClosesItsWindow()
{
    QFETCH(bool, workbook);
    QFETCH(bool, sizeLimit);
    QFETCH(QString, reason);
    QFETCH(QStringList, forms);
    Rows rows;
    // 5000 records are well above the 4096-byte limit.
    for (int row = 0; row < 5000; ++row)
        rows << QStringList{"1", "5", "0.5", "Pass"};
    Grid grid(rows, 256);
    // A file named "old" is either the target itself, under the size limit, or the file standing
    // where a folder is expected; either way its bytes must survive the failure.
    QVERIFY(WriteFile(grid.dir.filePath("old"), "old\r\n"));
    grid.fileName = grid.dir.filePath(sizeLimit ? "old" : "old/out.txt");
    if (!sizeLimit)
        grid.exporter->setDesktop({[&](QWidget*) { return grid.fileName; },
                                   [&](const QString&) { return true; },
                                   grid.dir.filePath("old/exports"),
                                   {}});
    FormWatch watch;
    bool exported = true;
    {
        // The limit holds only inside this block, so the files are read back without it.
        const FileSizeLimit limit(sizeLimit ? 4096 : RLIM_INFINITY);
        exported = workbook ? grid.exporter->ExportToExcel(grid.view)
                            : grid.exporter->ExportToTxt(grid.view, false);
    }
    QVERIFY(!exported);
    QCOMPARE(grid.errors.size(), 1);
    // The single message must name a path in the temporary folder and end with the reason.
    QVERIFY2(grid.errors[0].contains(grid.dir.path()) && grid.errors[0].endsWith(reason),
             qPrintable(grid.errors[0]));
    QCOMPARE(watch.shown(), forms);
    QVERIFY(!watch.anyLeft());
    QCOMPARE(ReadFile(grid.dir.filePath("old")), QByteArray("old\r\n"));
    QCOMPARE(Files(grid.dir.path()), QStringList{"old"});
    QCOMPARE(Files(grid.workbookFolder()), QStringList());
    QCOMPARE(grid.opened, QStringList());
}

void TestDBGridExport::noWindowsWithoutProgress()
{
    Grid grid;
    FormWatch forms;
    // Without progress neither the progress window nor the wait window is shown.
    grid.exporter->Show_Progress = false;
    QVERIFY(grid.exporter->ExportToTxt(grid.view, true));
    QVERIFY(grid.exporter->ExportToExcel(grid.view));
    QCOMPARE(forms.shown(), QStringList());
}

// A large export runs from the event loop: timers fire (the serial port is served alike) while
// it writes, and its Cancel ends it with nothing written and an earlier file as it was.
void TestDBGridExport::exportLetsTheProgramGoOnAndCancelLeavesNoFile_data()
{
    QTest::addColumn<bool>("workbook");
    QTest::addColumn<bool>("cancel");
    QTest::newRow("text") << false << false;
    QTest::newRow("text, cancelled") << false << true;
    QTest::newRow("workbook") << true << false;
    QTest::newRow("workbook, cancelled") << true << true;
}

void TestDBGridExport::exportLetsTheProgramGoOnAndCancelLeavesNoFile()
{
    QFETCH(bool, workbook);
    QFETCH(bool, cancel);
    // 100000 records make the export span many passes of the event loop.
    constexpr int kRecords = 100000;
    Rows rows;
    for (int row = 0; row < kRecords; ++row)
        rows << QStringList{"1", QString::number(row), "0.5", "Pass"};
    Grid grid(rows, 256);
    // The target already holds bytes, and a cancelled or workbook export must leave them as they
    // are.
    QVERIFY(WriteFile(grid.fileName, "old\r\n"));
    // a timer of the program, and the operator, who cancels once the export is under way
    int ticks = 0;
    QTimer timer;
    // A zero-interval timer fires on each pass of the event loop, so ticks > 0 shows that the
    // export yields. Escape is sent to the modal progress form once it has written a record.
    QObject::connect(&timer, &QTimer::timeout, [&] {
        ++ticks;
        auto* form = qobject_cast<TExportProgressForm*>(QApplication::activeModalWidget());
        if (cancel && form && form->written() > 0)
            QTest::keyClick(form, Qt::Key_Escape);
    });
    timer.start(0);
    const bool exported = workbook ? grid.exporter->ExportToExcel(grid.view)
                                   : grid.exporter->ExportToTxt(grid.view, false);
    QCOMPARE(exported, !cancel);
    QVERIFY(ticks > 0);
    QCOMPARE(grid.errors, QStringList());
    // Only out.txt is left, so no temporary files remain, whether cancelled or not.
    QCOMPARE(Files(grid.dir.path()), QStringList{"out.txt"});
    const QByteArray text = ReadFile(grid.fileName);
    // Only a finished text export replaces the five old bytes with more than 1000.
    QCOMPARE(text.size() > 1000, !workbook && !cancel);
    QCOMPARE(Files(grid.workbookFolder()).size(), workbook && !cancel ? 1 : 0);
    QCOMPARE(grid.opened.size(), workbook && !cancel ? 1 : 0);
}

// Rows removed or the table shown anew while the export runs: what was written would be of no one
// state of the table.
void TestDBGridExport::tableChangedDuringTheExportWritesNothing_data()
{
    QTest::addColumn<bool>("workbook");
    QTest::newRow("text") << false;
    QTest::newRow("workbook") << true;
}

void TestDBGridExport::tableChangedDuringTheExportWritesNothing()
{
    QFETCH(bool, workbook);
    Rows rows;
    for (int row = 0; row < 100000; ++row)
        rows << QStringList{"1", QString::number(row), "0.5", "Pass"};
    Grid grid(rows, 256);
    // The single shot fires once the export turns to the event loop, and it removes a row in
    // mid-export.
    QTimer::singleShot(0, &grid.model, [&grid] { grid.model.removeRows(0, 1); });
    const bool exported = workbook ? grid.exporter->ExportToExcel(grid.view)
                                   : grid.exporter->ExportToTxt(grid.view, true);
    QVERIFY(!exported);
    QCOMPARE(grid.errors, QStringList{"The table changed while it was exported, so nothing was "
                                      "written. Export it again to write it as it is now."});
    QCOMPARE(Files(grid.dir.path()), QStringList());
    QCOMPARE(Files(grid.workbookFolder()), QStringList());
}

void TestDBGridExport::formControlsHaveAccessibleNames_data()
{
    QTest::addColumn<TExportProgressForm::Kind>("kind");
    QTest::addColumn<int>("controls");
    QTest::newRow("wait window: panel and label") << TExportProgressForm::Wait << 2;
    QTest::newRow("progress window: panel, label, bar and Cancel")
        << TExportProgressForm::Progress << 4;
}

void TestDBGridExport::formControlsHaveAccessibleNames()
{
    QFETCH(TExportProgressForm::Kind, kind);
    QFETCH(int, controls);
    TExportProgressForm form(kind);
    // findChildren searches the whole tree, so the count covers every widget of the form.
    const QList<QWidget*> children = form.findChildren<QWidget*>();
    QCOMPARE(children.size(), controls);
    for (QWidget* control : children) {
        const auto* label = qobject_cast<QLabel*>(control);
        const auto* button = qobject_cast<QPushButton*>(control);
        // The visible caption is a label's or button's text, or else the tooltip (panel, bar), and
        // it must equal the accessible name.
        const QString caption = label    ? label->text()
                                : button ? button->text()
                                         : control->toolTip();
        QVERIFY2(!caption.isEmpty(), qPrintable(control->objectName()));
        QCOMPARE(QAccessible::queryAccessibleInterface(control)->text(QAccessible::Name), caption);
    }
}

void TestDBGridExport::progressPaintingIsPaced()
{
    constexpr int kRecords = 100000;
    qint64 now = 0;
    // The injected clock returns now, so the test sets the time in milliseconds.
    TExportProgressForm form(TExportProgressForm::Progress, [&now] { return now; });
    auto* bar = form.findChild<QProgressBar*>();
    PaintCount paints;
    bar->installEventFilter(&paints);
    form.present();
    // The total set here is what the bar measures progress against.
    form.recordsCounted(kRecords);
    QVERIFY(form.isVisible());
    const int paintedBefore = paints.count;
    // the records written evenly over one second
    for (int record = 1; record <= kRecords; ++record) {
        // Time runs from 0 to 1000 ms over the records; record 50000, for example, is written at
        // 500 ms.
        now = qint64(record) * 1000 / kRecords;
        form.recordWritten(record);
    }
    QCOMPARE(form.written(), kRecords);
    const int painted = paints.count - paintedBefore;
    // Painting at most once per interval over one second allows 1000 / kPaintIntervalMs paints,
    // plus one.
    QVERIFY2(painted >= 1 && painted <= 1000 / TExportProgressForm::kPaintIntervalMs + 1,
             qPrintable(QString::number(painted)));
    // the bar lags behind by no more than the records of one interval
    QVERIFY(bar->value() >= kRecords - kRecords * TExportProgressForm::kPaintIntervalMs / 1000);
}

// QTEST_MAIN creates the QApplication that the widgets need.
QTEST_MAIN(TestDBGridExport)
#include "tst_dbgridexport.moc"
