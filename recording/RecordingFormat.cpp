/*
 * Builds the bytes and note texts of a recording file. header() opens a file with a title line,
 * one note and the column line. appendRow() and appendNote() add lines and write each time through
 * the PlotTimeWriter the caller passes in. isClosingNote() reads a note line back to judge whether
 * a file ended properly, comparing against the same functions that make the notes. Changing
 * recordingStopped(), programClosed() or the kNotClosed and kContinuedIn prefixes therefore
 * changes which files already on disk count as closed.
 */
#include "RecordingFormat.h"

#include "PlotDataFile.h"
#include "PlotTimeText.h"
#include "PlotValueText.h"

#include <QDateTime>

namespace RecordingFormat {

const QByteArray& columnLine()
{
    // A function-local static, built on the first call and kept for the program's life, so the
    // returned reference stays valid.
    static const QByteArray kLine = plotFileColumnLine(PlotFileColumns::VoltagesAndCurrents) + '\n';
    return kLine;
}

QByteArray header(PlotTimeWriter& times, qint64 time, const QString& note)
{
    QByteArray out("# psu-control plot data\n");
    appendNote(out, times, time, note);
    // The note comes before the column line, so a reader meets the title, then the note, then the
    // column names.
    return out + columnLine();
}

void appendRow(QByteArray& out, PlotTimeWriter& times, const TrendRow& row)
{
    // The time is the first field and each value follows a tab, so a row of six values holds six
    // tabs.
    times.append(row.time, out);
    for (const double value : row.values) {
        out.append('\t');
        appendPlotValue(out, value);
    }
    out.append('\n');
}

void appendNote(QByteArray& out, PlotTimeWriter& times, qint64 time, const QString& text)
{
    out.append("# ");
    times.append(time, out);
    out.append(' ');
    // a note is one line whatever its text holds
    QString line = text;
    // Line feed and carriage return both become spaces, so "a\r\nb" becomes "a  b" with two
    // spaces, and the note stays one line for isClosingNote().
    line.replace(QLatin1Char('\n'), QLatin1Char(' ')).replace(QLatin1Char('\r'), QLatin1Char(' '));
    out.append(line.toUtf8());
    out.append('\n');
}

QString fileName(qint64 time, int sequence)
{
    const QString stem =
        QDateTime::fromMSecsSinceEpoch(time).toString(QStringLiteral("yyyy-MM-dd_HH-mm-ss"));
    // A sequence of 0 or 1 gives the bare stem plus ".plt"; a sequence of 3 gives the stem plus
    // "_3.plt".
    return (sequence > 1 ? stem + QStringLiteral("_%1").arg(sequence) : stem) +
           QStringLiteral(".plt");
}

namespace {

QString rowRate(int rowIntervalSeconds)
{
    // Zero or a negative interval means a row for every reading; 5 gives "one row every 5 s".
    return rowIntervalSeconds <= 0 ? QStringLiteral("every reading")
                                   : QStringLiteral("one row every %1 s").arg(rowIntervalSeconds);
}

const QString kContinuedIn = QStringLiteral("Continued in ");
const QString kNotClosed = QStringLiteral("Not closed:");

} // namespace

QString recordingStarted(int rowIntervalSeconds)
{
    return QStringLiteral("Recording started, %1").arg(rowRate(rowIntervalSeconds));
}

QString programStarted(int rowIntervalSeconds)
{
    return QStringLiteral("Program started, recording resumed, %1")
        .arg(rowRate(rowIntervalSeconds));
}

QString recordingStopped()
{
    return QStringLiteral("Recording stopped");
}

QString programClosed()
{
    return QStringLiteral("Program closed");
}

QString linkLost()
{
    return QStringLiteral("Link lost");
}

QString linkBack()
{
    return QStringLiteral("Link back");
}

QString noReadings(qint64 ms)
{
    // Milliseconds are shown as seconds with one decimal: 1500 gives "No readings for 1.5 s".
    return QStringLiteral("No readings for %1 s").arg(double(ms) / 1000.0, 0, 'f', 1);
}

QString clockSetBack(qint64 ms)
{
    return QStringLiteral("Clock set back by %1 s").arg(double(ms) / 1000.0, 0, 'f', 1);
}

QString clockSetForward(qint64 ms)
{
    return QStringLiteral("Clock set forward by %1 s").arg(double(ms) / 1000.0, 0, 'f', 1);
}

QString continuedIn(const QString& fileName)
{
    return kContinuedIn + fileName;
}

QString continuedFrom(const QString& fileName)
{
    return QStringLiteral("Continued from ") + fileName;
}

QString notClosed()
{
    return kNotClosed + QStringLiteral(" the recording ended without closing this file (a crash, "
                                       "a kill, a power cut, or a write error such as a full "
                                       "disk)");
}

bool isClosingNote(const QByteArray& line)
{
    // "# ", the time, a space, the text
    const int space = line.indexOf(' ', 2);
    // The search for the space starts at 2 to pass the space of "# ". A line without a later space
    // has no text after its time, so it is no closing note.
    if (!line.startsWith("# ") || space < 0)
        return false;
    const QString text = QString::fromUtf8(line.mid(space + 1));
    // "Not closed" notes of earlier versions gave other reasons
    return text == recordingStopped() || text == programClosed() || text.startsWith(kNotClosed) ||
           text.startsWith(kContinuedIn);
}

} // namespace RecordingFormat
