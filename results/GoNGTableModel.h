#pragma once

#include <QSqlTableModel>

// One result table for browsing and editing in a grid: a QSqlTableModel over the table of a
// connection, with edits written to the file as soon as a field is changed.
//
// The rows are read in pages as a view scrolls to them (PagedTableResult), so a table of a
// million rows shows at once and the file is never held locked in between. Each row carries its
// rowid, hidden from the views: the table has no key, so the base class finds a row to change by
// all its values, and rows of channels that took no part in a step are alike ("3, N, N, N, N,
// N"); without the rowid an edit or deletion would hit every row alike.
class GoNGTableModel : public QSqlTableModel
{
    Q_OBJECT
public:
    explicit GoNGTableModel(const QSqlDatabase& database, QObject* parent = nullptr);

    // Reads the first page of the table set with setTable; lastError() tells a failure.
    bool select() override;
    // the table's fields, without the rowid
    int columnCount(const QModelIndex& parent = QModelIndex()) const override;
    void fetchMore(const QModelIndex& parent = QModelIndex()) override;
    // Writes the pending change; a refused one is reported and undone, so that the grid shows
    // what the file holds.
    bool submit() override;
    // Deletes the rows from the table and from the model.
    bool removeRows(int row, int count, const QModelIndex& parent = QModelIndex()) override;

    // Adds an empty row after the last row of the table and writes it; returns its row, or -1.
    int appendRow();

Q_SIGNALS:
    // the cause in SQLite's words
    void writeFailed(const QString& cause);
    void readFailed(const QString& cause);

protected:
    QString selectStatement() const override;

private:
    void primeRowId(QSqlRecord& record);
};
