/*
 * Reads the run history for browsing, on a job thread of its own. search fetches yields and the
 * first page of runs. Further pages are read one at a time, either as the runs model asks for them
 * or, under loadAll, all of them in order. showRun fetches one run's rows. Every job posts its
 * answer back through the outlet. The counters m_search and m_shownRun are taken when a job is
 * posted, so answers of a superseded search or selection are dropped.
 */
#include "HistoryBrowser.h"

namespace {

// how long a browser that goes waits for a reading it has cut off before leaving it behind
constexpr int kLetGoMs = 500;

} // namespace

struct HistoryBrowser::Reading
{
    Reading(HistoryBrowser* owner, int answerLimitMs)
        : answers(owner), guard(std::make_shared<ServerCallGuard>(answerLimitMs))
    {
    }

    AnswerOutlet answers;
    std::shared_ptr<ServerCallGuard> guard;
    // Reopened in read() whenever a job's target differs from the one it was opened for.
    std::unique_ptr<HistoryDatabase> database; // used on the reading thread only
};

HistoryBrowser::HistoryBrowser(int pageRuns, int answerLimitMs, QObject* parent)
    : QObject(parent), m_runs(pageRuns), m_reading(std::make_shared<Reading>(this, answerLimitMs))
{
    connect(&m_runs, &HistoryRunsModel::pageWanted, this, &HistoryBrowser::pageWanted);
}

HistoryBrowser::~HistoryBrowser()
{
    m_reading->answers.close();
    // The call in progress is cut off first, so the reset posted next can run within kLetGoMs.
    m_reading->guard->interrupt();
    // Reset by a job, so the connection ends on the thread that used it.
    m_jobs.post([reading = m_reading] { reading->database.reset(); });
    m_jobs.finish(kLetGoMs);
}

void HistoryBrowser::read(std::function<void(HistoryDatabase&)> read)
{
    // The target is captured when posting, so a job queued before a new search still reads the
    // target it was meant for.
    m_jobs.post([reading = m_reading, target = m_target, read = std::move(read)] {
        if (!reading->database || reading->database->target() != target)
            reading->database = std::make_unique<HistoryDatabase>(target, reading->guard);
        read(*reading->database);
    });
}

void HistoryBrowser::search(const HistoryTarget& target, const HistoryFilter& filter)
{
    // Bumped first, so every answer posted under an earlier search is ignored from here on.
    const int search = ++m_search;
    m_target = target;
    m_filter = filter;
    m_searching = true;
    // An export in progress ends now with loadFinished(false).
    releasePages();
    m_pageInFlight = -1;
    m_wantedPages.clear();
    m_runToShow = -1;
    m_runs.clear();
    m_yields.setYields({});
    m_rows.showRows({});
    const RunPage firstPage{std::nullopt, RunPage::Towards::Older, 0, m_runs.pageRuns()};
    read([this, reading = m_reading, search, filter, firstPage](HistoryDatabase& database) {
        QVector<RecorderYield> yields;
        QVector<HistoryRun> runs;
        QString error = database.yields(filter, &yields);
        // Runs are read only when the yields were; one error is reported for both.
        if (error.isEmpty())
            error = database.runs(filter, firstPage, &runs);
        reading->answers.post([this, search, error, yields, runs] {
            if (search != m_search)
                return;
            m_searching = false;
            if (error.isEmpty()) {
                m_yields.setYields(yields);
                m_runs.showSearch(m_yields.totalRuns(), runs);
            }
            Q_EMIT searched(error);
            // An export asked for during the search starts its page reads once the first page is
            // in.
            if (m_loadingAll)
                readNextPage();
        });
    });
}

void HistoryBrowser::pageWanted(int page)
{
    // Moving the page to the end keeps the latest request last. For example, [3, 4] becomes [4, 3]
    // when 3 is asked for again. Beyond kPagesWanted the oldest request is forgotten.
    m_wantedPages.removeOne(page);
    m_wantedPages.append(page);
    if (m_wantedPages.size() > kPagesWanted)
        m_wantedPages.removeFirst();
    readNextPage();
}

// One page is read at a time: the one asked for last, or for an export the first not read yet.
void HistoryBrowser::readNextPage()
{
    // While searching, the first page is still coming with the search; a second read must wait.
    if (m_searching || m_pageInFlight >= 0)
        return;
    const int page = nextPage();
    if (page < 0)
        return;
    m_pageInFlight = page;
    const int search = m_search;
    read([this, reading = m_reading, search, page, filter = m_filter,
          query = m_runs.query(page)](HistoryDatabase& database) {
        QVector<HistoryRun> runs;
        const QString error = database.runs(filter, query, &runs);
        reading->answers.post(
            [this, search, page, error, runs] { pageRead(search, page, error, runs); });
    });
}

int HistoryBrowser::nextPage()
{
    // An export reads pages in order and ignores scroll requests.
    if (m_loadingAll)
        return m_runs.firstMissingPage();
    while (!m_wantedPages.isEmpty()) {
        // Newest request first; pages the model already holds are skipped.
        const int page = m_wantedPages.takeLast();
        if (!m_runs.hasPage(page))
            return page;
    }
    return -1;
}

void HistoryBrowser::pageRead(int search, int page, const QString& error,
                              const QVector<HistoryRun>& runs)
{
    if (search != m_search)
        return;
    // Cleared before anything else, so readNextPage can post the next read.
    m_pageInFlight = -1;
    if (!error.isEmpty()) {
        // the page is not asked for again before the next search: the failure is told once
        Q_EMIT failed(error);
        if (m_loadingAll)
            endLoading(false, error);
        return;
    }
    m_runs.showPage(page, runs);
    // A row selected before its page arrived is shown now.
    if (m_runToShow >= 0 && m_runs.run(m_runToShow))
        showRun(m_runToShow);
    if (m_loadingAll) {
        Q_EMIT loadProgress(m_runs.runsAtHand(), m_yields.totalRuns());
        if (m_runs.firstMissingPage() < 0)
            endLoading(true, QString());
    }
    readNextPage();
}

void HistoryBrowser::showRun(int row)
{
    const int shown = ++m_shownRun;
    const HistoryRun* run = m_runs.run(row);
    // Kept only for a row in range whose run is not loaded yet; pageRead shows it later.
    m_runToShow = run || row < 0 || row >= m_runs.rowCount() ? -1 : row;
    if (!run) {
        m_rows.showRows({});
        return;
    }
    read([this, reading = m_reading, shown, id = run->id](HistoryDatabase& database) {
        QVector<HistoryRow> rows;
        const QString error = database.rows(id, &rows);
        reading->answers.post([this, shown, error, rows] {
            if (shown != m_shownRun)
                return;
            m_rows.showRows(rows);
            if (!error.isEmpty())
                Q_EMIT failed(error);
        });
    });
}

void HistoryBrowser::loadAll()
{
    if (m_loadingAll)
        return;
    m_loadingAll = true;
    m_runs.holdAllPages(true);
    // Every page is already held and no search is pending, so the export finishes at once.
    if (!m_searching && m_runs.firstMissingPage() < 0) {
        endLoading(true, QString());
        return;
    }
    Q_EMIT loadProgress(m_runs.runsAtHand(), m_yields.totalRuns());
    readNextPage();
}

void HistoryBrowser::releasePages()
{
    if (m_loadingAll)
        endLoading(false, QString());
    m_runs.holdAllPages(false);
}

void HistoryBrowser::endLoading(bool complete, const QString& error)
{
    // Cleared before the signal, so a handler may call loadAll again.
    m_loadingAll = false;
    Q_EMIT loadFinished(complete, error);
}
