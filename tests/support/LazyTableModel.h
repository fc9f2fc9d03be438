/*
 * A table model that exposes its rows in batches: rowCount() stops at m_fetched, and a view
 * reaches the remaining rows through canFetchMore() and fetchMore(), which announce each added
 * range with insert signals. Edits and removals apply only to rows already fetched, and only the
 * root index has rows or columns.
 */
#pragma once

#include <QAbstractTableModel>
#include <QStringList>
#include <QVector>

#include <algorithm>
#include <climits>

// A table of texts that hands its rows out `batch` at a time, as a model over a database query
// does: rowCount() counts the rows fetched so far, the first batch from the start.
class LazyTableModel : public QAbstractTableModel
{
public:
    // m_fetched starts at min(batch, rows): 250 rows with a batch of 100 show 100 first, while the
    // default INT_MAX shows them all. The initializer relies on m_rows and m_batch being declared
    // before m_fetched.
    LazyTableModel(QStringList titles, QVector<QStringList> rows, int batch = INT_MAX)
        : m_titles(std::move(titles)), m_rows(std::move(rows)), m_batch(batch),
          m_fetched(std::min(m_batch, int(m_rows.size())))
    {
    }

    int rowCount(const QModelIndex& parent = {}) const override
    {
        return parent.isValid() ? 0 : m_fetched;
    }
    int columnCount(const QModelIndex& parent = {}) const override
    {
        return parent.isValid() ? 0 : int(m_titles.size());
    }
    QVariant data(const QModelIndex& index, int role) const override
    {
        if (role != Qt::DisplayRole || index.row() >= m_fetched)
            return {};
        // value() gives an empty string for a column the row lacks.
        return m_rows[index.row()].value(index.column());
    }
    bool setData(const QModelIndex& index, const QVariant& value, int role) override
    {
        if (role != Qt::EditRole || index.row() >= m_fetched)
            return false;
        m_rows[index.row()][index.column()] = value.toString();
        Q_EMIT dataChanged(index, index);
        return true;
    }
    bool removeRows(int row, int count, const QModelIndex& parent = {}) override
    {
        // Ranges that reach past the fetched rows are refused; m_fetched drops by count, so the
        // unfetched rows stay unfetched and are reached later.
        if (parent.isValid() || row < 0 || count < 1 || row + count > m_fetched)
            return false;
        beginRemoveRows(parent, row, row + count - 1);
        m_rows.remove(row, count);
        m_fetched -= count;
        endRemoveRows();
        return true;
    }
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override
    {
        if (orientation == Qt::Horizontal && role == Qt::DisplayRole)
            return m_titles.value(section);
        return QAbstractTableModel::headerData(section, orientation, role);
    }
    bool canFetchMore(const QModelIndex& parent) const override
    {
        return !parent.isValid() && m_fetched < m_rows.size();
    }
    void fetchMore(const QModelIndex& parent) override
    {
        if (!canFetchMore(parent))
            return;
        // With 250 rows, a batch of 100 and 200 fetched, more is 50 and rows 200 to 249 are
        // inserted.
        const int more = std::min(m_batch, int(m_rows.size()) - m_fetched);
        beginInsertRows({}, m_fetched, m_fetched + more - 1);
        m_fetched += more;
        endInsertRows();
    }

private:
    QStringList m_titles;
    QVector<QStringList> m_rows;
    int m_batch;
    int m_fetched;
};
