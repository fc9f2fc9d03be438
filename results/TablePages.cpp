/*
 * Reads an SQLite table page by page through short statements, each run and finished by the
 * helpers below. load() takes the row count, the rowid range and the data version inside one read
 * transaction. row() turns a position into a page and an offset. heldPage() serves the page from a
 * most-recently-used list, or else reads it with readPage(), which finds the page's first rowid by
 * arithmetic or by a chain of cached lookups in pageStart(). m_dataVersion, taken at the load, is
 * what changedElsewhere() compares against before any new page is read.
 */
#include "TablePages.h"

#include <QSqlDriver>
#include <QSqlQuery>

#include <algorithm>

namespace {

// Runs `statement` with `values` bound; the query is positioned before its first row.
QSqlError run(QSqlQuery& query, const QString& statement, const QVariantList& values = {})
{
    // The rows are read once, in order, and never scrolled back to.
    query.setForwardOnly(true);
    if (!query.prepare(statement))
        return query.lastError();
    for (const QVariant& value : values)
        query.addBindValue(value);
    // An invalid QSqlError stands for success, and callers test isValid().
    return query.exec() ? QSqlError() : query.lastError();
}

// The one value a statement gives; `error` set when there is none.
QVariant single(const QSqlDatabase& database, const QString& statement, QSqlError* error,
                const QVariantList& values = {})
{
    QSqlQuery query(database);
    *error = run(query, statement, values);
    if (error->isValid())
        return {};
    // When no row comes, the error is whatever the query last reported, and the returned value is
    // invalid.
    if (!query.next()) {
        *error = query.lastError();
        return {};
    }
    return query.value(0);
}

} // namespace

// At least one page is held, so the page heldPage() has just put at the front is never the one
// trimmed away.
TablePages::TablePages(const QSqlDatabase& database, QString table, int cachedPages)
    : m_database(database), m_table(std::move(table)), m_cachedPages(std::max(cachedPages, 1))
{
}

QSqlError TablePages::load()
{
    // Clearing first means that a failed load leaves no rows and no pages.
    clear();
    const QString table = m_database.driver()->escapeIdentifier(m_table, QSqlDriver::TableName);
    // The count, the rowids and the data version come from one reading of the file.
    if (!m_database.transaction())
        return m_database.lastError();
    QSqlError error;
    QSqlQuery fields(m_database);
    // LIMIT 0 gives only the field layout; if this fails, none of the following queries run.
    error = run(fields, QStringLiteral("SELECT * FROM %1 LIMIT 0").arg(table));
    const QSqlRecord record = fields.record();
    fields.finish();
    int count = 0;
    qint64 first = 0;
    qint64 last = 0;
    if (!error.isValid())
        count = single(m_database, QStringLiteral("SELECT count(*) FROM %1").arg(table), &error)
                    .toInt();
    if (!error.isValid())
        first = single(m_database, QStringLiteral("SELECT min(rowid) FROM %1").arg(table), &error)
                    .toLongLong();
    if (!error.isValid())
        last = single(m_database, QStringLiteral("SELECT max(rowid) FROM %1").arg(table), &error)
                   .toLongLong();
    // Read inside the same transaction, so the version belongs to the same state of the file as
    // the count; -1 when any step failed.
    const qint64 version = error.isValid() ? -1 : dataVersion();
    // Ends the read transaction even after an error, so the file is not left held.
    m_database.commit();
    if (error.isValid())
        return error;
    m_fields = record;
    m_rowCount = count;
    m_firstRowId = first;
    // Rowids 5 to 9 with a count of 5 give 9 - 5 + 1 = 5, so they are contiguous; with rowid 7
    // deleted the count is 4, so page starts are looked up. An empty table counts as contiguous.
    m_contiguous = count == 0 || last - first + 1 == count;
    // Page 0 begins at the smallest rowid, and each later start is looked up from the one before
    // it.
    m_pageStarts = {first};
    m_dataVersion = version;
    return {};
}

void TablePages::clear()
{
    m_fields = QSqlRecord();
    m_rowCount = 0;
    m_pageStarts.clear();
    m_pages.clear();
    m_dataVersion = -1;
}

