/*
 * Tests the result-table manager window, TForm_GoNGTable, on a temporary program folder: how it
 * lists table files in the folder's "db" subfolder, takes captions from a text table, and shows,
 * edits, appends and deletes grid rows. It also covers deleting table files after a confirmation,
 * reporting failures, opening the report preview, remembering the workbook folder and writing a
 * PDF that can be cancelled. Manager builds the window and swaps its confirmation question for a
 * recorded answer. ModalDialogs closes any modal dialog the window opens, so a blocking call can
 * return. Errors the window reports reach m_errors through the ErrorReport presenter, which is set
 * once and cleared before each test.
 */
#include "ErrorReport.h"
#include "GoNGReport.h"
#include "GoNGTableBrowser.h"
#include "ReportPreview.h"
#include "TDBGridExport.h"
#include "TForm_GoNGTable.h"
#include "TextTable.h"
#include "WorkbookExport.h"
#include "support/FileBytes.h"
#include "support/OtherProgram.h"
#include "support/RecordedResults.h"
#include "support/ResultTable.h"
#include "support/UnnamedControls.h"
#include "support/Unprivileged.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QHeaderView>
#include <QLineEdit>
#include <QProgressDialog>
#include <QPushButton>
#include <QRadioButton>
#include <QTableView>
#include <QTemporaryDir>
#include <QTimer>
#include <QToolButton>
#include <QtTest>

#include <map>

namespace {

// A TextTable that answers from a map. An index the map lacks yields nullopt, and the window
// should then keep its form default; captionsComeFromTheTextTable checks this with an empty map.
class Texts : public TextTable
{
public:
    explicit Texts(std::map<int, QString> texts) : m_texts(std::move(texts)) {}
    std::optional<QString> text(int index) const override
    {
        // A std::map lookup, so each index holds at most one text; find returns end() for a
        // missing index, and that becomes nullopt.
        const auto found = m_texts.find(index);
        return found == m_texts.end() ? std::nullopt : std::optional<QString>(found->second);
    }

private:
    std::map<int, QString> m_texts;
};

// Reads every cell of the grid's model as text, row by row, so the result can be compared directly
// with ReadResultTable. It reads the model, not the screen, so column widths and scrolling have no
// effect.
QList<QStringList> GridRows(const QTableView& grid)
{
    const QAbstractItemModel& model = *grid.model();
    QList<QStringList> rows;
    for (int row = 0; row < model.rowCount(); ++row) {
        QStringList fields;
        for (int column = 0; column < model.columnCount(); ++column)
            fields << model.index(row, column).data().toString();
        rows << fields;
    }
    return rows;
}

// Types `text` into the editor the grid has opened and ends with Enter; the grid takes the text
// once the events are handled.
void Type(QTableView& grid, const QString& text)
{
    // The open cell editor is taken to be the only direct child widget of the viewport. Any other
    // count fails the calling test here, for example when no editor was opened.
    const QList<QWidget*> editors =
        grid.viewport()->findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly);
    QCOMPARE(editors.size(), 1);
    QWidget* editor = editors.first();
    // Ctrl+A selects what the editor already holds, so the typed text replaces it. A cell holding
    // "0.5" that gets "0.25" then stores "0.25", not both run together.
    QTest::keyClick(editor, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClicks(editor, text);
    // Return commits the editor. The model and the file change only once events are processed,
    // which is why callers check with QTRY_COMPARE.
    QTest::keyClick(editor, Qt::Key_Return);
}

// Records the modal dialogs that `opener` (itself modal) opens while this lives, and closes each
// once `look` has seen it.
class ModalDialogs
{
public:
    // `opener` is captured by reference in the timer slot, so it must outlive this object. A
    // zero-interval timer fires each time the event loop runs, including the nested loop of a
    // modal exec, and that is how the slot gets to run while the opener's call is blocked.
    explicit ModalDialogs(const QWidget& opener, std::function<void(QWidget*)> look = {})
        : m_look(std::move(look))
    {
        m_timer.setInterval(0);
        QObject::connect(&m_timer, &QTimer::timeout, [this, &opener] {
            // a dialog still being shown is closed once it is on the screen
            QWidget* modal = QApplication::activeModalWidget();
            // The slot does nothing when no modal widget is active, when the active one is the
            // opener, or when it is not yet visible. Such a dialog is tried again on a later tick.
            if (!modal || modal == &opener || !modal->isVisible())
                return;
            // Each dialog is recorded and handed to `look` once, by pointer. A dialog met again on
            // a later tick is closed again but not listed twice.
            if (!m_seen.contains(modal)) {
                m_seen << modal;
                // The class name is stored, for example "ReportPreview", which is what
                // reportShowsThePreview expects to find.
                m_opened << QLatin1String(modal->metaObject()->className());
                if (m_look)
                    m_look(modal);
            }
            modal->close();
        });
        m_timer.start();
    }
    const QStringList& opened() const { return m_opened; }

private:
    std::function<void(QWidget*)> m_look;
    QTimer m_timer;
    // The pointers are only compared and never dereferenced; they tell dialogs already seen from
    // new ones.
    QList<QWidget*> m_seen;
    QStringList m_opened;
};

// The manager on a program folder of its own, shown as when opened.
struct Manager
{
    // The window is shown, and then its controls are looked up by object name. A name that no
    // longer matches leaves that pointer null, and complete() reports it. The confirmation stub
    // records each question's text and returns `answer`, so a test must set `answer` before the
    // action that asks.
    Manager()
    {
        window.show();
        names = window.findChild<QComboBox*>("TeThemeComboBox1");
        display = window.findChild<QPushButton*>("TeThemeButton6");
        deleteTable = window.findChild<QPushButton*>("TeThemeButton7");
        report = window.findChild<QPushButton*>("TeThemeButton2");
        exportGrid = window.findChild<QPushButton*>("TeThemeButton3");
        close = window.findChild<QPushButton*>("TeThemeButton5");
        grid = window.findChild<QTableView*>("DBGrid1");
        appendRow = window.findChild<QAction*>("DBGrid1AppendRow");
        deleteRow = window.findChild<QAction*>("DBGrid1DeleteRow");
        window.setConfirmation([this](QWidget*, const QString& text) {
            questions << text;
            return answer;
        });
    }
    // True only when all nine controls were found. Tests call it before using the pointers, so a
    // renamed control fails plainly instead of crashing.
    bool complete() const
    {
        return names && display && deleteTable && report && exportGrid && close && grid &&
               appendRow && deleteRow;
    }
    // The result folder is "db" under the program folder. Tests that need it without recorded
    // results create it themselves.
    QString folder() const { return programDir.filePath(QStringLiteral("db")); }
    // Lists the tables and displays the one named `name`.
    void Display(const QString& name)
    {
        // The list is refilled first, so a table recorded after the window was built is listed.
        // findText returns -1 for an unlisted name, and setting that index leaves nothing selected
        // before Display is clicked.
        window.FillTableList();
        names->setCurrentIndex(names->findText(name));
        display->click();
    }

