/*
 * Parses an XML report template into a flat list of nodes in document order, each a start tag, an
 * end tag or a run of text. It then answers which nodes belong to the page margins, the row
 * element and its frame. parse reads with QXmlStreamReader and keeps a stack of open start nodes,
 * which links each node to its parent and each start to its end. It takes the repeat, page and
 * object attributes out of the attribute list and splits every other value and text into literal
 * pieces and {{name}} placeholders, each with its line. An element spans the node indices from its
 * start to its end inclusive.
 */
#include "ReportTemplate.h"

#include <QCoreApplication>
#include <QFile>
#include <QRegularExpression>
#include <QXmlStreamReader>

#include <algorithm>
#include <array>

namespace {

// The texts of this file, translated in the context "ReportTemplate".
struct Texts
{
    Q_DECLARE_TR_FUNCTIONS(ReportTemplate)
};

QString atLine(qint64 line, const QString& what)
{
    return Texts::tr("line %1: %2").arg(line).arg(what);
}

// Splits `text`, whose last character is on `lastLine`, into literal text and placeholders.
std::optional<ReportTemplate::Text> split(const QString& text, qint64 lastLine, QString* error)
{
    // A name begins with a letter or underscore and goes on with letters, digits or underscores,
    // with spaces allowed inside the braces: "{{ Page }}" names Page, while "{{1st}}" is no
    // placeholder.
    static const QRegularExpression kPlaceholder(
        QStringLiteral("\\{\\{\\s*([A-Za-z_][A-Za-z0-9_]*)\\s*\\}\\}"));
    const auto lineOf = [&](int position) {
        return lastLine - std::count(text.cbegin() + position, text.cend(), QLatin1Char('\n'));
    };
    ReportTemplate::Text pieces;
    int position = 0;
    // the literal text up to `end`, which must hold no other "{{"
    const auto literal = [&](int end) {
        // A "{{" that begins no match, such as "{{ 1st }}" or an unclosed "{{", is an error rather
        // than literal text. A "{{" found at `end` itself is the match's own start and passes.
        const int stray = text.indexOf(QLatin1String("{{"), position);
        if (stray >= 0 && stray < end) {
            *error = atLine(lineOf(stray), Texts::tr("\"{{\" without a name and \"}}\""));
            return false;
        }
        if (end > position)
            pieces << ReportTemplate::Piece{text.mid(position, end - position), {}, 0};
        return true;
    };
    QRegularExpressionMatchIterator matches = kPlaceholder.globalMatch(text);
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

std::optional<ReportTemplate> ReportTemplate::parse(const QByteArray& text, QString* error)
{
    QXmlStreamReader reader(text);
    reader.setNamespaceProcessing(false);
    ReportTemplate layout;
    QVector<int> open; // the start nodes of the elements open, the innermost last
    int rowsElement = -1;
    // Holds the line of each margin's start tag for errors that can only be found once the whole
    // template has been read.
    std::array<qint64, 2> marginLines{};
    const auto fail = [&](const QString& what) {
        *error = atLine(reader.lineNumber(), what);
        return std::nullopt;
    };
    while (!reader.atEnd()) {
        const int index = layout.m_nodes.size();
        Node node;
        // The parent is the start node of the innermost open element, or -1 at the top level.
        node.parent = open.isEmpty() ? -1 : open.constLast();
        switch (reader.readNext()) {
        case QXmlStreamReader::StartElement: {
            node.kind = Node::Start;
            node.element = reader.qualifiedName().toString();
            for (const QXmlStreamAttribute& attribute : reader.attributes()) {
                const auto name = attribute.qualifiedName();
                // repeat, page and object mark the element for the report and are never written
                // out as attributes.
                if (name == QLatin1String("repeat")) {
                    if (attribute.value() != QLatin1String("rows"))
                        return fail(Texts::tr("repeat=\"%1\": only repeat=\"rows\" is known")
                                        .arg(attribute.value().toString()));
                    if (rowsElement >= 0)
                        return fail(Texts::tr("a second row element; a template has one at most"));
                    rowsElement = index;
                } else if (name == QLatin1String("page")) {
                    const int margin = attribute.value() == QLatin1String("header")   ? Header
                                       : attribute.value() == QLatin1String("footer") ? Footer
                                                                                      : -1;
                    if (margin < 0)
                        return fail(
                            Texts::tr("page=\"%1\": only page=\"header\" and page=\"footer\" "
                                      "are known")
                                .arg(attribute.value().toString()));
                    if (layout.m_margins[margin] >= 0)
                        return fail(Texts::tr("a second page %1; a template has one at most")
                                        .arg(attribute.value().toString()));
                    layout.m_margins[margin] = index;
                    marginLines[margin] = reader.lineNumber();
                } else if (name == QLatin1String("object")) {
                    node.object = attribute.value().toString();
                    if (node.object.isEmpty())
                        return fail(Texts::tr("object=\"\": a report object needs a name"));
                } else {
                    // Any other attribute value may hold placeholders; a stray "{{" in it fails
                    // the whole parse with split's error.
                    const std::optional<Text> value =
                        split(attribute.value().toString(), reader.lineNumber(), error);
                    if (!value)
                        return std::nullopt;
                    node.attributes << Attribute{name.toString(), *value};
                }
            }
            open << index;
            break;
        }
        case QXmlStreamReader::EndElement:
            node.kind = Node::End;
            node.element = reader.qualifiedName().toString();
            // The reader reports only end elements that match an open one, so the stack is not
            // empty here. The end node shares its start's parent, and the start records where it
            // ends.
            node.start = open.takeLast();
            node.parent = layout.m_nodes[node.start].parent;
            layout.m_nodes[node.start].end = index;
            break;
        // Whitespace between tags also arrives as text and becomes a node like any other.
        case QXmlStreamReader::Characters: {
            const std::optional<Text> characters =
                split(reader.text().toString(), reader.lineNumber(), error);
            if (!characters)
                return std::nullopt;
            node.text = *characters;
            break;
        }
        default: // comments, the XML declaration, the document type
            // Nothing is appended here, so the node indices stay consecutive over the nodes kept.
            continue;
        }
        layout.m_nodes << node;
    }
    // A malformed document ends the loop, and the error takes the line where the reader stopped.
    if (reader.hasError())
        return fail(reader.errorString());
    if (rowsElement >= 0) {
        layout.m_rowsBegin = rowsElement;
        // rowsEnd is one past the row element's end node, which makes the row range half-open.
        layout.m_rowsEnd = layout.m_nodes[rowsElement].end + 1;
    }
    for (const int margin : {Header, Footer}) {
        const int start = layout.m_margins[margin];
        // These checks need the row element's end, which is known only now. A margin and the row
        // element may stand side by side, but neither may sit inside the other.
        if (start >= 0 && rowsElement >= 0 && layout.within(start, rowsElement))
            return layout.failAt(marginLines[margin],
                                 Texts::tr("a page header or footer cannot hold the row element"),
                                 error);
        if (start >= 0 && rowsElement >= 0 && layout.within(rowsElement, start))
            return layout.failAt(marginLines[margin],
                                 Texts::tr("the row element cannot hold a page header or footer"),
                                 error);
    }
    return layout;
}

std::optional<ReportTemplate> ReportTemplate::load(const QString& path, QString* error)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        *error = file.errorString();
        return std::nullopt;
    }
    return parse(file.readAll(), error);
}

