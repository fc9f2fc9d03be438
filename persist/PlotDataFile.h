#pragma once

#include "Quantity.h"
#include "TrendStore.h"

#include <QString>
#include <QStringList>

#include <functional>
#include <memory>

class TrendSpan;

// Plot data files (".plt"): text in UTF-8 with Tab-separated columns. Lines starting with "#"
// are notes; then a line naming the columns and the quantity,
//     Time<Tab>CH1 Voltage(V)<Tab>CH2 Voltage(V)<Tab>CH3 Voltage(V)
// (or "Current(A)"), or, in a recording, the voltages followed by the currents,
//     Time<Tab>CH1 Voltage(V)<Tab>CH2 Voltage(V)<Tab>CH3 Voltage(V)<Tab>CH1 Current(A)<Tab>...
// then one line per row: the time as PlotTimeText writes it and the channels' values, shortest
// round-trip decimals with "."; an empty value is a channel without a number in that row. A note
// among the rows marks a break in the readings (a link lost, a program stopped): the rows before
// and after it are separate pieces of each curve.
//
// Where the store no longer holds some of the span's rows one by one, the file holds what the
// store keeps of them: for each run of 8, 64 or 512 rows two lines, at the run's first and last
// time, with each channel's smallest and largest value in the order they occurred. A note says
// up to which time the file holds such pairs.
//
// A file that a crash or a full disk cut short ends in the middle of its last line: that line is
// left out and the lines before it are read. In a recording, a row whose time lies before a row
// read before it, as where the clock was set back while the file was written, is left out of
// what was read (the file stays as it is), and the rows after it start new pieces of the curves;
// in a file the window saved, whose rows are in the order of their times, such a row is damage.
// Damage refuses the whole file.

// The value columns of a file.
enum class PlotFileColumns
{
    Voltages,
    Currents,
    VoltagesAndCurrents
};

// the line naming the columns, without its line end
QByteArray plotFileColumnLine(PlotFileColumns columns);

// Reports progress of a long file operation (`done` of `total`, in rows when writing and bytes
// when reading); returns false to cancel it.
using PlotFileProgress = std::function<bool(qint64 done, qint64 total)>;

// Writes every row of `span`. The file is written whole under `path` exactly as given: on any
// failure or a cancel the old file stays as it was. Returns an empty text or the error.
QString writePlotFile(const QString& path, const TrendSpan& span, Quantity quantity,
                      const PlotFileProgress& progress = {});

// What a plot data file held.
struct PlotFileContent
{
    // the rows, the voltages in columns 0..2 and the currents in 3..5, with the breaks the file
    // marks; null when the file could not be read or the read was cancelled
    std::unique_ptr<TrendStore> store;
    PlotFileColumns columns = PlotFileColumns::Voltages;
    // why a file could not be read: the file, the line and what was wrong with it; of several
    // files, one line for each file left out
    QString error;
    // what the operator should know of the files that were read: a last line or rows left out
    QString notice;
    // the files read, with absolute paths, in the order their rows were joined
    QStringList files;
    bool cancelled = false;

    // The quantity a window asked for `wanted` shows: the file's own, or `wanted` where the file
    // holds both.
    Quantity shownQuantity(Quantity wanted) const;
};

// How much of a loaded file's rows a store keeps one by one. Memory stays bounded whatever the
// file's size: at most about 95 MB (the last 2^20 rows one by one, runs of 8 rows for 2^20 rows
// before them, runs of 64 for 2^23 rows) plus about 0.3 bytes for each row beyond those.
TrendRetention loadedFileRetention();

// Reads a file written by writePlotFile.
PlotFileContent readPlotFile(const QString& path, const PlotFileProgress& progress = {});
// Reads several files as one view, as the files of a recording of many days: in the order of
// their first rows' times, each file's rows a piece of their own. Rows that lie before rows of
// the files read earlier (files that overlap) are left out as within a recording. Files of
// voltages and of currents are not read together; a recording goes with either. The progress
// counts the bytes of all files. A damaged file is left out and named in the error; the others
// are read, and the store is null only when none could be.
PlotFileContent readPlotFiles(const QStringList& paths, const PlotFileProgress& progress = {});

// first store column of the quantity's channels
int quantityColumn(Quantity quantity);
