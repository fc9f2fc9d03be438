/*
 * Drives the three SequenceGrid views of SequencePages (scan, program and GO/NG) over their list
 * models the way an operator does, by keys, mouse and context menu. Each step shows as three rows,
 * one per channel; some columns are merged across those rows and are shaded by step. Edits go
 * through the grids' text rules: acceptsText, the handling of keys typed onto a cell, and the
 * entryRefused hints. They must reach the records of the models. The Pages fixture builds the
 * models and pages and looks up their child widgets by object name, and TypeInto and Painted give
 * an editing path and a pixel check.
 */
#include "GoNGListModel.h"
#include "ProgramListModel.h"
#include "ScanTableModel.h"
#include "SequenceGrid.h"
#include "SequencePages.h"
#include "StepListMenu.h"

#include <QHeaderView>
#include <QLineEdit>
#include <QMenu>
#include <QScrollBar>
#include <QTabWidget>
#include <QtTest>

namespace {

// The pages over tables of their own, holding the start-up lists and `programSteps` program
// steps.
struct Pages
{
    // The three models are declared before pages because members are built in declaration order
    // and pages is handed them when it is built.
    ScanTableModel scanTable;
    ProgramListModel programList;
    GoNGListModel goNGList;
    SequencePages pages{new QWidget, scanTable, programList, goNGList};
    // Looked up by object name once pages exists, so these references must stay declared after
    // pages.
    SequenceGrid& scan = find<SequenceGrid>("AdvStringGrid_VoltScan");
    SequenceGrid& program = find<SequenceGrid>("TeThemeStringGridList");
    SequenceGrid& goNG = find<SequenceGrid>("TeThemeStringGridGoNg");
    StepListMenu& programMenu = find<StepListMenu>("PopupMenuList");
    StepListMenu& goNGMenu = find<StepListMenu>("PopupMenuGoNg");

    // SetDefaults leaves one step in each list, so the loop appends programSteps - 1 more:
    // Pages(3) gives three steps, shown as nine program rows.
    explicit Pages(int programSteps = 1)
    {
        scanTable.SetDefaults();
        programList.SetDefaults();
        goNGList.SetDefaults();
        for (int i = 1; i < programSteps; ++i)
            programList.appendStep();
        // Gives the grids an on-screen size, which Painted and the scrolling checks depend on.
        pages.resize(400, 500);
    }
    template <typename T> T& find(const char* name) const
    {
        return *pages.findChild<T*>(QLatin1String(name));
    }
};

// Reads through the view's model, so it returns what the grid shows, not the raw record.
QString Cell(const SequenceGrid& grid, int row, int column)
{
    return grid.model()->index(row, column).data().toString();
}

// what the grid shows in `column`, row by row
QStringList Column(const SequenceGrid& grid, int column)
{
    QStringList texts;
    for (int row = 0; row < grid.model()->rowCount(); ++row)
        texts << Cell(grid, row, column);
    return texts;
}

// types `text` into cell (row, column) the way the operator does and presses Enter
void TypeInto(SequenceGrid& grid, int row, int column, const QString& text)
{
    grid.setCurrentIndex(grid.model()->index(row, column));
    QTest::keyClick(&grid, Qt::Key_F2);
    auto* editor = grid.findChild<QLineEdit*>();
    // A failing QVERIFY returns from this helper only; the calling test goes on to its own checks.
    QVERIFY(editor);
    editor->selectAll();
    QTest::keyClick(editor, Qt::Key_Delete);
    QTest::keyClicks(editor, text);
    QTest::keyClick(editor, Qt::Key_Return);
    QTRY_VERIFY(!grid.findChild<QLineEdit*>()); // the editor commits and closes on the next pass
}

// the colour the grid paints a cell in, away from its text and grid lines
QColor Painted(SequenceGrid& grid, int row, int column)
{
    // Pixel (2, 2) lies inside the cell, clear of its grid line and away from where text is drawn.
    const QRect cell = grid.visualRect(grid.model()->index(row, column));
    return grid.viewport()->grab(cell).toImage().pixelColor(2, 2);
}

} // namespace

