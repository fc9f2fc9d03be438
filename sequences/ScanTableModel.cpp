/*
 * Keeps the scan table as per-channel start, stop and increment texts plus one shared interval.
 * Every cell read and write goes through text(column, row), which maps the interval column of
 * every row onto the single interval. The stored form flattens columns Start to Interval row by
 * row, so the interval appears once per row.
 */
#include "ScanTableModel.h"

#include <utility>

namespace {

// Four per row: start, stop, increment and interval.
constexpr int kStoredColumns = ScanTableModel::ColumnCount - ScanTableModel::StartColumn;

// the slot of a column in a row's start, stop and increment
size_t columnSlot(int column)
{
    // Start gives 0, Stop 1 and Increment 2. text() returns before the interval column reaches
    // this.
    return static_cast<size_t>(column - ScanTableModel::StartColumn);
}

} // namespace

ScanTableModel::ScanTableModel(QObject* parent) : SequenceTableModel(parent) {}

int ScanTableModel::rowCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : kRowsPerBlock;
}

int ScanTableModel::columnCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : ColumnCount;
}

QVariant ScanTableModel::data(const QModelIndex& index, int role) const
{
    if (!index.isValid() || (role != Qt::DisplayRole && role != Qt::EditRole))
        return {};
    if (index.column() == ChannelColumn)
        return QString::number(index.row() + 1);
    return text(index.column(), index.row());
}

bool ScanTableModel::setData(const QModelIndex& index, const QVariant& value, int role)
{
    if (role != Qt::EditRole || !(flags(index) & Qt::ItemIsEditable))
        return false;
    text(index.column(), index.row()) = value.toString();
    // Editing the interval in any row changes what every row shows, so all three interval cells
    // are reported.
    if (isBlockColumn(index.column()))
        Q_EMIT dataChanged(this->index(0, IntervalColumn),
                           this->index(kRowsPerBlock - 1, IntervalColumn));
    else
        Q_EMIT dataChanged(index, index);
    return true;
}

Qt::ItemFlags ScanTableModel::flags(const QModelIndex& index) const
{
    if (!index.isValid())
        return Qt::NoItemFlags;
    const Qt::ItemFlags shown = Qt::ItemIsEnabled | Qt::ItemIsSelectable;
    return index.column() == ChannelColumn ? shown : shown | Qt::ItemIsEditable;
}

void ScanTableModel::refillEmptyFirstTime()
{
    // Only an empty interval is refilled; the other cells are left as they are.
    if (!m_interval.isEmpty())
        return;
    m_interval = QStringLiteral("1");
    Q_EMIT dataChanged(index(0, IntervalColumn), index(kRowsPerBlock - 1, IntervalColumn));
}

void ScanTableModel::SetDefaults()
{
    for (std::array<QString, 3>& row : m_rows)
        row = {QStringLiteral("1"), QStringLiteral("6"), QStringLiteral("1")};
    m_interval = QStringLiteral("1");
    notifyAllChanged();
}

QString ScanTableModel::start(int channel) const
{
    return text(StartColumn, channelIndex(channel));
}

QString ScanTableModel::stop(int channel) const
{
    return text(StopColumn, channelIndex(channel));
}

QString ScanTableModel::increment(int channel) const
{
    return text(IncrementColumn, channelIndex(channel));
}

QStringList ScanTableModel::storedCells() const
{
    QStringList cells;
    for (int row = 0; row < kRowsPerBlock; ++row)
        for (int column = StartColumn; column < ColumnCount; ++column)
            cells << text(column, row);
    return cells;
}

void ScanTableModel::setStoredCells(const QStringList& cells)
{
    for (int i = 0; i < cells.size() && i < kStoredCellCount; ++i)
        text(StartColumn + i % kStoredColumns, i / kStoredColumns) = cells.at(i);
    notifyAllChanged();
}

QString& ScanTableModel::text(int column, int row)
{
    // The writable overload reuses the const lookup, so both map columns to storage the same way.
    return const_cast<QString&>(std::as_const(*this).text(column, row));
}

const QString& ScanTableModel::text(int column, int row) const
{
    Q_ASSERT(column > ChannelColumn && column < ColumnCount);
    if (column == IntervalColumn)
        return m_interval;
    // Rows count from 0 and channels from 1, hence row + 1.
    return m_rows[channelSlot(row + 1)][columnSlot(column)];
}

void ScanTableModel::notifyAllChanged()
{
    Q_EMIT dataChanged(index(0, 0), index(kRowsPerBlock - 1, ColumnCount - 1));
}
