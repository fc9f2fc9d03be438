/*
 * Supplies the history's three tables: a paged list of runs, the counts and yield per recorder
 * name with a totals row, and the rows of one run. The runs model keeps only a row count and a
 * hash of pages. data() asks once through pageWanted for a page not at hand; query() tells the
 * reader how to reach that page most cheaply; showPage() stores the page and lets the least
 * recently read pages go beyond kPagesKept. showSearch() and clear() start over, dropping the
 * pages and the pending asks.
 */
#include "HistoryModels.h"

#include "NumberText.h"

#include <QCoreApplication>
#include <QLocale>

#include <climits>

namespace {

// The texts of this file, translated in the context "HistoryModels".
struct Texts
{
    Q_DECLARE_TR_FUNCTIONS(HistoryModels)
};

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

HistoryRunsModel::HistoryRunsModel(int pageRuns, QObject* parent)
    : TitledTableModel({Texts::tr("Started"), Texts::tr("Ended"), Texts::tr("Recorder name"),
                        Texts::tr("Serial number"), Texts::tr("Verdict"), Texts::tr("Stopped"),
                        Texts::tr("Operator"), Texts::tr("Station"), Texts::tr("Run id")},
                       parent),
      m_pageRuns(pageRuns)
{
}

QString HistoryRunsModel::timeText(const QDateTime& utc)
{
    return utc.toLocalTime().toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"));
}

int HistoryRunsModel::rowCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : m_rows;
}