// The grids of the sequence pages over their tables: merged cells, shading, the key rules, the
// context menu and the edits that reach the records.
class TestSequenceGrids : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void startupGrids();
    void appendAddsLabelledStep();
    void insertBeforeCurrentStep();
    void deleteCurrentStepKeepsLast();
    void mergedCellIsEditedThroughAnyOfItsRows();
    void shadingFollowsSteps();
    void acceptedTexts_data();
    void acceptedTexts();
    void typedEditsReachTheRecords();
    void typingRefusesTooLongAndBadCharacters();
    void keyTypedOntoSelectedCell_data();
    void keyTypedOntoSelectedCell();
    void refusalHintSaysWhatTheColumnTakes_data();
    void refusalHintSaysWhatTheColumnTakes();
    void emptyFirstTimeIsRefilledWhenEditingStarts();
    void goNGResultColumnsNeverEdit();
    void goNGStepAndChannelStayInView();
    void recorderNameIsEditedIntoTheList();
};

// One startup step fills three rows: column 0 (step number) and column 4 (time) are merged over
// all three, while column 1 labels channels 1 to 3 and columns 2 and 3 hold one value per row.
void TestSequenceGrids::startupGrids()
{
    Pages f;
    QCOMPARE(f.program.model()->rowCount(), 3);
    QCOMPARE(Column(f.program, 0), (QStringList{"1", "1", "1"}));
    QCOMPARE(Column(f.program, 1), (QStringList{"1", "2", "3"}));
    QCOMPARE(Column(f.program, 2), (QStringList{"1", "1", "1"}));
    QCOMPARE(Cell(f.program, 0, 4), QStringLiteral("1"));
    QCOMPARE(f.programList.records().size(), 1);
    QCOMPARE(f.program.rowSpan(0, 4), 3);
    QCOMPARE(f.program.rowSpan(0, 0), 3);
    QCOMPARE(f.program.rowSpan(0, 2), 1);
    QCOMPARE(f.goNG.rowSpan(0, 6), 3);
    QCOMPARE(f.goNG.rowSpan(0, 3), 1);

    // The scan grid likewise holds three rows, with column 4 merged over them.
    QCOMPARE(Column(f.scan, 0), (QStringList{"1", "2", "3"}));
    QCOMPARE(Column(f.scan, 2), (QStringList{"6", "6", "6"}));
    QCOMPARE(f.scan.rowSpan(0, 4), 3);
    QCOMPARE(f.scan.rowSpan(0, 3), 1);
}

void TestSequenceGrids::appendAddsLabelledStep()
{
    Pages f;
    // Appended steps label their channels CH1 to CH3, unlike the startup step, and fill column 3
    // with 1 on each row.
    f.programMenu.appendStep();
    QCOMPARE(f.program.model()->rowCount(), 6);
    QCOMPARE(Column(f.program, 1), (QStringList{"1", "2", "3", "CH1", "CH2", "CH3"}));
    QCOMPARE(Column(f.program, 3).mid(3), (QStringList{"1", "1", "1"}));
    QCOMPARE(Cell(f.program, 4, 0), QStringLiteral("2"));
    QCOMPARE(Cell(f.program, 5, 4), QStringLiteral("1"));
    QCOMPARE(f.program.rowSpan(3, 4), 3);
    QCOMPARE(f.programList.records().size(), 2);
}

void TestSequenceGrids::insertBeforeCurrentStep()
{
    // With two steps, row 3 column 2 is step 2's channel 1 voltage. Row 4 lies in step 2, so the
    // new step goes in before it at rows 3 to 5, and the old step 2 moves to rows 6 to 8.
    Pages f(2);
    TypeInto(f.program, 3, 2, QStringLiteral("7"));
    QCOMPARE(f.programList.records()[1].Voltage[0], QByteArray("7"));
    f.program.setCurrentRow(4);
    f.programMenu.insertStep();
    QCOMPARE(f.program.model()->rowCount(), 9);
    QCOMPARE(Column(f.program, 0), (QStringList{"1", "1", "1", "2", "2", "2", "3", "3", "3"}));
    QCOMPARE(Cell(f.program, 3, 2), QStringLiteral("1")); // the new step
    QCOMPARE(Cell(f.program, 6, 2), QStringLiteral("7")); // the old step 2, moved down
    QCOMPARE(f.programList.records().size(), 3);
    QCOMPARE(f.programList.records()[1].Voltage[0], QByteArray("1"));
    QCOMPARE(f.programList.records()[2].Voltage[0], QByteArray("7"));
    QCOMPARE(f.program.rowSpan(6, 4), 3);
}

