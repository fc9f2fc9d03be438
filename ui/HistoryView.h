#pragma once

#include "HistoryBrowser.h"

#include <QElapsedTimer>
#include <QTimer>
#include <QWidget>

class GoNGHistory;
class QComboBox;
class QDateTimeEdit;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QTableView;
class TDBGridExport;

// The GO/NG run history in the GoNG Manager: runs filtered by time range, recorder name, serial
// number and verdict; their counts and yield per recorder name; the rows of the run picked; and
// the filtered list exported through the grid exporter, as text or as a workbook. Searching and
// reading run beside the window, so it never waits for the history, nor does the serial link;
// while a search waits for its answer, the page says so, and for how long. The list of runs holds
// a few pages, read as they are shown, however long it is.
class HistoryView : public QWidget
{
    Q_OBJECT
public:
    // Exports go through `exporter`, the GoNG Manager's, so that they write where its exports
    // do; both must outlive the view.
    HistoryView(GoNGHistory& history, TDBGridExport& exporter, QWidget* parent = nullptr);

    // Searches with the filters shown.
    void search();

protected:
    void showEvent(QShowEvent* event) override;

private:
    QWidget* buildFilters();
    QWidget* buildCommands();
    void searched(const QString& error);
    void showSearchWait();
    void showLoading(int loaded, qint64 total);
    void loadFinished(bool complete, const QString& error);
    void exportClicked();
    void showStatus(const QString& text);
    void showWaiting(int runs);

    GoNGHistory& m_history;
    HistoryBrowser m_browser;
    TDBGridExport& m_exporter;
    HistoryFilter m_filter;     // as the filter fields show it
    bool m_timesChosen = false; // by the operator, else the last seven days
    bool m_exportPending = false;
    int m_waitingRuns = 0;
    QString m_status;
    QTimer m_searchWait; // ticks while a search waits for its answer
    QElapsedTimer m_searchClock;

    QDateTimeEdit* m_from = nullptr;
    QDateTimeEdit* m_to = nullptr;
    QComboBox* m_recorder = nullptr;
    QLineEdit* m_serial = nullptr;
    QComboBox* m_verdict = nullptr;
    QPushButton* m_search = nullptr;
    QTableView* m_yields = nullptr;
    QTableView* m_runs = nullptr;
    QTableView* m_rows = nullptr;
    QRadioButton* m_workbook = nullptr;
    QRadioButton* m_text = nullptr;
    QPushButton* m_export = nullptr;
    QPushButton* m_cancel = nullptr;
    QPushButton* m_server = nullptr;
    QLabel* m_statusLabel = nullptr;
};
