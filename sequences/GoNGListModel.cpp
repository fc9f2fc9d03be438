/*
 * Serves the GO/NG list through RecordListModel. Setting and limit texts come from each step's
 * TGoNGStep record, and each channel's reading sits in the step's results. The runner writes
 * readings with setReading and empties them with clearReadings, and rowText turns them into the
 * Measured and Verdict cells through resultOf.
 */
#include "GoNGListModel.h"

#include "NumberText.h"
#include "SequenceCells.h"

GoNGResult resultOf(const std::optional<GoNGReading>& reading)
{
    if (!reading)
        return {};
    // A reading without a current still has a verdict: measured stays empty, and pass, which
    // GoNGReading::none() leaves false, gives NoPass.
    return {reading->current ? formatGeneralLocal(*reading->current) : QString(),
            reading->pass ? QStringLiteral("Pass") : QStringLiteral("NoPass")};
}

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

GoNGLimits GoNGListModel::limits(int step, int channel) const
{
    return {ParseReplyNumber(upperLimit(step, channel)),
            ParseReplyNumber(lowerLimit(step, channel))};
}

// All three texts must take part, so one empty limit leaves the channel unjudged in every step of
// a run.
bool GoNGListModel::isJudged(int step, int channel) const
{
    return takesPart(setting(step, channel)) && takesPart(upperLimit(step, channel)) &&
           takesPart(lowerLimit(step, channel));
}

std::optional<GoNGReading> GoNGListModel::reading(int step, int channel) const
{
    return this->step(step).results[channelSlot(channel)];
}

void GoNGListModel::setReading(int step, int channel, const std::optional<GoNGReading>& reading)
{
    this->step(step).results[channelSlot(channel)] = reading;
    // Each step spans one row per channel. The changed range Measured..Verdict also covers the
    // Max, Min and Time columns between them.
    const int row = firstRow(step) + channelIndex(channel);
    Q_EMIT dataChanged(index(row, MeasuredColumn), index(row, VerdictColumn));
}

void GoNGListModel::clearReadings()
{
    for (int index = 0; index < stepCount(); ++index)
        step(index).results = {};
    // With no steps there are no rows and index(rowCount() - 1, ...) would not exist, so nothing
    // is signalled.
    if (stepCount() > 0)
        Q_EMIT dataChanged(index(0, MeasuredColumn), index(rowCount() - 1, VerdictColumn));
}

GoNGResult GoNGListModel::result(int step, int channel) const
{
    return resultOf(reading(step, channel));
}

QString GoNGListModel::rowText(int column, int step, int channel) const
{
    if (column == MeasuredColumn)
        return result(step, channel).measured;
    if (column == VerdictColumn)
        return result(step, channel).verdict;
    return RecordListModel::rowText(column, step, channel);
}
