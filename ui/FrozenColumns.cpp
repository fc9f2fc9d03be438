/*
 * Lays a second table view over a grid's left edge. It shares the grid's model, selection model
 * and delegate, and shows only the first m_columns columns. Its column widths follow the grid's
 * header, and the two vertical scroll bars drive each other. followGrid sizes the overlay to the
 * width of those columns and to the grid's header plus viewport height. Focus and context menu
 * requests are passed on to the grid.
 */
#include "FrozenColumns.h"

#include <QHeaderView>
#include <QScrollBar>

FrozenColumns::FrozenColumns(QTableView& grid, int columns)
    : QTableView(&grid), m_grid(grid), m_columns(columns)
{
    setObjectName(QStringLiteral("frozenColumns"));
    setAccessibleName(tr("Step and channel of each row"));
    setModel(grid.model());
    setSelectionModel(grid.selectionModel());
    setSelectionMode(grid.selectionMode());
    setItemDelegate(grid.itemDelegate());
    setFont(grid.font());
    horizontalHeader()->setFont(grid.horizontalHeader()->font());
    horizontalHeader()->setHighlightSections(false);
    horizontalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    verticalHeader()->hide();
    verticalHeader()->setMinimumSectionSize(grid.verticalHeader()->minimumSectionSize());
    verticalHeader()->setDefaultSectionSize(grid.verticalHeader()->defaultSectionSize());
    verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    setFrameShape(QFrame::NoFrame);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setEditTriggers(NoEditTriggers);
    // a click selects in the grid, which takes the focus from here
    setFocusProxy(&grid);
    setFocusPolicy(Qt::ClickFocus);
    // the grid's context menu opens here too, at the same place in the grid's viewport
    setContextMenuPolicy(Qt::CustomContextMenu);
    // The click position is mapped from this viewport to global coordinates and then into the
    // grid's viewport, so the grid's menu handler gets a point in its own coordinates.
    connect(this, &QWidget::customContextMenuRequested, &grid, [this](const QPoint& position) {
        Q_EMIT m_grid.customContextMenuRequested(
            m_grid.viewport()->mapFromGlobal(viewport()->mapToGlobal(position)));
    });

    for (int column = 0; column < model()->columnCount(); ++column)
        setColumnHidden(column, column >= m_columns);
    for (int column = 0; column < m_columns; ++column)
        setColumnWidth(column, grid.columnWidth(column));
    // A resize of any grid column calls followGrid, but only the first m_columns copy the width.
    // Widening grid column 0 by 20 px widens the overlay by 20 px.
    connect(grid.horizontalHeader(), &QHeaderView::sectionResized, this,
            [this](int column, int, int width) {
                if (column < m_columns)
                    setColumnWidth(column, width);
                followGrid();
            });
    // The two connections form a loop. It ends after one round because setValue with the value a
    // slider already holds emits no valueChanged.
    connect(grid.verticalScrollBar(), &QAbstractSlider::valueChanged, verticalScrollBar(),
            &QAbstractSlider::setValue);
    connect(verticalScrollBar(), &QAbstractSlider::valueChanged, grid.verticalScrollBar(),
            &QAbstractSlider::setValue);
    // Puts the grid's viewport beneath this view in the grid's child stacking, so the overlay is
    // painted over the frozen cells.
    grid.viewport()->stackUnder(this);
    followGrid();
}

int FrozenColumns::coveredWidth() const
{
    int width = 0;
    for (int column = 0; column < m_columns; ++column)
        width += columnWidth(column);
    return width;
}

void FrozenColumns::followGrid()
{
    const int frame = m_grid.frameWidth();
    const int headerHeight = m_grid.horizontalHeader()->height();
    horizontalHeader()->setFixedHeight(headerHeight);
    // Placed inside the grid's frame. With a 1 px frame, a 24 px header and a 300 px viewport, the
    // overlay sits at (1, 1) and is 324 px high.
    setGeometry(frame, frame, coveredWidth(), headerHeight + m_grid.viewport()->height());
}
