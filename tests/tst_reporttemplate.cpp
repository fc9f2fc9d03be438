/*
 * Checks the HTML report template from end to end: parse errors that name their line, placeholder
 * filling, names no table field matches, the red fill that an object named memo15 gets on NoPass
 * rows, and paging of a recorded results table. Small in-memory tables from VerdictRows go through
 * ReportTemplate::parse, unknownName and renderPageBody in Render. RecordedReport instead writes a
 * real results table into a temporary folder, opens it in a GoNGTableBrowser and prepares a
 * PagedReport from the installed template. The HTML that comes out is read back through a
 * QTextDocument, whose tables give each cell's text, fill, colour and weight.
 */
#include "GoNGReport.h"
#include "GoNGTableBrowser.h"
#include "ReportRenderer.h"
#include "ReportTemplate.h"
#include "support/OtherProgram.h"
#include "support/RecordedResults.h"
#include "support/ResultTable.h"

#include <QPainter>
#include <QPicture>
#include <QSqlField>
#include <QTemporaryDir>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextFrame>
#include <QTextTable>
#include <QtTest>

namespace {

// Fills the memo15 cells are compared against: red for a NoPass verdict, white for every other
// verdict.
const QColor kRed(255, 0, 0);
const QColor kWhite(255, 255, 255);

// fields holds the column names with no values and serves as the prototype record that every row
// is copied from.
struct TableRows
{
    QSqlRecord fields;
    QVector<QSqlRecord> rows;
};

// A table with the fields Channel and Pass.
TableRows VerdictRows(const QStringList& verdicts)
{
    TableRows table;
    for (const char* name : {"Channel", "Pass"})
        table.fields.append(QSqlField(QLatin1String(name)));
    for (int row = 0; row < verdicts.size(); ++row) {
        // Copying the prototype gives each row both fields by name; the channel cycles 1, 2, 3, so
        // row 4 gets 4 % 3 + 1 = 2.
        QSqlRecord record = table.fields;
        record.setValue(0, QString::number(row % 3 + 1));
        record.setValue(1, verdicts.at(row));
        table.rows << record;
    }
    return table;
}

// Matches the #0000ff style in VerdictTemplate, so a cell that keeps its own style shows blue
// text.
const QColor kBlue(0, 0, 255);

// A one-table template whose rows show the channel and, in blue in the object `object`, the
// verdict.
QByteArray VerdictTemplate(const QByteArray& object)
{
    // The object name goes into the attribute exactly as given; the tests pass "memo15" to get the
    // verdict colouring and "memo14" to show that other names get none.
    return "<html><body><table>\n<tr repeat=\"rows\"><td>{{Channel}}</td><td object=\"" + object +
           "\" style=\"color: #0000ff\">{{Pass}}</td></tr>\n</table></body></html>";
}

// The one page of a report of `rows`.
QString Render(const QByteArray& text, const TableRows& rows, QString* error)
{
    // On a parse failure, parse has already written the message into error; callers tell failure
    // from an empty page by error, not by the empty return.
    const std::optional<ReportTemplate> layout = ReportTemplate::parse(text, error);
    if (!layout)
        return {};
    *error = unknownName(*layout, rows.fields);
    if (!error->isEmpty())
        return {};
    // All rows go onto one page, so {{Page}}/{{Pages}} renders as 1/1.
    ReportPage page;
    page.rows = rows.rows;
    // As placeholdersTakeTheirValues shows, the first three values fill {{Table}}, {{Date}} and
    // {{RunTime}}.
    return renderPageBody(*layout, {"GoNG.db", "2024-05-06 07:08", "2024-05-06 06:59", 2}, page,
                          &GoNGReport::beforePrint);
}

// A recorded table of `steps` steps reported through the template the build puts into the
// program folder.
struct RecordedReport
{
    // At least one step is always recorded; for zero steps the rows are then deleted through a
    // second connection, so the report sees an empty table. If that open or delete fails, path is
    // cleared and the browser is opened on no file.
    RecordedReport(int steps, const QStringList& verdicts = {"Pass"})
        : path(RecordResults(programDir.path(), "GoNG", qMax(steps, 1), verdicts))
    {
        OtherProgram other;
        if (steps == 0 && !(other.open(path) && other.execute("DELETE FROM GoNGResults")))
            path.clear();
        browser.open(path);
        // The date "today" and run time "at noon" come back in the footer and the "Run recorded"
        // line. report stays null when prepare fails, with the reason in error.
        report = GoNGReport::prepare(GoNGReport::templatePath(QStringLiteral(PSU_PROGRAM_DIR)),
                                     {"GoNG.db", "today", "at noon", 0}, browser.rows(4), &error);
    }
    // Must stay declared before path, because members are built in declaration order and path's
    // initializer already uses this folder.
    QTemporaryDir programDir;
    QString path;
    GoNGTableBrowser browser;
    QString error;
    std::unique_ptr<PagedReport> report;
};

// an A4 sheet less 2 cm all round, in layout units
const QSizeF kA4(170 / 25.4 * PagedReport::kLayoutDpi, 257 / 25.4 * PagedReport::kLayoutDpi);

// Only frames directly under the root are searched, so a table nested inside another frame is not
// returned.
QList<QTextTable*> Tables(const QTextDocument& document)
{
    QList<QTextTable*> tables;
    for (QTextFrame* frame : document.rootFrame()->childFrames()) {
        if (auto* table = qobject_cast<QTextTable*>(frame))
            tables << table;
    }
    return tables;
}

// Selects from the cell's first cursor position to its last, so text spread over several blocks
// comes back with paragraph separators between them.
QString CellText(QTextTable* table, int row, int column)
{
    const QTextTableCell cell = table->cellAt(row, column);
    QTextCursor cursor = cell.firstCursorPosition();
    cursor.setPosition(cell.lastCursorPosition().position(), QTextCursor::KeepAnchor);
    return cursor.selectedText();
}

QBrush CellFill(QTextTable* table, int row, int column)
{
    return table->cellAt(row, column).format().background();
}

// The character format at a cursor position belongs to the character before it; moving one
// character past the cell start reads the first character's own format instead of the block's.
QTextCharFormat TextFormat(QTextTable* table, int row, int column)
{
    QTextCursor cursor = table->cellAt(row, column).firstCursorPosition();
    cursor.movePosition(QTextCursor::NextCharacter);
    return cursor.charFormat();
}

QColor TextColour(QTextTable* table, int row, int column)
{
    return TextFormat(table, row, column).foreground().color();
}

int TextWeight(QTextTable* table, int row, int column)
{
    return TextFormat(table, row, column).fontWeight();
}

} // namespace

