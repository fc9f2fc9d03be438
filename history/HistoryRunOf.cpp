#include "HistoryRunOf.h"

#include "NumberText.h"
#include "SequenceCells.h"

#include <QSysInfo>

#ifdef Q_OS_UNIX
#include <pwd.h>
#include <unistd.h>
#endif

namespace {

// a cell's number as the runner reads it, or none for "N" and an empty cell
std::optional<double> cellNumber(const QString& text)
{
    if (!takesPart(text))
        return std::nullopt;
    return ParseReplyNumber(text);
}

// As typed, but without NUL characters, which a server's text cannot hold.
QString stored(QString text)
{
    return text.remove(QChar(0));
}

QString loginName()
{
    for (const char* variable : {"USER", "LOGNAME", "USERNAME"}) {
        QString name = qEnvironmentVariable(variable);
        if (!name.isEmpty())
            return name;
    }
#ifdef Q_OS_UNIX
    // a session without a login's environment (a service, a container)
    if (const passwd* account = getpwuid(geteuid()))
        return QString::fromLocal8Bit(account->pw_name);
#endif
    return {};
}

HistoryRow historyRowOf(const GoNGRunRecord::Row& row)
{
    HistoryRow stored;
    stored.step = row.step + 1;
    stored.channel = row.channel;
    stored.settingVolts = cellNumber(row.setting);
    stored.upperLimitAmperes = cellNumber(row.upperLimit);
    stored.lowerLimitAmperes = cellNumber(row.lowerLimit);
    if (row.reading) {
        stored.measuredAmperes = row.reading->current;
        stored.verdict = row.result().verdict;
    }
    return stored;
}

} // namespace

RunWorkplace RunWorkplace::ofThisSession()
{
    return {loginName(), QSysInfo::machineHostName()};
}

HistoryRun historyRunOf(const GoNGRunRecord& record, const RunWorkplace& workplace)
{
    HistoryRun run;
    run.id = newRunId();
    run.startedUtc = record.startedUtc.toUTC();
    run.endedUtc = record.endedUtc.toUTC();
    run.recorderName = stored(record.recorderName);
    run.serialNumber = stored(record.serialNumber);
    run.operatorName = workplace.operatorName;
    run.station = workplace.station;
    run.stopped = !record.completed;
    for (const GoNGRunRecord::Row& row : record.rows)
        run.rows.append(historyRowOf(row));
    run.verdict = overallVerdict(run.rows);
    return run;
}
