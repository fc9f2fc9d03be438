/*
 * Reads plot data files line by line. PlotFileLines pulls bounded lines from the file, and
 * PlotFileReader builds on it in a fixed order: open() reads past notes to the line naming the
 * columns, then readFirstTime() parses the first row or readRows() parses every row into a
 * TrendStore. Both reading calls continue from where open() stopped, so open() must succeed first.
 * While reading rows, the reader collects the time of the last row, the stretches of rows left out
 * and a notice for a cut-short file, and notices() turns these into texts for the operator.
 */
#include "PlotFileReader.h"

#include "Channels.h"
#include "PlotTimeText.h"
#include "TrendStore.h"

#include <QCoreApplication>
#include <QFileInfo>

#include <algorithm>
#include <charconv>

namespace {

constexpr int kLongestLine = PlotFileLines::kLongestLine;
// lines between progress reports
constexpr qint64 kProgressLines = 1 << 16;
// stretches of rows left out that a notice lists by their lines
constexpr size_t kListedStretches = 4;

// The texts of this file, translated in the context "PlotDataFile".
struct Texts
{
    Q_DECLARE_TR_FUNCTIONS(PlotDataFile)
};

constexpr PlotFileColumns kEveryColumns[] = {PlotFileColumns::Voltages, PlotFileColumns::Currents,
                                             PlotFileColumns::VoltagesAndCurrents};

QString columnCountText(int count)
{
    return count == 1 ? Texts::tr("1 column") : Texts::tr("%1 columns").arg(count);
}

// A stretch on one line shows that line alone, as "12"; a longer one shows "12 to 15".
QString linesText(const LeftOutRows& stretch)
{
    return stretch.firstLine == stretch.lastLine
               ? QString::number(stretch.firstLine)
               : Texts::tr("%1 to %2").arg(stretch.firstLine).arg(stretch.lastLine);
}

} // namespace

// Currents start after the kChannelCount voltage columns of the store; voltages and the combined
// layout start at 0, so a combined row fills the voltages, then the currents.
int firstStoreColumn(PlotFileColumns columns)
{
    return columns == PlotFileColumns::Currents ? kChannelCount : 0;
}

int valueColumnCount(PlotFileColumns columns)
{
    return columns == PlotFileColumns::VoltagesAndCurrents ? kTrendColumns : kChannelCount;
}

// readLine stores at most sizeof(m_line) - 1 bytes, so a line missing its LF is either cut by the
// end of the file or longer than the buffer. Only a line past kLongestLine counts as overlong, and
// its rest is consumed so that the next call starts on the next line. Returns false both at the
// end and on a read error; callers tell these apart through the file's error().
bool PlotFileLines::next()
{
    const qint64 length = m_file.readLine(m_line, sizeof(m_line));
    if (length <= 0)
        return false;
    ++m_number;
    m_terminated = m_line[length - 1] == '\n';
    m_overlong = !m_terminated && length > kLongestLine;
    if (m_overlong)
        skipRest();
    // The length is capped, so text() never reaches past kLongestLine. Trailing CR and LF are
    // stripped, so CR LF and LF line ends read alike.
    m_length = int(qMin<qint64>(length, kLongestLine));
    while (m_length > 0 && (m_line[m_length - 1] == '\n' || m_line[m_length - 1] == '\r'))
        --m_length;
    return true;
}

// Consumes an overlong line in 4096-byte pieces up to its LF. If the file ends first, m_terminated
// stays false and the line counts as cut short.
void PlotFileLines::skipRest()
{
    char rest[4096];
    qint64 length = 0;
    while ((length = m_file.readLine(rest, sizeof(rest))) > 0) {
        if (rest[length - 1] == '\n') {
            m_terminated = true;
            return;
        }
    }
}

// A recording stamps each row with the wall clock as the reading came, so a clock set back gives
// rows earlier than those before them. The window writes its rows in the order of their times:
// there a time that goes back is damage.
bool PlotFileReader::stampedByWallClock() const
{
    return m_columns == PlotFileColumns::VoltagesAndCurrents;
}

PlotFileReader::PlotFileReader(const QString& path) : m_path(path), m_file(path), m_lines(m_file) {}

QString PlotFileReader::absolutePath() const
{
    return QFileInfo(m_path).absoluteFilePath();
}