class TestReportTemplate : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void faultyTemplateSaysWhereAndWhat_data();
    void faultyTemplateSaysWhereAndWhat();
    void placeholdersTakeTheirValues();
    void unknownNameIsAnError_data();
    void unknownNameIsAnError();
    void memo15IsRedOnNoPassRowsOnly_data();
    void memo15IsRedOnNoPassRowsOnly();
    void templateWithoutMemo15HasNoColours();
    void defaultTemplatePrintsARecordedTable();
    void pagesHoldEveryRowOnceUnderTheirHeader_data();
    void pagesHoldEveryRowOnceUnderTheirHeader();
    void tableChangedSinceTheReportWasMadeIsTold();
    void faultyTemplateFileIsNamed();
};

// Each row gives a template and the start of the expected message. The last two rows give only the
// line prefix, because the rest is worded by the XML reader.
void TestReportTemplate::faultyTemplateSaysWhereAndWhat_data()
{
    QTest::addColumn<QByteArray>("text");
    QTest::addColumn<QString>("error"); // its start, for the XML reader's own words
    QTest::newRow("open brace without a name") << QByteArray("<html>\n<p>{{ Pass</p></html>")
                                               << "line 2: \"{{\" without a name and \"}}\"";
    QTest::newRow("open brace in an attribute")
        << QByteArray("<html>\n\n<p title=\"{{1}}\">x</p></html>")
        << "line 3: \"{{\" without a name and \"}}\"";
    QTest::newRow("second row element")
        << QByteArray("<table>\n<tr repeat=\"rows\"><td/></tr>\n<tr repeat=\"rows\"><td/></tr>"
                      "</table>")
        << "line 3: a second row element; a template has one at most";
    // The table already repeats, so the inner repeating row is the second row element.
    QTest::newRow("row element in the row element")
        << QByteArray("<table repeat=\"rows\">\n<tr repeat=\"rows\"><td/></tr></table>")
        << "line 2: a second row element; a template has one at most";
    QTest::newRow("other repetition")
        << QByteArray("<table>\n<tr repeat=\"columns\"/></table>")
        << "line 2: repeat=\"columns\": only repeat=\"rows\" is known";
    QTest::newRow("object without a name") << QByteArray("<p object=\"\">x</p>")
                                           << "line 1: object=\"\": a report object needs a name";
    QTest::newRow("other page part")
        << QByteArray("<html>\n<p page=\"side\">x</p></html>")
        << "line 2: page=\"side\": only page=\"header\" and page=\"footer\" are known";
    QTest::newRow("second footer")
        << QByteArray("<html><p page=\"footer\">a</p>\n<p page=\"footer\">b</p></html>")
        << "line 2: a second page footer; a template has one at most";
    QTest::newRow("footer holding the row element")
        << QByteArray("<html>\n<table page=\"footer\"><tr repeat=\"rows\"><td/></tr></table>"
                      "</html>")
        << "line 2: a page header or footer cannot hold the row element";
    QTest::newRow("header in the row element")
        << QByteArray("<table><tr repeat=\"rows\">\n<td page=\"header\"/></tr></table>")
        << "line 2: the row element cannot hold a page header or footer";
    // The input ends after the second newline with body and html still open.
    QTest::newRow("element left open") << QByteArray("<html>\n<body>\n") << "line 3: ";
    // &nbsp; is an HTML entity that plain XML does not define, so the reader stops on it.
    QTest::newRow("HTML entity") << QByteArray("<p>\n&nbsp;</p>") << "line 2: ";
}

