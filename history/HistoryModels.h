#pragma once

#include "HistoryFilter.h"
#include "HistoryRun.h"

#include <QAbstractTableModel>

// The runs a history search takes, the latest started first, without their rows. The search reads
// them page by page: the model asks for the next page (moreWanted) when a view scrolls to its end,
// and shows each page when it comes.
class HistoryRunsModel : public QAbstractTableModel
{
    Q_OBJECT
public:
    enum Column
    {
        StartedColumn,
        EndedColumn,
        RecorderColumn,
        SerialColumn,
        VerdictColumn,
        StoppedColumn,
        OperatorColumn,
        StationColumn,
        RunIdColumn,
        ColumnCount
    };

    using QAbstractTableModel::QAbstractTableModel;

    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    int columnCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation,
                        int role = Qt::DisplayRole) const override;
    bool canFetchMore(const QModelIndex& parent) const override;
    void fetchMore(const QModelIndex& parent) override;

    // A new search: no runs, and more to come as its first page.
    void reset();
    // The next page has come; `more` when the search takes runs beyond it.
    void appendPage(const QVector<HistoryRun>& runs, bool more);
    // Asking for pages ends; a new search starts it again.
    void endPaging();
    bool hasMore() const { return m_more; }
    // Where the next page starts: after the last run shown.
    std::optional<RunKey> nextPageKey() const;
    const HistoryRun& run(int row) const { return m_runs.at(row); }

    // a time as the history shows it: local, to the second
    static QString timeText(const QDateTime& utc);

Q_SIGNALS:
    // A view wants the next page; asked once until it has come.
    void moreWanted();

private:
    QVector<HistoryRun> m_runs;
    bool m_more = false;
    bool m_asked = false;
};

// The counts and yield per recorder name of the runs a search takes; below them, with more than
// one name, the totals.
class HistoryYieldModel : public QAbstractTableModel
{
    Q_OBJECT
public:
    enum Column
    {
        RecorderColumn,
        RunsColumn,
        StoppedColumn,
        JudgedColumn,
        PassedColumn,
        YieldColumn,
        ColumnCount
    };

    using QAbstractTableModel::QAbstractTableModel;

    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    int columnCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation,
                        int role = Qt::DisplayRole) const override;

    void setYields(const QVector<RecorderYield>& yields);
    // per recorder name, without the totals
    const QVector<RecorderYield>& yields() const { return m_names; }
    // the runs of all names together
    qint64 totalRuns() const { return m_total.runs; }

private:
    bool showsTotal() const { return m_names.size() > 1; }

    QVector<RecorderYield> m_names;
    RecorderYield m_total;
};

// The rows of one run: per step and channel the setting, the measured current, the limits and the
// verdict.
class HistoryRowsModel : public QAbstractTableModel
{
    Q_OBJECT
public:
    enum Column
    {
        StepColumn,
        ChannelColumn,
        SettingColumn,
        MeasuredColumn,
        MaxColumn,
        MinColumn,
        VerdictColumn,
        ColumnCount
    };

    using QAbstractTableModel::QAbstractTableModel;

    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    int columnCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation,
                        int role = Qt::DisplayRole) const override;

    void setRows(const QVector<HistoryRow>& rows);

private:
    QVector<HistoryRow> m_rows;
};
