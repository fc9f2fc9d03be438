/*
 * Checks the delimited-text and workbook export writers by writing small models to files in a
 * temporary folder and reading the results back. Each test builds a LazyTableModel from title and
 * row strings. SourceOver or AllColumns wraps it in an ExportSource, and the test hands that to
 * writeTextExport or writeWorkbook. The output is then compared byte for byte through ReadFile, or
 * cell by cell through ReadXlsx. Every writer call returns an empty string on success and an error
 * message otherwise. The number-cell rule, sheet-name checks and new-file naming are also tested
 * directly through numberCellOf, sheetNameError and newWorkbookPath.
 */
#include "PlainNumber.h"
#include "TextExport.h"
#include "WorkbookExport.h"
#include "support/FileBytes.h"
#include "support/FileSizeLimit.h"
#include "support/LazyTableModel.h"
#include "support/XlsxContents.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTextCodec>
#include <QtTest>

#include <numeric>
#include <optional>

namespace {

using Rows = QVector<QStringList>;

// Header titles for the three-column models; the text tests expect them joined by tabs as the
// first line.
const QStringList kTitles = {"Channel", "Setting", "Pass"};

// The source over the given model columns in that order, each `width` pixels wide.
ExportSource SourceOver(QAbstractItemModel& model, const QVector<int>& columns, int width = 64)
{
    // Each appended column holds the model column index, its horizontal header text and the width
    // in pixels, so output follows `columns` even where it skips or reorders model columns.
    ExportSource source{&model, {}, {}};
    for (const int column : columns)
        source.columns.append({column, model.headerData(column, Qt::Horizontal).toString(), width});
    return source;
}

// Every model column in model order, at the default width of 64 pixels.
ExportSource AllColumns(QAbstractItemModel& model)
{
    QVector<int> columns;
    for (int column = 0; column < model.columnCount(); ++column)
        columns << column;
    return SourceOver(model, columns);
}

// Row n reads "n", "Vn", "Pass", so row 50 is "50", "V50", "Pass", the line
// lazyModelIsWrittenWhole looks for.
Rows NumberedRows(int count)
{
    Rows rows;
    for (int row = 1; row <= count; ++row)
        rows << QStringList{QString::number(row), QStringLiteral("V%1").arg(row), "Pass"};
    return rows;
}

QString WriteTabText(const ExportSource& source, const QString& path,
                     ExportProgress* progress = nullptr)
{
    // Tab as separator and windows-1252 as code page; a null progress means the writer reports
    // nothing.
    return writeTextExport(source, {'\t', QTextCodec::codecForName("windows-1252")}, path,
                           progress);
}

QString WriteSheet(const ExportSource& source, const QString& path,
                   const QString& sheetName = QString(), const QString& title = QString())
{
    // The options are title, sheet name and '.', and no progress is passed; with '.' given, "1,5"
    // in workbookCells is expected to stay text.
    return writeWorkbook(source, {title, sheetName, '.'}, path, nullptr);
}

// Keeps the count reported before writing and every value passed to recordWritten, in call order,
// so the test can compare the whole sequence.
struct ProgressLog : ExportProgress
{
    int counted = -1;
    QVector<int> written;
    void recordsCounted(int records) override { counted = records; }
    void recordWritten(int records) override { written << records; }
};

// The names of the files in a folder.
QStringList Files(const QString& folder)
{
    // Hidden is included so that a leftover file whose name starts with a dot still shows up in
    // the no-stray-files checks.
    return QDir(folder).entryList(QDir::Files | QDir::Hidden);
}

} // namespace

using OptionalCell = std::optional<NumberCell>;
// QTest::addColumn needs the optional type registered as a metatype before numberCells_data can
// use it.
Q_DECLARE_METATYPE(OptionalCell)

// The writers of grid exports: delimited text and workbooks, read back byte for byte and cell
// for cell.
class TestGridExportWriters : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void textLines_data();
    void textLines();
    void textIsInTheCodePage_data();
    void textIsInTheCodePage();
    void lazyModelIsWrittenWhole_data();
    void lazyModelIsWrittenWhole();
    void failedTextWriteKeepsTheOldFile_data();
    void failedTextWriteKeepsTheOldFile();

    void numberCells_data();
    void numberCells();
    void workbookCells();
    void emptyDataSetGivesTitleRowOnly();
    void columnWidths_data();
    void columnWidths();
    void sheetNames_data();
    void sheetNames();
    void documentTitle();
    void failedWorkbookWriteLeavesNoFile_data();
    void failedWorkbookWriteLeavesNoFile();
    void newWorkbookPath_data();
    void newWorkbookPath();
};

