#pragma once

#include <QDeadlineTimer>
#include <QModelIndex>
#include <QPointer>
#include <QString>
#include <QStringList>
#include <QVector>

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
    QPointer<QAbstractItemModel> model;
    QModelIndex root;
    QVector<ExportColumn> columns;
};

// Told how an export goes: the number of records as far as they are known (again when a model
// that fetches its rows lazily has given more), and after each record how many have been
// written.
class ExportProgress
{
public:
    virtual ~ExportProgress() = default;
    virtual void recordsCounted(int records) = 0;
    virtual void recordWritten(int written) = 0;
};

QStringList columnTitles(const ExportSource& source);

// The display texts of the record in `row`, one per column of the source.
QStringList recordTexts(const ExportSource& source, int row);

// An export written a part at a time, so that the program can go on between the parts: begin(),
// then step() until it returns false, then, unless it failed, finish(). The records are read
// from the model as they are written, in model order, and not kept; a model that fetches its
// rows lazily (a database query) is asked for more only as the export reaches the end of those
// it holds. abandon() at any point leaves no trace of the export at its target, and a file that
// was there before stays as it was. Writing never moves a view's current row.
class ExportJob
{
public:
    explicit ExportJob(ExportSource source);
    virtual ~ExportJob();

    // Opens the target and writes the column titles; false on failure (error() says why).
    bool begin();
    // Writes records until all are written, an error ends the export or `deadline` has passed;
    // true while records remain to be written.
    bool step(const QDeadlineTimer& deadline, ExportProgress* progress);
    // Completes the target once all records are written; false on failure.
    virtual bool finish() = 0;
    // Takes back what the export has written.
    virtual void abandon() = 0;

    bool failed() const { return !m_error.isEmpty(); }
    const QString& error() const { return m_error; }

protected:
    virtual bool open() = 0;
    // Writes one line of texts: the titles as line 0, the records from line 1.
    virtual bool writeLine(int line, const QStringList& texts) = 0;
    // ends the export with `error`; false, so that a failing step returns it
    bool fail(const QString& error);
    const ExportSource& source() const { return m_source; }

private:
    bool hasRecord(int row);

    ExportSource m_source;
    QString m_error;
    int m_next = 0;
    int m_counted = -1;
};

// Runs `job` to its end at once; "" or the error. A failed job is abandoned.
QString runToEnd(ExportJob& job, ExportProgress* progress);

// `Cannot write "<absolute path>": <reason>`
QString cannotWriteError(const QString& path, const QString& reason);
