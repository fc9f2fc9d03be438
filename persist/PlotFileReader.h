#pragma once

#include "PlotDataFile.h"

#include <QFile>
#include <QString>
#include <QStringList>

#include <functional>
#include <optional>
#include <vector>

class TrendStore;

// the store column of a file's first value column, and how many value columns it has
int firstStoreColumn(PlotFileColumns columns);
int valueColumnCount(PlotFileColumns columns);

// Reads the lines of a plot data file one by one.
class PlotFileLines
{
public:
    // the longest line a valid file holds is well under 200 characters
    static constexpr int kLongestLine = 1024;

    explicit PlotFileLines(QFile& file) : m_file(file) {}

    // The next line without its line end; false at the end of the file or on an error. Of a
    // line longer than kLongestLine, the start is kept and the rest skipped.
    bool next();

    const char* text() const { return m_line; }
    int length() const { return m_length; }
    bool isNote() const { return m_length > 0 && m_line[0] == '#'; }
    bool overlong() const { return m_overlong; }
    // false for a last line that the file ends in the middle of
    bool terminated() const { return m_terminated; }
    qint64 number() const { return m_number; }

private:
    void skipRest();

    QFile& m_file;
    char m_line[kLongestLine + 2];
    int m_length = 0;
    bool m_terminated = true;
    bool m_overlong = false;
    qint64 m_number = 0;
};

// Rows of a file that were left out of the view because their times lie before a row taken
// earlier: consecutive rows (with any notes among them) from line `firstLine` to `lastLine`.
struct LeftOutRows
{
    qint64 firstLine;
    qint64 lastLine;
    qint64 rows;
};

// Reads the rows of one plot data file into a store, which may already hold rows of files read
// before it. A row whose time lies before the store's last row is left out, and the rows after
// it start a new piece of each curve: in a recording, where a clock set back while it was
// written gives such rows, and where a file overlaps the one before it. In a file of one
// quantity, as the window saves it, a row whose time lies before the row above it is damage.
// Any fault of a line refuses the file, apart from a last line that the file ends in the middle
// of, which is left out.
class PlotFileReader
{
public:
    explicit PlotFileReader(const QString& path);

    // Opens the file and reads up to the line naming its columns; an empty text or the error.
    QString open();
    PlotFileColumns columns() const { return m_columns; }
    qint64 size() const { return m_file.size(); }
    // bytes read so far
    qint64 position() const { return m_file.pos(); }
    // The time of the file's first row, read after open(); nothing when the file has none. An
    // empty text or the error of that row.
    QString readFirstTime(std::optional<qint64>& time);

    // What reading the rows came to.
    enum class Outcome
    {
        Done,
        Failed,
        Cancelled
    };
    // Appends the rows after the column line to `store`, the values of the file's columns at
    // their store columns. `progress` is asked every so many lines with the bytes read of this
    // file; false cancels.
    Outcome readRows(TrendStore& store, const std::function<bool(qint64 done)>& progress);

    const QString& error() const { return m_error; }
    // what the operator should know of the rows read: a last line left out, rows left out
    QStringList notices() const;
    // the first stretches of rows left out, and how many rows were left out in all
    const std::vector<LeftOutRows>& leftOut() const { return m_leftOut; }
    qint64 leftOutRows() const { return m_leftOutRows; }
    QString absolutePath() const;

private:
    QString lineError(const QString& what) const;
    QString readError() const;
    QString readRow(TrendValues& values, qint64& time);
    bool stampedByWallClock() const;
    void leaveOutRow();
    QString leftOutNotice() const;

    QString m_path;
    QFile m_file;
    PlotFileLines m_lines;
    PlotFileColumns m_columns = PlotFileColumns::Voltages;
    QString m_error;
    QString m_cutShortNotice;
    std::vector<LeftOutRows> m_leftOut;
    qint64 m_leftOutRows = 0;
    qint64 m_leftOutStretches = 0;
    std::optional<qint64> m_lastRowTime; // of the row above, in this file
    bool m_leaving = false;              // the last row read was left out
};
