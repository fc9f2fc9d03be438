/*
 * Turns a parsed ReportTemplate into rich text for one page. A ReportWriter walks the template's
 * flat node list, replays the kept start, end and text nodes through a QXmlStreamWriter, and fills
 * each {{name}} from the heading, the page and, inside the row element, the row. renderPageBody
 * and renderMargin decide which nodes a page's body or margin takes, using the template's
 * inMargin, inFrame and inMarginFrame tests. The ObjectLooks hook may add colours to any element
 * that carries an object name. unknownName runs the same name lookup once, ahead of rendering, to
 * find placeholders that would come out empty.
 */
#include "ReportRenderer.h"

#include <QCoreApplication>
#include <QVariant>
#include <QXmlStreamWriter>

namespace {

using Node = ReportTemplate::Node;

// Built-in names match in any case, so "page", "PAGE" and "Page" are the same placeholder.
bool is(const QString& name, const char* known)
{
    return name.compare(QLatin1String(known), Qt::CaseInsensitive) == 0;
}

// The look is appended after the template's own declarations, with a ';' added between them when
// the style lacks one at its end: "width:2cm" with a red fill and no text colour gives
// "width:2cm;background-color:#ff0000".
QString withLook(const QString& style, const ObjectLook& look)
{
    QString declarations = style.trimmed();
    if (!declarations.isEmpty() && !declarations.endsWith(QLatin1Char(';')))
        declarations += QLatin1Char(';');
    declarations += QStringLiteral("background-color:") + look.fill.name();
    // An invalid text colour adds no colour declaration, so the colour the style already had
    // stays.
    if (look.text.isValid())
        declarations += QStringLiteral(";color:") + look.text.name();
    if (look.bold)
        declarations += QStringLiteral(";font-weight:bold");
    return declarations;
}

// Writes the nodes of a template with the values of one place in the report: in the row
// element with its row, elsewhere without.
class ReportWriter
{
public:
    ReportWriter(const ReportHeading& heading, const ReportPage& page, const ObjectLooks& looks,
                 QString* html)
        : m_heading(heading), m_page(page), m_looks(looks), m_writer(html)
    {
    }

    // The value of {{name}} on `row` (row number `number`); nothing when there is none.
    std::optional<QString> value(const QString& name, const QSqlRecord* row, int number) const
    {
        // A column of the row wins over the built-in names: a column called Page shows its value
        // inside the row element, not the page number. Row and Step exist only there.
        if (row) {
            const int field = row->indexOf(name);
            if (field >= 0)
                return row->value(field).toString();
            if (is(name, "Row"))
                return QString::number(number);
            // Three rows share one step: rows 1 to 3 give 1, row 4 gives 2 and row 7 gives 3.
            if (is(name, "Step"))
                return QString::number((number - 1) / 3 + 1);
        }
        if (is(name, "Table"))
            return m_heading.table;
        if (is(name, "Date"))
            return m_heading.date;
        if (is(name, "RunTime"))
            return m_heading.runTime;
        if (is(name, "Rows"))
            return QString::number(m_heading.rows);
        if (is(name, "Page"))
            return QString::number(m_page.number);
        if (is(name, "Pages"))
            return QString::number(m_page.count);
        return std::nullopt;
    }

    // Writes the nodes from `begin` to `end` that `take` accepts, outside the row element.
    template <typename Take> void write(const ReportTemplate& layout, int begin, int end, Take take)
    {
        // `take` has to keep or drop an element's start and end nodes together, because an end
        // node only closes whatever element the writer has open innermost.
        for (int i = begin; i < end; ++i) {
            if (take(i))
                write(layout.nodes().at(i), nullptr, 0);
        }
    }

    // Writes the row element for each row of the page.
    void writeRows(const ReportTemplate& layout)
    {
        // The row number counts from 1 across the whole table: with firstRow 256, the page's first
        // row is number 257.
        for (int row = 0; row < m_page.rows.size(); ++row) {
            for (int i = layout.rowsBegin(); i < layout.rowsEnd(); ++i)
                write(layout.nodes().at(i), &m_page.rows.at(row), m_page.firstRow + row + 1);
        }
    }

private:
    void write(const Node& node, const QSqlRecord* row, int number)
    {
        switch (node.kind) {
        case Node::Start:
            writeStart(node, row, number);
            break;
        case Node::End:
            m_writer.writeEndElement();
            break;
        // The writer escapes the text, so a value holding '<' or '&' shows as it stands and adds
        // no markup.
        case Node::Characters:
            m_writer.writeCharacters(text(node.text, row, number));
            break;
        }
    }

