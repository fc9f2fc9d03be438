/*
 * Lays out a report of a table's rows as pages of QTextDocuments, and draws or extracts one page
 * at a time. load() counts the rows through TablePages. paginate() must follow with the page size:
 * it measures the header and footer on a sample page and a row height from up to 32 laid-out rows.
 * plan() then decides how many rows go on the first page and on each later page, and how many
 * pages there are. drawPage() and pageText() build a page's documents on demand from its rows and
 * keep the eight most recently used; a row that can no longer be read is reported as the table
 * having been changed elsewhere.
 */
#include "PagedReport.h"

#include "SqlErrorCause.h"

#include <QAbstractTextDocumentLayout>
#include <QCoreApplication>
#include <QImage>
#include <QPainter>
#include <QSqlField>
#include <QTextCursor>
#include <QTextFrame>
#include <QTextTable>

#include <cmath>

namespace {

// rows laid out to find the height of a row
constexpr int kSampleRows = 32;
// pages whose documents are held
constexpr int kHeldPages = 8;

// The texts of this file, translated in the context "PagedReport".
struct Texts
{
    // Gives Texts::tr() the context PagedReport, so the file's texts are translated together with
    // the class's.
    Q_DECLARE_TR_FUNCTIONS(PagedReport)
};

// The device the pages are laid out for: fonts take their sizes at kLayoutDpi on it.
QPaintDevice& layoutDevice()
{
    // A 1×1 image is enough, because only its resolution affects the layout, so text sizes do not
    // depend on the screen or the printer.
    static QImage device = [] {
        QImage image(1, 1, QImage::Format_ARGB32);
        // Dots per inch divided by 0.0254 metres per inch gives dots per metre; for example, 96
        // dpi gives about 3780.
        const int dotsPerMeter = qRound(PagedReport::kLayoutDpi / 0.0254);
        image.setDotsPerMeterX(dotsPerMeter);
        image.setDotsPerMeterY(dotsPerMeter);
        return image;
    }();
    return device;
}

// How many rows of `rowHeight` fit into `room`; fewer than none when not even the rest fits.
int rowsIn(qreal room, qreal rowHeight)
{
    // The small epsilon absorbs rounding, so room 300 for rows of 30 gives 10 even if the division
    // comes out as 9.9999999; negative room gives -1, telling the caller that not even the fixed
    // parts fit.
    return room < 0 ? -1 : int(std::floor(room / rowHeight + 1e-6));
}

// The lines of a frame: a paragraph that holds text to a line, a table's row to a line with its
// cells' texts separated by Tabs.
void collectLines(QTextFrame* frame, QStringList& lines)
{
    for (auto part = frame->begin(); !part.atEnd(); ++part) {
        QTextFrame* child = part.currentFrame();
        auto* table = qobject_cast<QTextTable*>(child);
        if (!child) {
            if (!part.currentBlock().text().isEmpty())
                lines << part.currentBlock().text();
        } else if (!table) {
            collectLines(child, lines);
        } else {
            for (int row = 0; row < table->rows(); ++row) {
                QStringList cells;
                for (int column = 0; column < table->columns(); ++column) {
                    // The cursor spans the cell from its first to its last position, so the cell's
                    // whole text is selected.
                    QTextCursor cell = table->cellAt(row, column).firstCursorPosition();
                    cell.setPosition(table->cellAt(row, column).lastCursorPosition().position(),
                                     QTextCursor::KeepAnchor);
                    cells << cell.selectedText();
                }
                lines << cells.join(QLatin1Char('\t'));
            }
        }
    }
}

void draw(QTextDocument& document, QPainter& painter)
{
    // printed black on white, whatever the screen's colours
    QAbstractTextDocumentLayout::PaintContext context;
    // Only the text colour is set; the other palette roles keep their defaults.
    context.palette.setColor(QPalette::Text, Qt::black);
    document.documentLayout()->draw(&painter, context);
}

} // namespace

struct PagedReport::PageDocuments
{
    std::unique_ptr<QTextDocument> header;
    std::unique_ptr<QTextDocument> body;
    std::unique_ptr<QTextDocument> footer;
};

PagedReport::PagedReport(ReportTemplate layout, ReportHeading heading, TablePages rows,
                         ObjectLooks looks)
    : m_layout(std::move(layout)), m_heading(std::move(heading)), m_rows(std::move(rows)),
      m_looks(std::move(looks))
{
}

PagedReport::~PagedReport() = default;

QString PagedReport::load()
{
    m_pages.clear();
    m_tableChanged = false;
    const QSqlError error = m_rows.load();
    if (error.isValid())
        return sqlErrorCause(error);
    // The heading shows the row count as it is read now.
    m_heading.rows = m_rows.rowCount();
    return {};
}