QString PlotFileReader::lineError(const QString& what) const
{
    // an empty file lacks its first line
    return Texts::tr("\"%1\", line %2: %3")
        .arg(absolutePath())
        .arg(qMax<qint64>(m_lines.number(), 1))
        .arg(what);
}

QString PlotFileReader::readError() const
{
    return Texts::tr("Cannot read \"%1\": %2").arg(absolutePath(), m_file.errorString());
}

// On success the reader stands just after the column line, where the row reads begin. An overlong
// line, a read error, or a first non-note line that matches none of the three column lines fails.
QString PlotFileReader::open()
{
    // Opening a named pipe or a device would wait for a writer, and the program with it.
    if (QFileInfo(m_path).exists() && !QFileInfo(m_path).isFile())
        return Texts::tr("Cannot read \"%1\": it is not a regular file.").arg(absolutePath());
    if (!m_file.open(QIODevice::ReadOnly))
        return readError();
    while (m_lines.next()) {
        if (m_lines.overlong())
            return lineError(Texts::tr("the line is longer than %1 characters").arg(kLongestLine));
        if (m_lines.isNote())
            continue;
        const QByteArray line(m_lines.text(), m_lines.length());
        for (const PlotFileColumns columns : kEveryColumns) {
            if (line == plotFileColumnLine(columns)) {
                m_columns = columns;
                return {};
            }
        }
        // Only the first line that is not a note may name the columns; any other text ends the
        // search.
        break;
    }
    if (m_file.error() != QFile::NoError)
        return readError();
    return lineError(
        Texts::tr("this is no plot data file: the line naming the columns is missing"));
}

// Leaves time empty for a file without a complete row, which is no error.
QString PlotFileReader::readFirstTime(std::optional<qint64>& time)
{
    time.reset();
    while (m_lines.next()) {
        // a row the file ends in the middle of is left out
        if (!m_lines.terminated())
            break;
        // An overlong line is never skipped as a note, even when it starts with "#", so readRow
        // reports it as too long.
        if (m_lines.isNote() && !m_lines.overlong())
            continue;
        TrendValues values;
        qint64 first = 0;
        const QString error = readRow(values, first);
        if (error.isEmpty())
            time = first;
        return error;
    }
    return m_file.error() != QFile::NoError ? readError() : QString();
}

// fields[i] points at the start of field i, and fields[count] points one past the end. Example
// with 3 value columns: "t\t1\t\t2" gives four fields, the third of them empty and read as NaN.
QString PlotFileReader::readRow(TrendValues& values, qint64& time)
{
    if (m_lines.overlong())
        return lineError(Texts::tr("the line is longer than %1 characters").arg(kLongestLine));
    const int valueColumns = valueColumnCount(m_columns);
    const char* text = m_lines.text();
    const char* end = text + m_lines.length();
    const char* fields[kTrendColumns + 2];
    int count = 0;
    fields[count++] = text;
    // fields holds kTrendColumns + 1 starts plus the end marker. Once every expected field has
    // begun, the rest is only counted, so the array is never overrun.
    for (const char* at = text; at < end; ++at) {
        if (*at != '\t')
            continue;
        if (count > valueColumns) {
            // too many: only their number matters
            count += int(1 + std::count(at + 1, end, '\t'));
            break;
        }
        fields[count++] = at + 1;
    }
    if (count != valueColumns + 1)
        return lineError(Texts::tr("%1 where %2 are expected")
                             .arg(columnCountText(count))
                             .arg(valueColumns + 1));
    // Placed as if a tab followed the line, so the last field ends at fields[count] - 1 like every
    // other field.
    fields[count] = end + 1;

    const int timeLength = int(fields[1] - fields[0] - 1);
    const std::optional<qint64> parsed = parsePlotTime(fields[0], timeLength);
    if (!parsed)
        return lineError(Texts::tr("\"%1\" is no time of the form 2026-12-13T01:02:03.456+01:00")
                             .arg(QString::fromUtf8(fields[0], timeLength)));
    time = *parsed;
    const int firstColumn = firstStoreColumn(m_columns);
    for (int column = 0; column < valueColumns; ++column) {
        const char* first = fields[column + 1];
        const char* last = fields[column + 2] - 1;
        double value = qQNaN();
        if (first != last) {
            const auto result = std::from_chars(first, last, value);
            // from_chars must take the whole field, so "1.5x" or " 1" fails; it reads "." as the
            // decimal point whatever the locale.
            if (result.ec != std::errc() || result.ptr != last)
                return lineError(Texts::tr("\"%1\" in column %2 is no number")
                                     .arg(QString::fromUtf8(first, int(last - first)))
                                     .arg(column + 2));
        }
        // For Currents, file column 0 goes to store column kChannelCount. The columns of the other
        // quantity are never written.
        values[size_t(firstColumn + column)] = value;
    }
    return {};
}

