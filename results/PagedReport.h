#pragma once

#include "ReportRenderer.h"
#include "ReportTemplate.h"
#include "TablePages.h"

#include <QSizeF>
#include <QTextDocument>

#include <list>
#include <memory>

class QPainter;

// A report laid out a page at a time from a table, as a preview or a printer asks for pages:
// however many rows the table has, only the rows and the laid-out documents of the last few
// pages asked for are held, and the number of pages is known before any page is drawn.
//
// Every page holds the same number of rows, but for the first (after what comes before the row
// element) and the one that ends the report (before what comes after it). That number follows
// from the height of the first rows of the table, laid out on the page's width. A page whose
// rows need more room than that (texts that wrap onto more lines) is drawn smaller, so that all
// of its rows fit on it.
//
// Pages are laid out in units of kLayoutDpi to the inch whatever they are drawn on, so that the
// preview shows the pages a printer prints.
class PagedReport
{
public:
    static constexpr qreal kLayoutDpi = 96;

    PagedReport(ReportTemplate layout, ReportHeading heading, TablePages rows, ObjectLooks looks);
    ~PagedReport();

    // Counts the rows of the table; "" or the cause in SQLite's words.
    QString load();
    // Lays the report out on pages whose printable area is `pageSize`, in layout units; "" or
    // the error.
    QString paginate(const QSizeF& pageSize);

    int pageCount() const { return m_pageCount; }
    const QSizeF& pageSize() const { return m_pageSize; }
    int rowCount() const { return m_rows.rowCount(); }
    const QSqlRecord& fields() const { return m_rows.fields(); }

    // Draws page `index` (from 0) with its printable area from (0, 0) in layout units; "" or the
    // error. When the cause is that another program has changed the table since it was loaded,
    // tableChanged() says so: the report has to be loaded and paginated again.
    QString drawPage(int index, QPainter& painter);
    bool tableChanged() const { return m_tableChanged; }
    // The words of page `index` as it is drawn, its header first and its footer last, a line to
    // a paragraph that holds text or to a table's row (its cells separated by Tabs); "" and the
    // error when it cannot be laid out.
    QString pageText(int index, QString* error);

private:
    struct PageDocuments;
    struct Plan
    {
        int firstPageRows = 0;
        int rowsPerPage = 1;
    };

    ReportPage pageContent(int index) const;
    std::optional<QVector<QSqlRecord>> readRows(int first, int count, QString* error);
    std::unique_ptr<QTextDocument> document(const QString& html) const;
    qreal bodyHeight(const ReportPage& page) const;
    const PageDocuments* pageDocuments(int index, QString* error);
    QString sampleRowHeight(qreal* height);
    void plan(const qreal rowHeight);

    ReportTemplate m_layout;
    ReportHeading m_heading;
    TablePages m_rows;
    ObjectLooks m_looks;
    QSizeF m_pageSize;
    qreal m_headerHeight = 0;
    qreal m_footerHeight = 0;
    Plan m_plan;
    int m_pageCount = 0;
    bool m_tableChanged = false;
    // the documents of the last pages drawn, the last drawn first
    std::list<std::pair<int, std::unique_ptr<PageDocuments>>> m_pages;
};