void TestReportTemplate::faultyTemplateSaysWhereAndWhat()
{
    QFETCH(QByteArray, text);
    QFETCH(QString, error);
    QString found;
    QVERIFY(!ReportTemplate::parse(text, &found));
    QVERIFY2(found.startsWith(error), qPrintable(found));
}

void TestReportTemplate::placeholdersTakeTheirValues()
{
    TableRows rows = VerdictRows({"Pass", "NoPass"});
    // Markup characters in a value must come out as literal text in the rendered document.
    rows.rows[1].setValue(0, QStringLiteral("<5 & \"x\""));
    QString error;
    // Placeholder names match regardless of case and of spaces inside the braces. {{Row}} counts
    // rows from 1, and {{Step}} is row / 3 + 1, so both rows show step 1.
    const QString html =
        Render("<html><body><p>{{Table}} {{ date }} {{ROWS}} {{RunTime}} {{Page}}/{{Pages}}</p>\n"
               "<p repeat=\"rows\" title=\"{{pass}}\">{{Row}} {{Step}}: {{channel}}</p>"
               "\n<p>end</p></body></html>",
               rows, &error);
    QCOMPARE(error, QString());
    QTextDocument document;
    document.setHtml(html);
    QCOMPARE(document.toPlainText(), QStringLiteral("GoNG.db 2024-05-06 07:08 2 2024-05-06 06:59 "
                                                    "1/1\n1 1: 1\n2 1: <5 & \"x\"\nend"));
    // Placeholders inside attributes are filled too, and the repeat attribute is removed from the
    // output.
    QVERIFY(html.contains(QLatin1String("title=\"NoPass\"")));
    QVERIFY(!html.contains(QLatin1String("repeat")));
}

void TestReportTemplate::unknownNameIsAnError_data()
{
    QTest::addColumn<QByteArray>("text");
    QTest::addColumn<QString>("error");
    QTest::newRow("no such field")
        << QByteArray("<table>\n<tr repeat=\"rows\">\n<td>{{Pas}}</td></tr></table>")
        << "line 3: there is no value named \"Pas\"";
    // Field values and {{Row}} and {{Step}} exist only inside the repeated row element; used
    // anywhere else they are unknown names.
    QTest::newRow("field outside the rows")
        << QByteArray("<p>{{Pass}}</p>") << "line 1: there is no value named \"Pass\"";
    QTest::newRow("row number outside the rows")
        << QByteArray("<p>\n{{Row}}</p>") << "line 2: there is no value named \"Row\"";
    QTest::newRow("step outside the rows")
        << QByteArray("<p>\n{{Step}}</p>") << "line 2: there is no value named \"Step\"";
}

void TestReportTemplate::unknownNameIsAnError()
{
    QFETCH(QByteArray, text);
    QFETCH(QString, error);
    QString found;
    // Render returns an empty page whenever it reports an error.
    QCOMPARE(Render(text, VerdictRows({"Pass"}), &found), QString());
    QCOMPARE(found, error);
}

