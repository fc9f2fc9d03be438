// Grid export benchmark: a million records of a GO/NG result table exported from a table view
// through the grid exporter, as the operator does it, with the progress window shown. The model
// hands its rows out 256 at a time, as a model over a database query does, so the export fetches
// them as it goes. Prints the records per second of the text and the workbook export, the peak
// memory of each above what the program held before it, and the longest time the event loop was
// kept from a 10 ms timer meanwhile, as polling would be (the export runs from the event loop).

#include "ErrorReport.h"
#include "TDBGridExport.h"

#include "support/EventLoopGaps.h"

#include <QAbstractTableModel>
#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdio>

namespace {

constexpr int kRecords = 1000000;
constexpr int kFetchBatch = 256;

// One line of /proc/self/status ("VmRSS", "VmHWM") in bytes.
qint64 StatusBytes(const QByteArray& key)
{
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return 0;
    for (const QByteArray& line : status.readAll().split('\n'))
        if (line.startsWith(key + ':'))
            return line.mid(key.size() + 1).trimmed().split(' ').value(0).toLongLong() * 1024;
    return 0;
}

// Starts the peak resident size (VmHWM) afresh from the current one.
void ResetPeak()
{
    QFile clearRefs(QStringLiteral("/proc/self/clear_refs"));
    if (!clearRefs.open(QIODevice::WriteOnly) || clearRefs.write("5") != 1)
        std::fprintf(stderr, "warning: cannot reset the peak memory; the figure includes set-up\n");
}

// GO/NG results made up on request, nothing held per row: the memory measured is the export's.
class GeneratedResults : public QAbstractTableModel
{
public:
    GeneratedResults()
    {
        for (int i = 0; i < 1000; ++i)
            m_currents << QString::number(0.4 + i / 2000.0, 'f', 4);
    }

    int rowCount(const QModelIndex& parent = {}) const override
    {
        return parent.isValid() ? 0 : m_fetched;
    }
    int columnCount(const QModelIndex& parent = {}) const override
    {
        return parent.isValid() ? 0 : m_titles.size();
    }
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override
    {
        if (orientation == Qt::Horizontal && role == Qt::DisplayRole)
            return m_titles.value(section);
        return QAbstractTableModel::headerData(section, orientation, role);
    }
    QVariant data(const QModelIndex& index, int role) const override
    {
        if (role != Qt::DisplayRole)
            return {};
        const int row = index.row();
        switch (index.column()) {
        case 0:
            return m_channels[row % 3];
        case 1:
            return m_settings[row / 3 % 3];
        case 2:
            return m_currents[row % 1000];
        case 3:
            return m_max;
        case 4:
            return m_min;
        default:
            return row % 97 ? m_pass : m_noPass;
        }
    }
    bool canFetchMore(const QModelIndex& parent) const override
    {
        return !parent.isValid() && m_fetched < kRecords;
    }
    void fetchMore(const QModelIndex& parent) override
    {
        if (!canFetchMore(parent))
            return;
        const int more = std::min(kFetchBatch, kRecords - m_fetched);
        beginInsertRows({}, m_fetched, m_fetched + more - 1);
        m_fetched += more;
        endInsertRows();
    }

private:
    const QStringList m_titles = {"Channel", "Setting", "Real", "Max", "Min", "Pass"};
    const QStringList m_channels = {"1", "2", "3"};
    const QStringList m_settings = {"5", "12.5", "3.3"};
    QStringList m_currents;
    const QString m_max = QStringLiteral("1");
    const QString m_min = QStringLiteral("0");
    const QString m_pass = QStringLiteral("Pass");
    const QString m_noPass = QStringLiteral("NoPass");
    int m_fetched = kFetchBatch;
};

struct Figures
{
    bool exported = false;
    double seconds = 0;
    qint64 peakBytes = 0; // above the resident size before the export
    qint64 fileBytes = 0;
    qint64 longestGapMs = 0;
    int ticks = 0;
};

Figures Measure(bool workbook, const QTemporaryDir& dir)
{
    QWidget window;
    auto* view = new QTableView(&window);
    GeneratedResults model;
    view->setModel(&model);
    window.resize(400, 300);
    window.show();
    QApplication::processEvents();

    QString written;
    auto* exporter = new TDBGridExport(&window);
    exporter->setDesktop({[&](QWidget*) { return dir.filePath(QStringLiteral("export.txt")); },
                          [&](const QString& path) {
                              written = path;
                              return true;
                          },
                          dir.path(), [](QWidget*, const QString&) {}});
    const qint64 baseline = StatusBytes("VmRSS");
    ResetPeak();
    QElapsedTimer clock;
    clock.start();
    Figures figures;
    const EventLoopGaps gaps;
    figures.exported = workbook ? exporter->ExportToExcel(view) : exporter->ExportToTxt(view, true);
    figures.seconds = static_cast<double>(clock.nsecsElapsed()) / 1e9;
    figures.longestGapMs = gaps.longestMs();
    figures.ticks = gaps.ticks();
    figures.peakBytes = StatusBytes("VmHWM") - baseline;
    figures.fileBytes = QFileInfo(workbook ? written : exporter->TxtFileName).size();
    return figures;
}

} // namespace

int main(int argc, char* argv[])
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication application(argc, argv);
    ErrorReport::setPresenter(
        [](const QString& text) { std::fprintf(stderr, "error: %s\n", qPrintable(text)); });
    QTemporaryDir dir;

    std::printf("%d records of 6 fields from a table view, fetched %d at a time, progress shown\n",
                kRecords, kFetchBatch);
    std::printf("%10s %10s %12s %14s %10s %16s %10s\n", "export", "seconds", "records/s",
                "peak RSS+ MB", "file MB", "loop held ms", "ticks");
    for (const bool workbook : {false, true}) {
        const Figures figures = Measure(workbook, dir);
        std::printf("%10s %10.2f %12.0f %14.1f %10.1f %16lld %10d%s\n", workbook ? "xlsx" : "text",
                    figures.seconds, static_cast<double>(kRecords) / figures.seconds,
                    static_cast<double>(figures.peakBytes) / 1048576.0,
                    static_cast<double>(figures.fileBytes) / 1048576.0, figures.longestGapMs,
                    figures.ticks, figures.exported ? "" : "  (failed)");
        std::fflush(stdout);
    }
    std::printf("goals: text >= 200000 records/s, xlsx >= 50000 records/s, peak < 100 MB above "
                "the baseline, the event loop held for no more than a few frames\n");
    return 0;
}