    // Declared before `window`, so the folder exists and has its path when the window is built.
    // Members are destroyed in reverse order, so the window goes before the folder is removed.
    QTemporaryDir programDir;
    TForm_GoNGTable window{programDir.path()};
    QComboBox* names;
    QPushButton* display;
    QPushButton* deleteTable;
    QPushButton* report;
    QPushButton* exportGrid;
    QPushButton* close;
    QTableView* grid;
    QAction* appendRow;
    QAction* deleteRow;
    // The stubbed confirmation answers Yes unless a test sets this to false.
    bool answer = true;
    QStringList questions;
};

// A name ending in "/" becomes a folder with the slash removed, so "t.db/" makes a folder "t.db".
// Any other name becomes an empty file, created by opening it for writing. The result is false
// when the parent folder is missing or creation fails.
bool MakeEntry(const QString& folder, const QString& entry)
{
    if (entry.endsWith(QLatin1Char('/')))
        return QDir(folder).mkdir(entry.chopped(1));
    QFile file(QDir(folder).filePath(entry));
    return file.open(QIODevice::WriteOnly);
}

// Sorts a copy, so comparisons do not depend on the order in which the window lists entries.
QStringList Sorted(QStringList names)
{
    names.sort();
    return names;
}

QStringList Items(const QComboBox& box)
{
    QStringList items;
    for (int item = 0; item < box.count(); ++item)
        items << box.itemText(item);
    return items;
}

// What keeps a listed table from being displayed.
enum class Fault
{
    Damaged,
    Locked,
    NotATable,
};

} // namespace

// Registers Fault so that it can be a QTest data column.
Q_DECLARE_METATYPE(Fault)

class TestGoNGManager : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void initTestCase();
    void init();
    void listsTheEntriesNamedLikeTables_data();
    void listsTheEntriesNamedLikeTables();
    void captionsComeFromTheTextTable_data();
    void captionsComeFromTheTextTable();
    void displayShowsTheRowsOfARecordedTable();
    void editingACellInTheGridWritesTheFile();
    void rowsAreAppendedFromTheGrid();
    void rowIsDeletedFromTheGridOnYesOnly_data();
    void rowIsDeletedFromTheGridOnYesOnly();
    void deleteTableDeletesThatFileOnYesOnly_data();
    void deleteTableDeletesThatFileOnYesOnly();
    void deletingTheOnlyTableLeavesNothingToDo();
    void deleteTableLeavesAFolderAlone();
    void failureToDisplayIsReportedAndTheWindowStaysUsable_data();
    void failureToDisplayIsReportedAndTheWindowStaysUsable();
    void reportWithoutTemplateDoesNothing();
    void reportShowsThePreview();
    void typedNameIsActedOn_data();
    void typedNameIsActedOn();
    void cellEditorTakesWhatTheFieldHolds_data();
    void cellEditorTakesWhatTheFieldHolds();
    void editedValueIsShownWhole();
    void editIntoAnOutOfDateGridIsToldAndTheTableShownAsItIsNow();
    void deleteTableThatCannotBeDeletedSaysWhy();
    void ctrlEndReachesTheLastRowInOnePress();
    void workbookFolderIsChosenOnceAndRemembered();
    void pdfLetsTheProgramGoOnAndCancelKeepsTheOldFile_data();
    void pdfLetsTheProgramGoOnAndCancelKeepsTheOldFile();

private:
    QStringList m_errors;
};

void TestGoNGManager::initTestCase()
{
    // Every error the window reports is collected here, so each test can compare exactly what the
    // operator would be told.
    ErrorReport::setPresenter([this](const QString& text) { m_errors << text; });
}

void TestGoNGManager::init()
{
    // Runs before each test function and each data row, so errors never carry over between rows.
    m_errors.clear();
}

