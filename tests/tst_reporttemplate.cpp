#include "GoNGReport.h"
#include "GoNGTableBrowser.h"
#include "ReportRenderer.h"
#include "ReportTemplate.h"
#include "support/RecordedResults.h"

#include <QSqlField>
#include <QTemporaryDir>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextFrame>
#include <QTextTable>
#include <QtTest>

namespace {

const QColor kRed(255, 0, 0);
const QColor kWhite(255, 255, 255);

// A table with the fields Channel and Pass.
TableRows VerdictRows(const QStringList& verdicts)
{
    TableRows table;
    for (const char* name : {"Channel", "Pass"})
        table.fields.append(QSqlField(QLatin1String(name)));
    for (int row = 0; row < verdicts.size(); ++row) {
        QSqlRecord record = table.fields;
        record.setValue(0, QString::number(row % 3 + 1));
        record.setValue(1, verdicts.at(row));
        table.rows << record;
    }
    return table;
}

const QColor kBlue(0, 0, 255);

// A one-table template whose rows show the channel and, in blue in the object `object`, the
// verdict.
QByteArray VerdictTemplate(const QByteArray& object)
{
    return "<html><body><table>\n<tr repeat=\"rows\"><td>{{Channel}}</td><td object=\"" + object +
           "\" style=\"color: #0000ff\">{{Pass}}</td></tr>\n</table></body></html>";
}

QString Render(const QByteArray& text, const TableRows& rows, QString* error)
{
    const std::optional<ReportTemplate> layout = ReportTemplate::Parse(text, error);
    if (!layout)
        return {};
    return RenderReport(*layout, {QStringLiteral("GoNG.db"), QStringLiteral("2024-05-06 07:08")},
                        rows, &GoNGReport::BeforePrint, error);
}

QList<QTextTable*> Tables(const QTextDocument& document)
{
    QList<QTextTable*> tables;
    for (QTextFrame* frame : document.rootFrame()->childFrames()) {
        if (auto* table = qobject_cast<QTextTable*>(frame))
            tables << table;
    }
    return tables;
}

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

QColor TextColour(QTextTable* table, int row, int column)
{
    QTextCursor cursor = table->cellAt(row, column).firstCursorPosition();
    cursor.movePosition(QTextCursor::NextCharacter);
    return cursor.charFormat().foreground().color();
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
    void faultyTemplateFileIsNamed();
};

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
    QTest::newRow("row element in the row element")
        << QByteArray("<table repeat=\"rows\">\n<tr repeat=\"rows\"><td/></tr></table>")
        << "line 2: a second row element; a template has one at most";
    QTest::newRow("other repetition")
        << QByteArray("<table>\n<tr repeat=\"columns\"/></table>")
        << "line 2: repeat=\"columns\": only repeat=\"rows\" is known";
    QTest::newRow("object without a name") << QByteArray("<p object=\"\">x</p>")
                                           << "line 1: object=\"\": a report object needs a name";
    QTest::newRow("element left open") << QByteArray("<html>\n<body>\n") << "line 3: ";
    QTest::newRow("HTML entity") << QByteArray("<p>\n&nbsp;</p>") << "line 2: ";
}

void TestReportTemplate::faultyTemplateSaysWhereAndWhat()
{
    QFETCH(QByteArray, text);
    QFETCH(QString, error);
    QString found;
    QVERIFY(!ReportTemplate::Parse(text, &found));
    QVERIFY2(found.startsWith(error), qPrintable(found));
}

void TestReportTemplate::placeholdersTakeTheirValues()
{
    TableRows rows = VerdictRows({"Pass", "NoPass"});
    rows.rows[1].setValue(0, QStringLiteral("<5 & \"x\""));
    QString error;
    const QString html = Render("<html><body><p>{{Table}} {{ date }} {{ROWS}}</p>\n"
                                "<p repeat=\"rows\" title=\"{{pass}}\">{{Row}}: {{channel}}</p>"
                                "\n<p>end</p></body></html>",
                                rows, &error);
    QCOMPARE(error, QString());
    QTextDocument document;
    document.setHtml(html);
    QCOMPARE(document.toPlainText(), QStringLiteral("GoNG.db 2024-05-06 07:08 2\n1: 1\n"
                                                    "2: <5 & \"x\"\nend"));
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
    QTest::newRow("field outside the rows")
        << QByteArray("<p>{{Pass}}</p>") << "line 1: there is no value named \"Pass\"";
    QTest::newRow("row number outside the rows")
        << QByteArray("<p>\n{{Row}}</p>") << "line 2: there is no value named \"Row\"";
}

void TestReportTemplate::unknownNameIsAnError()
{
    QFETCH(QByteArray, text);
    QFETCH(QString, error);
    QString found;
    QCOMPARE(Render(text, VerdictRows({"Pass"}), &found), QString());
    QCOMPARE(found, error);
}

void TestReportTemplate::memo15IsRedOnNoPassRowsOnly_data()
{
    QTest::addColumn<QString>("verdict");
    QTest::addColumn<QColor>("fill");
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
    QCOMPARE(CellFill(table, 1, 0).style(), Qt::NoBrush); // no object, no fill
    QCOMPARE(TextColour(table, 0, 1), kBlue);             // its own style kept
}

void TestReportTemplate::templateWithoutMemo15HasNoColours()
{
    QString error;
    QTextDocument document;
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
    QTemporaryDir programDir;
    const QString path = RecordResults(programDir.path(), "GoNG", 2, {"Pass", "NoPass", "N"});
    GoNGTableBrowser browser;
    QCOMPARE(browser.Open(path), QString());
    QString error;
    const TableRows rows = browser.ReadRows(&error);
    QCOMPARE(error, QString());

    const std::unique_ptr<QTextDocument> report =
        GoNGReport::Prepare(GoNGReport::TemplatePath(QStringLiteral(PSU_PROGRAM_DIR)),
                            {"GoNG.db", "today"}, rows, &error);
    QCOMPARE(error, QString());
    QVERIFY(report);
    QVERIFY(report->toPlainText().contains(QLatin1String("GoNG.db")));
    const QList<QTextTable*> tables = Tables(*report);
    QCOMPARE(tables.size(), 2);
    QTextTable* results = tables.at(1);
    QCOMPARE(results->rows(), 1 + 6);
    QCOMPARE(CellText(results, 0, 6), QStringLiteral("Result"));
    const QStringList first = {"1", "1", "V1", "0.1", "1", "0", "Pass"};
    for (int column = 0; column < first.size(); ++column)
        QCOMPARE(CellText(results, 1, column), first.at(column));
    const QColor fills[] = {kWhite, kRed, kWhite, kWhite, kRed, kWhite};
    for (int row = 0; row < 6; ++row)
        QCOMPARE(CellFill(results, 1 + row, 6), QBrush(fills[row]));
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
    QVERIFY(!GoNGReport::Prepare(path, {}, VerdictRows({}), &error));
    QCOMPARE(error, QStringLiteral("Cannot print the report with the template \"%1\": line 2: "
                                   "there is no value named \"Pas\"")
                        .arg(QDir::toNativeSeparators(path)));
}

QTEST_MAIN(TestReportTemplate)
#include "tst_reporttemplate.moc"
