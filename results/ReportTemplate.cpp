#include "ReportTemplate.h"

#include <QCoreApplication>
#include <QFile>
#include <QRegularExpression>
#include <QXmlStreamReader>

#include <algorithm>

namespace {

QString Tr(const char* text)
{
    return QCoreApplication::translate("ReportTemplate", text);
}

QString AtLine(qint64 line, const QString& what)
{
    return Tr("line %1: %2").arg(line).arg(what);
}

// Splits `text`, whose last character is on `lastLine`, into literal text and placeholders.
std::optional<ReportTemplate::Text> Split(const QString& text, qint64 lastLine, QString* error)
{
    static const QRegularExpression placeholder(
        QStringLiteral("\\{\\{\\s*([A-Za-z_][A-Za-z0-9_]*)\\s*\\}\\}"));
    const auto lineOf = [&](int position) {
        return lastLine - std::count(text.cbegin() + position, text.cend(), QLatin1Char('\n'));
    };
    ReportTemplate::Text pieces;
    int position = 0;
    // the literal text up to `end`, which must hold no other "{{"
    const auto literal = [&](int end) {
        const int stray = text.indexOf(QLatin1String("{{"), position);
        if (stray >= 0 && stray < end) {
            *error = AtLine(lineOf(stray), Tr("\"{{\" without a name and \"}}\""));
            return false;
        }
        if (end > position)
            pieces << ReportTemplate::Piece{text.mid(position, end - position), {}, 0};
        return true;
    };
    QRegularExpressionMatchIterator matches = placeholder.globalMatch(text);
    while (matches.hasNext()) {
        const QRegularExpressionMatch match = matches.next();
        if (!literal(match.capturedStart()))
            return std::nullopt;
        pieces << ReportTemplate::Piece{{}, match.captured(1), lineOf(match.capturedStart())};
        position = match.capturedEnd();
    }
    if (!literal(text.size()))
        return std::nullopt;
    return pieces;
}

} // namespace

std::optional<ReportTemplate> ReportTemplate::Parse(const QByteArray& text, QString* error)
{
    QXmlStreamReader reader(text);
    reader.setNamespaceProcessing(false);
    ReportTemplate layout;
    int depth = 0;
    int rowsDepth = -1; // of the row element while it is open
    bool rowsSeen = false;
    const auto fail = [&](const QString& what) {
        *error = AtLine(reader.lineNumber(), what);
        return std::nullopt;
    };
    while (!reader.atEnd()) {
        switch (reader.readNext()) {
        case QXmlStreamReader::StartElement: {
            Node node;
            node.kind = Node::Start;
            node.element = reader.qualifiedName().toString();
            for (const QXmlStreamAttribute& attribute : reader.attributes()) {
                const auto name = attribute.qualifiedName();
                if (name == QLatin1String("repeat")) {
                    if (attribute.value() != QLatin1String("rows"))
                        return fail(Tr("repeat=\"%1\": only repeat=\"rows\" is known")
                                        .arg(attribute.value().toString()));
                    if (rowsSeen)
                        return fail(Tr("a second row element; a template has one at most"));
                    rowsSeen = true;
                    rowsDepth = depth;
                    layout.m_rowsBegin = layout.m_nodes.size();
                } else if (name == QLatin1String("object")) {
                    node.object = attribute.value().toString();
                    if (node.object.isEmpty())
                        return fail(Tr("object=\"\": a report object needs a name"));
                } else {
                    const std::optional<Text> value =
                        Split(attribute.value().toString(), reader.lineNumber(), error);
                    if (!value)
                        return std::nullopt;
                    node.attributes << Attribute{name.toString(), *value};
                }
            }
            ++depth;
            layout.m_nodes << node;
            break;
        }
        case QXmlStreamReader::EndElement: {
            Node node;
            node.kind = Node::End;
            node.element = reader.qualifiedName().toString();
            layout.m_nodes << node;
            if (--depth == rowsDepth) {
                layout.m_rowsEnd = layout.m_nodes.size();
                rowsDepth = -1;
            }
            break;
        }
        case QXmlStreamReader::Characters: {
            const std::optional<Text> characters =
                Split(reader.text().toString(), reader.lineNumber(), error);
            if (!characters)
                return std::nullopt;
            Node node;
            node.text = *characters;
            layout.m_nodes << node;
            break;
        }
        default: // comments, the XML declaration, the document type
            break;
        }
    }
    if (reader.hasError())
        return fail(reader.errorString());
    return layout;
}

std::optional<ReportTemplate> ReportTemplate::Load(const QString& path, QString* error)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        *error = file.errorString();
        return std::nullopt;
    }
    return Parse(file.readAll(), error);
}