void TestSequenceGrids::deleteCurrentStepKeepsLast()
{
    Pages f(3);
    // Row 8 column 3 is step 3's channel 3 current, stored as Current[2].
    TypeInto(f.program, 8, 3, QStringLiteral("0.5"));
    // Row 5 lies in step 2, so step 2 is deleted and the old step 3 moves up to rows 3 to 5.
    f.program.setCurrentRow(5);
    f.programMenu.deleteStep();
    QCOMPARE(f.program.model()->rowCount(), 6);
    QCOMPARE(f.programList.records().size(), 2);
    QCOMPARE(Cell(f.program, 5, 3), QStringLiteral("0.5")); // old step 3 is step 2 now
    QCOMPARE(f.programList.records()[1].Current[2], QByteArray("0.5"));
    QCOMPARE(Cell(f.program, 3, 0), QStringLiteral("2"));

    // Deletes down to one step; with one step left, a further delete leaves it in place.
    f.programMenu.deleteStep();
    f.program.setCurrentRow(0);
    f.programMenu.deleteStep(); // the last step stays
    QCOMPARE(f.programList.records().size(), 1);
    QCOMPARE(f.program.model()->rowCount(), 3);

    // Emitting the signal opens the step menu; with one step left, its first action is enabled and
    // its third, delete, is not.
    Q_EMIT f.program.customContextMenuRequested(QPoint(5, 5));
    auto* menu = f.program.findChild<QMenu*>();
    QVERIFY(menu && menu->isVisible());
    QVERIFY(menu->actions().at(0)->isEnabled());
    QVERIFY(!menu->actions().at(2)->isEnabled()); // DeleteLine
    menu->close();
}

void TestSequenceGrids::mergedCellIsEditedThroughAnyOfItsRows()
{
    Pages f(2);
    f.program.show();
    // Row 5 is the last row of step 2, yet the merged time cell takes the edit for all three rows
    // and the record's Time becomes 9.0.
    TypeInto(f.program, 5, 4, QStringLiteral("9"));
    QCOMPARE(Column(f.program, 4).mid(3), (QStringList{"9", "9", "9"}));
    QCOMPARE(f.programList.records()[1].Time, 9.0);
    QCOMPARE(f.program.rowSpan(3, 4), 3);
    // The scan grid's merged column 4 is edited through its third row and reaches the table's
    // interval.
    TypeInto(f.scan, 2, 4, QStringLiteral("3"));
    QCOMPARE(f.scanTable.interval(), QStringLiteral("3"));
}

void TestSequenceGrids::shadingFollowsSteps()
{
    Pages f(3);
    const QColor info = f.program.palette().toolTipBase().color();
    for (int row = 0; row < f.program.model()->rowCount(); ++row) {
        // Steps alternate in shading by position: rows 0 to 2 (step 1) are shaded, rows 3 to 5 are
        // not, and so on, since (row / 3) % 2 is 0 for steps 1, 3, 5.
        const bool shaded = (row / 3) % 2 == 0;
        QCOMPARE(Painted(f.program, row, 2) == info, shaded);
    }
    // The channel label column is painted in the button colour, not in the step shading.
    QCOMPARE(Painted(f.program, 4, 1), f.program.palette().button().color());
    f.program.setCurrentRow(0);
    f.programMenu.insertStep(); // shading stays with the positions of the steps
    // Clears the current cell so the selection highlight does not change the sampled pixel.
    f.program.setCurrentIndex(QModelIndex());
    // After the insert, the old step 1 sits at rows 3 to 5 and is unshaded, while rows 6 to 8
    // (third position) are shaded again.
    QCOMPARE(Painted(f.program, 3, 2) == info, false);
    QCOMPARE(Painted(f.program, 6, 2) == info, true);
}