void TestReportTemplate::memo15IsRedOnNoPassRowsOnly_data()
{
    QTest::addColumn<QString>("verdict");
    QTest::addColumn<QColor>("fill");
    // NoPass is matched without regard to case; every other verdict, including "N" and an empty
    // one, stays white.
    QTest::newRow("NoPass") << "NoPass" << kRed;
    QTest::newRow("upper case") << "NOPASS" << kRed;
    QTest::newRow("lower case") << "nopass" << kRed;
    QTest::newRow("Pass") << "Pass" << kWhite;
    QTest::newRow("untested") << "N" << kWhite;
    QTest::newRow("empty") << "" << kWhite;
}

void TestReportTemplate::memo15IsRedOnNoPassRowsOnly()
{
    QFETCH(QString, verdict);
    QFETCH(QColor, fill);
    QString error;
    QTextDocument document;
    document.setHtml(
        Render(VerdictTemplate("memo15"), VerdictRows({"Pass", verdict, "NoPass"}), &error));
    QCOMPARE(error, QString());
    QTextTable* table = Tables(document).value(0);
    QVERIFY(table);
    QCOMPARE(table->rows(), 3);
    QCOMPARE(CellText(table, 1, 1), verdict);
    QCOMPARE(CellFill(table, 1, 1), QBrush(fill));
    QCOMPARE(CellFill(table, 0, 1), QBrush(kWhite));
    QCOMPARE(CellFill(table, 2, 1), QBrush(kRed));
    // Column 0 carries no object attribute, so its cells get no fill at all, not even white.
    QCOMPARE(CellFill(table, 1, 0).style(), Qt::NoBrush); // no object, no fill
    QCOMPARE(TextColour(table, 0, 1), kBlue);             // its own style kept
    // a red cell's text is white and bold, to be read on red and on a grey printout
    QCOMPARE(TextColour(table, 2, 1), kWhite);
    QCOMPARE(TextWeight(table, 2, 1), int(QFont::Bold));
    QCOMPARE(TextWeight(table, 0, 1), int(QFont::Normal));
}

void TestReportTemplate::templateWithoutMemo15HasNoColours()
{
    QString error;
    QTextDocument document;
    // Same layout as the memo15 case, but with another object name no cell gets a fill, even on a
    // NoPass row.
    document.setHtml(Render(VerdictTemplate("memo14"), VerdictRows({"NoPass", "Pass"}), &error));
    QCOMPARE(error, QString());
    QTextTable* table = Tables(document).value(0);
    QVERIFY(table);
    QCOMPARE(table->rows(), 2);
    for (int row = 0; row < table->rows(); ++row) {
        for (int column = 0; column < table->columns(); ++column)
            QCOMPARE(CellFill(table, row, column).style(), Qt::NoBrush);
    }
}

// The template the build puts into the program folder, over a table the result store wrote.
void TestReportTemplate::defaultTemplatePrintsARecordedTable()
{
    // Two steps of three channels give six rows, with verdicts Pass, NoPass and N by channel.
    const RecordedReport recorded(2, {"Pass", "NoPass", "N"});
    QCOMPARE(recorded.error, QString());
    QVERIFY(recorded.report);
    PagedReport& report = *recorded.report;
    // paginate and pageText return an empty string on success; pageText joins each row's cells
    // with tabs.
    QCOMPARE(report.paginate(kA4), QString());
    QCOMPARE(report.pageCount(), 1);
    QString error;
    const QStringList lines = report.pageText(0, &error).split('\n');
    QCOMPARE(error, QString());
    QVERIFY(lines.contains("Run recorded\tat noon"));
    QVERIFY(lines.contains("Rows\t6"));
    const int header =
        lines.indexOf("Step\tChannel\tSetting (V)\tReal (A)\tMax (A)\tMin (A)\tResult");
    // Greater than zero because the heading lines come before the table header.
    QVERIFY(header > 0);
    // a row without a reading has neither a measured current nor a verdict
    QCOMPARE(lines.mid(header + 1, 6),
             (QStringList{"1\t1\tV1\t0.1\t1\t0\tPass", "1\t2\tV2\t0.2\t1\t0\tNoPass",
                          "1\t3\tV3\t\t1\t0\t", "2\t1\tV4\t0.4\t1\t0\tPass",
                          "2\t2\tV5\t0.5\t1\t0\tNoPass", "2\t3\tV6\t\t1\t0\t"}));
    QCOMPARE(lines.last(), QStringLiteral("GoNG.db, printed today\tPage 1 of 1"));
}

