#pragma once

#include "HistoryDatabase.h"
#include "HistoryModels.h"
#include "JobThread.h"

#include <QObject>

#include <memory>

// Searches a run history for a view: the counts and yield per recorder name and the runs a filter
// takes, a page at a time as the view shows them, and the rows of the run the operator picks.
// Every reading runs on a thread of its own, with a connection of its own, so that a large
// history or a slow server never holds up the window or the serial link; each answer comes back
// as the models change. An answer to a search that a newer one has replaced is dropped. On a
// server each reading is given up once it has waited the answer limit; a browser that goes cuts
// off the reading in flight.
class HistoryBrowser : public QObject
{
    Q_OBJECT
public:
    static constexpr int kPageRuns = 500;
    // the pages last asked for that are read; a view scrolled past others no longer shows them
    static constexpr int kPagesWanted = 4;

    // Reads runs `pageRuns` at a time; a server that gives no answer within `answerLimitMs` is
    // given up.
    explicit HistoryBrowser(int pageRuns = kPageRuns, int answerLimitMs = kServerAnswerLimitMs,
                            QObject* parent = nullptr);
    ~HistoryBrowser() override;

    HistoryRunsModel* runs() { return &m_runs; }
    HistoryYieldModel* yields() { return &m_yields; }
    HistoryRowsModel* rows() { return &m_rows; }

    // Searches `target` for the runs `filter` takes: their counts, and the first page of them.
    // The models show nothing until the answer comes.
    void search(const HistoryTarget& target, const HistoryFilter& filter);
    bool isSearching() const { return m_searching; }
    // Shows the rows of the run in `row` of runs(), once its page is at hand.
    void showRun(int row);
    // Reads every page of the search and holds them (for an export), reporting each.
    void loadAll();
    // Ends loadAll(): the pages used last are kept again, the others let go.
    void releasePages();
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
    struct Reading;

    void pageWanted(int page);
    void readNextPage();
    int nextPage();
    void pageRead(int search, int page, const QString& error, const QVector<HistoryRun>& runs);
    void endLoading(bool complete, const QString& error);
    // runs `read` on the reading thread with a connection to the search's target
    void read(std::function<void(HistoryDatabase&)> read);

    HistoryRunsModel m_runs;
    HistoryYieldModel m_yields;
    HistoryRowsModel m_rows;
    HistoryTarget m_target;
    HistoryFilter m_filter;
    int m_search = 0; // counts searches, so that late answers to old ones are known
    int m_shownRun = 0;
    int m_runToShow = -1; // picked before its page came
    bool m_searching = false;
    bool m_loadingAll = false;
    int m_pageInFlight = -1;
    QVector<int> m_wantedPages; // asked for last at the end
    // shared with the reading thread's jobs, which may outlive this object when let go
    std::shared_ptr<Reading> m_reading;
    JobThread m_jobs{QStringLiteral("GO/NG history reader")};
};
