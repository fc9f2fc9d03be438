#include "XlsxContents.h"

#include <QProcess>
#include <QXmlStreamReader>

namespace {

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
    while (!xml.atEnd())
        if (xml.readNext() == QXmlStreamReader::StartElement &&
            xml.name() == QLatin1String("sheet"))
            names << xml.attributes().value(QLatin1String("name")).toString();
    return names;
}

QString Title(const QByteArray& core)
{
    QXmlStreamReader xml(core);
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
    while (!(xml.readNext() == QXmlStreamReader::EndElement && xml.name() == QLatin1String("c")))
        if (xml.isStartElement() &&
            (xml.name() == QLatin1String("t") || xml.name() == QLatin1String("v")))
            text += xml.readElementText();
    return text;
}

void ReadSheet(const QByteArray& sheet, XlsxContents& contents)
{
    QXmlStreamReader xml(sheet);
    while (!xml.atEnd()) {
        if (xml.readNext() != QXmlStreamReader::StartElement)
            continue;
        const QXmlStreamAttributes attributes = xml.attributes();
        if (xml.name() == QLatin1String("col")) {
            contents.columnWidths.insert(attributes.value(QLatin1String("min")).toInt(),
                                         attributes.value(QLatin1String("width")).toString());
        } else if (xml.name() == QLatin1String("c")) {
            const QString reference = attributes.value(QLatin1String("r")).toString();
            const bool number = attributes.value(QLatin1String("t")).isEmpty();
            contents.cells.insert(reference, {number, CellText(xml)});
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
    if (!contents.error.isEmpty())
        return contents;
    contents.sheetNames = SheetNames(workbook);
    contents.title = Title(core);
    ReadSheet(sheet, contents);
    return contents;
}

XlsxCell Number(const QString& text)
{
    return {true, text};
}

XlsxCell Text(const QString& text)
{
    return {false, text};
}
