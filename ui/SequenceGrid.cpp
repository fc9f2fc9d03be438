#include "SequenceGrid.h"

#include "FrozenColumns.h"
#include "SequenceTableModel.h"

#include <QHeaderView>
#include <QIdentityProxyModel>
#include <QKeyEvent>
#include <QLineEdit>
#include <QScrollBar>
#include <QStyle>
#include <QStyledItemDelegate>
#include <QToolTip>
#include <QValidator>

#include <algorithm>

// Puts the page's column captions in front of the table.
class HeaderCaptions : public QIdentityProxyModel
{
public:
    using QIdentityProxyModel::QIdentityProxyModel;

    QStringList captions() const { return m_captions; }
    void setCaptions(const QStringList& captions)
    {
        m_captions = captions;
        Q_EMIT headerDataChanged(Qt::Horizontal, 0, columnCount() - 1);
    }

    QVariant headerData(int section, Qt::Orientation orientation, int role) const override
    {
        if (orientation == Qt::Horizontal && role == Qt::DisplayRole && section < m_captions.size())
            return m_captions.at(section);
        return QIdentityProxyModel::headerData(section, orientation, role);
    }

private:
    QStringList m_captions;
};

namespace {

constexpr int kRowHeight = 21;
constexpr int kLabelColumnWidth = 30;
constexpr int kDefaultColumnWidth = 64;

bool isDigit(QChar c)
{
    return c >= QLatin1Char('0') && c <= QLatin1Char('9');
}

// ".", "," and, where a channel may be left out, "N": a cell holds at most one of them
bool isSeparator(QChar c, bool timeColumn)
{
    return c == QLatin1Char('.') || c == QLatin1Char(',') || (c == QLatin1Char('N') && !timeColumn);
}

// Refuses any editor text the grid does not accept, and says why.
class CellValidator : public QValidator
{
public:
    CellValidator(const SequenceGrid& grid, int column, QObject* parent)
        : QValidator(parent), m_grid(grid), m_column(column)
    {
    }

    State validate(QString& input, int&) const override
    {
        return m_grid.acceptsText(m_column, input) ? Acceptable : Invalid;
    }

private:
    const SequenceGrid& m_grid;
    int m_column;
};

class CellDelegate : public QStyledItemDelegate
{
public:
    explicit CellDelegate(SequenceGrid& grid) : QStyledItemDelegate(&grid), m_grid(grid) {}

    QWidget* createEditor(QWidget* parent, const QStyleOptionViewItem& option,
                          const QModelIndex& index) const override
    {
        auto* editor = new QLineEdit(parent);
        editor->setAlignment(Qt::AlignCenter);
        editor->setFrame(false);
        editor->setValidator(new CellValidator(m_grid, index.column(), editor));
        QObject::connect(editor, &QLineEdit::inputRejected, editor, [this, editor, index] {
            m_grid.refuseEntry(editor->mapToGlobal(QPoint(0, editor->height())), index.column());
        });
        Q_UNUSED(option);
        return editor;
    }

protected:
    void initStyleOption(QStyleOptionViewItem* option, const QModelIndex& index) const override
    {
        QStyledItemDelegate::initStyleOption(option, index);
        option->displayAlignment = Qt::AlignCenter;
        option->backgroundBrush = m_grid.cellBackground(index);
    }

private:
    SequenceGrid& m_grid;
};

} // namespace

