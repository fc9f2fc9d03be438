#pragma once

#include <QSet>
#include <QTableView>

class FrozenColumns;
class HeaderCaptions;
class SequenceTableModel;

// The view of a sequence table (the scan table, the program or the GO/NG list). Rows come in
// blocks of three, one per channel; a block column shows one merged cell per block, edited
// through any of its rows. The grid holds no data of its own: it shows the table, filters what
// the operator types and hands every finished edit to the table.
class SequenceGrid : public QTableView
{
    Q_OBJECT
public:
    struct Layout
    {
        int fixedColumns = 0;             // label columns on the left, in the button colour
        int maxTextLength = 99;           // longest text a cell may take
        bool shadeAlternateSteps = false; // every other step in the tooltip colour
        // Columns that share the grid's width whenever it is resized; fixed columns outside
        // this set are kept narrow.
        QSet<int> fittedColumns;
        bool heightFitsRows = false; // tall enough for every row, no vertical scrolling
        // The fixed columns stay in view while the grid scrolls sideways, and the grid asks
        // for the width of all its columns at their first widths.
        bool freezeFixedColumns = false;
    };

    // The table must outlive the grid.
    SequenceGrid(const Layout& layout, SequenceTableModel& table, QWidget* parent = nullptr);

    // The column captions belong to the page that shows the table, not to the table.
    QStringList headerTexts() const;
    void setHeaderTexts(const QStringList& texts);

    // Makes `row` the current row, keeping the current column; the selection follows it.
    void setCurrentRow(int row);

    // Whether `text` may stand in a cell of `column`: the characters typed into the grid are
    // checked with this, so a cell never holds what the operator could not type.
    bool acceptsText(int column, const QString& text) const;
    // Whether the printable `key`, typed onto a selected cell of `column` that holds `cellText`,
    // starts an edit; a key it refuses is discarded and the cell keeps its text.
    bool acceptsKey(int column, const QString& cellText, QChar key) const;
    // what the operator may type into a cell of `column`
    QString refusalHint(int column) const;
    // fixed columns in the button colour; with shading, the rows of every other step in the
    // tooltip colour starting with the first
    QBrush cellBackground(const QModelIndex& index) const;

    QSize sizeHint() const override;
    // Wide enough for every header caption; with frozen columns, for every column.
    QSize minimumSizeHint() const override;
    void scrollTo(const QModelIndex& index, ScrollHint hint = EnsureVisible) override;
    void keyboardSearch(const QString& search) override;

    // shows the hint of `column` at `hintPosition` (global) and emits entryRefused
    void refuseEntry(const QPoint& hintPosition, int column);

Q_SIGNALS:
    // a refused keystroke: the hint says why
    void entryRefused(const QString& hint);

protected:
    bool edit(const QModelIndex& index, EditTrigger trigger, QEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void fitColumns();
    void mergeBlocks();
    int minimumColumnsWidth() const;
    // the width a column that is not fitted starts with
    int firstWidth(int column) const;
    void applyFirstWidths();

    Layout m_layout;
    SequenceTableModel& m_table;
    HeaderCaptions* m_captions;
    FrozenColumns* m_frozen = nullptr;
};
