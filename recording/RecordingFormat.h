#pragma once

#include "TrendStore.h"

#include <QByteArray>
#include <QString>

class PlotTimeWriter;

// The lines of a recording file. A recording is a plot data file with six value columns:
//
//     # psu-control plot data
//     # 2026-12-13T01:18:53.123+01:00 Recording started
//     Time<Tab>CH1 Voltage(V)<Tab>CH2 Voltage(V)<Tab>CH3 Voltage(V)<Tab>CH1 Current(A)<Tab>...
//     2026-12-13T01:18:53.480+01:00<Tab>12.5<Tab>0<Tab>5<Tab>0.25<Tab>0<Tab>0.001
//     # 2026-12-13T01:20:00.000+01:00 Link lost
//
// Every line ends with a line feed; a note is "# ", the time and a text, and a note among the
// rows marks a gap in them. Values are the shortest decimals that read back as the same double,
// with "." as the decimal point; an empty value is a channel without a number in that row.
namespace RecordingFormat {

// The first lines of a file, up to and including the column line, with one note.
QByteArray header(PlotTimeWriter& times, qint64 time, const QString& note);
// the line naming the columns, with its line feed
const QByteArray& columnLine();
void appendRow(QByteArray& out, PlotTimeWriter& times, const TrendRow& row);
void appendNote(QByteArray& out, PlotTimeWriter& times, qint64 time, const QString& text);

// The file name of a recording that starts at `time`: its local date and time,
// "2026-12-13_01-18-53.plt"; `sequence` above 1 tells files of the same second apart
// ("2026-12-13_01-18-53_2.plt").
QString fileName(qint64 time, int sequence = 1);

// The texts of the notes, in English whatever the operator's language, so that files read the
// same everywhere.
QString recordingStarted(int rowIntervalSeconds);
QString programStarted(int rowIntervalSeconds);
QString recordingStopped();
QString programClosed();
QString linkLost();
QString linkBack();
QString noReadings(qint64 ms);
QString clockSetBack(qint64 ms);
QString clockSetForward(qint64 ms);
QString continuedIn(const QString& fileName);
QString continuedFrom(const QString& fileName);
QString notClosed();
// Whether `line` (without its line feed) is a note that ends a file: a file that ends with one
// was closed as it should be.
bool isClosingNote(const QByteArray& line);

} // namespace RecordingFormat