void TestGridExportWriters::textLines_data()
{
    QTest::addColumn<Rows>("rows");
    QTest::addColumn<QVector<int>>("columns");
    QTest::addColumn<QByteArray>("bytes");
    QTest::newRow("title line, then a line per record, each ended by CR LF")
        << Rows{{"1", "5", "Pass"}, {"2", "0.5", "NoPass"}} << QVector<int>{0, 1, 2}
        << QByteArray("Channel\tSetting\tPass\r\n1\t5\tPass\r\n2\t0.5\tNoPass\r\n");
    QTest::newRow("empty data set: the title line only")
        << Rows{} << QVector<int>{0, 1, 2} << QByteArray("Channel\tSetting\tPass\r\n");
    QTest::newRow("an empty last field ends the line in a separator")
        << Rows{{"1", "5", ""}, {"", "", ""}} << QVector<int>{0, 1, 2}
        << QByteArray("Channel\tSetting\tPass\r\n1\t5\t\r\n\t\t\r\n");
    // Column 2 comes before column 0 and column 1 is left out, both in the title line and in each
    // record.
    QTest::newRow("the columns given, in their order, without a gap")
        << Rows{{"1", "5", "Pass"}} << QVector<int>{2, 0}
        << QByteArray("Pass\tChannel\r\nPass\t1\r\n");
    // With no columns, the title line and the single record each shrink to a bare CR LF.
    QTest::newRow("no columns: empty lines")
        << Rows{{"1", "5", "Pass"}} << QVector<int>{} << QByteArray("\r\n\r\n");
}

void TestGridExportWriters::textLines()
{
    QFETCH(Rows, rows);
    QFETCH(QVector<int>, columns);
    QFETCH(QByteArray, bytes);
    QTemporaryDir dir;
    LazyTableModel model(kTitles, rows);
    const QString path = dir.filePath("out.txt");
    // An empty string is the writer's way of saying it succeeded.
    QCOMPARE(WriteTabText(SourceOver(model, columns), path), QString());
    QCOMPARE(ReadFile(path), bytes);
}

void TestGridExportWriters::textIsInTheCodePage_data()
{
    QTest::addColumn<QByteArray>("codePage");
    QTest::addColumn<QString>("title");
    QTest::addColumn<QString>("field");
    QTest::addColumn<QByteArray>("bytes");
    // The byte literal is split after \xB5 because a hex escape would otherwise also take in the
    // hex digit A that follows.
    QTest::newRow("Western") << QByteArray("windows-1252") << QString::fromUtf8("Strom (µA)")
                             << QString::fromUtf8("Überlast €")
                             << QByteArray("Strom (\xB5"
                                           "A)\r\n\xDC"
                                           "berlast \x80\r\n");
    QTest::newRow("Simplified Chinese")
        << QByteArray("GBK") << QString::fromUtf8("电压") << QString::fromUtf8("通过")
        << QByteArray("\xB5\xE7\xD1\xB9\r\n\xCD\xA8\xB9\xFD\r\n");
    // A character missing from the code page is written as a question mark, and the rest of the
    // file carries on normally.
    QTest::newRow("a character the page lacks becomes ?")
        << QByteArray("windows-1252") << QString::fromUtf8("电") << QString("ok")
        << QByteArray("?\r\nok\r\n");
}

void TestGridExportWriters::textIsInTheCodePage()
{
    QFETCH(QByteArray, codePage);
    QFETCH(QString, title);
    QFETCH(QString, field);
    QFETCH(QByteArray, bytes);
    QTemporaryDir dir;
    LazyTableModel model({title}, {{field}});
    const QString path = dir.filePath("out.txt");
    QTextCodec* codec = QTextCodec::codecForName(codePage);
    // codecForName returns null for an unknown name, so the row stops here instead of writing with
    // no codec.
    QVERIFY(codec);
    QCOMPARE(writeTextExport(AllColumns(model), {'\t', codec}, path, nullptr), QString());
    QCOMPARE(ReadFile(path), bytes);
}

