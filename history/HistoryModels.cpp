#include "HistoryModels.h"

#include "NumberText.h"

#include <QCoreApplication>
#include <QLocale>

namespace {

QString Tr(const char* text)
{
    return QCoreApplication::translate("HistoryModels", text);
}

QVariant Header(const char* const titles[], int count, int section, Qt::Orientation orientation,
                int role)
{
    if (orientation != Qt::Horizontal || role != Qt::DisplayRole || section < 0 || section >= count)
        return {};
    return Tr(titles[section]);
}

QString Count(qint64 value)
{
    return QLocale().toString(value);
}

// a value the step does not give shows as "N", as in the GO/NG list
QString ListValue(const std::optional<double>& value)
{
    return value ? FormatGeneralLocal(*value) : QStringLiteral("N");
}

} // namespace

// HistoryRunsModel

int HistoryRunsModel::rowCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : int(m_runs.size());
}

int HistoryRunsModel::columnCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : ColumnCount;
}

QString HistoryRunsModel::timeText(const QDateTime& utc)
{
    return utc.toLocalTime().toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"));
}

QVariant HistoryRunsModel::data(const QModelIndex& index, int role) const
{
    if (role != Qt::DisplayRole || !index.isValid() || index.row() >= m_runs.size())
        return {};
    const HistoryRun& run = m_runs.at(index.row());
    switch (index.column()) {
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
        return run.stopped ? Tr("Stopped") : QString();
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

QVariant HistoryRunsModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    static const char* const titles[ColumnCount] = {
        QT_TRANSLATE_NOOP("HistoryModels", "Started"),
        QT_TRANSLATE_NOOP("HistoryModels", "Ended"),
        QT_TRANSLATE_NOOP("HistoryModels", "Recorder name"),
        QT_TRANSLATE_NOOP("HistoryModels", "Serial number"),
        QT_TRANSLATE_NOOP("HistoryModels", "Verdict"),
        QT_TRANSLATE_NOOP("HistoryModels", "Stopped"),
        QT_TRANSLATE_NOOP("HistoryModels", "Operator"),
        QT_TRANSLATE_NOOP("HistoryModels", "Station"),
        QT_TRANSLATE_NOOP("HistoryModels", "Run id")};
    return Header(titles, ColumnCount, section, orientation, role);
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
    beginResetModel();
    m_runs.clear();
    m_more = true;
    m_asked = true; // the search reads the first page itself
    endResetModel();
}

void HistoryRunsModel::appendPage(const QVector<HistoryRun>& runs, bool more)
{
    m_asked = false;
    m_more = more;
    if (runs.isEmpty())
        return;
    const int first = int(m_runs.size());
    beginInsertRows(QModelIndex(), first, first + int(runs.size()) - 1);
    m_runs += runs;
    endInsertRows();
}

void HistoryRunsModel::endPaging()
{
    m_more = false;
    m_asked = false;
}

std::optional<RunKey> HistoryRunsModel::nextPageKey() const
{
    if (m_runs.isEmpty())
        return std::nullopt;
    const HistoryRun& last = m_runs.constLast();
    return RunKey{last.startedUtc.toMSecsSinceEpoch(), last.id};
}

// HistoryYieldModel

int HistoryYieldModel::rowCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : int(m_names.size()) + (showsTotal() ? 1 : 0);
}

int HistoryYieldModel::columnCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : ColumnCount;
}

QVariant HistoryYieldModel::data(const QModelIndex& index, int role) const
{
    if (!index.isValid() || index.row() >= rowCount())
        return {};
    if (role == Qt::TextAlignmentRole && index.column() != RecorderColumn)
        return int(Qt::AlignRight | Qt::AlignVCenter);
    if (role != Qt::DisplayRole)
        return {};
    const RecorderYield& row = index.row() < m_names.size() ? m_names.at(index.row()) : m_total;
    switch (index.column()) {
    case RecorderColumn:
        return row.recorderName;
    case RunsColumn:
        return Count(row.runs);
    case StoppedColumn:
        return Count(row.stopped);
    case JudgedColumn:
        return Count(row.judged);
    case PassedColumn:
        return Count(row.passed);
    case YieldColumn: {
        const std::optional<double> percent = row.yieldPercent();
        return percent ? QLocale().toString(*percent, 'f', 1) : QString();
    }
    default:
        return {};
    }
}

QVariant HistoryYieldModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    static const char* const titles[ColumnCount] = {
        QT_TRANSLATE_NOOP("HistoryModels", "Recorder name"),
        QT_TRANSLATE_NOOP("HistoryModels", "Runs"),
        QT_TRANSLATE_NOOP("HistoryModels", "Stopped"),
        QT_TRANSLATE_NOOP("HistoryModels", "Judged"),
        QT_TRANSLATE_NOOP("HistoryModels", "Passed"),
        QT_TRANSLATE_NOOP("HistoryModels", "Yield (%)")};
    return Header(titles, ColumnCount, section, orientation, role);
}

void HistoryYieldModel::setYields(const QVector<RecorderYield>& yields)
{
    beginResetModel();
    m_names = yields;
    m_total = {Tr("All"), 0, 0, 0, 0};
    for (const RecorderYield& name : yields) {
        m_total.runs += name.runs;
        m_total.stopped += name.stopped;
        m_total.judged += name.judged;
        m_total.passed += name.passed;
    }
    endResetModel();
}

// HistoryRowsModel

int HistoryRowsModel::rowCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : int(m_rows.size());
}

int HistoryRowsModel::columnCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : ColumnCount;
}

QVariant HistoryRowsModel::data(const QModelIndex& index, int role) const
{
    if (role != Qt::DisplayRole || !index.isValid() || index.row() >= m_rows.size())
        return {};
    const HistoryRow& row = m_rows.at(index.row());
    switch (index.column()) {
    case StepColumn:
        return row.step;
    case ChannelColumn:
        return QStringLiteral("CH%1").arg(row.channel);
    case SettingColumn:
        return ListValue(row.settingVolts);
    case MeasuredColumn:
        return row.measuredAmperes ? FormatGeneralLocal(*row.measuredAmperes) : QString();
    case MaxColumn:
        return ListValue(row.upperLimitAmperes);
    case MinColumn:
        return ListValue(row.lowerLimitAmperes);
    case VerdictColumn:
        return row.verdict;
    default:
        return {};
    }
}

QVariant HistoryRowsModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    static const char* const titles[ColumnCount] = {
        QT_TRANSLATE_NOOP("HistoryModels", "Step"),
        QT_TRANSLATE_NOOP("HistoryModels", "Channel"),
        QT_TRANSLATE_NOOP("HistoryModels", "Setting (V)"),
        QT_TRANSLATE_NOOP("HistoryModels", "Measured (A)"),
        QT_TRANSLATE_NOOP("HistoryModels", "Max (A)"),
        QT_TRANSLATE_NOOP("HistoryModels", "Min (A)"),
        QT_TRANSLATE_NOOP("HistoryModels", "Verdict")};
    return Header(titles, ColumnCount, section, orientation, role);
}

void HistoryRowsModel::setRows(const QVector<HistoryRow>& rows)
{
    beginResetModel();
    m_rows = rows;
    endResetModel();
}
