#pragma once

#include <QByteArray>
#include <QString>
#include <QVector>

#include <array>
#include <optional>

// A report template: the layout of a printed table, in a format of our own.
//
// A template is an XHTML page, that is well-formed XML in UTF-8, of the kind Qt's rich text
// shows (tables, headings, paragraphs, a <style> block), with four additions:
//
//   {{Name}}        in text or in an attribute value: replaced by a value, escaped as text.
//                   A name is letters, digits and "_"; letter case does not matter.
//                   Everywhere: Table (the table file's name), Date (when the report was made),
//                   RunTime (when the run in the table was recorded; empty when the table does
//                   not say), Rows (the number of rows), Page (the number of the page it is
//                   printed on) and Pages (the number of pages). In the row element also: each
//                   field of the table by its name (Channel, Setting, Real, Max, Min, Pass), Row
//                   (the row's number, from 1) and Step (the step the row belongs to, from 1:
//                   rows come three to a step, one per channel).
//   repeat="rows"   on one element, the row element: written once for each row of the table,
//                   in table order. At most one; a template without one prints no rows.
//   object="name"   on an element: a report object. Before an object is written the report may
//                   give it a look: a fill colour, which becomes the background colour of the
//                   element, and a text colour and weight (added to its style attribute). The
//                   GO/NG report fills the object "memo15" red, with white bold text, on the rows
//                   whose Pass is NoPass in any letter case, and white on the others; a template
//                   without it prints without colours.
//   page="header",  on an element outside the row element: taken out of the flow and printed at
//   page="footer"   the top or at the foot of every page. At most one of each.
//
// The report is laid out a page at a time. The first page holds what comes before the row
// element; each later page holds again only the elements around the row element and what
// stands before it in its parent (a table's header row), so a table goes on with its header
// on every page. What comes after the row element is printed once, after the last row.
//
// The repeat, object and page attributes, comments, the XML declaration and the document type
// are left out of the report. "{{" that does not start a name and "}}" is an error, as is a name
// the report does not know (found when the report is made). XML knows no &nbsp;: write &#160;.
//
//   <html><body>
//     <h2>GO/NG results of {{Table}}</h2>
//     <table>
//       <tr><th>Channel</th><th>Result</th></tr>
//       <tr repeat="rows"><td>{{Channel}}</td><td object="memo15">{{Pass}}</td></tr>
//     </table>
//     <p page="footer" align="right">Page {{Page}} of {{Pages}}</p>
//   </body></html>
class ReportTemplate
{
public:
    // Text with its placeholders: each piece is literal text or, when `name` is set, a
    // placeholder on `line`.
    struct Piece
    {
        QString text;
        QString name;
        qint64 line = 0;
    };
    using Text = QVector<Piece>;

    struct Attribute
    {
        QString name;
        Text value;
    };

    // An element's start or end, or text, as they follow one another in the template.
    struct Node
    {
        enum Kind
        {
            Start,
            End,
            Characters
        };
        Kind kind = Characters;
        QString element;
        QVector<Attribute> attributes; // without repeat and object
        QString object;                // a report object's name
        Text text;
        int parent = -1; // the start node of the element that holds this one
        int end = -1;    // of a start node: its end node
        int start = -1;  // of an end node: its start node
    };

    enum Margin
    {
        Header,
        Footer,
    };

    // The template in `text`; or nothing, and `error` says where and what ("line 3: ...").
    static std::optional<ReportTemplate> parse(const QByteArray& text, QString* error);
    // The template in the file at `path`; `error` gives the cause without the file's name.
    static std::optional<ReportTemplate> load(const QString& path, QString* error);

    const QVector<Node>& nodes() const { return m_nodes; }
    bool hasRows() const { return m_rowsEnd > m_rowsBegin; }
    // The row element's nodes, its start to its end; an empty range when there is none.
    int rowsBegin() const { return m_rowsBegin; }
    int rowsEnd() const { return m_rowsEnd; }

    // Whether the node belongs to what every page of rows holds: the elements around the row
    // element, what stands before it in its parent, and the <head>.
    bool inFrame(int node) const;
    // Whether the node is part of the page header or footer.
    bool inMargin(int node) const;
    bool hasMargin(Margin margin) const { return m_margins[margin] >= 0; }
    // Whether the node is written for the page header or footer: the margin's element, the
    // elements around it and the <head>.
    bool inMarginFrame(Margin margin, int node) const;

private:
    static std::nullopt_t failAt(qint64 line, const QString& what, QString* error);
    bool within(int outer, int node) const;
    bool isAncestorOf(int start, int node) const;
    bool isHead(int node) const;
    // the start node of the element a start or end node belongs to, the holder of a text
    int elementOf(int node) const;

    QVector<Node> m_nodes;
    int m_rowsBegin = 0;
    int m_rowsEnd = 0;
    std::array<int, 2> m_margins{-1, -1}; // the start nodes of the header and the footer
};
