#pragma once

#include <QByteArray>
#include <QString>
#include <QVector>

#include <optional>

// A report template: the layout of a printed table, in a format of our own.
//
// A template is an XHTML page, that is well-formed XML in UTF-8, of the kind Qt's rich text
// shows (tables, headings, paragraphs, a <style> block), with three additions:
//
//   {{Name}}        in text or in an attribute value: replaced by a value, escaped as text.
//                   A name is letters, digits and "_"; letter case does not matter.
//                   Everywhere: Table (the table file's name), Date (when the report was made)
//                   and Rows (the number of rows). In the row element also: each field of the
//                   table by its name (Channel, Setting, Real, Max, Min, Pass) and Row (the
//                   row's number, from 1).
//   repeat="rows"   on one element, the row element: written once for each row of the table,
//                   in table order. At most one; a template without one prints no rows.
//   object="name"   on an element: a report object. Before an object is written the report may
//                   give it a fill colour, which becomes the background colour of the element
//                   (added to its style attribute). The GO/NG report fills the object "memo15"
//                   red on the rows whose Pass is NoPass in any letter case, white on the others;
//                   a template without it prints without colours.
//
// The repeat and object attributes, comments, the XML declaration and the document type are left
// out of the report. "{{" that does not start a name and "}}" is an error, as is a name the report
// does not know (found when the report is made). XML knows no &nbsp;: write &#160;.
//
//   <html><body>
//     <h2>GO/NG results of {{Table}}</h2>
//     <table>
//       <tr><th>Channel</th><th>Result</th></tr>
//       <tr repeat="rows"><td>{{Channel}}</td><td object="memo15">{{Pass}}</td></tr>
//     </table>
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
    };

    // The template in `text`; or nothing, and `error` says where and what ("line 3: ...").
    static std::optional<ReportTemplate> Parse(const QByteArray& text, QString* error);
    // The template in the file at `path`; `error` gives the cause without the file's name.
    static std::optional<ReportTemplate> Load(const QString& path, QString* error);

    const QVector<Node>& nodes() const { return m_nodes; }
    // The row element's nodes, its start to its end; an empty range when there is none.
    int rowsBegin() const { return m_rowsBegin; }
    int rowsEnd() const { return m_rowsEnd; }

private:
    QVector<Node> m_nodes;
    int m_rowsBegin = 0;
    int m_rowsEnd = 0;
};