void TestGridExportWriters::lazyModelIsWrittenWhole_data()
{
    QTest::addColumn<bool>("withProgress");
    QTest::newRow("counted for a progress window") << true;
    QTest::newRow("fetched as the walk goes") << false;
}

void TestGridExportWriters::lazyModelIsWrittenWhole()
{
    QFETCH(bool, withProgress);
    QTemporaryDir dir;
    LazyTableModel model(kTitles, NumberedRows(50), 7);
    ProgressLog progress;
    const QString path = dir.filePath("out.txt");
    QCOMPARE(WriteTabText(AllColumns(model), path, withProgress ? &progress : nullptr), QString());
    // Splitting on LF leaves CR at the end of each piece and an empty piece after the last CR LF,
    // which is why 52 pieces are expected.
    const QList<QByteArray> lines = ReadFile(path).split('\n');
    QCOMPARE(lines.size(), 1 + 50 + 1); // titles, records, nothing after the last CR LF
    // Piece 0 is the title line, so piece 50 is the fiftieth record and shows that nothing was cut
    // off at the end.
    QCOMPARE(lines[50], QByteArray("50\tV50\tPass\r"));
    if (withProgress) {
        // The total is reported before writing; after that, recordWritten gets the running count
        // once per record, that is 1, 2, up to 50.
        QCOMPARE(progress.counted, 50);
        QVector<int> everyRecord(50);
        std::iota(everyRecord.begin(), everyRecord.end(), 1);
        QCOMPARE(progress.written, everyRecord);
    }
}

void TestGridExportWriters::failedTextWriteKeepsTheOldFile_data()
{
    QTest::addColumn<bool>("underRegularFile");
    QTest::addColumn<QString>("reason");
    QTest::newRow("folder is a regular file") << true << "Not a directory";
    QTest::newRow("file size limit reached part-way") << false << "File too large";
}

void TestGridExportWriters::failedTextWriteKeepsTheOldFile()
{
    QFETCH(bool, underRegularFile);
    QFETCH(QString, reason);
    QTemporaryDir dir;
    QVERIFY(WriteFile(dir.filePath("old.txt"), "old\r\n"));
    // The first row makes the output's folder a regular file, so opening fails at once. The second
    // writes over old.txt itself and runs into the size limit.
    const QString path =
        underRegularFile ? dir.filePath("old.txt/out.txt") : dir.filePath("old.txt");
    // records enough to pass the limit well before the end
    LazyTableModel model(kTitles, NumberedRows(20000));
    QString error;
    {
        // RLIM_INFINITY sets no limit for the first row; the block closes before the checks below
        // run.
        const FileSizeLimit limit(underRegularFile ? RLIM_INFINITY : 4096);
        error = WriteTabText(AllColumns(model), path);
    }
    // The message names the path in quotes, followed by the system's text for the failure.
    QCOMPARE(error, QStringLiteral("Cannot write \"%1\": %2").arg(path, reason));
    // The failed write leaves the old contents of old.txt as they were, even when the target was
    // old.txt itself.
    QCOMPARE(ReadFile(dir.filePath("old.txt")), QByteArray("old\r\n"));
    // Only old.txt is left in the folder, so no partial output under any other name survives the
    // failure.
    QCOMPARE(Files(dir.path()), QStringList{"old.txt"});
}

