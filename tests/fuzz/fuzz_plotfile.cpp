// libFuzzer target: the plot data file reader. What it reads must write back and read again as
// the same rows.
#include "PlotDataFile.h"
#include "TrendSpan.h"

#include <QDir>
#include <QFile>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <unistd.h>

namespace {

// Returns a path inside a temporary folder named with the process id, so fuzzing processes running
// side by side never share files; the folder is made once, on the first call.
QString WorkFile(const char* name)
{
    static const QString folder = [] {
        const QString path =
            QDir::temp().filePath(QStringLiteral("fuzz_plotfile-%1").arg(getpid()));
        QDir().mkpath(path);
        return path;
    }();
    return QDir(folder).filePath(QLatin1String(name));
}

} // namespace

// Round trip: the input is read from a file, written back to a copy, and the copy read again; a
// failed write or a different row or gap count aborts.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const QString input = WorkFile("input.plt");
    QFile file(input);
    if (!file.open(QIODevice::WriteOnly))
        return 0;
    file.write(reinterpret_cast<const char*>(data), qint64(size));
    file.close();
    const PlotFileContent content = readPlotFile(input);
    // Input the reader rejects ends the run unchecked.
    if (!content.store)
        return 0;
    const Quantity quantity = content.shownQuantity(Quantity::Voltage);
    TrendSpan span;
    span.open(*content.store, quantityColumn(quantity));
    const QString copy = WorkFile("copy.plt");
    // A non-empty result means the write failed.
    if (!writePlotFile(copy, span, quantity).isEmpty())
        std::abort();
    const PlotFileContent again = readPlotFile(copy);
    if (!again.store || again.store->rowCount() != content.store->rowCount() ||
        again.store->gaps().size() != content.store->gaps().size())
        std::abort();
    return 0;
}