void TestGoNGManager::listsTheEntriesNamedLikeTables_data()
{
    // In the expected listing, any name containing ".db" in any letter case is listed, including
    // folders and hidden files. "notes.txt", "db/" and "GoNGdb" have no ".db" and are left out.
    // dropDownRows is the entry count capped at 4: 0, 3, 4 and 4 for 0, 3, 5 and 7 entries.
    QTest::addColumn<bool>("folder");
    QTest::addColumn<QStringList>("entries"); // a folder's name ends with "/"
    QTest::addColumn<QStringList>("listed");
    QTest::addColumn<int>("dropDownRows");
    QTest::newRow("no result folder") << false << QStringList() << QStringList() << 0;
    QTest::newRow("empty result folder") << true << QStringList() << QStringList() << 0;
    QTest::newRow(".DB anywhere in the name, folders and hidden files too")
        << true << QStringList{"GoNG.db",    "x.dbf",     "old.DB.bak", "t.db/",
                               ".hidden.Db", "notes.txt", "db/",        "GoNGdb"}
        << QStringList{".hidden.Db", "GoNG.db", "old.DB.bak", "t.db", "x.dbf"} << 4;
    QTest::newRow("three tables") << true << QStringList{"a.db", "b.db", "c.db"}
                                  << QStringList{"a.db", "b.db", "c.db"} << 3;
    QTest::newRow("seven tables") << true << QStringList{"a.db", "b.db", "c.db", "d.db",
                                                         "e.db", "f.db", "g.db"}
                                  << QStringList{"a.db", "b.db", "c.db", "d.db",
                                                 "e.db", "f.db", "g.db"}
                                  << 4;
}

void TestGoNGManager::listsTheEntriesNamedLikeTables()
{
    QFETCH(bool, folder);
    QFETCH(QStringList, entries);
    QFETCH(QStringList, listed);
    QFETCH(int, dropDownRows);
    Manager manager;
    QVERIFY(manager.complete());
    // The folder is made only for the rows that ask for it, so "no result folder" shows that
    // listing a missing folder gives an empty list and no error.
    if (folder) {
        QVERIFY(QDir().mkdir(manager.folder()));
        for (const QString& entry : entries)
            QVERIFY(MakeEntry(manager.folder(), entry));
    }
    manager.window.FillTableList();
    QCOMPARE(Sorted(Items(*manager.names)), listed);
    QCOMPARE(manager.names->maxVisibleItems(), dropDownRows);
    // After a fill, the first entry is selected, or none (-1) when the list is empty. Display and
    // Delete Table follow whether anything is listed, and Report stays off until a table is
    // displayed. Export and Close are always on.
    QCOMPARE(manager.names->currentIndex(), listed.isEmpty() ? -1 : 0);
    QCOMPARE(manager.display->isEnabled(), !listed.isEmpty());
    QCOMPARE(manager.deleteTable->isEnabled(), !listed.isEmpty());
    QVERIFY(!manager.report->isEnabled());
    QVERIFY(manager.exportGrid->isEnabled());
    QVERIFY(manager.close->isEnabled());
    QVERIFY(m_errors.isEmpty());
}

void TestGoNGManager::captionsComeFromTheTextTable_data()
{
    QTest::addColumn<bool>("fromTable");
    QTest::newRow("texts of the table") << true;
    QTest::newRow("form defaults where the table has no text") << false;
}

void TestGoNGManager::captionsComeFromTheTextTable()
{
    QFETCH(bool, fromTable);
    Manager manager;
    QVERIFY(manager.complete());
    const Texts texts(fromTable ? std::map<int, QString>{{119, "T119"},
                                                         {121, "T121"},
                                                         {159, "T159"},
                                                         {160, "T160"},
                                                         {125, "T125"},
                                                         {127, "T127"},
                                                         {72, "T72"},
                                                         {74, "T74"},
                                                         {76, "T76"}}
                                : std::map<int, QString>{});
    // With the empty map, each caption should keep the form default shown in the second argument
    // of each caption() call below.
    manager.window.LoadCaptions(texts);
    const auto caption = [fromTable](const char* fromTheTable, const char* formDefault) {
        return QLatin1String(fromTable ? fromTheTable : formDefault);
    };
    QCOMPARE(manager.window.windowTitle(), caption("T119", "View Battery Recorder"));
    QCOMPARE(manager.window.findChild<QLabel*>("Label4")->text(), caption("T121", "Name"));
    QCOMPARE(manager.display->text(), caption("T159", "Display"));
    QCOMPARE(manager.deleteTable->text(), caption("T160", "Delete Table"));
    QCOMPARE(manager.report->text(), caption("T125", "Report"));
    QCOMPARE(manager.exportGrid->text(), caption("T127", "Export"));
    QCOMPARE(manager.close->text(), caption("T72", "Close"));
    QCOMPARE(manager.appendRow->text(), caption("T74", "AppendLine"));
    QCOMPARE(manager.deleteRow->text(), caption("T76", "DeleteLine"));
    auto* excel = manager.window.findChild<QRadioButton*>("TeThemeRadioButton4");
    auto* text = manager.window.findChild<QRadioButton*>("TeThemeRadioButton3");
    // The two format radio buttons are expected to keep fixed captions in both rows, with Excel
    // checked.
    QCOMPARE(excel->text(), QStringLiteral("Excel"));
    QCOMPARE(text->text(), QStringLiteral("Txt"));
    QVERIFY(excel->isChecked() && !text->isChecked());

    // a screen reader names each control by its caption, or by its hint when it has none
    QCOMPARE(manager.display->accessibleName(), manager.display->text());
    // The name box and the grid have no caption of their own, so their accessible name must equal
    // their tooltip.
    QCOMPARE(manager.names->accessibleName(), manager.names->toolTip());
    QCOMPARE(manager.grid->accessibleName(), manager.grid->toolTip());
    QCOMPARE(UnnamedControls(manager.window), QStringList());
}

