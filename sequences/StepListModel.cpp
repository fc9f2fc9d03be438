/*
 * Maps the flat grid of three rows per step onto steps and channels and keeps views informed of
 * inserts, removals and edits. Row r is step r / 3 and channel r % 3 + 1. The step number is
 * derived from a step's position, so each insert or removal is followed by a dataChanged for the
 * numbers of the later steps. Between the row signals and that dataChanged, stepNumber still
 * reports the old numbers through m_movedFrom and m_moveShift. Subclasses hold the records; this
 * class only translates indexes and emits the signals.
 */
#include "StepListModel.h"

#include "SequenceCells.h"

#include <cmath>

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
    // Row 7, for example, is step 2 and channel 2.
    const int step = index.row() / kRowsPerBlock;
    const int channel = index.row() % kRowsPerBlock + 1;
    const int column = index.column();
    if (column == StepNumberColumn)
        return QString::number(stepNumber(step));
    if (column == ChannelColumn)
        return hasStartupLabels(step) ? QString::number(channel)
                                      : QStringLiteral("CH%1").arg(channel);
    if (column == m_timeColumn)
        return stepSecondsText(time(step));
    return rowText(column, step, channel);
}

bool StepListModel::setData(const QModelIndex& index, const QVariant& value, int role)
{
    // The step number and channel columns are never editable, so edits to them are refused here.
    if (role != Qt::EditRole || !(flags(index) & Qt::ItemIsEditable))
        return false;
    const int step = index.row() / kRowsPerBlock;
    const QString text = value.toString();
    if (index.column() == m_timeColumn) {
        setTime(step, stepSeconds(text));
        // The time is a block column shown on all three rows of the step, so the whole block is
        // refreshed, not only the edited cell.
        notifyTimeChanged(step);
    } else {
        setRowText(index.column(), step, index.row() % kRowsPerBlock + 1, text);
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

void StepListModel::refillEmptyFirstTime()
{
    // Only a NaN time is refilled; 0 or any other number stays as it is.
    if (stepCount() == 0 || !std::isnan(time(0)))
        return;
    setTime(0, 1.0);
    notifyTimeChanged(0);
}

void StepListModel::appendStep()
{
    insertSteps(stepCount(), 1, false);
}

void StepListModel::insertStep(int row)
{
    // Row -4 clamps to step 0; row 10 of a two-step list is step 3, which clamps to 2 and appends.
    insertSteps(qMin(qMax(row, 0) / kRowsPerBlock, stepCount()), 1, false);
}

void StepListModel::deleteStep(int row)
{
    // Keeps at least one step in the list.
    if (stepCount() <= 1 || row < 0 || row >= rowCount())
        return;
    removeSteps(row / kRowsPerBlock, 1);
}

void StepListModel::SetDefaults()
{
    // The list is emptied first so that the one step added carries the start-up labels even when
    // steps already existed.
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

void StepListModel::notifyAllChanged()
{
    // An empty list has no valid index to name.
    if (stepCount() > 0)
        Q_EMIT dataChanged(index(0, 0), index(rowCount() - 1, m_columnCount - 1));
}

void StepListModel::insertSteps(int step, int count, bool startupLabels)
{
    beginInsertRows(QModelIndex(), firstRow(step), firstRow(step + count) - 1);
    // With two steps inserted at step 1, the old step 1, now at index 3, shows 3 + 1 - 2 = 2, its
    // old number, until notifyNumbersChanged.
    m_movedFrom = step + count;
    m_moveShift = count;
    insertDefaultSteps(step, count, startupLabels);
    endInsertRows();
    notifyNumbersChanged(step + count);
}

void StepListModel::removeSteps(int step, int count)
{
    beginRemoveRows(QModelIndex(), firstRow(step), firstRow(step + count) - 1);
    // After removing two steps at step 1, the step now at index 1 shows 1 + 1 + 2 = 4, the number
    // it had at index 3.
    m_movedFrom = step;
    m_moveShift = -count;
    eraseSteps(step, count);
    endRemoveRows();
    notifyNumbersChanged(step);
}

int StepListModel::stepNumber(int step) const
{
    return step + 1 - (step >= m_movedFrom ? m_moveShift : 0);
}

void StepListModel::notifyNumbersChanged(int fromStep)
{
    // From here on numbers follow positions again, and views are told about every step from
    // fromStep to the end.
    m_moveShift = 0;
    // An append or a removal at the end leaves no later step to renumber.
    if (fromStep >= stepCount())
        return;
    Q_EMIT dataChanged(index(firstRow(fromStep), StepNumberColumn),
                       index(rowCount() - 1, StepNumberColumn));
}

void StepListModel::notifyTimeChanged(int step)
{
    Q_EMIT dataChanged(index(firstRow(step), m_timeColumn),
                       index(firstRow(step + 1) - 1, m_timeColumn));
}
