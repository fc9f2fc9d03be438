#include "HistoryModels.h"

#include "NumberText.h"

#include <QCoreApplication>
#include <QLocale>

namespace {

QString translated(const char* text)
{
    return QCoreApplication::translate("HistoryModels", text);
}

QString count(qint64 value)
{
    return QLocale().toString(value);
}

// a value the step does not give shows as "N", as in the GO/NG list
QString listValue(const std::optional<double>& value)
{
    return value ? formatGeneralLocal(*value) : QStringLiteral("N");
}

} // namespace

// HistoryRunsModel

HistoryRunsModel::HistoryRunsModel(QObject* parent)
    : RowTableModel({translated("Started"), translated("Ended"), translated("Recorder name"),
                     translated("Serial number"), translated("Verdict"), translated("Stopped"),
                     translated("Operator"), translated("Station"), translated("Run id")},
                    parent)
{
}

QString HistoryRunsModel::timeText(const QDateTime& utc)
{
    return utc.toLocalTime().toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"));
}

QVariant HistoryRunsModel::cell(const HistoryRun& run, int column, int role) const
{
    if (role != Qt::DisplayRole)
        return {};
    switch (column) {
    case StartedColumn:
        return timeText(run.startedUtc);
    case EndedColumn:
        return timeText(run.endedUtc);
    case RecorderColumn:
        return run.recorderName;
    case SerialColumn:
        return run.serialNumber;
    case VerdictColumn:
        return run.verdict;
    case StoppedColumn:
        return run.stopped ? translated("Stopped") : QString();
    case OperatorColumn:
        return run.operatorName;
    case StationColumn:
        return run.station;
    case RunIdColumn:
        return run.id;
    default:
        return {};
    }
}

bool HistoryRunsModel::canFetchMore(const QModelIndex& parent) const
{
    return !parent.isValid() && m_more && !m_asked;
}

void HistoryRunsModel::fetchMore(const QModelIndex& parent)
{
    if (!canFetchMore(parent))
        return;
    m_asked = true;
    Q_EMIT moreWanted();
}

void HistoryRunsModel::reset()
{
    setRows({});
    m_more = true;
    m_asked = true; // the search reads the first page itself
}

void HistoryRunsModel::appendPage(const QVector<HistoryRun>& runs, bool more)
{
    m_asked = false;
    m_more = more;
    if (runs.isEmpty())
        return;
    const int first = rowCount();
    beginInsertRows(QModelIndex(), first, first + int(runs.size()) - 1);
    m_rows += runs;
    endInsertRows();
}

void HistoryRunsModel::endPaging()
{
    m_more = false;
    m_asked = false;
}

std::optional<RunKey> HistoryRunsModel::nextPageKey() const
{
    if (m_rows.isEmpty())
        return std::nullopt;
    const HistoryRun& last = m_rows.constLast();
    return RunKey{last.startedUtc.toMSecsSinceEpoch(), last.id};
}

// HistoryYieldModel

HistoryYieldModel::HistoryYieldModel(QObject* parent)
    : RowTableModel({translated("Recorder name"), translated("Runs"), translated("Stopped"),
                     translated("Judged"), translated("Passed"), translated("Yield (%)")},
                    parent)
{
}

QVariant HistoryYieldModel::cell(const RecorderYield& row, int column, int role) const
{
    if (role == Qt::TextAlignmentRole && column != RecorderColumn)
        return int(Qt::AlignRight | Qt::AlignVCenter);
    if (role != Qt::DisplayRole)
        return {};
    switch (column) {
    case RecorderColumn:
        return row.recorderName;
    case RunsColumn:
        return count(row.runs);
    case StoppedColumn:
        return count(row.stopped);
    case JudgedColumn:
        return count(row.judged);
    case PassedColumn:
        return count(row.passed);
    case YieldColumn: {
        const std::optional<double> percent = row.yieldPercent();
        return percent ? QLocale().toString(*percent, 'f', 1) : QString();
    }
    default:
        return {};
    }
}

void HistoryYieldModel::setYields(const QVector<RecorderYield>& yields)
{
    m_names = int(yields.size());
    QVector<RecorderYield> rows = yields;
    if (yields.size() > 1) {
        RecorderYield total{translated("All"), 0, 0, 0, 0};
        for (const RecorderYield& name : yields) {
            total.runs += name.runs;
            total.stopped += name.stopped;
            total.judged += name.judged;
            total.passed += name.passed;
        }
        rows.append(total);
    }
    setRows(rows);
}

// HistoryRowsModel

HistoryRowsModel::HistoryRowsModel(QObject* parent)
    : RowTableModel({translated("Step"), translated("Channel"), translated("Setting (V)"),
                     translated("Measured (A)"), translated("Max (A)"), translated("Min (A)"),
                     translated("Verdict")},
                    parent)
{
}

QVariant HistoryRowsModel::cell(const HistoryRow& row, int column, int role) const
{
    if (role != Qt::DisplayRole)
        return {};
    switch (column) {
    case StepColumn:
        return row.step;
    case ChannelColumn:
        return QStringLiteral("CH%1").arg(row.channel);
    case SettingColumn:
        return listValue(row.settingVolts);
    case MeasuredColumn:
        return row.measuredAmperes ? formatGeneralLocal(*row.measuredAmperes) : QString();
    case MaxColumn:
        return listValue(row.upperLimitAmperes);
    case MinColumn:
        return listValue(row.lowerLimitAmperes);
    case VerdictColumn:
        return row.verdict;
    default:
        return {};
    }
}
