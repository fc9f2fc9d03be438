#include "StepListModel.h"

#include "NumberText.h"

StepListModel::StepListModel(int columnCount, int timeColumn, QObject* parent)
    : SequenceTableModel(parent), m_columnCount(columnCount), m_timeColumn(timeColumn)
{
}

int StepListModel::rowCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : firstRow(stepCount());
}

int StepListModel::columnCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : m_columnCount;
}

QVariant StepListModel::data(const QModelIndex& index, int role) const
{
    if (!index.isValid() || (role != Qt::DisplayRole && role != Qt::EditRole))
        return {};
    const int step = index.row() / RowsPerBlock;
    const int channel = index.row() % RowsPerBlock + 1;
    const int column = index.column();
    if (column == StepNumberColumn)
        return QString::number(m_steps.at(step).number);
    if (column == ChannelColumn)
        return m_steps.at(step).startupLabels ? QString::number(channel)
                                              : QStringLiteral("CH%1").arg(channel);
    if (column == m_timeColumn)
        return timeText(step);
    return rowText(column, step, channel);
}

bool StepListModel::setData(const QModelIndex& index, const QVariant& value, int role)
{
    if (role != Qt::EditRole || !(flags(index) & Qt::ItemIsEditable))
        return false;
    const int step = index.row() / RowsPerBlock;
    const QString text = value.toString();
    if (index.column() == m_timeColumn) {
        m_steps[step].timeText = text;
        setRecordTime(step, ParseReplyNumber(text));
        notifyTimeChanged(step);
    } else {
        copyIntoRecord(index.column(), step, index.row() % RowsPerBlock + 1, text);
        Q_EMIT dataChanged(index, index);
    }
    return true;
}

Qt::ItemFlags StepListModel::flags(const QModelIndex& index) const
{
    if (!index.isValid())
        return Qt::NoItemFlags;
    const Qt::ItemFlags shown = Qt::ItemIsEnabled | Qt::ItemIsSelectable;
    const bool editable = index.column() == m_timeColumn || isRecordColumn(index.column());
    return editable ? shown | Qt::ItemIsEditable : shown;
}

bool StepListModel::isBlockColumn(int column) const
{
    return column == StepNumberColumn || column == m_timeColumn;
}

void StepListModel::RefillEmptyFirstTime()
{
    if (m_steps.isEmpty() || !m_steps.first().timeText.isEmpty())
        return;
    m_steps.first().timeText = QStringLiteral("1");
    notifyTimeChanged(0);
}

void StepListModel::Append()
{
    insertSteps(stepCount(), 1, false);
}

void StepListModel::Insert(int row)
{
    insertSteps(qMin(qMax(row, 0) / RowsPerBlock, stepCount()), 1, false);
}

void StepListModel::Delete(int row)
{
    if (stepCount() <= 1 || row < 0 || row >= rowCount())
        return;
    removeSteps(row / RowsPerBlock, 1);
}

void StepListModel::SetDefaults()
{
    setStepCount(0);
    insertSteps(0, 1, true);
}

void StepListModel::setStepCount(int count)
{
    if (count < stepCount())
        removeSteps(count, stepCount() - count);
    else if (count > stepCount())
        insertSteps(stepCount(), count - stepCount(), false);
}

void StepListModel::showLoadedSteps()
{
    for (int step = 0; step < stepCount(); ++step)
        m_steps[step] = {step + 1, false, FormatGeneralLocal(recordTime(step))};
    if (stepCount() > 0)
        Q_EMIT dataChanged(index(0, 0), index(rowCount() - 1, m_columnCount - 1));
}

void StepListModel::insertSteps(int step, int count, bool startupLabels)
{
    beginInsertRows(QModelIndex(), firstRow(step), firstRow(step + count) - 1);
    for (int added = step; added < step + count; ++added) {
        insertRecord(added);
        m_steps.insert(added, {added + 1, startupLabels, FormatGeneralLocal(recordTime(added))});
    }
    endInsertRows();
    RenumberSteps(step + count);
}

void StepListModel::removeSteps(int step, int count)
{
    beginRemoveRows(QModelIndex(), firstRow(step), firstRow(step + count) - 1);
    for (int removed = 0; removed < count; ++removed)
        removeRecord(step);
    m_steps.remove(step, count);
    endRemoveRows();
    RenumberSteps(step);
}

void StepListModel::RenumberSteps(int fromStep)
{
    if (fromStep >= stepCount())
        return;
    for (int step = fromStep; step < stepCount(); ++step)
        m_steps[step].number = step + 1;
    Q_EMIT dataChanged(index(firstRow(fromStep), StepNumberColumn),
                       index(rowCount() - 1, StepNumberColumn));
}

void StepListModel::notifyTimeChanged(int step)
{
    Q_EMIT dataChanged(index(firstRow(step), m_timeColumn),
                       index(firstRow(step + 1) - 1, m_timeColumn));
}