void TestSequenceGrids::acceptedTexts_data()
{
    // Column 2 takes voltages, column 3 currents and column 4 the time. The rules shown: at most
    // one "." or ",", an upper-case N alone in place of a number (not in the time column), no sign
    // or letters, at most nine characters, and empty text.
    QTest::addColumn<int>("column");
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("accepted");
    QTest::newRow("number") << 2 << "12.5" << true;
    QTest::newRow("comma") << 2 << "1,5" << true;
    QTest::newRow("N") << 2 << "N" << true;
    QTest::newRow("second separator") << 2 << "1.5." << false;
    QTest::newRow("point after N") << 2 << "N." << false;
    QTest::newRow("lower-case n") << 2 << "n" << false;
    QTest::newRow("letter") << 3 << "1V" << false;
    QTest::newRow("sign") << 3 << "-1" << false;
    QTest::newRow("N in time") << 4 << "N" << false;
    QTest::newRow("time with separator") << 4 << "2,5" << true;
    QTest::newRow("nine characters") << 2 << "123456789" << true;
    QTest::newRow("ten characters") << 2 << "1234567890" << false;
    QTest::newRow("empty") << 2 << "" << true;
}

void TestSequenceGrids::acceptedTexts()
{
    QFETCH(int, column);
    QFETCH(QString, text);
    QFETCH(bool, accepted);
    Pages f;
    QCOMPARE(f.program.acceptsText(column, text), accepted);
}

void TestSequenceGrids::typedEditsReachTheRecords()
{
    Pages f(2);
    f.program.show();
    // Row 5 column 3 is step 2's channel 3 current, Current[2]; row 4 column 4 is step 2's merged
    // time.
    TypeInto(f.program, 5, 3, QStringLiteral("0.5"));
    TypeInto(f.program, 4, 4, QStringLiteral("7"));
    // N is stored as the literal text "N" in place of a voltage.
    TypeInto(f.program, 0, 2, QStringLiteral("N"));
    QCOMPARE(f.programList.records()[1].Current[2], QByteArray("0.5"));
    QCOMPARE(f.programList.records()[1].Time, 7.0);
    QCOMPARE(f.programList.records()[0].Voltage[0], QByteArray("N"));
    // the cell shows the time as the record holds it, with the locale's decimal separator
    TypeInto(f.program, 0, 4, QStringLiteral("2,5"));
    QCOMPARE(f.programList.records()[0].Time, 2.5);
    QCOMPARE(Cell(f.program, 0, 4), QStringLiteral("2.5"));
}

void TestSequenceGrids::typingRefusesTooLongAndBadCharacters()
{
    Pages f;
    f.program.show();
    QSignalSpy refused(&f.program, &SequenceGrid::entryRefused);
    // Typed key by key: "1.5" is kept, the second "." and the "x" are refused, and digits are
    // taken until nine characters ("1.5123456"); the remaining "7890" is refused. That makes at
    // least three refusals, the last naming the nine-character limit.
    TypeInto(f.program, 0, 2, QStringLiteral("1.5.x1234567890"));
    QCOMPARE(Cell(f.program, 0, 2), QStringLiteral("1.5123456"));
    QCOMPARE(f.programList.records()[0].Voltage[0], QByteArray("1.5123456"));
    QVERIFY(refused.count() >= 3);
    QVERIFY(refused.last().first().toString().contains(QLatin1String("9 characters")));
}