void TestGoNGManager::displayShowsTheRowsOfARecordedTable()
{
    Manager manager;
    // Two steps give six rows. Row 1 is then checked field by field, and the header of column 5
    // must read "Pass".
    const QString path =
        RecordResults(manager.programDir.path(), "GoNG", 2, {"Pass", "NoPass", "N"}, true);
    manager.Display(QStringLiteral("GoNG.db"));
    QVERIFY(m_errors.isEmpty());
    QCOMPARE(GridRows(*manager.grid), ReadResultTable(path));
    QCOMPARE(GridRows(*manager.grid).at(1), (QStringList{"2", "V2", "0.2", "1", "0", "NoPass"}));
    QCOMPARE(manager.grid->model()->headerData(5, Qt::Horizontal).toString(),
             QStringLiteral("Pass"));
    QVERIFY(manager.report->isEnabled());

    // reopened: the list is filled again and Report waits for a Display, the grid keeps its rows
    manager.window.FillTableList();
    QVERIFY(!manager.report->isEnabled());
    QCOMPARE(GridRows(*manager.grid), ReadResultTable(path));
}

void TestGoNGManager::editingACellInTheGridWritesTheFile()
{
    Manager manager;
    const QString path = RecordResults(manager.programDir.path(), "GoNG", 2);
    manager.Display(QStringLiteral("GoNG.db"));
    // Row 4, column 2: the expected table below differs from the recorded one only in that field,
    // where "0.5" becomes "0.25".
    const QModelIndex real = manager.grid->model()->index(4, 2);
    manager.grid->setCurrentIndex(real);
    manager.grid->edit(real);
    Type(*manager.grid, QStringLiteral("0.25"));
    const QList<QStringList> expected = {
        {"1", "V1", "0.1", "1", "0", "Pass"},  {"2", "V2", "0.2", "1", "0", "Pass"},
        {"3", "V3", "0.3", "1", "0", "Pass"},  {"1", "V4", "0.4", "1", "0", "Pass"},
        {"2", "V5", "0.25", "1", "0", "Pass"}, {"3", "V6", "0.6", "1", "0", "Pass"}};
    // The file is rewritten once the commit is processed, so the comparison is retried; the grid
    // must then match the file.
    QTRY_COMPARE(ReadResultTable(path), expected);
    QCOMPARE(GridRows(*manager.grid), expected);
    QVERIFY(m_errors.isEmpty());
}

void TestGoNGManager::rowsAreAppendedFromTheGrid()
{
    Manager manager;
    const QString path = RecordResults(manager.programDir.path(), "GoNG", 1);
    manager.Display(QStringLiteral("GoNG.db"));
    QVERIFY(manager.appendRow->isEnabled());
    // A one-step table has rows 0 to 2, so the appended row is row 3, with the current cell at its
    // first column. It is in the file at once as six empty fields, before anything is typed.
    manager.appendRow->trigger();
    QCOMPARE(manager.grid->currentIndex(), manager.grid->model()->index(3, 0));
    QCOMPARE(ReadResultTable(path).value(3), (QStringList{"", "", "", "", "", ""}));
    // Type requires an open editor, so this line also shows that appending opens the editor
    // itself, with no call to edit().
    Type(*manager.grid, QStringLiteral("2"));
    QTRY_COMPARE(ReadResultTable(path).value(3), (QStringList{"2", "", "", "", "", ""}));
    QCOMPARE(GridRows(*manager.grid), ReadResultTable(path));
    QVERIFY(m_errors.isEmpty());
}

void TestGoNGManager::rowIsDeletedFromTheGridOnYesOnly_data()
{
    QTest::addColumn<bool>("answer");
    QTest::newRow("Yes") << true;
    QTest::newRow("No") << false;
}

void TestGoNGManager::rowIsDeletedFromTheGridOnYesOnly()
{
    QFETCH(bool, answer);
    Manager manager;
    const QString path = RecordResults(manager.programDir.path(), "GoNG", 1);
    QList<QStringList> expected = ReadResultTable(path);
    manager.Display(QStringLiteral("GoNG.db"));
    manager.answer = answer;
    // The current cell is (1, 3); the question names "row 2", counted from one. Whatever the
    // answer, the current index is (1, 3) afterwards, which after a delete is the row that
    // followed.
    manager.grid->setCurrentIndex(manager.grid->model()->index(1, 3));
    manager.deleteRow->trigger();
    QCOMPARE(manager.questions, QStringList{"Delete row 2?"});
    if (answer)
        expected.removeAt(1);
    QCOMPARE(ReadResultTable(path), expected);
    QCOMPARE(GridRows(*manager.grid), expected);
    QCOMPARE(manager.grid->currentIndex(), manager.grid->model()->index(1, 3));
}

void TestGoNGManager::deleteTableDeletesThatFileOnYesOnly_data()
{
    QTest::addColumn<bool>("answer");
    QTest::newRow("Yes") << true;
    QTest::newRow("No") << false;
}