QVariant HistoryRunsModel::data(const QModelIndex& index, int role) const
{
    if (!index.isValid() || index.row() >= m_rows)
        return {};
    // Row r is place r % m_pageRuns of page r / m_pageRuns; with 100 runs a page, row 250 is place
    // 50 of page 2.
    const int page = index.row() / m_pageRuns;
    const auto found = m_pages.constFind(page);
    if (found == m_pages.constEnd()) {
        // m_asked keeps a page from being asked for again at every repaint; showPage, clear and
        // showSearch take it out again.
        if (!m_asked.contains(page)) {
            m_asked.insert(page);
            // reading the page happens elsewhere, later: nothing here changes meanwhile
            Q_EMIT const_cast<HistoryRunsModel*>(this)->pageWanted(page);
        }
        return {};
    }
    // Each read stamps the page with a rising counter, so letPagesGo drops the pages read longest
    // ago.
    found->lastUsed = ++m_useClock;
    const int inPage = index.row() % m_pageRuns;
    // A page read short, as when runs were removed since the count, leaves its last rows empty.
    if (inPage >= found->runs.size())
        return {};
    return cell(found->runs.at(inPage), index.column(), role);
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
        return run.stopped ? Texts::tr("Stopped") : QString();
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

void HistoryRunsModel::clear()
{
    beginResetModel();
    m_rows = 0;
    // Pages and pending asks go with the rows, so no page of an earlier search shows or blocks a
    // new ask.
    m_pages.clear();
    m_asked.clear();
    endResetModel();
}

void HistoryRunsModel::showSearch(qint64 total, const QVector<HistoryRun>& firstPage)
{
    beginResetModel();
    m_pages.clear();
    m_asked.clear();
    // The counts and the list are read apart: a first page shorter than a page is the whole
    // list, whatever was counted.
    const qint64 rows =
        firstPage.size() < m_pageRuns ? firstPage.size() : qMax<qint64>(total, firstPage.size());
    // With 100 runs a page: total 500 and a first page of 100 give 500 rows; total 500 and a first
    // page of 40 give 40; total 20 and a first page of 100 give 100. The count is clamped because
    // views count rows in int.
    m_rows = int(qMin<qint64>(rows, INT_MAX));
    if (m_rows > 0)
        m_pages.insert(0, {firstPage, ++m_useClock});
    endResetModel();
}

void HistoryRunsModel::showPage(int page, const QVector<HistoryRun>& runs)
{
    if (page < 0 || page * qint64(m_pageRuns) >= m_rows)
        return;
    m_asked.remove(page);
    // Runs beyond the page's size are cut off; the page gets the newest stamp before letPagesGo
    // runs, so it is never the one let go.
    m_pages.insert(page, {runs.mid(0, pageSize(page)), ++m_useClock});
    letPagesGo();
    const int first = page * m_pageRuns;
    // Only the page's own rows repaint; with 250 rows and 100 a page, page 2 covers rows 200 to
    // 249.
    Q_EMIT dataChanged(index(first, 0), index(first + pageSize(page) - 1, columnCount() - 1));
}

int HistoryRunsModel::pageSize(int page) const
{
    // 250 rows at 100 a page give 100, 100 and 50 for pages 0 to 2, and 0 for any page past the
    // end.
    return qBound(0, m_rows - page * m_pageRuns, m_pageRuns);
}

// A page that came back short (runs removed since the count) is no place to count from.
bool HistoryRunsModel::isComplete(const Page& page, int number) const
{
    return page.runs.size() == pageSize(number);
}

int HistoryRunsModel::firstMissingPage() const
{
    // Rounds up: 250 rows at 100 a page make 3 pages.
    const int pages = (m_rows + m_pageRuns - 1) / m_pageRuns;
    for (int page = 0; page < pages; ++page) {
        if (!m_pages.contains(page))
            return page;
    }
    return -1;
}

int HistoryRunsModel::runsAtHand() const
{
    int runs = 0;
    for (const Page& page : m_pages)
        runs += int(page.runs.size());
    return runs;
}

RunPage HistoryRunsModel::query(int page) const
{
    // The least skip wins among: from the newest run, from the oldest, and from each other
    // complete page. E.g. 1000 rows, 100 a page, page 7, page 5 at hand: from the newest skips
    // 700, from the oldest 200, from page 5's last run towards older runs 100.
    const qint64 first = qint64(page) * m_pageRuns;
    const int limit = pageSize(page);
    const qint64 end = first + limit;
    // from the newest run, or from the oldest
    RunPage best{std::nullopt, RunPage::Towards::Older, first, limit};
    if (m_rows - end < best.skip)
        best = {std::nullopt, RunPage::Towards::Newer, m_rows - end, limit};
    for (auto at = m_pages.constBegin(); at != m_pages.constEnd(); ++at) {
        const int number = at.key();
        // The page itself, a short page and an empty page give no run to count from.
        if (number == page || !isComplete(at.value(), number) || at->runs.isEmpty())
            continue;
        const bool before = number < page;
        // A page before this one is read past from its last, oldest run towards older runs; a page
        // after it from its first, newest run towards newer ones.
        const HistoryRun& from = before ? at->runs.constLast() : at->runs.constFirst();
        const qint64 skip =
            before ? first - (qint64(number) + 1) * m_pageRuns : qint64(number) * m_pageRuns - end;
        if (skip < best.skip)
            best = {RunKey{from.startedUtc.toMSecsSinceEpoch(), from.id},
                    before ? RunPage::Towards::Older : RunPage::Towards::Newer, skip, limit};
    }
    return best;
}

const HistoryRun* HistoryRunsModel::run(int row) const
{
    if (row < 0 || row >= m_rows)
        return nullptr;
    const auto found = m_pages.constFind(row / m_pageRuns);
    if (found == m_pages.constEnd() || row % m_pageRuns >= found->runs.size())
        return nullptr;
    return &found->runs.at(row % m_pageRuns);
}

void HistoryRunsModel::holdAllPages(bool hold)
{
    m_holdAll = hold;
    letPagesGo();
}

// The pages used longest ago go first.
void HistoryRunsModel::letPagesGo()
{
    // Removes one least recently read page per pass until at most kPagesKept remain; while all are
    // held, none goes.
    while (!m_holdAll && m_pages.size() > kPagesKept) {
        auto oldest = m_pages.begin();
        for (auto at = m_pages.begin(); at != m_pages.end(); ++at) {
            if (at->lastUsed < oldest->lastUsed)
                oldest = at;
        }
        m_pages.erase(oldest);
    }
}

// HistoryYieldModel

HistoryYieldModel::HistoryYieldModel(QObject* parent)
    : RowTableModel({Texts::tr("Recorder name"), Texts::tr("Runs"), Texts::tr("Stopped"),
                     Texts::tr("Judged"), Texts::tr("Passed"), Texts::tr("Yield (%)")},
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
        // Without a judged run the cell stays empty; otherwise one decimal, e.g. 45 passed of 60
        // judged shows 75.0.
        return percent ? QLocale().toString(*percent, 'f', 1) : QString();
    }
    default:
        return {};
    }
}

void HistoryYieldModel::setYields(const QVector<RecorderYield>& yields)
{
    // m_names lets yields() return the per-name rows without the totals row appended below them.
    m_names = int(yields.size());
    QVector<RecorderYield> rows = yields;
    // With one name a totals row would repeat it, so there is none; totalRuns() then reads that
    // name's own row, which holds the same count.
    if (yields.size() > 1) {
        RecorderYield total{Texts::tr("All"), 0, 0, 0, 0};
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
    : RowTableModel({Texts::tr("Step"), Texts::tr("Channel"), Texts::tr("Setting (V)"),
                     Texts::tr("Measured (A)"), Texts::tr("Max (A)"), Texts::tr("Min (A)"),
                     Texts::tr("Verdict")},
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
        // An unmeasured current shows empty, whereas an absent setting or limit shows N.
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