// A key typed onto a selected cell replaces its text, unless it is a separator ("." "," "N") and
// the cell's current text already holds one: then the key is discarded and the cell, its record
// and the current cell stay as they were.
void TestSequenceGrids::keyTypedOntoSelectedCell_data()
{
    // grid selects the view by name; the cell is always row 1, set through the model first.
    QTest::addColumn<QString>("grid");
    QTest::addColumn<int>("column");
    QTest::addColumn<QString>("cellText");
    QTest::addColumn<QString>("key");
    QTest::addColumn<QString>("result");
    QTest::newRow("point onto N") << "program" << 2 << "N"
                                  << "."
                                  << "N";
    QTest::newRow("N onto point") << "program" << 2 << "1.5"
                                  << "N"
                                  << "1.5";
    QTest::newRow("comma onto comma") << "program" << 3 << "1,5"
                                      << ","
                                      << "1,5";
    QTest::newRow("point onto point") << "program" << 3 << "1.5"
                                      << "."
                                      << "1.5";
    QTest::newRow("N onto N") << "program" << 2 << "N"
                              << "N"
                              << "N";
    // The GO/NG grid's column 4 applies the same rule: a comma onto "0.5" is discarded.
    QTest::newRow("comma onto point") << "GO/NG" << 4 << "0.5"
                                      << ","
                                      << "0.5";
    // The time column stores a number, so "2,5" already reads "2.5" before the key, and the point
    // is discarded.
    QTest::newRow("point onto time with separator") << "program" << 4 << "2,5"
                                                    << "."
                                                    << "2.5";
    QTest::newRow("point onto N scan") << "scan" << 1 << "N"
                                       << "."
                                       << "N";
    // "12" holds no separator, so the point replaces it, opens the editor and is committed as ".".
    QTest::newRow("point onto whole number") << "program" << 2 << "12"
                                             << "."
                                             << ".";
    QTest::newRow("N onto whole number") << "GO/NG" << 5 << "0"
                                         << "N"
                                         << "N";
    // the key is taken, but a time without a digit is no time, and its cell shows none
    QTest::newRow("comma onto whole time") << "GO/NG" << 6 << "1"
                                           << ","
                                           << "";
    QTest::newRow("digit onto point") << "program" << 2 << "1.5"
                                      << "7"
                                      << "7";
    QTest::newRow("digit onto N") << "scan" << 3 << "N"
                                  << "2"
                                  << "2";
    QTest::newRow("N onto time") << "program" << 4 << "1"
                                 << "N"
                                 << "1";
    QTest::newRow("letter") << "program" << 2 << "1"
                            << "x"
                            << "1";
    QTest::newRow("lower-case n") << "GO/NG" << 2 << "1"
                                  << "n"
                                  << "1";
}

void TestSequenceGrids::keyTypedOntoSelectedCell()
{
    QFETCH(QString, grid);
    QFETCH(int, column);
    QFETCH(QString, cellText);
    QFETCH(QString, key);
    QFETCH(QString, result);
    Pages f;
    // Any name other than "scan" or "GO/NG" selects the program grid.
    SequenceGrid& view = grid == "scan" ? f.scan : grid == "GO/NG" ? f.goNG : f.program;
    view.show();
    QAbstractItemModel& table = *view.model();
    const QModelIndex cell = table.index(1, column);
    // Sets the starting text straight through the model, bypassing the typing rules.
    QVERIFY(table.setData(cell, cellText));
    view.setCurrentIndex(cell);
    QTest::keyClick(&view, key.at(0).toLatin1());
    // An editor opens only when the key is taken; when the key is discarded there is nothing to
    // commit.
    if (auto* editor = view.findChild<QLineEdit*>()) {
        QTest::keyClick(editor, Qt::Key_Return);
        QTRY_VERIFY(!view.findChild<QLineEdit*>());
    }
    QCOMPARE(cell.data().toString(), result);
    QCOMPARE(view.currentIndex(), cell);
    // Row 1 of program column 2 is step 1's channel 2 voltage, so the record must hold the same
    // text as the cell.
    if (grid == "program" && column == 2)
        QCOMPARE(f.programList.records()[0].Voltage[1], result.toLatin1());
}

void TestSequenceGrids::refusalHintSaysWhatTheColumnTakes_data()
{
    QTest::addColumn<int>("column");
    QTest::addColumn<QString>("refused");
    QTest::addColumn<QString>("hint");
    // The time column refuses N with a hint about its single decimal separator; the voltage column
    // refuses x with a hint that mentions N for a channel.
    QTest::newRow("time") << 4 << "N"
                          << "one decimal separator";
    QTest::newRow("voltage") << 2 << "x"
                             << "or N for a channel";
}

