#include "PlotDataFile.h"

#include "FileWriter.h"
#include "PlotFileReader.h"
#include "PlotTimeText.h"
#include "PlotValueText.h"
#include "TrendSpan.h"

#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>

#include <algorithm>
#include <limits>
#include <optional>

namespace {

// rows between progress reports
constexpr qint64 kProgressRows = 1 << 16;
// bytes gathered before each write
constexpr int kWriteChunk = 1 << 20;

// The texts of this file, translated in the context "PlotDataFile".
struct Texts
{
    Q_DECLARE_TR_FUNCTIONS(PlotDataFile)
};

// the note the writer puts where the rows break
const QByteArray kBreakNote("# break in the readings\n");

PlotFileColumns columnsOf(Quantity quantity)
{
    return quantity == Quantity::Voltage ? PlotFileColumns::Voltages : PlotFileColumns::Currents;
}

void appendValue(QByteArray& out, double value)
{
    out.append('\t');
    appendPlotValue(out, value);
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
        for (const int channel : kChannels) {
            // a channel shows only its own rows: those before its first row stay empty
            const bool shown = end > m_span.firstRow(channel);
            appendValue(m_out,
                        shown ? value(m_span.firstColumn() + static_cast<int>(channelSlot(channel)))
                              : qQNaN());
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

QByteArray header(const TrendSpan& span, Quantity quantity)
{
    QByteArray header("# psu-control plot data\n");
    const TrendStore& store = *span.store();
    if (span.beginRow() < store.firstKept(0)) {
        header += "# Lines before ";
        PlotTimeWriter().append(store.row(store.firstKept(0)).time, header);
        header += " stand for runs of 8 or more samples: each pair holds the smallest and the "
                  "largest value of each channel over its run, in the order they occurred.\n";
    }
    return header + plotFileColumnLine(columnsOf(quantity)) + '\n';
}

ContentWritten writeLines(QIODevice& file, const TrendSpan& span, Quantity quantity,
                          const PlotFileProgress& progress)
{
    QByteArray chunk = header(span, quantity);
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

} // namespace

int quantityColumn(Quantity quantity)
{
    return firstStoreColumn(columnsOf(quantity));
}

QByteArray plotFileColumnLine(PlotFileColumns columns)
{
    QByteArray line("Time");
    for (int column = 0; column < valueColumnCount(columns); ++column) {
        const int storeColumn = firstStoreColumn(columns) + column;
        line += "\tCH" + QByteArray::number(storeColumn % kChannelCount + 1) +
                (storeColumn < kChannelCount ? " Voltage(V)" : " Current(A)");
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

TrendRetention loadedFileRetention()
{
    TrendRetention retention;
    retention.recentRows = {qint64(1) << 20, qint64(1) << 20, qint64(1) << 23};
    return retention;
}

QString writePlotFile(const QString& path, const TrendSpan& span, Quantity quantity,
                      const PlotFileProgress& progress)
{
    if (!span.store())
        return QString();
    return writeWholeFile(
        path, [&](QIODevice& file) { return writeLines(file, span, quantity, progress); });
}

namespace {

// A file of those to be read together, with what was read of it ahead of its rows.
struct FileAhead
{
    QString path;
    qint64 size;
    PlotFileColumns columns;
    std::optional<qint64> firstTime; // of its first row; nothing for a file without rows
};

// Reads the head and the first row of each file. A file that cannot be read, or whose head or
// first row is damaged, is left out and its error added to `errors`.
std::vector<FileAhead> readAhead(const QStringList& paths, QStringList& errors)
{
    std::vector<FileAhead> files;
    for (const QString& path : paths) {
        PlotFileReader reader(path);
        std::optional<qint64> firstTime;
        QString error = reader.open();
        if (error.isEmpty())
            error = reader.readFirstTime(firstTime);
        if (error.isEmpty())
            files.push_back({path, reader.size(), reader.columns(), firstTime});
        else
            errors << error;
    }
    return files;
}

// The first file of voltages and the first of currents among files, where there are such.
struct Quantities
{
    const FileAhead* voltages = nullptr;
    const FileAhead* currents = nullptr;
};

Quantities quantitiesOf(const std::vector<FileAhead>& files)
{
    Quantities found;
    for (const FileAhead& file : files) {
        if (file.columns == PlotFileColumns::Voltages && !found.voltages)
            found.voltages = &file;
        if (file.columns == PlotFileColumns::Currents && !found.currents)
            found.currents = &file;
    }
    return found;
}

// Voltages and currents cannot share one view: an empty text, or why the files do not go
// together.
QString mixedQuantities(const std::vector<FileAhead>& files)
{
    const Quantities found = quantitiesOf(files);
    if (!found.voltages || !found.currents)
        return {};
    return Texts::tr(
               "\"%1\" holds voltages and \"%2\" currents: only files of the same quantity are "
               "shown together.")
        .arg(QFileInfo(found.voltages->path).absoluteFilePath(),
             QFileInfo(found.currents->path).absoluteFilePath());
}

// The columns files of one quantity have in common: a recording's voltages or currents go with
// a file of that quantity alone.
PlotFileColumns commonColumns(const std::vector<FileAhead>& files)
{
    const Quantities found = quantitiesOf(files);
    if (found.voltages)
        return PlotFileColumns::Voltages;
    return found.currents ? PlotFileColumns::Currents : PlotFileColumns::VoltagesAndCurrents;
}

// Files in the order of their first rows (files without rows first, as they add no row); files
// of the same time keep the order they were given in.
void orderByTime(std::vector<FileAhead>& files)
{
    std::stable_sort(files.begin(), files.end(), [](const FileAhead& a, const FileAhead& b) {
        return a.firstTime.value_or(std::numeric_limits<qint64>::min()) <
               b.firstTime.value_or(std::numeric_limits<qint64>::min());
    });
}

qint64 totalSize(const std::vector<FileAhead>& files)
{
    qint64 total = 0;
    for (const FileAhead& file : files)
        total += file.size;
    return total;
}

// The progress of reading several files, in bytes. Where a damaged file is left out and the
// files before it are read again, the bytes read again count as well, so the figure never goes
// back.
class BytesProgress
{
public:
    BytesProgress(const PlotFileProgress& progress, qint64 total)
        : m_progress(progress), m_total(total)
    {
    }

    bool report(qint64 doneInFile) const
    {
        return !m_progress || m_progress(m_done + doneInFile, m_total);
    }
    void fileRead(qint64 size) { m_done += size; }
    // A file of `size` bytes was left out after `read` of its bytes, and `again` bytes of the
    // files before it are to be read again.
    void fileLeftOut(qint64 size, qint64 read, qint64 again)
    {
        m_done += read;
        m_total += read - size + again;
    }

private:
    const PlotFileProgress& m_progress;
    qint64 m_done = 0;
    qint64 m_total;
};

// The rows of files joined into one store, or where joining them stopped.
struct JoinedFiles
{
    std::unique_ptr<TrendStore> store;
    QStringList files;
    QStringList notices;
    bool cancelled = false;
    // a file damaged beyond its first row: its index, its error and the bytes read of it
    std::optional<size_t> damaged;
    QString error;
    qint64 damagedBytesRead = 0;
};

// Reads the rows of `files` in the order given into one store, each file a piece of its own.
JoinedFiles joinFiles(const std::vector<FileAhead>& files, BytesProgress& progress)
{
    JoinedFiles joined;
    joined.store = std::make_unique<TrendStore>(loadedFileRetention());
    for (size_t index = 0; index < files.size(); ++index) {
        PlotFileReader reader(files[index].path);
        QString error = reader.open();
        PlotFileReader::Outcome outcome = PlotFileReader::Outcome::Failed;
        if (error.isEmpty()) {
            // a file's rows never join those of the file before it
            joined.store->markGap();
            outcome = reader.readRows(*joined.store,
                                      [&progress](qint64 done) { return progress.report(done); });
            error = reader.error();
        }
        if (outcome == PlotFileReader::Outcome::Cancelled) {
            joined.cancelled = true;
            return joined;
        }
        if (outcome == PlotFileReader::Outcome::Failed) {
            joined.damaged = index;
            joined.error = error;
            joined.damagedBytesRead = reader.position();
            return joined;
        }
        progress.fileRead(files[index].size);
        joined.notices << reader.notices();
        joined.files << reader.absolutePath();
    }
    return joined;
}

// The error of files chosen together: those that could not be read, and how many are shown.
QString errorOfSeveral(const QStringList& errors, size_t shown)
{
    if (errors.isEmpty() || shown == 0)
        return errors.join(QLatin1Char('\n'));
    const QString rest = shown == 1 ? Texts::tr("The other file is shown.")
                                    : Texts::tr("The other %1 files are shown.").arg(shown);
    return errors.join(QLatin1Char('\n')) + QLatin1Char('\n') + rest;
}

} // namespace

PlotFileContent readPlotFile(const QString& path, const PlotFileProgress& progress)
{
    return readPlotFiles({path}, progress);
}

PlotFileContent readPlotFiles(const QStringList& paths, const PlotFileProgress& progress)
{
    PlotFileContent content;
    QStringList errors;
    std::vector<FileAhead> files = readAhead(paths, errors);
    content.error = mixedQuantities(files);
    if (!content.error.isEmpty())
        return content;
    orderByTime(files);

    BytesProgress bytes(progress, totalSize(files));
    JoinedFiles joined = joinFiles(files, bytes);
    // The rows a damaged file added cannot be taken out of the store again: the files before it
    // are read anew without it. Damage is rare, and found once per file.
    while (joined.damaged) {
        const auto damaged = files.begin() + std::ptrdiff_t(*joined.damaged);
        errors << joined.error;
        bytes.fileLeftOut(damaged->size, joined.damagedBytesRead,
                          totalSize({files.begin(), damaged}));
        files.erase(damaged);
        joined = joinFiles(files, bytes);
    }
    if (joined.cancelled) {
        content.cancelled = true;
        return content;
    }
    content.error = errorOfSeveral(errors, files.size());
    if (files.empty())
        return content;
    // of the files shown, which may be fewer than those chosen
    content.columns = commonColumns(files);
    content.notice = joined.notices.join(QLatin1String("\n\n"));
    content.files = joined.files;
    content.store = std::move(joined.store);
    return content;
}