SequenceGrid::SequenceGrid(const Layout& layout, SequenceTableModel& table, QWidget* parent)
    : QTableView(parent), m_layout(layout), m_table(table), m_captions(new HeaderCaptions(this))
{
    m_captions->setSourceModel(&table);
    setModel(m_captions);
    QFont smaller = font(); // the grids use a small font so their headers fit
    smaller.setPointSize(8);
    setFont(smaller);
    horizontalHeader()->setFont(smaller);
    verticalHeader()->hide();
    verticalHeader()->setMinimumSectionSize(kRowHeight);
    verticalHeader()->setDefaultSectionSize(kRowHeight);
    verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    horizontalHeader()->setHighlightSections(false);
    horizontalHeader()->setDefaultSectionSize(kDefaultColumnWidth);
    setSelectionMode(QAbstractItemView::SingleSelection);
    setEditTriggers(QAbstractItemView::DoubleClicked | QAbstractItemView::EditKeyPressed |
                    QAbstractItemView::AnyKeyPressed);
    setItemDelegate(new CellDelegate(*this));
    applyFirstWidths();
    if (m_layout.heightFitsRows) {
        setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
        setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    }
    if (m_layout.freezeFixedColumns) {
        m_frozen = new FrozenColumns(*this, m_layout.fixedColumns);
        setHorizontalScrollMode(ScrollPerPixel); // the columns slide out from under the frozen ones
    }
    connect(m_captions, &QAbstractItemModel::rowsInserted, this, &SequenceGrid::mergeBlocks);
    connect(m_captions, &QAbstractItemModel::rowsRemoved, this, &SequenceGrid::mergeBlocks);
    connect(m_captions, &QAbstractItemModel::modelReset, this, &SequenceGrid::mergeBlocks);
    mergeBlocks();
}

QStringList SequenceGrid::headerTexts() const
{
    return m_captions->captions();
}

void SequenceGrid::setHeaderTexts(const QStringList& texts)
{
    m_captions->setCaptions(texts);
    applyFirstWidths();
    updateGeometry(); // the captions set the least width
}

void SequenceGrid::applyFirstWidths()
{
    for (int column = 0; column < model()->columnCount(); ++column)
        if (!m_layout.fittedColumns.contains(column))
            setColumnWidth(column, firstWidth(column));
}

int SequenceGrid::firstWidth(int column) const
{
    // label columns are narrow; any other column takes the grid's default width, or more where
    // its caption needs it
    if (column < m_layout.fixedColumns)
        return kLabelColumnWidth;
    return qMax(kDefaultColumnWidth, horizontalHeader()->sectionSizeHint(column));
}

QSize SequenceGrid::sizeHint() const
{
    QSize hint = QTableView::sizeHint();
    if (m_layout.heightFitsRows)
        hint.setHeight(horizontalHeader()->sizeHint().height() + verticalHeader()->length() +
                       2 * frameWidth());
    return hint;
}

QSize SequenceGrid::minimumSizeHint() const
{
    int width = minimumColumnsWidth() + 2 * frameWidth();
    if (verticalScrollBarPolicy() != Qt::ScrollBarAlwaysOff)
        width += style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, this);
    const QSize hint = QTableView::minimumSizeHint();
    return {qMax(hint.width(), width),
            m_layout.heightFitsRows ? sizeHint().height() : hint.height()};
}

int SequenceGrid::minimumColumnsWidth() const
{
    // Fitted columns share the width equally, so each needs room for the widest caption among
    // them; a frozen grid asks for all its columns at their first widths.
    int widestFitted = 0;
    int width = 0;
    for (int column = 0; column < model()->columnCount(); ++column) {
        if (m_layout.fittedColumns.contains(column))
            widestFitted = qMax(widestFitted, horizontalHeader()->sectionSizeHint(column));
        else
            width += firstWidth(column);
    }
    return width + widestFitted * m_layout.fittedColumns.size();
}

void SequenceGrid::resizeEvent(QResizeEvent* event)
{
    QTableView::resizeEvent(event);
    fitColumns();
    if (m_frozen)
        m_frozen->followGrid();
}

void SequenceGrid::scrollTo(const QModelIndex& index, ScrollHint hint)
{
    if (!m_frozen) {
        QTableView::scrollTo(index, hint);
        return;
    }
    // A frozen cell is always in view sideways; any other cell is moved out from under them.
    QScrollBar* sideways = horizontalScrollBar();
    const int x = sideways->value();
    QTableView::scrollTo(index, hint);
    if (index.column() < m_layout.fixedColumns) {
        sideways->setValue(x);
        return;
    }
    const int hidden = m_frozen->coveredWidth() - visualRect(index).left();
    if (hidden > 0)
        sideways->setValue(sideways->value() - hidden);
}

