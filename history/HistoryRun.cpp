/*
 * Compares runs and rows field by field, derives a run's overall verdict from its rows, and makes
 * new run ids as random UUIDs without braces.
 */
#include "HistoryRun.h"

#include <QUuid>

bool HistoryRow::operator==(const HistoryRow& other) const
{
    return step == other.step && channel == other.channel && settingVolts == other.settingVolts &&
           measuredAmperes == other.measuredAmperes &&
           upperLimitAmperes == other.upperLimitAmperes &&
           lowerLimitAmperes == other.lowerLimitAmperes && verdict == other.verdict;
}

bool HistoryRun::operator==(const HistoryRun& other) const
{
    return id == other.id && startedUtc == other.startedUtc && endedUtc == other.endedUtc &&
           recorderName == other.recorderName && serialNumber == other.serialNumber &&
           operatorName == other.operatorName && station == other.station &&
           verdict == other.verdict && stopped == other.stopped && rows == other.rows;
}

QString overallVerdict(const QVector<HistoryRow>& rows)
{
    bool judged = false;
    for (const HistoryRow& row : rows) {
        // A row counts as judged only with a setting and both limits present; any other row never
        // affects the overall verdict.
        if (!row.settingVolts || !row.upperLimitAmperes || !row.lowerLimitAmperes)
            continue;
        judged = true;
        // The first judged row whose verdict is not exactly Pass, an empty one included, decides
        // NoPass at once: rows Pass and "" give NoPass.
        if (row.verdict != QLatin1String(HistoryRun::kPass))
            return QLatin1String(HistoryRun::kNoPass);
    }
    return judged ? QLatin1String(HistoryRun::kPass) : QString();
}

QString newRunId()
{
    return QUuid::createUuid().toString(QUuid::WithoutBraces);
}