void TestGoNGManager::deleteTableDeletesThatFileOnYesOnly()
{
    QFETCH(bool, answer);
    Manager manager;
    // Two tables are recorded so that one is left after the delete. On Yes the list holds only
    // Line1.db, which is selected, the grid is empty and Report is off; on No nothing changes and
    // the grid keeps its three rows.
    const QString kept = RecordResults(manager.programDir.path(), "Line1", 1);
    const QString chosen = RecordResults(manager.programDir.path(), "Line2", 1);
    manager.Display(QStringLiteral("Line2.db"));
    manager.answer = answer;
    manager.deleteTable->click();
    QCOMPARE(manager.questions, QStringList{"Delete Table Line2.db"});
    QCOMPARE(QFile::exists(chosen), !answer);
    QVERIFY(QFile::exists(kept));
    QCOMPARE(Sorted(Items(*manager.names)),
             answer ? QStringList{"Line1.db"} : (QStringList{"Line1.db", "Line2.db"}));
    QCOMPARE(manager.names->currentText(), answer ? "Line1.db" : "Line2.db");
    QCOMPARE(manager.grid->model()->rowCount(), answer ? 0 : 3);
    QCOMPARE(manager.report->isEnabled(), !answer);
    QVERIFY(manager.display->isEnabled());
    QVERIFY(m_errors.isEmpty());
}

void TestGoNGManager::deletingTheOnlyTableLeavesNothingToDo()
{
    Manager manager;
    const QString path = RecordResults(manager.programDir.path(), "GoNG", 1);
    manager.Display(QStringLiteral("GoNG.db"));
    // The default Yes answer applies. With the last table gone, every control that acts on a table
    // is off, and the grid model has neither rows nor columns.
    manager.deleteTable->click();
    QVERIFY(!QFile::exists(path));
    QCOMPARE(manager.names->count(), 0);
    QCOMPARE(manager.names->currentText(), QString());
    QVERIFY(!manager.display->isEnabled());
    QVERIFY(!manager.deleteTable->isEnabled());
    QVERIFY(!manager.report->isEnabled());
    QVERIFY(!manager.appendRow->isEnabled());
    QCOMPARE(manager.grid->model()->rowCount(), 0);
    QCOMPARE(manager.grid->model()->columnCount(), 0);
}

void TestGoNGManager::deleteTableLeavesAFolderAlone()
{
    Manager manager;
    // t.db is a folder, so it is listed. Delete Table asks and gets Yes, yet the folder stays,
    // stays listed, and no error is reported.
    QVERIFY(QDir().mkpath(QDir(manager.folder()).filePath("t.db")));
    manager.window.FillTableList();
    manager.deleteTable->click();
    QCOMPARE(manager.questions, QStringList{"Delete Table t.db"});
    QVERIFY(QFileInfo(QDir(manager.folder()).filePath("t.db")).isDir());
    QCOMPARE(Items(*manager.names), QStringList{"t.db"});
    QVERIFY(m_errors.isEmpty());
}

void TestGoNGManager::failureToDisplayIsReportedAndTheWindowStaysUsable_data()
{
    QTest::addColumn<Fault>("fault");
    QTest::addColumn<QString>("cause");
    // `cause` is the part of the error message after the path, as built in the expected text
    // below.
    QTest::newRow("damaged") << Fault::Damaged << "file is not a database";
    QTest::newRow("locked") << Fault::Locked << "database is locked";
    QTest::newRow("not a table") << Fault::NotATable << "it is a folder, not a table file";
}

void TestGoNGManager::failureToDisplayIsReportedAndTheWindowStaysUsable()
{
    QFETCH(Fault, fault);
    QFETCH(QString, cause);
    Manager manager;
    const QString good = RecordResults(manager.programDir.path(), "Good", 1);
    // The faulty path is only built here; each fault case creates it in its own way.
    const QString faulty = QDir(manager.folder()).filePath(QStringLiteral("Faulty.db"));
    // Declared before the switch, so the connection, and any exclusive lock it takes, lasts until
    // the end of the test.
    OtherProgram other;
    switch (fault) {
    case Fault::Damaged: {
        QFile file(faulty);
        QVERIFY(file.open(QIODevice::WriteOnly));
        // 4096 bytes of a single repeated value, which the expected cause says is not a database.
        file.write(QByteArray(4096, '\x5a'));
        break;
    }
    case Fault::Locked:
        // Checks that RecordResults writes to the very path built by hand above, so the lock below
        // falls on the displayed file.
        QCOMPARE(RecordResults(manager.programDir.path(), "Faulty", 1), faulty);
        // The exclusive transaction is opened in another connection and left open, so Display
        // meets a locked database.
        QVERIFY(other.open(faulty) && other.execute("BEGIN EXCLUSIVE"));
        break;
    case Fault::NotATable:
        QVERIFY(QDir().mkdir(faulty));
        break;
    }
    // Good.db is displayed first, so the failed Display is seen to empty the grid and turn Report
    // off, not merely leave an empty grid as it was.
    manager.Display(QStringLiteral("Good.db"));
    manager.names->setCurrentIndex(manager.names->findText(QStringLiteral("Faulty.db")));
    manager.display->click();
    // The path appears in native separators, and exactly one error is expected.
    QCOMPARE(m_errors, QStringList{QStringLiteral("Cannot show the table \"%1\": %2")
                                       .arg(QDir::toNativeSeparators(faulty), cause)});
    QCOMPARE(manager.grid->model()->rowCount(), 0);
    QVERIFY(!manager.report->isEnabled());
    QVERIFY(manager.display->isEnabled());
    QVERIFY(manager.deleteTable->isEnabled());

    // The window is still usable: the good table shows its rows, Report comes back on, and no
    // further error is added.
    manager.names->setCurrentIndex(manager.names->findText(QStringLiteral("Good.db")));
    manager.display->click();
    QCOMPARE(GridRows(*manager.grid), ReadResultTable(good));
    QVERIFY(manager.report->isEnabled());
    QCOMPARE(m_errors.size(), 1);
}

