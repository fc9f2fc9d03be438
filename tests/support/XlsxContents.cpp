/*
 * Reads an .xlsx file back for tests by pulling four of its XML parts out with the unzip tool and
 * parsing them with QXmlStreamReader. ReadXlsx fetches every part first and stops if any failed.
 * Sheet names then come from the workbook and the title from the core properties. Cells and column
 * widths come from sheet1.xml, each cell paired with the number format its style index points to
 * in styles.xml.
 */
#include "XlsxContents.h"

#include <QProcess>
#include <QXmlStreamReader>

namespace {

// unzip -p writes the part to standard output, and a missing part or tool gives a failed start or
// a non-zero exit. The message overwrites any earlier one in `error`, so the last failing part is
// reported.
QByteArray Part(const QString& path, const QString& part, QString& error)
{
    QProcess unzip;
    unzip.start(QStringLiteral("unzip"), {QStringLiteral("-p"), path, part});
    if (!unzip.waitForFinished() || unzip.exitStatus() != QProcess::NormalExit ||
        unzip.exitCode() != 0) {
        error = QStringLiteral("unzip -p %1 %2 failed (tools/setup installs unzip): %3")
                    .arg(path, part, QString::fromLocal8Bit(unzip.readAllStandardError()));
        return {};
    }
    return unzip.readAllStandardOutput();
}

QStringList SheetNames(const QByteArray& workbook)
{
    QStringList names;
    QXmlStreamReader xml(workbook);
    // Collects every <sheet> by local name, in document order.
    while (!xml.atEnd())
        if (xml.readNext() == QXmlStreamReader::StartElement &&
            xml.name() == QLatin1String("sheet"))
            names << xml.attributes().value(QLatin1String("name")).toString();
    return names;
}

QString Title(const QByteArray& core)
{
    QXmlStreamReader xml(core);
    // Matches the qualified name, so the title is found only under the dc prefix; the first one is
    // returned.
    while (!xml.atEnd())
        if (xml.readNext() == QXmlStreamReader::StartElement &&
            xml.qualifiedName() == QLatin1String("dc:title"))
            return xml.readElementText();
    return {};
}

// The text of an inline string cell (<is><t>...</t></is>) or the value of any other (<v>).
QString CellText(QXmlStreamReader& xml)
{
    QString text;
    // Called at a <c> start tag, it reads to the matching end tag, joining the text of each <t> or
    // <v>. A cell with neither gives "".
    while (!(xml.readNext() == QXmlStreamReader::EndElement && xml.name() == QLatin1String("c")))
        if (xml.isStartElement() &&
            (xml.name() == QLatin1String("t") || xml.name() == QLatin1String("v")))
            text += xml.readElementText();
    return text;
}

// The number format code of each cell style, by the style's index.
QStringList StyleFormats(const QByteArray& styles)
{
    QMap<int, QString> codes; // the workbook's own formats by id
    QStringList formats;
    bool inCellStyles = false;
    QXmlStreamReader xml(styles);
    while (!xml.atEnd()) {
        xml.readNext();
        // The flag follows cellXfs' start and end tags, so <xf> entries elsewhere, as in
        // cellStyleXfs, are skipped. A numFmtId without its own numFmt, such as a built-in id,
        // gives "".
        if (xml.name() == QLatin1String("cellXfs"))
            inCellStyles = xml.isStartElement();
        if (!xml.isStartElement())
            continue;
        const QXmlStreamAttributes attributes = xml.attributes();
        if (xml.name() == QLatin1String("numFmt"))
            codes.insert(attributes.value(QLatin1String("numFmtId")).toInt(),
                         attributes.value(QLatin1String("formatCode")).toString());
        else if (inCellStyles && xml.name() == QLatin1String("xf"))
            formats << codes.value(attributes.value(QLatin1String("numFmtId")).toInt());
    }
    return formats;
}

void ReadSheet(const QByteArray& sheet, const QStringList& formats, XlsxContents& contents)
{
    QXmlStreamReader xml(sheet);
    while (!xml.atEnd()) {
        if (xml.readNext() != QXmlStreamReader::StartElement)
            continue;
        const QXmlStreamAttributes attributes = xml.attributes();
        // Each width is keyed by its <col>'s min attribute and kept as written.
        if (xml.name() == QLatin1String("col")) {
            contents.columnWidths.insert(attributes.value(QLatin1String("min")).toInt(),
                                         attributes.value(QLatin1String("width")).toString());
        } else if (xml.name() == QLatin1String("c")) {
            const QString reference = attributes.value(QLatin1String("r")).toString();
            // A cell with no t attribute counts as a number and any t value as text. A missing s
            // reads as 0, the first style.
            const bool number = attributes.value(QLatin1String("t")).isEmpty();
            const QString format = formats.value(attributes.value(QLatin1String("s")).toInt());
            const QString text = CellText(xml);
            contents.cells.insert(reference, {number, text, format});
        }
    }
}

} // namespace

XlsxContents ReadXlsx(const QString& path)
{
    XlsxContents contents;
    const QByteArray workbook = Part(path, QStringLiteral("xl/workbook.xml"), contents.error);
    const QByteArray core = Part(path, QStringLiteral("docProps/core.xml"), contents.error);
    const QByteArray sheet = Part(path, QStringLiteral("xl/worksheets/sheet1.xml"), contents.error);
    const QByteArray styles = Part(path, QStringLiteral("xl/styles.xml"), contents.error);
    if (!contents.error.isEmpty())
        return contents;
    contents.sheetNames = SheetNames(workbook);
    contents.title = Title(core);
    ReadSheet(sheet, StyleFormats(styles), contents);
    return contents;
}

// An expected numeric cell, in the {number, text, format} order that ReadSheet fills.
XlsxCell Number(const QString& text, const QString& format)
{
    return {true, text, format};
}

// An expected text cell with an empty format.
XlsxCell Text(const QString& text)
{
    return {false, text, {}};
}
