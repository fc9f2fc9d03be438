#include "GoNGTableModel.h"

#include "PagedTableResult.h"
#include "SqlErrorCause.h"

#include <QSqlDriver>
#include <QSqlQuery>

namespace {

const QString kRowId = QLatin1String(PagedTableResult::RowIdField);

} // namespace

GoNGTableModel::GoNGTableModel(const QSqlDatabase& database, QObject* parent)
    : QSqlTableModel(parent, database)
{
    setEditStrategy(OnFieldChange);
    connect(this, &QSqlTableModel::primeInsert, this,
            [this](int, QSqlRecord& record) { primeRowId(record); });
}

bool GoNGTableModel::select()
{
    // setTable drops the rows and the edits the model holds, as a fresh select must.
    const QString table = tableName();
    setTable(table);
    setQuery(QSqlQuery(new PagedTableResult(database(), table)));
    return !lastError().isValid();
}

int GoNGTableModel::columnCount(const QModelIndex& parent) const
{
    return qMax(0, QSqlTableModel::columnCount(parent) - 1);
}

void GoNGTableModel::fetchMore(const QModelIndex& parent)
{
    const bool failedBefore = query().lastError().isValid();
    QSqlTableModel::fetchMore(parent);
    const QSqlError error = query().lastError();
    if (error.isValid() && !failedBefore)
        Q_EMIT readFailed(SqlErrorCause(error));
}

bool GoNGTableModel::submit()
{
    if (QSqlTableModel::submit())
        return true;
    const QSqlError error = lastError();
    revertAll();
    Q_EMIT writeFailed(SqlErrorCause(error));
    return false;
}

bool GoNGTableModel::removeRows(int row, int count, const QModelIndex& parent)
{
    const int shown = rowCount();
    if (!QSqlTableModel::removeRows(row, count, parent))
        return false;
    // The base class leaves deleted rows in place, empty, until the next select. The rows are
    // read again, as far as they had been read.
    select();
    while (rowCount() < shown - count && canFetchMore())
        fetchMore();
    return true;
}

int GoNGTableModel::appendRow()
{
    // The new row gets the rowid after the last one, so it belongs after the last row of the
    // table; rows still to be read would otherwise come after it, and it would come again.
    while (canFetchMore())
        fetchMore();
    const int row = rowCount();
    // Written at once, empty, like every later change to it.
    return insertRow(row) && submit() ? row : -1;
}

QString GoNGTableModel::selectStatement() const
{
    // The rows the base class reads itself (a row again after it has been written) have the
    // columns of the pages.
    QString statement = PagedTableResult::SelectStatement(database(), tableName());
    if (!filter().isEmpty())
        statement += QStringLiteral(" WHERE ") + filter();
    return statement;
}

void GoNGTableModel::primeRowId(QSqlRecord& record)
{
    // The row is written with its rowid, so that the model finds it again afterwards.
    QSqlQuery last(database());
    last.setForwardOnly(true);
    const QString table = database().driver()->escapeIdentifier(tableName(), QSqlDriver::TableName);
    if (!last.exec(QStringLiteral("SELECT max(rowid) FROM %1").arg(table)) || !last.next())
        return; // then SQLite gives the rowid, and the row shows empty once it is written
    record.setValue(kRowId, last.value(0).toLongLong() + 1);
    record.setGenerated(kRowId, true);
}
