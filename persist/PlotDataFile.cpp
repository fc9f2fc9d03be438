#include "PlotDataFile.h"

#include "FileWriter.h"
#include "PlotTimeText.h"
#include "PlotValueText.h"
#include "TrendSpan.h"

#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>

#include <algorithm>
#include <charconv>

namespace {

constexpr int kChannels = TrendSpan::kChannels;
// rows between progress reports
constexpr qint64 kProgressRows = 1 << 16;
// bytes gathered before each write
constexpr int kWriteChunk = 1 << 20;
// the longest line a valid file holds is well under 200 characters
constexpr int kLongestLine = 1024;

QString Tr(const char* text)
{
    return QCoreApplication::translate("PlotDataFile", text);
}

constexpr PlotFileColumns kEveryColumns[] = {PlotFileColumns::Voltages, PlotFileColumns::Currents,
                                             PlotFileColumns::VoltagesAndCurrents};
// the note the writer puts where the rows break
const QByteArray kBreakNote("# break in the readings\n");

PlotFileColumns ColumnsOf(Quantity quantity)
{
    return quantity == Quantity::Voltage ? PlotFileColumns::Voltages : PlotFileColumns::Currents;
}

// the store column of a file's first value column, and how many value columns it has
int FirstStoreColumn(PlotFileColumns columns)
{
    return columns == PlotFileColumns::Currents ? kChannels : 0;
}

int ValueColumnCount(PlotFileColumns columns)
{
    return columns == PlotFileColumns::VoltagesAndCurrents ? kTrendColumns : kChannels;
}

QString ColumnCountText(int count)
{
    return count == 1 ? Tr("1 column") : Tr("%1 columns").arg(count);
}

void AppendValue(QByteArray& out, double value)
{
    out.append('\t');
    AppendPlotValue(out, value);
}

// Writes the rows of a span as file lines, the rows the store holds one by one as they are and
// the released ones as the finest runs the store keeps of them.
class SpanLines
{
public:
    SpanLines(const TrendSpan& span, QByteArray& out)
        : m_span(span), m_store(*span.store()), m_out(out), m_begin(span.beginRow()),
          m_gap(std::lower_bound(m_store.gaps().begin(), m_store.gaps().end(), m_begin,
                                 [](const TrendGap& gap, qint64 row) { return gap.row < row; }))
    {
    }

    // Appends the line or lines of the entry holding `row`, with a note where the rows break;
    // returns the row after that entry.
    qint64 append(qint64 row)
    {
        if (row >= m_store.firstKept(0)) {
            if (breaksIn(row, row + 1) && row > m_begin)
                m_out.append(kBreakNote);
            const TrendRow& stored = m_store.row(row);
            appendLine(stored.time, row + 1,
                       [&](int column) { return stored.values[size_t(column)]; });
            return row + 1;
        }
        int level = 1;
        qint64 index = 0;
        for (;; ++level) {
            index = row / m_store.firstRowIn(level, 1);
            if (index >= m_store.firstKept(level))
                break;
        }
        const TrendBucket& bucket = m_store.bucket(level, index);
        const qint64 first = m_store.firstRowIn(level, index);
        const qint64 end = first + m_store.rowsIn(level, index);
        const auto extreme = [&bucket](int column, bool firstOfPair) {
            const bool minFirst = bucket.minComesFirst(column);
            return bucket.min[size_t(column)] > bucket.max[size_t(column)]
                       ? qQNaN()
                       : (minFirst == firstOfPair ? bucket.min : bucket.max)[size_t(column)];
        };
        if (breaksIn(first, first + 1) && first > m_begin)
            m_out.append(kBreakNote);
        appendLine(bucket.firstTime, end, [&](int c) { return extreme(c, true); });
        // a break within the run falls between its two lines
        if (breaksIn(first + 1, end))
            m_out.append(kBreakNote);
        if (end - first > 1)
            appendLine(bucket.lastTime, end, [&](int c) { return extreme(c, false); });
        return end;
    }

private:
    // whether the rows break before any row of [from, to); moves on past those breaks
    bool breaksIn(qint64 from, qint64 to)
    {
        bool found = false;
        for (; m_gap != m_store.gaps().end() && m_gap->row < to; ++m_gap)
            found = found || m_gap->row >= from;
        return found;
    }

    template <typename Value> void appendLine(qint64 time, qint64 end, const Value& value)
    {
        m_times.append(time, m_out);
        for (int channel = 1; channel <= kChannels; ++channel) {
            // a channel shows only its own rows: those before its first row stay empty
            const bool shown = end > m_span.firstRow(channel);
            AppendValue(m_out, shown ? value(m_span.firstColumn() + channel - 1) : qQNaN());
        }
        m_out.append('\n');
    }