void TestGoNGManager::reportWithoutTemplateDoesNothing()
{
    Manager manager;
    RecordResults(manager.programDir.path(), "GoNG", 1);
    manager.Display(QStringLiteral("GoNG.db"));
    // No report template exists in the temporary program folder, so Report must open no dialog and
    // report no error. ModalDialogs would record and close any dialog that did open.
    QVERIFY(!QFile::exists(GoNGReport::templatePath(manager.programDir.path())));
    const ModalDialogs dialogs(manager.window);
    manager.report->click();
    QCOMPARE(dialogs.opened(), QStringList());
    QVERIFY(m_errors.isEmpty());
}

void TestGoNGManager::reportShowsThePreview()
{
    Manager manager;
    RecordResults(manager.programDir.path(), "GoNG", 2, {"Pass", "NoPass"});
    // The template is copied from the program's own folder, PSU_PROGRAM_DIR, into the temporary
    // program folder, where the window looks for it.
    QVERIFY(QFile::copy(GoNGReport::templatePath(QStringLiteral(PSU_PROGRAM_DIR)),
                        GoNGReport::templatePath(manager.programDir.path())));
    manager.Display(QStringLiteral("GoNG.db"));
    QString title;
    int pages = 0;
    QStringList unnamed;
    // The lambda runs once, on the dialog's first sighting, and fills the locals it holds by
    // reference before the dialog is closed.
    const ModalDialogs dialogs(manager.window, [&](QWidget* dialog) {
        title = dialog->windowTitle();
        if (auto* preview = qobject_cast<ReportPreview*>(dialog))
            pages = preview->pageCount();
        unnamed = UnnamedControls(*dialog);
    });
    manager.report->click();
    QVERIFY(m_errors.isEmpty());
    QCOMPARE(dialogs.opened(), QStringList{"ReportPreview"});
    // The preview takes the manager's window title; a two-step table, six rows, fits on one page.
    QCOMPARE(title, manager.window.windowTitle());
    QCOMPARE(pages, 1);
    QCOMPARE(unnamed, QStringList());
}

// A name typed into the name box, not picked from the list, is the table acted on.
void TestGoNGManager::typedNameIsActedOn_data()
{
    // A typed name is matched against the table files: an exact name, or a name without ".db",
    // which then gets it. Unknown names, files not named like tables and paths that leave the
    // result folder are refused.
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("table"); // "" when there is none of that name
    QTest::newRow("a listed name") << "Line2.db"
                                   << "Line2.db";
    QTest::newRow("the recorder name") << "Line2"
                                       << "Line2.db";
    QTest::newRow("no such table") << "Nope"
                                   << "";
    QTest::newRow("a file that is no table") << "notes.txt"
                                             << "";
    QTest::newRow("outside the result folder") << "../db/Line2.db"
                                               << "";
}

void TestGoNGManager::typedNameIsActedOn()
{
    QFETCH(QString, typed);
    QFETCH(QString, table);
    Manager manager;
    const QString first = RecordResults(manager.programDir.path(), "Line1", 1);
    const QString second = RecordResults(manager.programDir.path(), "Line2", 2);
    QVERIFY(WriteFile(QDir(manager.folder()).filePath("notes.txt"), "notes\n"));
    manager.window.FillTableList();
    manager.names->setCurrentIndex(manager.names->findText("Line1.db"));
    // The name box is editable, so it has a line edit. Line1.db is selected first, which shows
    // that the typed text, not the selection, is what is acted on.
    QLineEdit* edit = manager.names->lineEdit();
    edit->clear();
    QTest::keyClicks(edit, typed);
    manager.display->click();
    // With answer false, Delete Table asks but keeps the file, so one run checks both Display and
    // Delete Table against the typed name.
    manager.answer = false;
    manager.deleteTable->click();
    if (table.isEmpty()) {
        const QString error =
            QStringLiteral("There is no table \"%1\" in the result folder \"%2\".")
                .arg(typed, QDir::toNativeSeparators(manager.folder()));
        // A refused name is reported twice, once by Display and once by Delete Table, with the
        // grid left empty and no question asked.
        QCOMPARE(m_errors, (QStringList{error, error}));
        QCOMPARE(manager.grid->model()->rowCount(), 0);
        QCOMPARE(manager.questions, QStringList());
        return;
    }
    QCOMPARE(m_errors, QStringList());
    QCOMPARE(GridRows(*manager.grid), ReadResultTable(second));
    QCOMPARE(manager.questions, QStringList{"Delete Table " + table});
}

