#pragma once

#include "HistoryDatabase.h"
#include "HistoryModels.h"
#include "JobThread.h"

#include <QObject>

#include <memory>

// Searches a run history for a view: the counts and yield per recorder name and the runs a filter
// takes, page by page as the view scrolls, and the rows of the run the operator picks. Every
// reading runs on a thread of its own, with a connection of its own, so that a large history or
// a slow server never holds up the window or the serial link; each answer comes back as the models
// change. An answer to a search that a newer one has replaced is dropped.
class HistoryBrowser : public QObject
{
    Q_OBJECT
public:
    static constexpr int kPageRuns = 500;

    // Reads runs `pageRuns` at a time.
    explicit HistoryBrowser(int pageRuns = kPageRuns, QObject* parent = nullptr);
    ~HistoryBrowser() override;

    HistoryRunsModel* runs() { return &m_runs; }
    HistoryYieldModel* yields() { return &m_yields; }
    HistoryRowsModel* rows() { return &m_rows; }

    // Searches `target` for the runs `filter` takes: their counts, and the first page of them.
    void search(const HistoryTarget& target, const HistoryFilter& filter);
    bool isSearching() const { return m_searching; }
    // Shows the rows of the run in `row` of runs().
    void showRun(int row);
    // Reads every further page of the search (for an export), reporting each.
    void loadAll();
    void cancelLoad();
    bool isLoadingAll() const { return m_loadingAll; }

Q_SIGNALS:
    // The counts and the first page have come; `error` is "" or why the search failed.
    void searched(const QString& error);
    void loadProgress(int loaded, qint64 total);
    // Every run of the search is in runs(), or the loading ended early (cancelled or failed).
    void loadFinished(bool complete, const QString& error);
    // A page or a run's rows could not be read.
    void failed(const QString& error);

private:
    void requestPage();
    void pageRead(int search, const QString& error, const QVector<HistoryRun>& runs);
    // runs `read` on the reading thread with a connection to the search's target
    void read(std::function<void(HistoryDatabase&)> read);

    HistoryRunsModel m_runs;
    HistoryYieldModel m_yields;
    HistoryRowsModel m_rows;
    const int m_pageRuns;
    HistoryTarget m_target;
    HistoryFilter m_filter;
    int m_search = 0; // counts searches, so that late answers to old ones are known
    int m_shownRun = 0;
    bool m_searching = false;
    bool m_loadingAll = false;
    // used on the reading thread only; goes before the thread is joined
    std::unique_ptr<HistoryDatabase> m_reader;
    JobThread m_jobs{QStringLiteral("GO/NG history reader")};
};
