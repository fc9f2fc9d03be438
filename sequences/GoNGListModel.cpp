#include "GoNGListModel.h"

#include "SequenceCells.h"

namespace {

size_t Slot(int channel)
{
    return static_cast<size_t>(channel - 1);
}

} // namespace

GoNGListModel::GoNGListModel(QObject* parent)
    : RecordListModel(ColumnCount, TimeColumn,
                      {{SettingColumn, &TGoNGStep::Setting},
                       {MaxColumn, &TGoNGStep::Max},
                       {MinColumn, &TGoNGStep::Min}},
                      parent)
{
}

QString GoNGListModel::setting(int step, int channel) const
{
    return fieldText(&TGoNGStep::Setting, step, channel);
}

QString GoNGListModel::upperLimit(int step, int channel) const
{
    return fieldText(&TGoNGStep::Max, step, channel);
}

QString GoNGListModel::lowerLimit(int step, int channel) const
{
    return fieldText(&TGoNGStep::Min, step, channel);
}

bool GoNGListModel::isJudged(int step, int channel) const
{
    return TakesPart(setting(step, channel)) && TakesPart(upperLimit(step, channel)) &&
           TakesPart(lowerLimit(step, channel));
}

GoNGResult GoNGListModel::result(int step, int channel) const
{
    return m_results.at(step)[Slot(channel)];
}

void GoNGListModel::setResult(int step, int channel, const GoNGResult& result)
{
    m_results[step][Slot(channel)] = result;
    const int row = firstRow(step) + channel - 1;
    Q_EMIT dataChanged(index(row, MeasuredColumn), index(row, VerdictColumn));
}

QString GoNGListModel::rowText(int column, int step, int channel) const
{
    if (column == MeasuredColumn)
        return result(step, channel).measured;
    if (column == VerdictColumn)
        return result(step, channel).verdict;
    return RecordListModel::rowText(column, step, channel);
}

void GoNGListModel::insertRecord(int step)
{
    RecordListModel::insertRecord(step);
    m_results.insert(step, {});
}

void GoNGListModel::removeRecord(int step)
{
    RecordListModel::removeRecord(step);
    m_results.remove(step);
}
