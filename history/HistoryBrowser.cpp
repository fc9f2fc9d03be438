#include "HistoryBrowser.h"

HistoryBrowser::HistoryBrowser(int pageRuns, QObject* parent)
    : QObject(parent), m_pageRuns(pageRuns)
{
    connect(&m_runs, &HistoryRunsModel::moreWanted, this, &HistoryBrowser::requestPage);
}

HistoryBrowser::~HistoryBrowser()
{
    m_jobs.post([this] { m_reader.reset(); });
}

void HistoryBrowser::read(std::function<void(HistoryDatabase&)> read)
{
    m_jobs.post([this, target = m_target, read = std::move(read)] {
        if (!m_reader || m_reader->target() != target)
            m_reader = std::make_unique<HistoryDatabase>(target);
        read(*m_reader);
    });
}

void HistoryBrowser::search(const HistoryTarget& target, const HistoryFilter& filter)
{
    const int search = ++m_search;
    m_target = target;
    m_filter = filter;
    m_searching = true;
    if (m_loadingAll) {
        m_loadingAll = false;
        Q_EMIT loadFinished(false, QString());
    }
    m_runs.reset();
    m_rows.showRows({});
    read([this, search, filter, pageRuns = m_pageRuns](HistoryDatabase& database) {
        QVector<RecorderYield> yields;
        QVector<HistoryRun> runs;
        QString error = database.yields(filter, &yields);
        if (error.isEmpty())
            error = database.runs(filter, std::nullopt, pageRuns, &runs);
        QMetaObject::invokeMethod(
            this,
            [this, search, error, yields, runs] {
                if (search != m_search)
                    return;
                m_searching = false;
                m_yields.setYields(yields);
                pageRead(search, error, runs);
                Q_EMIT searched(error);
            },
            Qt::QueuedConnection);
    });
}

void HistoryBrowser::requestPage()
{
    const int search = m_search;
    read([this, search, filter = m_filter, after = m_runs.nextPageKey(),
          pageRuns = m_pageRuns](HistoryDatabase& database) {
        QVector<HistoryRun> runs;
        const QString error = database.runs(filter, after, pageRuns, &runs);
        QMetaObject::invokeMethod(
            this,
            [this, search, error, runs] {
                pageRead(search, error, runs);
                if (!error.isEmpty() && search == m_search)
                    Q_EMIT failed(error);
            },
            Qt::QueuedConnection);
    });
}

void HistoryBrowser::pageRead(int search, const QString& error, const QVector<HistoryRun>& runs)
{
    if (search != m_search)
        return;
    if (!error.isEmpty()) {
        m_runs.endPaging();
        if (m_loadingAll) {
            m_loadingAll = false;
            Q_EMIT loadFinished(false, error);
        }
        return;
    }
    m_runs.appendPage(runs, runs.size() == m_pageRuns);
    if (!m_loadingAll)
        return;
    Q_EMIT loadProgress(m_runs.rowCount(), m_yields.totalRuns());
    if (m_runs.hasMore()) {
        m_runs.fetchMore(QModelIndex());
        return;
    }
    m_loadingAll = false;
    Q_EMIT loadFinished(true, QString());
}

void HistoryBrowser::showRun(int row)
{
    if (row < 0 || row >= m_runs.rowCount()) {
        m_rows.showRows({});
        return;
    }
    const int shown = ++m_shownRun;
    read([this, shown, id = m_runs.run(row).id](HistoryDatabase& database) {
        QVector<HistoryRow> rows;
        const QString error = database.rows(id, &rows);
        QMetaObject::invokeMethod(
            this,
            [this, shown, error, rows] {
                if (shown != m_shownRun)
                    return;
                m_rows.showRows(rows);
                if (!error.isEmpty())
                    Q_EMIT failed(error);
            },
            Qt::QueuedConnection);
    });
}

void HistoryBrowser::loadAll()
{
    if (m_loadingAll)
        return;
    if (m_searching || m_runs.canFetchMore(QModelIndex()) || m_runs.hasMore()) {
        m_loadingAll = true;
        Q_EMIT loadProgress(m_runs.rowCount(), m_yields.totalRuns());
        // a page already asked for, or the search's first, carries the loading on when it comes
        m_runs.fetchMore(QModelIndex());
        return;
    }
    Q_EMIT loadFinished(true, QString());
}

void HistoryBrowser::cancelLoad()
{
    if (!m_loadingAll)
        return;
    m_loadingAll = false;
    Q_EMIT loadFinished(false, QString());
}
