#include "ReportRenderer.h"

#include <QCoreApplication>
#include <QVariant>
#include <QXmlStreamWriter>

namespace {

using Node = ReportTemplate::Node;

bool Is(const QString& name, const char* known)
{
    return name.compare(QLatin1String(known), Qt::CaseInsensitive) == 0;
}

QString WithBackground(const QString& style, const QColor& colour)
{
    QString declarations = style.trimmed();
    if (!declarations.isEmpty() && !declarations.endsWith(QLatin1Char(';')))
        declarations += QLatin1Char(';');
    return declarations + QStringLiteral("background-color:") + colour.name();
}

// Writes the nodes of a template with the values of one place in the report: in the row
// element with its row, elsewhere without.
class ReportWriter
{
public:
    ReportWriter(const ReportHeading& heading, const TableRows& rows, const ObjectFill& fill,
                 QString* html)
        : m_heading(heading), m_rows(rows), m_fill(fill), m_writer(html)
    {
    }

    // The value of {{name}} on `row` (row number `number`); nothing when there is none.
    std::optional<QString> value(const QString& name, const QSqlRecord* row, int number) const
    {
        if (row) {
            const int field = row->indexOf(name);
            if (field >= 0)
                return row->value(field).toString();
            if (Is(name, "Row"))
                return QString::number(number);
        }
        if (Is(name, "Table"))
            return m_heading.table;
        if (Is(name, "Date"))
            return m_heading.date;
        if (Is(name, "Rows"))
            return QString::number(m_rows.rows.size());
        return std::nullopt;
    }

    void write(const QVector<Node>& nodes, int begin, int end, const QSqlRecord* row, int number)
    {
        for (int i = begin; i < end; ++i)
            write(nodes.at(i), row, number);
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
        case Node::Characters:
            m_writer.writeCharacters(text(node.text, row, number));
            break;
        }
    }

    void writeStart(const Node& node, const QSqlRecord* row, int number)
    {
        m_writer.writeStartElement(node.element);
        QString style;
        for (const ReportTemplate::Attribute& attribute : node.attributes) {
            if (attribute.name == QLatin1String("style"))
                style = text(attribute.value, row, number);
            else
                m_writer.writeAttribute(attribute.name, text(attribute.value, row, number));
        }
        if (!node.object.isEmpty()) {
            if (const std::optional<QColor> colour = m_fill(node.object, row))
                style = WithBackground(style, *colour);
        }
        if (!style.isEmpty())
            m_writer.writeAttribute(QStringLiteral("style"), style);
    }

    QString text(const ReportTemplate::Text& pieces, const QSqlRecord* row, int number) const
    {
        QString text;
        for (const ReportTemplate::Piece& piece : pieces)
            text += piece.name.isEmpty() ? piece.text
                                         : value(piece.name, row, number).value_or(QString());
        return text;
    }

    const ReportHeading& m_heading;
    const TableRows& m_rows;
    const ObjectFill& m_fill;
    QXmlStreamWriter m_writer;
};

// The first placeholder of the template that has no value, as an error text; "" when none.
QString UnknownName(const ReportTemplate& layout, const ReportWriter& writer,
                    const QSqlRecord& fields)
{
    const QVector<Node>& nodes = layout.nodes();
    for (int i = 0; i < nodes.size(); ++i) {
        const bool inRows = i >= layout.rowsBegin() && i < layout.rowsEnd();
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

} // namespace

QString RenderReport(const ReportTemplate& layout, const ReportHeading& heading,
                     const TableRows& rows, const ObjectFill& fill, QString* error)
{
    QString html;
    ReportWriter writer(heading, rows, fill, &html);
    *error = UnknownName(layout, writer, rows.fields);
    if (!error->isEmpty())
        return {};
    const QVector<Node>& nodes = layout.nodes();
    writer.write(nodes, 0, layout.rowsBegin(), nullptr, 0);
    for (int row = 0; row < rows.rows.size(); ++row)
        writer.write(nodes, layout.rowsBegin(), layout.rowsEnd(), &rows.rows.at(row), row + 1);
    // with no row element the range is empty and this writes the whole template
    writer.write(nodes, layout.rowsEnd(), nodes.size(), nullptr, 0);
    return html;
}