void SequenceGrid::fitColumns()
{
    // The fitted columns share what the other columns leave of the visible width, each
    // resize setting them back even where the operator had dragged them.
    if (m_layout.fittedColumns.isEmpty())
        return;
    int width = viewport()->width();
    for (int column = 0; column < model()->columnCount(); ++column)
        if (!m_layout.fittedColumns.contains(column))
            width -= columnWidth(column);
    const int share = qMax(kLabelColumnWidth, width / m_layout.fittedColumns.size());
    for (int column : m_layout.fittedColumns)
        setColumnWidth(column, share);
}

void SequenceGrid::setCurrentRow(int row)
{
    if (row >= 0 && row < model()->rowCount())
        setCurrentIndex(model()->index(row, qMax(currentIndex().column(), m_layout.fixedColumns)));
}

bool SequenceGrid::acceptsText(int column, const QString& text) const
{
    if (text.size() > m_layout.maxTextLength)
        return false;
    const bool timeColumn = column == m_table.timeColumn();
    int separators = 0;
    for (const QChar c : text) {
        if (isSeparator(c, timeColumn))
            ++separators;
        else if (!isDigit(c))
            return false;
    }
    return separators <= 1;
}

bool SequenceGrid::acceptsKey(int column, const QString& cellText, QChar key) const
{
    // The key replaces the cell's text, yet a separator is judged against the text it would
    // replace: it is discarded where the cell already holds a ".", a "," or an "N".
    if (isSeparator(key, column == m_table.timeColumn()))
        return std::none_of(cellText.begin(), cellText.end(),
                            [](QChar c) { return isSeparator(c, false); });
    return isDigit(key);
}

QString SequenceGrid::refusalHint(int column) const
{
    if (column == m_table.timeColumn())
        return tr("Enter a time in seconds (digits and one decimal separator); a run takes whole "
                  "seconds only; at most %1 characters.")
            .arg(m_layout.maxTextLength);
    return tr("Enter a number (digits and one decimal separator) or N for a channel that does "
              "not take part; at most %1 characters.")
        .arg(m_layout.maxTextLength);
}

QBrush SequenceGrid::cellBackground(const QModelIndex& index) const
{
    if (index.column() < m_layout.fixedColumns)
        return palette().button();
    const bool shaded = (index.row() / SequenceTableModel::kRowsPerBlock) % 2 == 0;
    return m_layout.shadeAlternateSteps && shaded ? palette().toolTipBase() : QBrush();
}

bool SequenceGrid::edit(const QModelIndex& index, EditTrigger trigger, QEvent* event)
{
    if (trigger == AnyKeyPressed && (index.flags() & Qt::ItemIsEditable)) {
        const QString typed = static_cast<QKeyEvent*>(event)->text();
        // control keys such as backspace are left to the cell editor
        if (typed.size() == 1 && typed[0].isPrint() &&
            !acceptsKey(index.column(), index.data().toString(), typed[0])) {
            refuseEntry(viewport()->mapToGlobal(visualRect(index).bottomLeft()), index.column());
            return false;
        }
    }
    // An edit starting anywhere in the time column first lets the table put back an emptied
    // first time.
    if (trigger != NoEditTriggers && index.column() == m_table.timeColumn())
        m_table.refillEmptyFirstTime();
    return QTableView::edit(index, trigger, event);
}

void SequenceGrid::refuseEntry(const QPoint& hintPosition, int column)
{
    const QString hint = refusalHint(column);
    QToolTip::showText(hintPosition, hint, this);
    Q_EMIT entryRefused(hint);
}

void SequenceGrid::keyboardSearch(const QString& search)
{
    // A typed key edits the current cell or is discarded; it never moves to another cell.
    Q_UNUSED(search);
}

void SequenceGrid::mergeBlocks()
{
    updateGeometry(); // the height hint follows the row count
    QList<QTableView*> views = {this};
    if (m_frozen)
        views << m_frozen;
    const int blockRows = SequenceTableModel::kRowsPerBlock;
    for (QTableView* view : views) {
        view->clearSpans();
        for (int first = 0; first + blockRows <= model()->rowCount(); first += blockRows)
            for (int column = 0; column < model()->columnCount(); ++column)
                if (m_table.isBlockColumn(column))
                    view->setSpan(first, column, blockRows, 1);
    }
}