// A text becomes a number cell only where the number shows the same text.
void TestGridExportWriters::numberCells_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QChar>("point");
    QTest::addColumn<OptionalCell>("cell");
    // An empty optional means the text stays a text cell.
    const OptionalCell text;
    // The decimals count the digits after the point in the text, so "1.000" gives value 1 with 3
    // decimals.
    const auto number = [](double value, int decimals) {
        return OptionalCell(NumberCell{value, decimals});
    };
    QTest::newRow("integer") << "12" << QChar('.') << number(12, 0);
    QTest::newRow("zero") << "0" << QChar('.') << number(0, 0);
    QTest::newRow("decimals kept") << "1.000" << QChar('.') << number(1, 3);
    QTest::newRow("decimal") << "0.500" << QChar('.') << number(0.5, 3);
    QTest::newRow("negative") << "-3.25" << QChar('.') << number(-3.25, 2);
    // Fifteen significant digits still come back as the same text. The sixteen-digit row below
    // does not, so it stays text.
    QTest::newRow("15 digits") << "123456789.012345" << QChar('.') << number(123456789.012345, 6);
    QTest::newRow("small") << "0.000000000000001" << QChar('.') << number(1e-15, 15);
    QTest::newRow("decimal comma") << "0,5" << QChar(',') << number(0.5, 1);
    QTest::newRow("16 digits") << "1234567890.123456" << QChar('.') << text;
    QTest::newRow("30 digits") << "123456789012345678901234567890" << QChar('.') << text;
    QTest::newRow("leading zeros") << "007" << QChar('.') << text;
    QTest::newRow("leading zero before digits") << "00.5" << QChar('.') << text;
    // "-0" and "+7" would not show the same text again, because a number prints as "0" and "7".
    QTest::newRow("minus zero") << "-0" << QChar('.') << text;
    QTest::newRow("plus sign") << "+7" << QChar('.') << text;
    QTest::newRow("point first") << ".5" << QChar('.') << text;
    QTest::newRow("point last") << "5." << QChar('.') << text;
    QTest::newRow("exponent") << "1E-3" << QChar('.') << text;
    // Only the point passed in counts as a decimal point; the other mark makes the text stay text.
    QTest::newRow("point where the comma is the decimal point") << "0.5" << QChar(',') << text;
    QTest::newRow("comma where the point is the decimal point") << "0,5" << QChar('.') << text;
    QTest::newRow("digit grouping") << "1,000.5" << QChar('.') << text;
    QTest::newRow("verdict") << "Pass" << QChar('.') << text;
    QTest::newRow("untested channel") << "N" << QChar('.') << text;
    QTest::newRow("empty") << "" << QChar('.') << text;
    QTest::newRow("sign alone") << "-" << QChar('.') << text;
    QTest::newRow("leading space") << " 5" << QChar('.') << text;
    QTest::newRow("unit") << "5V" << QChar('.') << text;
    QTest::newRow("hexadecimal") << "0x10" << QChar('.') << text;
    QTest::newRow("infinity") << "inf" << QChar('.') << text;
    QTest::newRow("Arabic-Indic digits") << QString::fromUtf8("٣") << QChar('.') << text;
}

void TestGridExportWriters::numberCells()
{
    QFETCH(QString, text);
    QFETCH(QChar, point);
    QFETCH(OptionalCell, cell);
    QCOMPARE(numberCellOf(text, point), cell);
}

void TestGridExportWriters::workbookCells()
{
    QTemporaryDir dir;
    // Its header "7" is expected as a number, so titles go through the same rule as the records.
    LazyTableModel model({"Channel", "Setting", "Real", "Pass", "7"},
                         {{"1", "5.000", "0.5", "Pass", "a <b> & c"},
                          {"2", "N", "", "NoPass", "1,5"},
                          {"007", "123456789012345678901234567890", "-0.25", "0.1", "1E-3"}},
                         1);
    const QString path = dir.filePath("out.xlsx");
    QCOMPARE(WriteSheet(AllColumns(model), path), QString());
    const XlsxContents sheet = ReadXlsx(path);
    QCOMPARE(sheet.error, QString());
    // Decimals carry over as a number format, for example "5.000" becomes 5 shown as "0.000".
    // Whole numbers get no format. The empty C3 is absent, and "0.1" under the Pass header is a
    // number because each text is judged on its own.
    const QMap<QString, XlsxCell> cells = {
        {"A1", Text("Channel")},
        {"B1", Text("Setting")},
        {"C1", Text("Real")},
        {"D1", Text("Pass")},
        {"E1", Number("7")},
        {"A2", Number("1")},
        {"B2", Number("5", "0.000")},
        {"C2", Number("0.5", "0.0")},
        {"D2", Text("Pass")},
        {"E2", Text("a <b> & c")},
        {"A3", Number("2")},
        {"B3", Text("N")},
        {"D3", Text("NoPass")},
        {"E3", Text("1,5")},
        {"A4", Text("007")},
        {"B4", Text("123456789012345678901234567890")},
        {"C4", Number("-0.25", "0.00")},
        {"D4", Number("0.1", "0.0")},
        {"E4", Text("1E-3")},
    };
    QCOMPARE(sheet.cells, cells);
}

