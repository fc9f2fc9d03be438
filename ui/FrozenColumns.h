#pragma once

#include <QTableView>

// The first columns of a grid (step and channel), kept in view while the grid scrolls sideways:
// a second view over the same table, selection and cell painting, laid over the grid's left edge.
// It scrolls up and down with the grid and never sideways; the grid keeps the keyboard focus, so
// selecting, editing and moving with the keys all happen in the grid.
class FrozenColumns : public QTableView
{
    Q_OBJECT
public:
    // `grid` must have its model, selection model, delegate and column widths set.
    FrozenColumns(QTableView& grid, int columns);

    // the width the frozen columns cover on the grid's left edge
    int coveredWidth() const;
    // lays the view over the grid again after the grid or its columns changed size
    void followGrid();

private:
    QTableView& m_grid;
    int m_columns;
};
