#pragma once

#include "HistoryFilter.h"
#include "HistoryRun.h"

#include <QAbstractTableModel>
#include <QHash>
#include <QSet>

// A table under fixed column titles.
class TitledTableModel : public QAbstractTableModel
{
public:
    int columnCount(const QModelIndex& parent = QModelIndex()) const override
    {
        return parent.isValid() ? 0 : int(m_titles.size());
    }
    QVariant headerData(int section, Qt::Orientation orientation,
                        int role = Qt::DisplayRole) const override
    {
        if (orientation != Qt::Horizontal || role != Qt::DisplayRole)
            return {};
        return m_titles.value(section);
    }

protected:
    TitledTableModel(QStringList titles, QObject* parent)
        : QAbstractTableModel(parent), m_titles(std::move(titles))
    {
    }

private:
    QStringList m_titles;
};

// A table of rows of one kind, all at hand; each model below says what a row shows in each
// column.
template <typename Row> class RowTableModel : public TitledTableModel
{
public:
    int rowCount(const QModelIndex& parent = QModelIndex()) const override
    {
        return parent.isValid() ? 0 : int(m_rows.size());
    }
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override
    {
        if (!index.isValid() || index.row() >= m_rows.size())
            return {};
        return cell(m_rows.at(index.row()), index.column(), role);
    }

protected:
    using TitledTableModel::TitledTableModel;
    virtual QVariant cell(const Row& row, int column, int role) const = 0;
    void setRows(const QVector<Row>& rows)
    {
        beginResetModel();
        m_rows = rows;
        endResetModel();
    }

    QVector<Row> m_rows;
};

// The runs a history search takes, the latest started first, without their rows: as many rows as
// the search counted, read a page at a time as a view shows them. Only the pages used last are
// kept (kPagesKept), so that a list of a million runs takes the memory of a few pages whatever
// was scrolled past, and a jump to its end reads its last page only. A row whose page is not at
// hand shows empty until the page comes.
class HistoryRunsModel : public TitledTableModel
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
    static constexpr int kPagesKept = 8;

    explicit HistoryRunsModel(int pageRuns, QObject* parent = nullptr);

    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;

    int pageRuns() const { return m_pageRuns; }
    // No runs, while a search is under way.
    void clear();
    // A search's answer: it counted `total` runs, and read `firstPage`.
    void showSearch(qint64 total, const QVector<HistoryRun>& firstPage);
    // Page `page` has been read: its runs, latest started first.
    void showPage(int page, const QVector<HistoryRun>& runs);
    bool hasPage(int page) const { return m_pages.contains(page); }
    // The first page not at hand, or -1 when all are.
    int firstMissingPage() const;
    // The runs at hand.
    int runsAtHand() const;
    // How to read page `page`: from the nearest run at hand, or from an end of the list.
    RunPage query(int page) const;
    // The run in `row`; none while its page is not at hand.
    const HistoryRun* run(int row) const;
    // While held, no page is let go (an export reads them all); let go again, the pages used
    // last are kept.
    void holdAllPages(bool hold);

    // a time as the history shows it: local, to the second
    static QString timeText(const QDateTime& utc);

Q_SIGNALS:
    // A view shows rows of a page that is not at hand; asked once until it comes, or until a
    // new search.
    void pageWanted(int page);

private:
    struct Page
    {
        QVector<HistoryRun> runs;
        mutable quint64 lastUsed = 0; // as the view reads
    };

    QVariant cell(const HistoryRun& run, int column, int role) const;
    int pageSize(int page) const;
    bool isComplete(const Page& page, int number) const;
    void letPagesGo();

    const int m_pageRuns;
    int m_rows = 0;
    QHash<int, Page> m_pages;
    bool m_holdAll = false;
    // as the view reads
    mutable QSet<int> m_asked;
    mutable quint64 m_useClock = 0;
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