QString PagedReport::paginate(const QSizeF& pageSize)
{
    m_pageSize = pageSize;
    m_pages.clear();
    ReportPage sample;
    // The margins are measured with four-digit numbers in place of the page number and count.
    sample.number = sample.count = 9999;
    m_headerHeight =
        m_layout.hasMargin(ReportTemplate::Header)
            ? document(renderMargin(m_layout, ReportTemplate::Header, m_heading, sample, m_looks))
                  ->size()
                  .height()
            : 0;
    m_footerHeight =
        m_layout.hasMargin(ReportTemplate::Footer)
            ? document(renderMargin(m_layout, ReportTemplate::Footer, m_heading, sample, m_looks))
                  ->size()
                  .height()
            : 0;
    // Starts at 1, so a report without rows or without a row element still has a positive row
    // height.
    qreal rowHeight = 1;
    if (const QString error = sampleRowHeight(&rowHeight); !error.isEmpty())
        return error;
    plan(rowHeight);
    return {};
}

// The body's height with and without its opening and closing parts gives the room for rows on four
// kinds of page: first, first and last, later, and later and last.
void PagedReport::plan(const qreal rowHeight)
{
    const qreal room = m_pageSize.height() - m_headerHeight - m_footerHeight;
    const int rows = m_rows.rowCount();
    ReportPage page;
    page.closing = false;
    if (!m_layout.hasRows()) {
        // Without a row element the body is one flow cut into pages of room; a body 2500 high with
        // room 1000 gives 3 pages, and there is always at least one.
        m_pageCount = qMax(1, int(std::ceil(bodyHeight(page) / qMax(room, 1.0) - 1e-6)));
        return;
    }
    const qreal opening = bodyHeight(page);
    page.opening = false;
    const qreal frame = bodyHeight(page);
    page.closing = true;
    // closing is the extra height of the part after the rows, found as a later page's height with
    // it minus the height without it.
    const qreal closing = bodyHeight(page) - frame;
    // firstPage is at least 0 and laterPage at least 1, so each later page takes a row and the
    // page count stays finite even when the frame alone overfills a page.
    const int firstPage = qMax(0, rowsIn(room - opening, rowHeight));
    const int firstAndLast = rowsIn(room - opening - closing, rowHeight);
    const int laterPage = qMax(1, rowsIn(room - frame, rowHeight));
    const int laterAndLast = rowsIn(room - frame - closing, rowHeight);

    // The first page as it is laid out with its own rows: rows that wrap take more room.
    const auto fits = [&](int count, bool closes) {
        ReportPage first;
        first.count = 1;
        first.closing = closes;
        QString error;
        const std::optional<QVector<QSqlRecord>> read = readRows(0, count, &error);
        if (!read)
            return true; // drawn smaller, or told when the page is drawn
        first.rows = *read;
        return bodyHeight(first) <= room + 1e-6;
    };
    // When all rows fit on the first page together with the closing part, as actually laid out,
    // the report is a single page.
    if (rows <= firstAndLast && fits(rows, true)) {
        m_plan = {rows, laterPage};
        m_pageCount = 1;
        return;
    }
    int onFirst = qMin(rows, firstPage);
    // The sampled row height can understate rows that wrap, so the first page is shrunk one row at
    // a time until its actual rows fit; a page that cannot take even one row keeps none.
    while (onFirst > 0 && !fits(onFirst, false))
        --onFirst;
    m_plan = {onFirst, laterPage};
    const int rest = rows - onFirst;
    if (rest == 0) {
        m_pageCount = 2; // what comes after the rows, alone
        return;
    }
    // Later pages are filled by ceiling division: rest 25 with laterPage 10 gives 3 later pages
    // and 5 rows on the last, and if those 5 exceed laterAndLast, the closing part gets a page of
    // its own.
    const int later = (rest + laterPage - 1) / laterPage;
    const int onLast = rest - (later - 1) * laterPage;
    m_pageCount = 1 + later + (onLast > laterAndLast ? 1 : 0);
}

QString PagedReport::sampleRowHeight(qreal* height)
{
    if (!m_layout.hasRows() || m_rows.rowCount() == 0)
        return {};
    ReportPage page;
    page.opening = page.closing = false;
    const qreal frame = bodyHeight(page);
    QString error;
    const std::optional<QVector<QSqlRecord>> sample =
        readRows(0, qMin(kSampleRows, m_rows.rowCount()), &error);
    if (!sample)
        return error;
    // The average over the sample, with the frame subtracted, is the row height: a frame of 100
    // and 32 rows laid out at 740 gives 20.
    page.rows = *sample;
    // a row element that takes no room still takes one unit, so that pages end
    *height = qMax(1.0, (bodyHeight(page) - frame) / page.rows.size());
    return {};
}

ReportPage PagedReport::pageContent(int index) const
{
    ReportPage page;
    page.number = index + 1;
    page.count = m_pageCount;
    page.opening = index == 0;
    // The opening part goes only on the first page, and the closing part only on the last.
    page.closing = index == m_pageCount - 1;
    if (index > 0)
        page.firstRow = m_plan.firstPageRows + (index - 1) * m_plan.rowsPerPage;
    return page;
}

