/*
 * Builds the history record of one GO/NG run. begin resets the record and stamps names and the
 * start time. While capturing, judged stores the verdict rule's results keyed by step and channel.
 * finish then walks every step and channel of the list, one row each, joining the list's setting
 * and limit cells with the stored judgements. loginName and stationName give the defaults for
 * operator and station.
 */
#include "GoNGRunCapture.h"

#include "GoNGListModel.h"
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
    // Removes every NUL, not only a trailing one.
    return text.remove(QChar(0));
}

} // namespace

GoNGRunCapture::GoNGRunCapture(QString operatorName, QString station)
    : m_operatorName(std::move(operatorName)), m_station(std::move(station))
{
}

QString GoNGRunCapture::loginName()
{
    // The first non-empty variable wins: the Unix ones first, then the one Windows sets.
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

QString GoNGRunCapture::stationName()
{
    return QSysInfo::machineHostName();
}

void GoNGRunCapture::begin(const QString& recorderName, const QString& serialNumber,
                           const QDateTime& startedUtc)
{
    // A fresh record, so nothing carries over from the previous run's id, rows or times.
    m_run = HistoryRun();
    m_run.startedUtc = startedUtc.toUTC();
    m_run.recorderName = stored(recorderName);
    m_run.serialNumber = stored(serialNumber);
    m_run.operatorName = m_operatorName;
    m_run.station = m_station;
    // Cleared so that a judgement of an earlier run never matches a key of this one.
    m_judged.clear();
    m_capturing = true;
}

void GoNGRunCapture::judged(int step, int channel, double current, bool pass)
{
    // Judgements arriving outside begin..finish are dropped.
    if (m_capturing)
        m_judged.insert(key(step, channel), {current, pass});
}

HistoryRun GoNGRunCapture::finish(const GoNGListModel& list, bool completed,
                                  const QDateTime& endedUtc)
{
    m_capturing = false;
    // Copied, so every finish gives its own run with a new id.
    HistoryRun run = m_run;
    run.id = newRunId();
    run.endedUtc = endedUtc.toUTC();
    run.stopped = !completed;
    for (int step = 0; step < list.stepCount(); ++step) {
        for (const int channel : kChannels) {
            HistoryRow row;
            row.step = step + 1;
            row.channel = channel;
            row.settingVolts = cellNumber(list.setting(step, channel));
            row.upperLimitAmperes = cellNumber(list.upperLimit(step, channel));
            row.lowerLimitAmperes = cellNumber(list.lowerLimit(step, channel));
            // Key of step 2, channel 3: 2 * 3 + 2 = 8, unique per cell.
            const auto judgement = m_judged.constFind(key(step, channel));
            // A judged row takes its current and verdict. Otherwise a completed run marks a
            // no-current reading as not passing. A stopped run leaves unreached rows without a
            // verdict.
            if (judgement != m_judged.constEnd()) {
                row.measuredAmperes = judgement->current;
                row.verdict =
                    QLatin1String(judgement->pass ? HistoryRun::kPass : HistoryRun::kNoPass);
            } else if (const std::optional<GoNGReading> reading = list.reading(step, channel);
                       completed && reading && !reading->current) {
                // the run found no reading at the step's setting: a unit not measured fails
                row.verdict = QLatin1String(HistoryRun::kNoPass);
            }
            run.rows.append(row);
        }
    }
    // The run's verdict is derived only after every row is in place.
    run.verdict = overallVerdict(run.rows);
    return run;
}