// The grid's cell editor takes what the table's fields hold: a whole number for Channel, at most
// 20 characters for the texts.
void TestGoNGManager::cellEditorTakesWhatTheFieldHolds_data()
{
    // Column 0 is Channel and column 1 is Setting. Letters are dropped, so "a2b" keeps only "2"
    // and "abc" leaves the old "1". A lone "-" leaves "1" as well. Thirty characters are cut to
    // the first twenty.
    QTest::addColumn<int>("column");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("stored");
    QTest::newRow("Channel: a number") << 0 << "12"
                                       << "12";
    QTest::newRow("Channel: letters are not taken") << 0 << "abc"
                                                    << "1";
    QTest::newRow("Channel: a sign alone keeps the value") << 0 << "-"
                                                           << "1";
    QTest::newRow("Channel: digits after letters") << 0 << "a2b"
                                                   << "2";
    QTest::newRow("Setting: up to 20 characters") << 1 << "123456789012345678901234567890"
                                                  << "12345678901234567890";
}

void TestGoNGManager::cellEditorTakesWhatTheFieldHolds()
{
    QFETCH(int, column);
    QFETCH(QString, typed);
    QFETCH(QString, stored);
    Manager manager;
    const QString path = RecordResults(manager.programDir.path(), "GoNG", 1);
    manager.Display(QStringLiteral("GoNG.db"));
    const QModelIndex cell = manager.grid->model()->index(0, column);
    manager.grid->setCurrentIndex(cell);
    manager.grid->edit(cell);
    Type(*manager.grid, typed);
    // Both the file and the model must hold the stored text; the file is read again until the
    // commit lands.
    QTRY_COMPARE(ReadResultTable(path).at(0).at(column), stored);
    QCOMPARE(cell.data().toString(), stored);
    QCOMPARE(m_errors, QStringList());
}

// An edited value is seen whole, not cut to the width the column had.
void TestGoNGManager::editedValueIsShownWhole()
{
    Manager manager;
    RecordResults(manager.programDir.path(), "GoNG", 1);
    manager.Display(QStringLiteral("GoNG.db"));
    const QString text = QStringLiteral("0.123456789012345678");
    // The width is measured with the grid's own font. The column starts narrower than the text,
    // and once the value is set through the model, not the editor, it must be wider.
    const int needed = manager.grid->fontMetrics().horizontalAdvance(text);
    QVERIFY(manager.grid->columnWidth(2) < needed);
    QVERIFY(manager.grid->model()->setData(manager.grid->model()->index(0, 2), text));
    QVERIFY(manager.grid->columnWidth(2) > needed);
}

// The grid keeps showing the rows of a table that a completed run has rewritten since; an edit
// there is not written to the other rows, and the operator is told and sees the table as it is.
void TestGoNGManager::editIntoAnOutOfDateGridIsToldAndTheTableShownAsItIsNow()
{
    Manager manager;
    const QString path = RecordResults(manager.programDir.path(), "GoNG", 2);
    manager.Display(QStringLiteral("GoNG.db"));
    // The window is hidden while the table is rewritten with one step and "NoPass", and then shown
    // again. FillTableList does not reload the grid, so it still shows the old six rows, two steps
    // times three.
    manager.window.hide();
    QCOMPARE(RecordResults(manager.programDir.path(), "GoNG", 1, {"NoPass"}), path);
    const QList<QStringList> now = ReadResultTable(path);
    manager.window.show();
    manager.window.FillTableList();
    QCOMPARE(manager.grid->model()->rowCount(), 6);
    const QModelIndex setting = manager.grid->model()->index(1, 1);
    manager.grid->setCurrentIndex(setting);
    manager.grid->edit(setting);
    Type(*manager.grid, QStringLiteral("edited"));
    // The edit is refused with one error, the file keeps its new contents, and the grid is
    // reloaded to match them. The reload may come later, hence QTRY.
    QTRY_COMPARE(m_errors.size(), 1);
    QCOMPARE(m_errors.at(0),
             QStringLiteral("The table \"%1\" has been changed by another program since it was "
                            "shown, so the change was not written. The table is shown again as "
                            "it is now.")
                 .arg(QDir::toNativeSeparators(path)));
    QCOMPARE(ReadResultTable(path), now);
    QTRY_COMPARE(GridRows(*manager.grid), now);
}

// A table file in a folder the operator may not write to stays; the operator is told why.
void TestGoNGManager::deleteTableThatCannotBeDeletedSaysWhy()
{
    Manager manager;
    const QString path = RecordResults(manager.programDir.path(), "GoNG", 1);
    // The program folder keeps owner write, while the result folder gets read and execute only, so
    // its entries cannot be removed. The click happens while an Unprivileged object is alive.
    QVERIFY(QFile::setPermissions(manager.programDir.path(),
                                  QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner |
                                      QFile::ReadOther | QFile::ExeOther));
    QVERIFY(QFile::setPermissions(manager.folder(), QFile::ReadOwner | QFile::ExeOwner |
                                                        QFile::ReadOther | QFile::ExeOther));
    manager.Display(QStringLiteral("GoNG.db"));
    {
        const Unprivileged operatorsRights;
        manager.deleteTable->click();
    }
    // Owner write is given back to the result folder, so the temporary folder can be removed when
    // the test ends.
    QVERIFY(QFile::setPermissions(manager.folder(),
                                  QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner));
    QVERIFY(QFile::exists(path));
    // The file stays, the reason is the system's "Permission denied" text, and the table stays
    // listed.
    QCOMPARE(m_errors, QStringList{QStringLiteral("Cannot delete the table \"%1\": Permission "
                                                  "denied")
                                       .arg(QDir::toNativeSeparators(path))});
    QCOMPARE(Items(*manager.names), QStringList{"GoNG.db"});
}

