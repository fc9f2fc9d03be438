#include "PagedTableResult.h"

#include <QHash>
#include <QSqlDriver>
#include <QSqlError>
#include <QSqlQuery>

namespace {

// Texts repeat from row to row ("Pass", "N", the limits): `texts` holds the page's texts so far,
// and the page holds each of them once.
QVariant Shared(const QVariant& value, QHash<QString, QVariant>& texts)
{
    if (value.userType() != QMetaType::QString || value.isNull())
        return value;
    const QString text = value.toString();
    auto shared = texts.constFind(text);
    if (shared == texts.constEnd())
        shared = texts.insert(text, value);
    return *shared;
}

} // namespace

PagedTableResult::PagedTableResult(const QSqlDatabase& database, const QString& table)
    : QSqlResult(database.driver()), m_database(database)
{
    const QString rows = SelectStatement(database, table) + QLatin1Char(' ');
    const QString limit = QStringLiteral("ORDER BY rowid LIMIT %1").arg(PageRows);
    m_firstPage = rows + limit;
    m_nextPage = rows + QStringLiteral("WHERE rowid > ? ") + limit;
    setQuery(m_firstPage);
    const bool read = readPage();
    setSelect(read);
    setActive(read);
    setAt(QSql::BeforeFirstRow);
}

QString PagedTableResult::SelectStatement(const QSqlDatabase& database, const QString& table)
{
    // "AS rowid": a table with an INTEGER PRIMARY KEY would name the column after that key.
    return QStringLiteral("SELECT *, rowid AS %1 FROM %2")
        .arg(QLatin1String(RowIdField),
             database.driver()->escapeIdentifier(table, QSqlDriver::TableName));
}

QSqlRecord PagedTableResult::record() const
{
    return m_fields;
}

QVariant PagedTableResult::data(int field)
{
    const int row = at();
    return m_pages[static_cast<size_t>(row / PageRows)].at((row % PageRows) * m_fields.count() +
                                                           field);
}

bool PagedTableResult::isNull(int field)
{
    return data(field).isNull();
}

bool PagedTableResult::reset(const QString&)
{
    return false; // the rows of the one table, no other statement
}

bool PagedTableResult::fetch(int row)
{
    while (row >= rowCount() && !m_atEnd) {
        if (!readPage())
            return false;
    }
    if (row < 0 || row >= rowCount())
        return false;
    setAt(row);
    return true;
}

bool PagedTableResult::fetchFirst()
{
    return fetch(0);
}

bool PagedTableResult::fetchLast()
{
    while (!m_atEnd) {
        if (!readPage())
            return false;
    }
    return fetch(rowCount() - 1);
}

int PagedTableResult::size()
{
    return -1; // known only once the last page has been read
}

int PagedTableResult::numRowsAffected()
{
    return 0;
}

bool PagedTableResult::readPage()
{
    const bool first = m_fields.isEmpty();
    QSqlQuery page(m_database);
    page.setForwardOnly(true);
    bool read = page.prepare(first ? m_firstPage : m_nextPage);
    if (read && !first)
        page.addBindValue(m_lastRowId);
    read = read && page.exec();
    if (read && first)
        m_fields = page.record();
    QVector<QVariant> values;
    values.reserve(PageRows * m_fields.count());
    QHash<QString, QVariant> texts;
    int rows = 0;
    while (read && page.next()) {
        for (int field = 0; field < m_fields.count(); ++field)
            values << Shared(page.value(field), texts);
        ++rows;
    }
    // a page that stops short with an error (the file locked for too long) ends the rows
    if (page.lastError().isValid()) {
        setLastError(page.lastError());
        m_atEnd = true;
        return false;
    }
    if (rows > 0) {
        m_lastRowId = values.constLast().toLongLong();
        m_pages.push_back(std::move(values));
    }
    m_atEnd = rows < PageRows;
    return true;
}

int PagedTableResult::rowCount() const
{
    if (m_pages.empty())
        return 0;
    return static_cast<int>(m_pages.size() - 1) * PageRows +
           m_pages.back().size() / m_fields.count();
}