    void writeStart(const Node& node, const QSqlRecord* row, int number)
    {
        m_writer.writeStartElement(node.element);
        // The style is held back until every attribute has been read, so the object's look can be
        // added to it and the element gets a single style attribute.
        QString style;
        for (const ReportTemplate::Attribute& attribute : node.attributes) {
            if (attribute.name == QLatin1String("style"))
                style = text(attribute.value, row, number);
            else
                m_writer.writeAttribute(attribute.name, text(attribute.value, row, number));
        }
        // When the hook gives no look, the style stays as the template wrote it.
        if (!node.object.isEmpty()) {
            if (const std::optional<ObjectLook> look = m_looks(node.object, row))
                style = withLook(style, *look);
        }
        if (!style.isEmpty())
            m_writer.writeAttribute(QStringLiteral("style"), style);
    }

    QString text(const ReportTemplate::Text& pieces, const QSqlRecord* row, int number) const
    {
        QString text;
        // A placeholder without a value becomes empty text; unknownName is the check that reports
        // such names before any page is drawn.
        for (const ReportTemplate::Piece& piece : pieces)
            text += piece.name.isEmpty() ? piece.text
                                         : value(piece.name, row, number).value_or(QString());
        return text;
    }

    const ReportHeading& m_heading;
    const ReportPage& m_page;
    const ObjectLooks& m_looks;
    QXmlStreamWriter m_writer;
};

} // namespace

QString unknownName(const ReportTemplate& layout, const QSqlRecord& fields)
{
    // Only whether a name has a value matters here, not the value itself. Default heading and page
    // values answer every built-in name, and value() never calls the empty hook.
    const ReportHeading heading;
    const ReportPage page;
    const ObjectLooks looks;
    QString unused;
    const ReportWriter writer(heading, page, looks, &unused);
    const QVector<Node>& nodes = layout.nodes();
    for (int i = 0; i < nodes.size(); ++i) {
        // Inside the row element the table's fields count, and with them Row and Step. Outside it
        // only the heading's and page's names do, so {{Row}} in a page header is reported.
        const bool inRows = i >= layout.rowsBegin() && i < layout.rowsEnd();
        // A node's own text and each of its attribute values may hold placeholders, so all of them
        // are checked.
        QVector<ReportTemplate::Text> texts{nodes.at(i).text};
        for (const ReportTemplate::Attribute& attribute : nodes.at(i).attributes)
            texts << attribute.value;
        for (const ReportTemplate::Text& text : texts) {
            for (const ReportTemplate::Piece& piece : text) {
                if (!piece.name.isEmpty() &&
                    !writer.value(piece.name, inRows ? &fields : nullptr, 0))
                    return QCoreApplication::translate("ReportRenderer",
                                                       "line %1: there is no value named \"%2\"")
                        .arg(piece.line)
                        .arg(piece.name);
            }
        }
    }
    return {};
}

QString renderPageBody(const ReportTemplate& layout, const ReportHeading& heading,
                       const ReportPage& page, const ObjectLooks& looks)
{
    QString html;
    ReportWriter writer(heading, page, looks, &html);
    const int nodes = layout.nodes().size();
    // Without a row element every page shows the whole template except its margins.
    if (!layout.hasRows()) {
        writer.write(layout, 0, nodes, [&](int node) { return !layout.inMargin(node); });
        return html;
    }
    // Pages other than the opening one keep only the frame of what comes before the row element.
    // That frame is the head with its style sheet, the start tags of the elements around the row
    // element, and what precedes it in its parent, such as a table's header rows.
    writer.write(layout, 0, layout.rowsBegin(), [&](int node) {
        return !layout.inMargin(node) && (page.opening || layout.inFrame(node));
    });
    writer.writeRows(layout);
    // Likewise, only the page that closes the report shows what follows the row element. The other
    // pages take just the end tags that close the frame.
    writer.write(layout, layout.rowsEnd(), nodes, [&](int node) {
        return !layout.inMargin(node) && (page.closing || layout.inFrame(node));
    });
    return html;
}

QString renderMargin(const ReportTemplate& layout, ReportTemplate::Margin margin,
                     const ReportHeading& heading, const ReportPage& page, const ObjectLooks& looks)
{
    if (!layout.hasMargin(margin))
        return {};
    QString html;
    ReportWriter writer(heading, page, looks, &html);
    // The margin element comes with the head and the tags of the elements around it, so its styles
    // apply and the rich text stays well formed. None of the body is included.
    writer.write(layout, 0, layout.nodes().size(),
                 [&](int node) { return layout.inMarginFrame(margin, node); });
    return html;
}
