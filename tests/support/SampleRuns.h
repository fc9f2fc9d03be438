#pragma once

#include "HistoryRun.h"

// A GO/NG run for a history test, of one step whose channel 1 has the run's verdict; the id ends
// in `number`, so that ids sort as their numbers do.
inline HistoryRun SampleRun(int number, const QString& recorder, const QString& serial,
                            const QDateTime& started, const QString& verdict, bool stopped = false)
{
    HistoryRun run;
    run.id = QStringLiteral("00000000-0000-0000-0000-%1").arg(number, 12, 10, QLatin1Char('0'));
    run.startedUtc = started;
    run.endedUtc = started.addSecs(5);
    run.recorderName = recorder;
    run.serialNumber = serial;
    run.operatorName = QStringLiteral("op");
    run.station = QStringLiteral("bench-1");
    run.verdict = verdict;
    run.stopped = stopped;
    run.rows = {{1, 1, 5.0, 0.5, 1.0, 0.2, verdict},
                {1, 2, std::nullopt, std::nullopt, std::nullopt, std::nullopt, QString()}};
    return run;
}
