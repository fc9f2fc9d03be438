/*
 * Copies a list's typed texts, judged flags and readings into plain rows, so the run record no
 * longer depends on the list.
 */
#include "GoNGRunRecord.h"

QVector<GoNGRunRecord::Row> GoNGRunRecord::rowsOf(const GoNGListModel& list)
{
    QVector<Row> rows;
    rows.reserve(list.stepCount() * kChannelCount);
    for (int step = 0; step < list.stepCount(); ++step) {
        for (const int channel : kChannels)
            rows.append({step, channel, list.setting(step, channel), list.upperLimit(step, channel),
                         list.lowerLimit(step, channel), list.isJudged(step, channel),
                         list.reading(step, channel)});
    }
    return rows;
}