// The hint names what the column takes: a time column takes "." and "," as well as digits.
void TestSequenceGrids::refusalHintSaysWhatTheColumnTakes()
{
    QFETCH(int, column);
    QFETCH(QString, refused);
    QFETCH(QString, hint);
    Pages f;
    f.program.show();
    QSignalSpy hints(&f.program, &SequenceGrid::entryRefused);
    f.program.setCurrentIndex(f.program.model()->index(0, column));
    QTest::keyClick(&f.program, refused.at(0).toLatin1());
    QCOMPARE(hints.count(), 1);
    const QString shown = hints.first().first().toString();
    QVERIFY2(shown.contains(hint), qPrintable(shown));
    QVERIFY2(!shown.contains(QLatin1String("digits only")), qPrintable(shown));
    // Both columns still accept a separator, which the hint must not deny by saying digits only.
    QVERIFY(f.program.acceptsText(column, QStringLiteral("2.5")));
}

void TestSequenceGrids::emptyFirstTimeIsRefilledWhenEditingStarts()
{
    Pages f(2);
    f.program.show();
    // Empties step 1's time straight in the model; starting to edit step 2's time at row 3 must
    // put 1 back into step 1's.
    QVERIFY(f.programList.setData(f.programList.index(0, ProgramListModel::TimeColumn), ""));
    f.program.setCurrentIndex(f.program.model()->index(3, 4));
    QTest::keyClick(&f.program, Qt::Key_F2); // editing starts in the time column of step 2
    QCOMPARE(Cell(f.program, 0, 4), QStringLiteral("1"));
}

void TestSequenceGrids::goNGResultColumnsNeverEdit()
{
    Pages f;
    f.goNG.show();
    // Columns 0, 1, 3 and 7 open no editor, neither by typing a digit nor by F2.
    for (int column : {0, 1, 3, 7}) {
        f.goNG.setCurrentIndex(f.goNG.model()->index(0, column));
        QTest::keyClick(&f.goNG, Qt::Key_5);
        QTest::keyClick(&f.goNG, Qt::Key_F2);
        QVERIFY2(!f.goNG.findChild<QLineEdit*>(), qPrintable(QString::number(column)));
    }
    // Row 1 column 5 is step 1's channel 2 minimum; its maximum keeps 1.
    TypeInto(f.goNG, 1, 5, QStringLiteral("0.1"));
    QCOMPARE(f.goNGList.records()[0].Min[1], QByteArray("0.1"));
    QCOMPARE(f.goNGList.records()[0].Max[1], QByteArray("1"));
}