    const TrendSpan& m_span;
    const TrendStore& m_store;
    QByteArray& m_out;
    const qint64 m_begin;
    std::vector<TrendGap>::const_iterator m_gap;
    PlotTimeWriter m_times;
};

QByteArray Header(const TrendSpan& span, Quantity quantity)
{
    QByteArray header("# psu-control plot data\n");
    const TrendStore& store = *span.store();
    if (span.beginRow() < store.firstKept(0)) {
        header += "# Lines before ";
        PlotTimeWriter().append(store.row(store.firstKept(0)).time, header);
        header += " stand for runs of 8 or more samples: each pair holds the smallest and the "
                  "largest value of each channel over its run, in the order they occurred.\n";
    }
    return header + PlotFileColumnLine(ColumnsOf(quantity)) + '\n';
}

ContentWritten WriteLines(QIODevice& file, const TrendSpan& span, Quantity quantity,
                          const PlotFileProgress& progress)
{
    QByteArray chunk = Header(span, quantity);
    chunk.reserve(kWriteChunk + 4096);
    SpanLines lines(span, chunk);
    const qint64 begin = span.beginRow();
    const qint64 end = span.endRow();
    qint64 nextReport = begin;
    for (qint64 row = begin; row < end;) {
        row = lines.append(row);
        if (chunk.size() >= kWriteChunk) {
            if (file.write(chunk) != chunk.size())
                return ContentWritten::Failed;
            chunk.resize(0);
        }
        if (progress && row >= nextReport) {
            if (!progress(row - begin, end - begin))
                return ContentWritten::Cancelled;
            nextReport = row + kProgressRows;
        }
    }
    return file.write(chunk) == chunk.size() ? ContentWritten::Done : ContentWritten::Failed;
}

// Reads the lines of a plot data file one by one.
class FileLines
{
public:
    explicit FileLines(QFile& file) : m_file(file) {}

    // The next line without its line end; false at the end of the file or on an error. Of a
    // line longer than kLongestLine, the start is kept and the rest skipped.
    bool next()
    {
        const qint64 length = m_file.readLine(m_line, sizeof(m_line));
        if (length <= 0)
            return false;
        ++m_number;
        m_terminated = m_line[length - 1] == '\n';
        m_overlong = !m_terminated && length > kLongestLine;
        if (m_overlong)
            skipRest();
        m_length = int(qMin<qint64>(length, kLongestLine));
        while (m_length > 0 && (m_line[m_length - 1] == '\n' || m_line[m_length - 1] == '\r'))
            --m_length;
        return true;
    }

    const char* text() const { return m_line; }
    int length() const { return m_length; }
    bool isNote() const { return m_length > 0 && m_line[0] == '#'; }
    bool overlong() const { return m_overlong; }
    // false for a last line that the file ends in the middle of
    bool terminated() const { return m_terminated; }
    qint64 number() const { return m_number; }

private:
    void skipRest()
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

    QFile& m_file;
    char m_line[kLongestLine + 2];
    int m_length = 0;
    bool m_terminated = true;
    bool m_overlong = false;
    qint64 m_number = 0;
};

class PlotFileReader
{
public:
    PlotFileReader(const QString& path, const PlotFileProgress& progress)
        : m_path(path), m_file(path), m_lines(m_file), m_progress(progress)
    {
    }

    PlotFileContent read();

private:
    QString lineError(const QString& what) const
    {
        // an empty file lacks its first line
        return Tr("\"%1\", line %2: %3")
            .arg(QFileInfo(m_path).absoluteFilePath())
            .arg(qMax<qint64>(m_lines.number(), 1))
            .arg(what);
    }
    QString readColumnLine();
    QString readRow(TrendValues& values, qint64& time);
    QString readError() const;

