#pragma once

#include "HistoryFilter.h"
#include "HistoryRun.h"

#include <QAbstractTableModel>

// A table of rows of one kind under fixed column titles; each model below says what a row shows
// in each column.
template <typename Row> class RowTableModel : public QAbstractTableModel
{
public:
    int rowCount(const QModelIndex& parent = QModelIndex()) const override
    {
        return parent.isValid() ? 0 : int(m_rows.size());
    }
    int columnCount(const QModelIndex& parent = QModelIndex()) const override
    {
        return parent.isValid() ? 0 : int(m_titles.size());
    }
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override
    {
        if (!index.isValid() || index.row() >= m_rows.size())
            return {};
        return cell(m_rows.at(index.row()), index.column(), role);
    }
    QVariant headerData(int section, Qt::Orientation orientation,
                        int role = Qt::DisplayRole) const override
    {
        if (orientation != Qt::Horizontal || role != Qt::DisplayRole)
            return {};
        return m_titles.value(section);
    }

protected:
    RowTableModel(QStringList titles, QObject* parent)
        : QAbstractTableModel(parent), m_titles(std::move(titles))
    {
    }
    virtual QVariant cell(const Row& row, int column, int role) const = 0;
    void setRows(const QVector<Row>& rows)
    {
        beginResetModel();
        m_rows = rows;
        endResetModel();
    }

    QVector<Row> m_rows;

private:
    QStringList m_titles;
};

// The runs a history search takes, the latest started first, without their rows. The search reads
// them page by page: the model asks for the next page (moreWanted) when a view scrolls to its end,
// and shows each page when it comes.
class HistoryRunsModel : public RowTableModel<HistoryRun>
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
    };

    explicit HistoryRunsModel(QObject* parent = nullptr);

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
    const HistoryRun& run(int row) const { return m_rows.at(row); }

    // a time as the history shows it: local, to the second
    static QString timeText(const QDateTime& utc);

Q_SIGNALS:
    // A view wants the next page; asked once until it has come.
    void moreWanted();

protected:
    QVariant cell(const HistoryRun& run, int column, int role) const override;

private:
    bool m_more = false;
    bool m_asked = false;
};

// The counts and yield per recorder name of the runs a search takes; below them, with more than
// one name, the totals.
class HistoryYieldModel : public RowTableModel<RecorderYield>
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
    };

    explicit HistoryYieldModel(QObject* parent = nullptr);

    void setYields(const QVector<RecorderYield>& yields);
    // per recorder name, without the totals
    QVector<RecorderYield> yields() const { return m_rows.mid(0, m_names); }
    // the runs of all names together
    qint64 totalRuns() const { return m_rows.isEmpty() ? 0 : m_rows.constLast().runs; }

protected:
    QVariant cell(const RecorderYield& row, int column, int role) const override;

private:
    int m_names = 0;
};

// The rows of one run: per step and channel the setting, the measured current, the limits and the
// verdict.
class HistoryRowsModel : public RowTableModel<HistoryRow>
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
    };

    explicit HistoryRowsModel(QObject* parent = nullptr);

    void showRows(const QVector<HistoryRow>& rows) { setRows(rows); }

protected:
    QVariant cell(const HistoryRow& row, int column, int role) const override;
};
