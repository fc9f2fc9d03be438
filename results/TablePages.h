#pragma once

#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlRecord>
#include <QVariant>
#include <QVector>

#include <list>
#include <optional>
#include <utility>

// The rows of one SQLite table addressed by their position in rowid order, read a page of
// PageRows rows at a time and held only for the last few pages asked for, so that any row of a
// table of millions is reached at once and memory stays bounded however far a reader goes.
//
// The number of rows is counted when the table is loaded. Rows whose rowids follow one another
// without a gap (a table as the result store writes it) are found by arithmetic; after a gap the
// first rowid of each page is looked up once, as far as a reader goes. Every read is a statement
// of its own, finished before it returns, so the file is never held locked between reads and
// another program (the result store of a completing run) can write meanwhile.
//
// Whether another connection has written to the file since the load is told by SQLite's data
// version; a reader that finds the table changed loads it again before it trusts the positions.
class TablePages
{
public:
    static constexpr int kPageRows = 256;

    // One row: the table's values in field order, and its rowid.
    struct Row
    {
        QVector<QVariant> values;
        qint64 rowId = 0;
    };

    // Holds at most `cachedPages` pages.
    TablePages(const QSqlDatabase& database, QString table, int cachedPages);

    // Counts the rows and reads the table's fields; forgets the pages held.
    QSqlError load();
    // Forgets everything; rowCount() is 0 afterwards.
    void clear();

    int rowCount() const { return m_rowCount; }
    // the table's fields, in order; empty before a load
    const QSqlRecord& fields() const { return m_fields; }
    // Why a row could not be given.
    struct Failure
    {
        // another connection has written to the file since the load: load again
        bool changed = false;
        QSqlError error; // the file could not be read
    };

    // The row at `position` (0 to rowCount() - 1), read with its page when that is not held;
    // null, with the reason in `failure`, when the page cannot be read, when the file has been
    // changed by another connection since the load (nothing is read then), or when the table
    // has fewer rows than it had.
    const Row* row(int position, Failure* failure);
    // Puts `values` in place of the row held at `position`, as after writing them.
    void replace(int position, const QVector<QVariant>& values);

    // Whether another connection has written to the file since the load; false when that cannot
    // be told.
    bool changedElsewhere() const;

private:
    using Page = QVector<Row>;

    std::optional<qint64> pageStart(int page, QSqlError* error);
    std::optional<Page> readPage(int page, QSqlError* error);
    const Page* heldPage(int page, Failure* failure);
    qint64 dataVersion() const;

    QSqlDatabase m_database;
    QString m_table;
    int m_cachedPages;
    QSqlRecord m_fields;
    int m_rowCount = 0;
    qint64 m_firstRowId = 0;
    bool m_contiguous = true;
    // the first rowid of each page, as far as looked up (rowids with gaps only)
    QVector<qint64> m_pageStarts;
    qint64 m_dataVersion = -1;
    // the pages held, the last used first
    std::list<std::pair<int, Page>> m_pages;
};