const TablePages::Row* TablePages::row(int position, Failure* failure)
{
    if (position < 0 || position >= m_rowCount)
        return nullptr;
    // Position 600 gives page 600 / 256 = 2 and offset 88 within it.
    const Page* page = heldPage(position / kPageRows, failure);
    const int at = position % kPageRows;
    // A page may hold fewer rows than were counted if rows have since gone; the result is then
    // null, with no reason set in `failure`.
    return page && at < page->size() ? &page->at(at) : nullptr;
}

void TablePages::replace(int position, const QVector<QVariant>& values)
{
    const int number = position / kPageRows;
    // Only a held page is changed; a page that is not held will be read from the file when it is
    // asked for.
    for (auto& [page, rows] : m_pages) {
        if (page == number && position % kPageRows < rows.size())
            rows[position % kPageRows].values = values;
    }
}

bool TablePages::changedElsewhere() const
{
    const qint64 version = dataVersion();
    // A version of -1 on either side means it is unknown, so the answer is false.
    return version >= 0 && m_dataVersion >= 0 && version != m_dataVersion;
}

const TablePages::Page* TablePages::heldPage(int page, Failure* failure)
{
    const auto held = std::find_if(m_pages.begin(), m_pages.end(),
                                   [page](const auto& entry) { return entry.first == page; });
    if (held != m_pages.end()) {
        // Moves the entry to the front, marking it as the last used, without copying its rows.
        m_pages.splice(m_pages.begin(), m_pages, held);
        return &m_pages.front().second;
    }
    // Rows read after another program rewrote the table would not be the rows at the positions
    // counted.
    if (changedElsewhere()) {
        failure->changed = true;
        return nullptr;
    }
    std::optional<Page> rows = readPage(page, &failure->error);
    if (!rows)
        return nullptr;
    m_pages.emplace_front(page, std::move(*rows));
    // Drops the page used longest ago.
    if (int(m_pages.size()) > m_cachedPages)
        m_pages.pop_back();
    return &m_pages.front().second;
}

std::optional<qint64> TablePages::pageStart(int page, QSqlError* error)
{
    // With a first rowid of 5, page 2 begins at 5 + 2 * 256 = 517.
    if (m_contiguous)
        return m_firstRowId + qint64(page) * kPageRows;
    const QString next =
        QStringLiteral("SELECT rowid FROM %1 WHERE rowid >= ? ORDER BY rowid LIMIT 1 OFFSET %2")
            .arg(m_database.driver()->escapeIdentifier(m_table, QSqlDriver::TableName))
            .arg(kPageRows);
    // Each lookup skips kPageRows rows past the previous start, so reaching page n first takes n
    // lookups, and those starts are then kept.
    while (m_pageStarts.size() <= page) {
        const QVariant start = single(m_database, next, error, {m_pageStarts.constLast()});
        if (error->isValid())
            return std::nullopt;
        m_pageStarts << start.toLongLong();
    }
    return m_pageStarts.at(page);
}

std::optional<TablePages::Page> TablePages::readPage(int page, QSqlError* error)
{
    const std::optional<qint64> start = pageStart(page, error);
    if (!start)
        return std::nullopt;
    QSqlQuery query(m_database);
    *error = run(query,
                 QStringLiteral("SELECT *, rowid FROM %1 WHERE rowid >= ? ORDER BY rowid LIMIT %2")
                     .arg(m_database.driver()->escapeIdentifier(m_table, QSqlDriver::TableName))
                     .arg(kPageRows),
                 {*start});
    if (error->isValid())
        return std::nullopt;
    const int fields = m_fields.count();
    Page rows;
    rows.reserve(kPageRows);
    while (query.next()) {
        Row row;
        row.values.reserve(fields);
        for (int field = 0; field < fields; ++field)
            row.values << query.value(field);
        // The rowid is selected after every field, so its column index equals the field count.
        row.rowId = query.value(fields).toLongLong();
        rows << std::move(row);
    }
    // a read that stops short with an error (the file locked for too long) gives nothing
    if (query.lastError().isValid()) {
        *error = query.lastError();
        return std::nullopt;
    }
    return rows;
}

// SQLite's data_version changes when another connection commits to the file.
qint64 TablePages::dataVersion() const
{
    QSqlError error;
    const QVariant version = single(m_database, QStringLiteral("PRAGMA data_version"), &error);
    return error.isValid() ? -1 : version.toLongLong();
}