    QString m_path;
    QFile m_file;
    FileLines m_lines;
    const PlotFileProgress& m_progress;
    PlotFileContent m_content;
};

QString PlotFileReader::readError() const
{
    return Tr("Cannot read \"%1\": %2")
        .arg(QFileInfo(m_path).absoluteFilePath(), m_file.errorString());
}

QString PlotFileReader::readColumnLine()
{
    while (m_lines.next()) {
        if (m_lines.overlong())
            return lineError(Tr("the line is longer than %1 characters").arg(kLongestLine));
        if (m_lines.isNote())
            continue;
        const QByteArray line(m_lines.text(), m_lines.length());
        for (const PlotFileColumns columns : kEveryColumns) {
            if (line == PlotFileColumnLine(columns)) {
                m_content.columns = columns;
                return {};
            }
        }
        break;
    }
    if (m_file.error() != QFile::NoError)
        return readError();
    return lineError(Tr("this is no plot data file: the line naming the columns is missing"));
}

QString PlotFileReader::readRow(TrendValues& values, qint64& time)
{
    if (m_lines.overlong())
        return lineError(Tr("the line is longer than %1 characters").arg(kLongestLine));
    const int valueColumns = ValueColumnCount(m_content.columns);
    const char* text = m_lines.text();
    const char* end = text + m_lines.length();
    const char* fields[kTrendColumns + 2];
    int count = 0;
    fields[count++] = text;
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
        return lineError(
            Tr("%1 where %2 are expected").arg(ColumnCountText(count)).arg(valueColumns + 1));
    fields[count] = end + 1;

    const int timeLength = int(fields[1] - fields[0] - 1);
    const std::optional<qint64> parsed = ParsePlotTime(fields[0], timeLength);
    if (!parsed)
        return lineError(Tr("\"%1\" is no time of the form 2026-12-13T01:02:03.456+01:00")
                             .arg(QString::fromUtf8(fields[0], timeLength)));
    time = *parsed;
    const int firstColumn = FirstStoreColumn(m_content.columns);
    for (int column = 0; column < valueColumns; ++column) {
        const char* first = fields[column + 1];
        const char* last = fields[column + 2] - 1;
        double value = qQNaN();
        if (first != last) {
            const auto result = std::from_chars(first, last, value);
            if (result.ec != std::errc() || result.ptr != last)
                return lineError(Tr("\"%1\" in column %2 is no number")
                                     .arg(QString::fromUtf8(first, int(last - first)))
                                     .arg(column + 2));
        }
        values[size_t(firstColumn + column)] = value;
    }
    return {};
}

PlotFileContent PlotFileReader::read()
{
    // Opening a named pipe or a device would wait for a writer, and the program with it.
    if (QFileInfo(m_path).exists() && !QFileInfo(m_path).isFile()) {
        m_content.error = Tr("Cannot read \"%1\": it is not a regular file.")
                              .arg(QFileInfo(m_path).absoluteFilePath());
        return std::move(m_content);
    }
    if (!m_file.open(QIODevice::ReadOnly)) {
        m_content.error = readError();
        return std::move(m_content);
    }
    m_content.error = readColumnLine();
    if (!m_content.error.isEmpty())
        return std::move(m_content);
    auto store = std::make_unique<TrendStore>(LoadedFileRetention());
    TrendValues values;
    values.fill(qQNaN());
    const qint64 size = m_file.size();
    qint64 time = 0;
    while (m_lines.next()) {
        if (!m_lines.terminated()) {
            // the file ends in the middle of this line: what it holds may be cut anywhere
            if (!m_lines.isNote())
                m_content.notice =
                    Tr("\"%1\" ends in the middle of line %2, as a file does that a crash or a "
                       "full disk cut short: that line was left out, the lines before it are "
                       "shown.")
                        .arg(QFileInfo(m_path).absoluteFilePath())
                        .arg(m_lines.number());
            break;
        }
        if (m_lines.isNote() && !m_lines.overlong()) {
            store->markGap();
            continue;
        }
        const qint64 previous = store->isEmpty() ? time : store->lastTime();
        m_content.error = readRow(values, time);
        if (m_content.error.isEmpty() && !store->isEmpty() && time < previous)
            m_content.error = lineError(Tr("the time lies before the line above"));
        if (!m_content.error.isEmpty())
            return std::move(m_content);
        store->append(time, values);
        if (m_progress && store->rowCount() % kProgressRows == 0 &&
            !m_progress(m_file.pos(), size)) {
            m_content.cancelled = true;
            return std::move(m_content);
        }
    }
    if (m_file.error() != QFile::NoError) {
        m_content.error = readError();
        m_content.notice.clear();
        return std::move(m_content);
    }
    m_content.store = std::move(store);
    return std::move(m_content);
}

} // namespace

int QuantityColumn(Quantity quantity)
{
    return FirstStoreColumn(ColumnsOf(quantity));
}

QByteArray PlotFileColumnLine(PlotFileColumns columns)
{
    QByteArray line("Time");
    for (int column = 0; column < ValueColumnCount(columns); ++column) {
        const int storeColumn = FirstStoreColumn(columns) + column;
        line += "\tCH" + QByteArray::number(storeColumn % kChannels + 1) +
                (storeColumn < kChannels ? " Voltage(V)" : " Current(A)");
    }
    return line;
}

Quantity PlotFileContent::shownQuantity(Quantity wanted) const
{
    switch (columns) {
    case PlotFileColumns::Voltages:
        return Quantity::Voltage;
    case PlotFileColumns::Currents:
        return Quantity::Current;
    case PlotFileColumns::VoltagesAndCurrents:
        break;
    }
    return wanted;
}

TrendRetention LoadedFileRetention()
{
    TrendRetention retention;
    retention.recentRows = {qint64(1) << 20, qint64(1) << 20, qint64(1) << 23};
    return retention;
}

QString WritePlotFile(const QString& path, const TrendSpan& span, Quantity quantity,
                      const PlotFileProgress& progress)
{
    if (!span.store())
        return QString();
    return WriteWholeFile(
        path, [&](QIODevice& file) { return WriteLines(file, span, quantity, progress); });
}

PlotFileContent ReadPlotFile(const QString& path, const PlotFileProgress& progress)
{
    return PlotFileReader(path, progress).read();
}