void TestGridExportWriters::emptyDataSetGivesTitleRowOnly()
{
    QTemporaryDir dir;
    LazyTableModel model(kTitles, {});
    const QString path = dir.filePath("out.xlsx");
    QCOMPARE(WriteSheet(AllColumns(model), path), QString());
    const XlsxContents sheet = ReadXlsx(path);
    // An empty model still gives the title row and nothing else.
    QCOMPARE(sheet.cells.keys(), (QStringList{"A1", "B1", "C1"}));
}

void TestGridExportWriters::columnWidths_data()
{
    // a spreadsheet stores a width of n characters as n + 182/256, the padding of its cells
    QTest::addColumn<int>("pixels");
    QTest::addColumn<QString>("width");
    // These rows agree with whole characters of 6 pixels each: 100/6 gives 16 and 6/6 gives 1.
    // Five pixels give 0 characters, which is stored as plain 0 with no padding.
    QTest::newRow("100 pixels: 16 characters") << 100 << "16.7109375";
    QTest::newRow("64 pixels: 10 characters") << 64 << "10.7109375";
    QTest::newRow("11 pixels: 1 character") << 11 << "1.7109375";
    QTest::newRow("6 pixels: 1 character") << 6 << "1.7109375";
    QTest::newRow("5 pixels: no width") << 5 << "0";
}

void TestGridExportWriters::columnWidths()
{
    QFETCH(int, pixels);
    QFETCH(QString, width);
    QTemporaryDir dir;
    LazyTableModel model(kTitles, NumberedRows(1));
    const QString path = dir.filePath("out.xlsx");
    // Only model columns 1 and 2 are exported, both at the width under test.
    QCOMPARE(WriteSheet(SourceOver(model, {1, 2}, pixels), path), QString());
    const XlsxContents sheet = ReadXlsx(path);
    QCOMPARE(sheet.columnWidths, (QMap<int, QString>{{1, width}, {2, width}}));
}

void TestGridExportWriters::sheetNames_data()
{
    QTest::addColumn<QString>("sheetName");
    QTest::addColumn<QString>("error");
    QTest::addColumn<QStringList>("sheets");
    const QStringList none;
    const QString repeat = "WorkSheet Name Repeat!";
    const QString refused = "WorkSheet Name Error!";
    // Without a name the first sheet keeps its default name; every accepted row expects three
    // sheets.
    QTest::newRow("none given") << ""
                                << "" << QStringList{"Sheet1", "Sheet2", "Sheet3"};
    QTest::newRow("a name") << "Results"
                            << "" << QStringList{"Results", "Sheet2", "Sheet3"};
    QTest::newRow("the first sheet's own name") << "Sheet1"
                                                << "" << QStringList{"Sheet1", "Sheet2", "Sheet3"};
    QTest::newRow("31 characters")
        << QString(31, 'x') << "" << QStringList{QString(31, 'x'), "Sheet2", "Sheet3"};
    QTest::newRow("non-ASCII") << QString::fromUtf8("Prüfung 电压") << ""
                               << QStringList{QString::fromUtf8("Prüfung 电压"), "Sheet2",
                                              "Sheet3"};
    // A name already held by another sheet gets the repeat message rather than the general
    // refusal.
    QTest::newRow("name of sheet 2") << "Sheet2" << repeat << none;
    QTest::newRow("name of sheet 3") << "Sheet3" << repeat << none;
    // Matching the other sheet only up to letter case gets the general refusal, not the repeat
    // message.
    QTest::newRow("sheet 2 in other letter case") << "sheet2" << refused << none;
    QTest::newRow("32 characters") << QString(32, 'x') << refused << none;
    QTest::newRow("slash") << "a/b" << refused << none;
    QTest::newRow("colon") << "a:b" << refused << none;
    QTest::newRow("brackets") << "[a]" << refused << none;
    QTest::newRow("question mark") << "a?" << refused << none;
    QTest::newRow("leading apostrophe") << "'a" << refused << none;
    QTest::newRow("trailing apostrophe") << "a'" << refused << none;
    QTest::newRow("reserved") << "history" << refused << none;
}