std::optional<QVector<QSqlRecord>> PagedReport::readRows(int first, int count, QString* error)
{
    QVector<QSqlRecord> rows;
    rows.reserve(count);
    for (int position = first; position < first + count; ++position) {
        TablePages::Failure failure;
        const TablePages::Row* row = m_rows.row(position, &failure);
        if (!row) {
            // A missing row with no read error counts as a changed table, like one reported as
            // changed, and m_tableChanged keeps that.
            m_tableChanged = failure.changed || !failure.error.isValid();
            *error =
                m_tableChanged
                    ? Texts::tr("the table has been changed by another program since the report "
                                "was made")
                    : sqlErrorCause(failure.error);
            return std::nullopt;
        }
        // Each record starts as a copy of the table's fields, so its names and types follow the
        // table, and then takes the row's values, with missing ones left empty.
        QSqlRecord record = m_rows.fields();
        for (int field = 0; field < record.count(); ++field)
            record.setValue(field, row->values.value(field));
        rows << record;
    }
    return rows;
}

std::unique_ptr<QTextDocument> PagedReport::document(const QString& html) const
{
    auto document = std::make_unique<QTextDocument>();
    // Laying out on the fixed-resolution device, with no margin and the page's width, makes the
    // measured heights the same as those drawn later.
    document->documentLayout()->setPaintDevice(&layoutDevice());
    document->setDocumentMargin(0);
    document->setHtml(html);
    document->setTextWidth(m_pageSize.width());
    return document;
}

qreal PagedReport::bodyHeight(const ReportPage& page) const
{
    return document(renderPageBody(m_layout, m_heading, page, m_looks))->size().height();
}

const PagedReport::PageDocuments* PagedReport::pageDocuments(int index, QString* error)
{
    // A held page is moved to the front, so the list stays ordered by most recent use and the back
    // is the one dropped.
    for (auto held = m_pages.begin(); held != m_pages.end(); ++held) {
        if (held->first == index) {
            m_pages.splice(m_pages.begin(), m_pages, held);
            return m_pages.front().second.get();
        }
    }
    ReportPage page = pageContent(index);
    if (m_layout.hasRows()) {
        // The first page takes its planned rows; later pages take rowsPerPage, fewer at the end of
        // the table, and none on a page that holds only the closing part.
        const int count = page.opening
                              ? m_plan.firstPageRows
                              : qBound(0, m_rows.rowCount() - page.firstRow, m_plan.rowsPerPage);
        const std::optional<QVector<QSqlRecord>> rows = readRows(page.firstRow, count, error);
        if (!rows)
            return nullptr;
        page.rows = *rows;
    }
    auto documents = std::make_unique<PageDocuments>();
    documents->body = document(renderPageBody(m_layout, m_heading, page, m_looks));
    if (m_layout.hasMargin(ReportTemplate::Header))
        documents->header =
            document(renderMargin(m_layout, ReportTemplate::Header, m_heading, page, m_looks));
    if (m_layout.hasMargin(ReportTemplate::Footer))
        documents->footer =
            document(renderMargin(m_layout, ReportTemplate::Footer, m_heading, page, m_looks));
    m_pages.emplace_front(index, std::move(documents));
    // At most eight pages' documents stay held; the least recently used one is dropped.
    if (int(m_pages.size()) > kHeldPages)
        m_pages.pop_back();
    return m_pages.front().second.get();
}

QString PagedReport::drawPage(int index, QPainter& painter)
{
    // An index outside the planned pages draws nothing and reports no error.
    if (index < 0 || index >= m_pageCount)
        return {};
    QString error;
    const PageDocuments* documents = pageDocuments(index, &error);
    if (!documents)
        return error;
    const qreal room = m_pageSize.height() - m_headerHeight - m_footerHeight;
    painter.save();
    if (documents->header)
        draw(*documents->header, painter);
    // The header is drawn at the top, and everything after it is shifted down by the measured
    // header height.
    painter.translate(0, m_headerHeight);
    painter.save();
    const qreal height = documents->body->size().height();
    if (!m_layout.hasRows()) {
        // one flow cut into pages
        painter.setClipRect(QRectF(0, 0, m_pageSize.width(), room), Qt::IntersectClip);
        // Without rows, each page draws the whole body shifted up by index pages of room and
        // clipped to one page: page index 2 with room 1000 shows body heights 2000 to 3000.
        painter.translate(0, -index * room);
    } else if (height > room && height > 0) {
        // A body that its planned rows still overfill is scaled down to fit, rather than cut off.
        const qreal scale = room / height;
        painter.scale(scale, scale);
    }
    draw(*documents->body, painter);
    painter.restore();
    if (documents->footer) {
        // The footer sits directly below the room for the body, whatever height the body was drawn
        // at.
        painter.translate(0, room);
        draw(*documents->footer, painter);
    }
    painter.restore();
    return {};
}

QString PagedReport::pageText(int index, QString* error)
{
    if (index < 0 || index >= m_pageCount)
        return {};
    const PageDocuments* documents = pageDocuments(index, error);
    if (!documents)
        return {};
    QStringList lines;
    // The lines of the header, the body and the footer are collected in that order and joined with
    // newlines.
    for (const auto* part : {&documents->header, &documents->body, &documents->footer}) {
        if (*part)
            collectLines((*part)->rootFrame(), lines);
    }
    return lines.join(QLatin1Char('\n'));
}
