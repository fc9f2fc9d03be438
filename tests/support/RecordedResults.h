#pragma once

#include <QString>
#include <QStringList>

// Records a judged GO/NG list through the result store, as a completed run does, and returns the
// table file's path, or "" when the store failed. The list has `steps` steps; row r (from 1) has
// the setting "V<r>", the limits 1 and 0, the measured current r / 10 ("0.1", "0.2", ...) and the
// verdict verdicts[(r - 1) % verdicts.size()]; any
// verdict but "Pass" and "NoPass" leaves the row without a reading (Real and Pass empty). With
// `channel3Untested` channel 3 takes part in no step, so its rows are all "3, N, N, N, N, N".
QString RecordResults(const QString& programDir, const QString& recorderName, int steps,
                      const QStringList& verdicts = {QStringLiteral("Pass")},
                      bool channel3Untested = false);