// `outer` has to be a start node. The range includes its own start and end nodes, so an element
// counts as within itself.
bool ReportTemplate::within(int outer, int node) const
{
    return node >= outer && node <= m_nodes.at(outer).end;
}

// Returning nullopt_t lets parse return the result directly as an empty optional.
std::nullopt_t ReportTemplate::failAt(qint64 line, const QString& what, QString* error)
{
    *error = atLine(line, what);
    return std::nullopt;
}

bool ReportTemplate::inMargin(int node) const
{
    return std::any_of(m_margins.cbegin(), m_margins.cend(),
                       [&](int start) { return start >= 0 && within(start, node); });
}

bool ReportTemplate::isHead(int node) const
{
    // the <head> with the style sheet, whichever element holds it
    for (int element = elementOf(node); element >= 0; element = m_nodes.at(element).parent) {
        if (m_nodes.at(element).element.compare(QLatin1String("head"), Qt::CaseInsensitive) == 0)
            return true;
    }
    return false;
}

// A start node is its own element, an end node belongs to its start, and text belongs to its
// parent, which is -1 for text outside every element.
int ReportTemplate::elementOf(int node) const
{
    const Node& at = m_nodes.at(node);
    switch (at.kind) {
    case Node::Start:
        return node;
    case Node::End:
        return at.start;
    case Node::Characters:
        break;
    }
    return at.parent;
}

// The test is strict: an element is not its own ancestor, and a text node never holds anything.
bool ReportTemplate::isAncestorOf(int start, int node) const
{
    return m_nodes.at(start).kind == Node::Start && start < node && node <= m_nodes.at(start).end;
}

bool ReportTemplate::inFrame(int node) const
{
    // Without a row element the whole body goes on every page, so no node is frame.
    if (!hasRows())
        return false;
    if (isHead(node))
        return true;
    // an element that holds the row element, its start and its end
    if (m_nodes.at(node).kind != Node::Characters && isAncestorOf(elementOf(node), m_rowsBegin))
        return true;
    // what comes before the row element in the element that holds it: a table's header rows
    const int parent = m_nodes.at(m_rowsBegin).parent;
    // A parent of -1 means the row element is at the top level, with nothing before it to repeat.
    // `node > parent` leaves out the parent's own start tag, which the ancestor test above already
    // takes.
    return node < m_rowsBegin && parent >= 0 && node > parent;
}

// A margin's frame is the margin element with all it holds, the head, and the start and end tags
// of the elements around the margin, without their text.
bool ReportTemplate::inMarginFrame(Margin margin, int node) const
{
    const int start = m_margins[margin];
    if (start < 0)
        return false;
    if (within(start, node) || isHead(node))
        return true;
    return m_nodes.at(node).kind != Node::Characters && isAncestorOf(elementOf(node), start);
}