// Rows already appended stay in the store when reading fails or is cancelled.
PlotFileReader::Outcome PlotFileReader::readRows(TrendStore& store,
                                                 const std::function<bool(qint64)>& progress)
{
    TrendValues values;
    // Columns outside the file's quantity stay NaN for every row, since readRow never writes them.
    values.fill(qQNaN());
    qint64 time = 0;
    while (m_lines.next()) {
        if (!m_lines.terminated()) {
            // the file ends in the middle of this line: what it holds may be cut anywhere
            if (!m_lines.isNote())
                m_cutShortNotice =
                    Texts::tr(
                        "\"%1\" ends in the middle of line %2, as a file does that a crash or a "
                        "full disk cut short: that line was left out, the lines before it are "
                        "shown.")
                        .arg(absolutePath())
                        .arg(m_lines.number());
            break;
        }
        if (m_lines.isNote() && !m_lines.overlong()) {
            store.markGap();
            continue;
        }
        m_error = readRow(values, time);
        // m_lastRowTime is this file's previous row, even one that was left out. The store check
        // below compares with the store's last time instead, which may come from an earlier file.
        if (m_error.isEmpty() && !stampedByWallClock() && m_lastRowTime && time < *m_lastRowTime)
            m_error = lineError(Texts::tr("the time lies before the line above"));
        if (!m_error.isEmpty())
            return Outcome::Failed;
        m_lastRowTime = time;
        // Example: with the store's last time at 100 and rows at 90, 95 and 110, the first two
        // rows are left out as one stretch, each marking a gap, and 110 is appended and ends the
        // stretch.
        if (!store.isEmpty() && time < store.lastTime()) {
            // the readings of the time between the rows around it are not in the view
            store.markGap();
            leaveOutRow();
        } else {
            store.append(time, values);
            m_leaving = false;
        }
        // Checked every kProgressLines lines and reported as the byte position within the file.
        if (progress && m_lines.number() % kProgressLines == 0 && !progress(m_file.pos()))
            return Outcome::Cancelled;
    }
    if (m_file.error() != QFile::NoError) {
        m_error = readError();
        return Outcome::Failed;
    }
    return Outcome::Done;
}

// Consecutive left-out rows form one stretch. Only the first kListedStretches stretches are kept
// with their first and last lines and their row count; later ones are only counted.
void PlotFileReader::leaveOutRow()
{
    ++m_leftOutRows;
    if (!m_leaving) {
        m_leaving = true;
        ++m_leftOutStretches;
        if (m_leftOut.size() < kListedStretches)
            m_leftOut.push_back({m_lines.number(), m_lines.number(), 0});
    }
    if (m_leftOutStretches <= qint64(kListedStretches)) {
        m_leftOut.back().lastLine = m_lines.number();
        ++m_leftOut.back().rows;
    }
}

QString PlotFileReader::leftOutNotice() const
{
    QStringList lines;
    for (const LeftOutRows& stretch : m_leftOut)
        lines << linesText(stretch);
    if (m_leftOutStretches > qint64(m_leftOut.size()))
        lines << QStringLiteral("...");
    const QString listed = lines.join(QLatin1String(", "));
    const QString what =
        m_leftOutRows == 1
            ? Texts::tr(
                  "1 row was left out of the view (line %1): its time lies before that of a row "
                  "shown before it")
                  .arg(listed)
            : Texts::tr(
                  "%1 rows were left out of the view (lines %2): their times lie before those of "
                  "rows shown before them")
                  .arg(m_leftOutRows)
                  .arg(listed);
    return Texts::tr("\"%1\": %2, as after a clock set back or where files overlap. The file is "
                     "unchanged.")
        .arg(absolutePath(), what);
}

// The notice of rows left out comes before the notice of a cut-short last line.
QStringList PlotFileReader::notices() const
{
    QStringList notices;
    if (m_leftOutRows > 0)
        notices << leftOutNotice();
    if (!m_cutShortNotice.isEmpty())
        notices << m_cutShortNotice;
    return notices;
}