// Scrolled sideways, the GO/NG grid keeps its step and channel columns in view, in a second view
// over the same table and selection; selecting, editing and the keys still work on the grid.
void TestSequenceGrids::goNGStepAndChannelStayInView()
{
    Pages f;
    // Twelve steps make 36 rows, more than the view shows, so it must scroll vertically.
    for (int step = 1; step < 12; ++step)
        f.goNGMenu.appendStep(); // more rows than the view shows
    // The GO/NG grid sits on the third tab; it must be shown to be laid out and exposed.
    f.find<QTabWidget>("TeThemePageControl").setCurrentIndex(2);
    f.pages.show();
    QVERIFY(QTest::qWaitForWindowExposed(&f.pages));
    // active, so that the keyboard focus follows, also without a window manager
    QApplication::setActiveWindow(&f.pages);
    SequenceGrid& grid = f.goNG;
    grid.setColumnWidth(7, 400); // wider than the view: the grid scrolls sideways
    QCoreApplication::processEvents();
    const QAbstractItemModel& table = *grid.model();
    // The frozen view is found by its object name and must share the grid's model and selection.
    auto* frozen = grid.findChild<QTableView*>(QStringLiteral("frozenColumns"));
    QVERIFY(frozen && frozen->isVisible());
    QCOMPARE(frozen->model(), grid.model());
    QCOMPARE(frozen->selectionModel(), grid.selectionModel());
    QVERIFY(!frozen->accessibleName().isEmpty());
    const int covered = grid.columnWidth(0) + grid.columnWidth(1);
    // Placed inside the grid's frame over columns 0 and 1, as tall as the header plus the
    // viewport.
    QCOMPARE(frozen->geometry(),
             QRect(grid.frameWidth(), grid.frameWidth(), covered,
                   grid.horizontalHeader()->height() + grid.viewport()->height()));
    for (int column = 0; column < table.columnCount(); ++column)
        QCOMPARE(frozen->isColumnHidden(column), column >= 2);
    // Step merges are repeated in the frozen view: step 2 starts at row 3 and spans three rows.
    QCOMPARE(frozen->rowSpan(3, 0), 3);

    // from the verdict column back to the setting column, each cell comes out from under the
    // frozen columns
    grid.setFocus();
    grid.setCurrentIndex(table.index(0, 7));
    // Column 7 is 400 wide, so making it current scrolls the grid sideways.
    QVERIFY(grid.horizontalScrollBar()->value() > 0);
    for (int column = 6; column >= 2; --column) {
        QTest::keyClick(&grid, Qt::Key_Left);
        QCOMPARE(grid.currentIndex().column(), column);
        // Each cell the Left key reaches lies at or right of the frozen columns' width, so none is
        // hidden under them.
        QVERIFY(grid.visualRect(grid.currentIndex()).left() >= covered);
    }
    // the two views scroll up and down together
    grid.setCurrentIndex(table.index(table.rowCount() - 1, 4));
    // Making the last row current scrolls down, and the frozen view follows to the same value.
    QVERIFY(grid.verticalScrollBar()->value() > 0);
    QCOMPARE(frozen->verticalScrollBar()->value(), grid.verticalScrollBar()->value());
    grid.scrollToTop();
    QCOMPARE(frozen->verticalScrollBar()->value(), 0);

    // a click on a channel label selects its row for the grid, where the keys go on
    grid.horizontalScrollBar()->setValue(grid.horizontalScrollBar()->maximum());
    const QModelIndex label = table.index(4, 1);
    QTest::mouseClick(frozen->viewport(), Qt::LeftButton, {}, frozen->visualRect(label).center());
    QCOMPARE(grid.currentIndex(), label);
    QVERIFY(grid.hasFocus());
    QTest::keyClick(&grid, Qt::Key_Right);
    QCOMPARE(grid.currentIndex(), table.index(4, 2));
    QVERIFY(grid.visualRect(grid.currentIndex()).left() >= covered);
    // Typing 7 onto row 4 (step 2, channel 2) opens an editor that commits into Setting[1] of the
    // second record.
    QTest::keyClick(&grid, Qt::Key_7);
    auto* editor = grid.findChild<QLineEdit*>();
    QVERIFY(editor);
    QTest::keyClick(editor, Qt::Key_Return);
    QTRY_VERIFY(!grid.findChild<QLineEdit*>());
    QCOMPARE(f.goNGList.records()[1].Setting[1], QByteArray("7"));

    // the step list's menu opens from the frozen columns too
    QSignalSpy menuAsked(&grid, &QWidget::customContextMenuRequested);
    // The frozen view's request reaches the grid with a point in the grid's own coordinates, which
    // indexAt maps back to the same label cell.
    Q_EMIT frozen->customContextMenuRequested(frozen->visualRect(label).center());
    QCOMPARE(menuAsked.count(), 1);
    QCOMPARE(grid.indexAt(menuAsked.first().first().toPoint()), label);
    grid.findChild<QMenu*>()->close();
}

void TestSequenceGrids::recorderNameIsEditedIntoTheList()
{
    Pages f;
    // The recorder name field starts at "GoNG"; typing over its selection updates the list's
    // recorder name key by key, with no Return needed.
    QLineEdit* edit = &f.find<QLineEdit>("TeThemeEdit1");
    QCOMPARE(edit->text(), QStringLiteral("GoNG"));
    edit->selectAll();
    QTest::keyClicks(edit, QStringLiteral("Line2"));
    QCOMPARE(f.goNGList.recorderName(), QStringLiteral("Line2"));
}

QTEST_MAIN(TestSequenceGrids)
#include "tst_sequencegrids.moc"
