/*
 * Builds a judged GO/NG list by taking the model's defaults, growing it to `steps` steps and
 * giving each row its setting and, for Pass or NoPass, a reading. It then saves the list through
 * GoNGResultStore and returns the table's path.
 */
#include "RecordedResults.h"

#include "GoNGListModel.h"
#include "GoNGResultStore.h"

#include <QDir>

QString RecordResults(const QString& programDir, const QString& recorderName, int steps,
                      const QStringList& verdicts, bool channel3Untested)
{
    GoNGListModel list;
    list.SetDefaults();
    for (int step = 1; step < steps; ++step)
        list.appendStep();
    for (int row = 0; row < list.rowCount(); ++row) {
        // Rows go three to a step. Row 4, for example, is step 1, channel 2, with setting "V5" and
        // current 0.5.
        const int step = row / 3;
        const int channel = row % 3 + 1;
        list.setData(list.index(row, GoNGListModel::SettingColumn),
                     QStringLiteral("V%1").arg(row + 1));
        if (channel == 3 && channel3Untested)
            list.setData(list.index(row, GoNGListModel::MaxColumn), QStringLiteral("N"));
        const QString verdict = verdicts.at(row % verdicts.size());
        if (verdict == QLatin1String("Pass") || verdict == QLatin1String("NoPass"))
            list.setReading(step, channel,
                            GoNGReading{(row + 1) / 10.0, verdict == QLatin1String("Pass")});
    }
    // A non-empty reply from SaveGoNGResults is an error, so "" is returned.
    if (!GoNGResultStore::SaveGoNGResults(programDir, recorderName, list).isEmpty())
        return {};
    return QDir(GoNGResultStore::resultFolder(programDir))
        .filePath(GoNGResultStore::tableFileName(recorderName));
}