// The row count is known at once: the end of a large table is one key press away.
void TestGoNGManager::ctrlEndReachesTheLastRowInOnePress()
{
    // 3000 steps give 9000 rows, and the last row's column 1 reads "V9000".
    constexpr int kSteps = 3000;
    Manager manager;
    RecordResults(manager.programDir.path(), "Large", kSteps);
    manager.Display(QStringLiteral("Large.db"));
    QCOMPARE(manager.grid->model()->rowCount(), 3 * kSteps);
    manager.grid->setFocus();
    manager.grid->setCurrentIndex(manager.grid->model()->index(0, 1));
    // A single Ctrl+End must land on row 8999. Any shortfall means the model reported fewer rows
    // than the table holds.
    QTest::keyClick(manager.grid, Qt::Key_End, Qt::ControlModifier);
    QCOMPARE(manager.grid->currentIndex().row(), 3 * kSteps - 1);
    QCOMPARE(manager.grid->model()->index(3 * kSteps - 1, 1).data().toString(),
             QStringLiteral("V%1").arg(3 * kSteps));
}

// The workbook folder is chosen once and kept in the program's own settings file, for this and
// every later opening; until then it is the one in the documents folder.
void TestGoNGManager::workbookFolderIsChosenOnceAndRemembered()
{
    Manager manager;
    // Before any choice, the folder is defaultWorkbookFolder(). The stubbed question is offered
    // the current folder and answers with `chosen`.
    QCOMPARE(manager.window.exporter().workbookFolder(), defaultWorkbookFolder());
    const QString chosen = manager.programDir.filePath("workbooks");
    QString offered;
    manager.window.setFolderQuestion([&](QWidget*, const QString& current) {
        offered = current;
        return chosen;
    });
    auto* folder = manager.window.findChild<QToolButton*>("WorkbookFolder");
    QVERIFY(folder);
    QCOMPARE(folder->accessibleName(), QStringLiteral("Workbook folder"));
    folder->click();
    QCOMPARE(offered, defaultWorkbookFolder());
    QCOMPARE(manager.window.exporter().workbookFolder(), chosen);
    QVERIFY(folder->toolTip().contains(QDir::toNativeSeparators(chosen)));
    // The choice is kept in psu-control.ini in the program folder, and no Config.dat is written
    // there.
    QVERIFY(ReadFile(manager.programDir.filePath("psu-control.ini")).contains("WorkbookFolder"));
    QVERIFY(!QFile::exists(manager.programDir.filePath("Config.dat")));

    // A second window on the same folder must read the chosen folder back from that settings file.
    TForm_GoNGTable reopened(manager.programDir.path());
    QCOMPARE(reopened.exporter().workbookFolder(), chosen);
    QCOMPARE(m_errors, QStringList());
}

// A PDF of many pages is written a page at a time with the program going on; cancelled, it
// leaves no file, and the file it was to replace stays as it was.
void TestGoNGManager::pdfLetsTheProgramGoOnAndCancelKeepsTheOldFile_data()
{
    QTest::addColumn<bool>("cancel");
    QTest::newRow("written") << false;
    QTest::newRow("cancelled") << true;
}

void TestGoNGManager::pdfLetsTheProgramGoOnAndCancelKeepsTheOldFile()
{
    QFETCH(bool, cancel);
    QTemporaryDir programDir;
    // 400 steps make enough rows for more than ten pages, so writing the PDF takes several pages.
    const QString table = RecordResults(programDir.path(), "GoNG", 400);
    GoNGTableBrowser browser;
    QCOMPARE(browser.open(table), QString());
    const ReportPreview::Prepare prepare = [&](QString* error) {
        return GoNGReport::prepare(GoNGReport::templatePath(QStringLiteral(PSU_PROGRAM_DIR)),
                                   {"GoNG.db", "today", "", 0}, browser.rows(4), error);
    };
    QString error;
    ReportPreview preview(prepare, prepare(&error), "GoNG", nullptr);
    QCOMPARE(preview.paginate(), QString());
    QVERIFY(preview.pageCount() > 10);
    const QString pdf = programDir.filePath("report.pdf");
    // The target first holds "old", so the test can see that it is replaced only when writing
    // succeeds.
    QVERIFY(WriteFile(pdf, "old"));
    int ticks = 0;
    QTimer timer;
    // The timer can tick only if the event loop runs during savePdf, so ticks > 0 shows the
    // program went on while writing. When cancelling, the progress dialog is cancelled once its
    // value passes 2.
    QObject::connect(&timer, &QTimer::timeout, [&] {
        ++ticks;
        auto* progress = qobject_cast<QProgressDialog*>(QApplication::activeModalWidget());
        if (cancel && progress && progress->value() > 2)
            progress->cancel();
    });
    timer.start(0);
    // savePdf returns false when cancelled. Either way report.pdf must be the folder's only file,
    // with no partial or temporary file left.
    QCOMPARE(preview.savePdf(pdf), !cancel);
    QVERIFY(ticks > 0);
    QCOMPARE(m_errors, QStringList());
    QCOMPARE(QDir(programDir.path()).entryList(QDir::Files), QStringList{"report.pdf"});
    const QByteArray bytes = ReadFile(pdf);
    QCOMPARE(bytes == "old", cancel);
    if (!cancel)
        QVERIFY(bytes.startsWith("%PDF"));
}

// Creates the application the widgets need and runs each private test slot in order.
QTEST_MAIN(TestGoNGManager)
#include "tst_gongmanager.moc"