// However many rows, each is printed once, in order, under the table's header row, and every
// page says which of how many it is; the heading is on the first page only.
void TestReportTemplate::pagesHoldEveryRowOnceUnderTheirHeader_data()
{
    // Zero steps still make one page that holds only the header and footer; 100 steps make 300
    // rows, which need nine pages of kA4.
    QTest::addColumn<int>("steps");
    QTest::addColumn<int>("pages");
    QTest::newRow("no rows") << 0 << 1;
    QTest::newRow("one page") << 5 << 1;
    QTest::newRow("several pages") << 100 << 9;
}

void TestReportTemplate::pagesHoldEveryRowOnceUnderTheirHeader()
{
    QFETCH(int, steps);
    QFETCH(int, pages);
    const RecordedReport recorded(steps);
    QCOMPARE(recorded.error, QString());
    PagedReport& report = *recorded.report;
    QCOMPARE(report.paginate(kA4), QString());
    QCOMPARE(report.pageCount(), pages);
    const QString header = "Step\tChannel\tSetting (V)\tReal (A)\tMax (A)\tMin (A)\tResult";
    QStringList rows;
    for (int page = 0; page < report.pageCount(); ++page) {
        QString error;
        const QStringList lines = report.pageText(page, &error).split('\n');
        QCOMPARE(error, QString());
        QCOMPARE(lines.contains("GO/NG Test Report"), page == 0);
        const int at = lines.indexOf(header);
        QVERIFY(at >= 0);
        QCOMPARE(lines.last(),
                 QStringLiteral("GoNG.db, printed today\tPage %1 of %2").arg(page + 1).arg(pages));
        rows << lines.mid(at + 1, lines.size() - at - 2);
    }
    QStringList expected;
    const QList<QStringList> table = ReadResultTable(recorded.path);
    for (int row = 0; row < table.size(); ++row)
        expected << QString::number(row / 3 + 1) + '\t' + table.at(row).join('\t');
    QCOMPARE(rows.size(), 3 * steps);
    QCOMPARE(rows, expected);
}

// A completed run that rewrites the table while its report is shown: the pages not yet laid out
// would be of another table.
void TestReportTemplate::tableChangedSinceTheReportWasMadeIsTold()
{
    // 100 steps, so the last page lies well past page 0 and is laid out only when drawn.
    RecordedReport recorded(100);
    PagedReport& report = *recorded.report;
    QCOMPARE(report.paginate(kA4), QString());
    QPicture picture;
    QPainter painter(&picture);
    QCOMPARE(report.drawPage(0, painter), QString());
    // Rewriting returns the same path, so the open report's table changed under it.
    QCOMPARE(RecordResults(recorded.programDir.path(), "GoNG", 100, {"NoPass"}), recorded.path);
    // Drawing a page of the changed table returns a non-empty message instead of drawing rows of
    // another table.
    QVERIFY(!report.drawPage(report.pageCount() - 1, painter).isEmpty());
    QVERIFY(report.tableChanged());
    // made anew, it shows the table as it is now
    QCOMPARE(report.load(), QString());
    QCOMPARE(report.paginate(kA4), QString());
    QString error;
    QVERIFY(report.pageText(report.pageCount() - 1, &error).contains("NoPass"));
    QVERIFY(!report.tableChanged());
}

void TestReportTemplate::faultyTemplateFileIsNamed()
{
    QTemporaryDir programDir;
    const QString path = programDir.filePath(QStringLiteral("GoNGReport.frf"));
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write("<html>\n<p>{{Pas}}</p></html>");
    file.close();
    QString error;
    QTemporaryDir tables;
    GoNGTableBrowser browser;
    QCOMPARE(browser.open(RecordResults(tables.path(), "GoNG", 1)), QString());
    // prepare returns null, and the message names the template file with native separators ahead
    // of the template's own error.
    QVERIFY(!GoNGReport::prepare(path, {}, browser.rows(4), &error));
    QCOMPARE(error, QStringLiteral("Cannot print the report with the template \"%1\": line 2: "
                                   "there is no value named \"Pas\"")
                        .arg(QDir::toNativeSeparators(path)));
}

QTEST_MAIN(TestReportTemplate)
#include "tst_reporttemplate.moc"
