#pragma once

#include <QModelIndex>
#include <QString>
#include <QStringList>
#include <QVector>

#include <functional>

class QAbstractItemModel;

// One column of an exported grid, as the grid's view shows it.
struct ExportColumn
{
    int modelColumn = 0;
    QString title;
    int widthPixels = 0;
};

// What an export writes: the columns a view shows, in the order it shows them, over every record
// (row below `root`) of the view's model in model order. Without a model there are no records.
struct ExportSource
{
    QAbstractItemModel* model = nullptr;
    QModelIndex root;
    QVector<ExportColumn> columns;
};

// Told how an export goes: the number of records once they are counted, then after each record
// how many have been written.
class ExportProgress
{
public:
    virtual ~ExportProgress() = default;
    virtual void RecordsCounted(int records) = 0;
    virtual void RecordWritten(int written) = 0;
};

QStringList ColumnTitles(const ExportSource& source);

// The display texts of the record in `row`, one per column of the source.
QStringList RecordTexts(const ExportSource& source, int row);

// Calls `write` with the row of each record in model order until it returns false, and returns
// whether it wrote them all. Given `progress`, it first counts the records, which makes a model
// that fetches its rows lazily (a database query) fetch them all, as the count needs them;
// without it such a model is asked for more rows only as the walk reaches the end of those it
// holds. Walking never moves a view's current row.
bool WalkRecords(const ExportSource& source, ExportProgress* progress,
                 const std::function<bool(int row)>& write);

// `Cannot write "<absolute path>": <reason>`
QString CannotWriteError(const QString& path, const QString& reason);