void TestGridExportWriters::sheetNames()
{
    QFETCH(QString, sheetName);
    QFETCH(QString, error);
    QFETCH(QStringList, sheets);
    // sheetNameError is checked on its own first, and the writer must then return exactly the same
    // message.
    QCOMPARE(sheetNameError(sheetName), error);
    QTemporaryDir dir;
    LazyTableModel model(kTitles, NumberedRows(1));
    const QString path = dir.filePath("out.xlsx");
    QCOMPARE(WriteSheet(AllColumns(model), path, sheetName), error);
    if (!error.isEmpty()) {
        // A refused name means no file is created at all.
        QCOMPARE(Files(dir.path()), QStringList());
        return;
    }
    const XlsxContents workbook = ReadXlsx(path);
    QCOMPARE(workbook.sheetNames, sheets);
    // The record still lands under the title row, with its "1" as a number.
    QCOMPARE(workbook.cells.value("A2"), Number("1"));
}

void TestGridExportWriters::documentTitle()
{
    QTemporaryDir dir;
    LazyTableModel model(kTitles, {});
    const QString titled = dir.filePath("titled.xlsx");
    const QString untitled = dir.filePath("untitled.xlsx");
    // An empty sheet name leaves the sheets at their defaults, and the title with non-ASCII
    // characters must come back intact.
    QCOMPARE(WriteSheet(AllColumns(model), titled, {}, QString::fromUtf8("Line 3 – Prüfung")),
             QString());
    QCOMPARE(WriteSheet(AllColumns(model), untitled), QString());
    QCOMPARE(ReadXlsx(titled).title, QString::fromUtf8("Line 3 – Prüfung"));
    // Leaving the title out gives an empty title in the workbook.
    QCOMPARE(ReadXlsx(untitled).title, QString());
}

void TestGridExportWriters::failedWorkbookWriteLeavesNoFile_data()
{
    QTest::addColumn<bool>("underRegularFile");
    QTest::addColumn<QString>("reason");
    QTest::newRow("folder is a regular file") << true << "Not a directory";
    QTest::newRow("file size limit reached part-way") << false << "File too large";
}

void TestGridExportWriters::failedWorkbookWriteLeavesNoFile()
{
    QFETCH(bool, underRegularFile);
    QFETCH(QString, reason);
    QTemporaryDir dir;
    QVERIFY(WriteFile(dir.filePath("file"), "file\n"));
    const QString path =
        underRegularFile ? dir.filePath("file/out.xlsx") : dir.filePath("out.xlsx");
    // Two thousand records make a workbook well over the 4096-byte limit set below.
    LazyTableModel model(kTitles, NumberedRows(2000));
    QString error;
    {
        const FileSizeLimit limit(underRegularFile ? RLIM_INFINITY : 4096);
        error = WriteSheet(AllColumns(model), path);
    }
    // Only the start of the message is fixed here, since the reason text can differ from one
    // workbook failure to another.
    QVERIFY2(error.startsWith(QStringLiteral("Cannot write \"%1\": ").arg(path)),
             qPrintable(error));
    // The folder still holds only "file", so no partial out.xlsx is left behind.
    QCOMPARE(Files(dir.path()), QStringList{"file"});
}

void TestGridExportWriters::newWorkbookPath_data()
{
    QTest::addColumn<QStringList>("existing");
    QTest::addColumn<QString>("name");
    // The stem matches the time built in newWorkbookPath, down to the second.
    const QString stem = "Export 2026-12-12 221500";
    QTest::newRow("free") << QStringList{} << stem + ".xlsx";
    // A taken name gets " (2)" before the extension, and the next free number is tried after that.
    QTest::newRow("taken") << QStringList{stem + ".xlsx"} << stem + " (2).xlsx";
    QTest::newRow("taken twice") << QStringList{stem + ".xlsx", stem + " (2).xlsx"}
                                 << stem + " (3).xlsx";
    // A file from the second before does not clash, so the plain name is used.
    QTest::newRow("another second is free")
        << QStringList{"Export 2026-12-12 221459.xlsx"} << stem + ".xlsx";
}

void TestGridExportWriters::newWorkbookPath()
{
    QFETCH(QStringList, existing);
    QFETCH(QString, name);
    QTemporaryDir dir;
    for (const QString& file : existing)
        QVERIFY(WriteFile(dir.filePath(file), "x"));
    const QDateTime time(QDate(2026, 12, 12), QTime(22, 15, 0));
    // The global qualifier is needed because, inside the member of the same name, unqualified
    // lookup would find the test slot.
    QCOMPARE(::newWorkbookPath(dir.path(), time), dir.filePath(name));
}

// Runs the test object under a console application, since nothing here needs a GUI.
QTEST_GUILESS_MAIN(TestGridExportWriters)
#include "tst_gridexportwriters.moc"
