#pragma once

#include <QSqlDatabase>
#include <QSqlRecord>
#include <QSqlResult>
#include <QVector>

#include <vector>

// The rows of one SQLite table for a query model, read in pages as the model asks for them.
//
// Each page is read by a statement of its own that starts after the rowid of the last row read
// and is finished before the page is handed on, so no statement stays open while the rows are
// browsed. A statement left open would hold the file locked, and SQLite lets no other connection
// commit meanwhile; and a write through the model's own connection resets that connection's open
// statements, after which the reading would start over at the first row.
//
// The rows come in rowid order, which for a table without a key is the order in which they were
// appended. The rowid is the last column.
class PagedTableResult : public QSqlResult
{
public:
    static constexpr int PageRows = 256;
    static constexpr char RowIdField[] = "rowid";

    // Reads the first page of `table`; a failure shows in the query's lastError().
    PagedTableResult(const QSqlDatabase& database, const QString& table);

    // "SELECT" of the rows of `table` with the columns of the pages, to which a condition and an
    // order can be added.
    static QString SelectStatement(const QSqlDatabase& database, const QString& table);

    QSqlRecord record() const override;

protected:
    QVariant data(int field) override;
    bool isNull(int field) override;
    bool reset(const QString& query) override;
    bool fetch(int row) override;
    bool fetchFirst() override;
    bool fetchLast() override;
    int size() override;
    int numRowsAffected() override;

private:
    bool readPage();
    int rowCount() const;

    QSqlDatabase m_database;
    QString m_firstPage;
    QString m_nextPage; // the page after the rowid bound to it
    QSqlRecord m_fields;
    // Each page's values, row by row; pages of their own, so that reading on never moves the
    // rows read before.
    std::vector<QVector<QVariant>> m_pages;
    qint64 m_lastRowId = 0;
    bool m_atEnd = false;
};
