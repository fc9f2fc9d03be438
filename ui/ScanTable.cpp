/*
 * Describes the voltage-scan grid's shape for SequenceGrid and maps its cells to and from a flat
 * list of twelve stored strings. Column 4 is both merged over the rows and the time column, and it
 * is fitted along with columns 0 to 3.
 */
#include "ScanTable.h"

namespace ScanTable {
namespace {

constexpr int kIntervalColumn = 4;
constexpr int kStoredColumns = 4;

} // namespace

SequenceGrid::Layout GridLayout()
{
    SequenceGrid::Layout layout;
    layout.columns = 5;
    layout.fixedColumns = 1;
    layout.mergedColumns = {kIntervalColumn};
    layout.timeColumn = kIntervalColumn;
    layout.fittedColumns = {0, 1, 2, 3, kIntervalColumn};
    // The grid's height is fixed to fit its rows.
    layout.heightFitsRows = true;
    return layout;
}

void SetDefaults(SequenceGrid& grid)
{
    grid.setBlockCount(1);
    for (int row = 1; row <= 3; ++row) {
        grid.setCell(0, row, QString::number(row));
        grid.setCell(1, row, QStringLiteral("1"));
        grid.setCell(2, row, QStringLiteral("6"));
        grid.setCell(3, row, QStringLiteral("1"));
    }
    // Only row 1 gets the interval, because the merged cell shows its top cell.
    grid.setCell(kIntervalColumn, 1, QStringLiteral("1"));
}

// Row 2, column 3 lands at index (2 − 1) × 4 + (3 − 1) = 6.
QStringList StoredCells(const GridCells& grid)
{
    QStringList cells;
    for (int row = 1; row <= 3; ++row)
        for (int column = 1; column <= kStoredColumns; ++column)
            cells << grid.cell(column, row);
    return cells;
}

void SetStoredCells(GridCells& grid, const QStringList& cells)
{
    // Index i goes to column i % 4 + 1 and row i / 4 + 1; for example, 6 goes to column 3, row 2.
    // Entries past the twelfth are ignored.
    for (int i = 0; i < cells.size() && i < 3 * kStoredColumns; ++i)
        grid.setCell(i % kStoredColumns + 1, i / kStoredColumns + 1, cells.at(i));
}

} // namespace ScanTable
