#include "ExportSource.h"

#include <QAbstractItemModel>
#include <QCoreApplication>
#include <QFileInfo>

QStringList columnTitles(const ExportSource& source)
{
    QStringList titles;
    titles.reserve(source.columns.size());
    for (const ExportColumn& column : source.columns)
        titles << column.title;
    return titles;
}

QStringList recordTexts(const ExportSource& source, int row)
{
    QStringList texts;
    texts.reserve(source.columns.size());
    for (const ExportColumn& column : source.columns)
        texts << source.model->index(row, column.modelColumn, source.root).data().toString();
    return texts;
}

ExportJob::ExportJob(ExportSource source) : m_source(std::move(source)) {}

ExportJob::~ExportJob() = default;

bool ExportJob::begin()
{
    return open() && writeLine(0, columnTitles(m_source));
}

bool ExportJob::step(const QDeadlineTimer& deadline, ExportProgress* progress)
{
    // The do-while writes at least one record per call, even with an expired deadline, so each
    // call makes progress.
    do {
        if (failed())
            return false;
        const bool more = hasRecord(m_next);
        // The count is read after hasRecord() may have fetched more rows and is reported only on a
        // change; m_counted starts at -1, so even a first count of 0 is reported.
        const int counted = m_source.model ? m_source.model->rowCount(m_source.root) : 0;
        if (progress && counted != m_counted)
            progress->recordsCounted(m_counted = counted);
        if (!more)
            return false;
        if (!writeLine(m_next + 1, recordTexts(m_source, m_next)))
            return false;
        ++m_next;
        if (progress)
            progress->recordWritten(m_next);
    } while (!deadline.hasExpired());
    // True means only that the deadline ran out; the next call finds out whether any record
    // remains.
    return true;
}

bool ExportJob::fail(const QString& error)
{
    m_error = error;
    return false;
}

// Whether the model has `row`, fetching more rows of a lazily filled model until it does or has
// no more to give.
bool ExportJob::hasRecord(int row)
{
    QAbstractItemModel* model = m_source.model;
    if (!model)
        return false;
    while (row >= model->rowCount(m_source.root)) {
        const int held = model->rowCount(m_source.root);
        if (!model->canFetchMore(m_source.root))
            return false;
        model->fetchMore(m_source.root);
        // a model that promises more rows than it gives would hold the export here for ever
        if (model->rowCount(m_source.root) == held)
            return false;
    }
    return true;
}

QString runToEnd(ExportJob& job, ExportProgress* progress)
{
    if (job.begin()) {
        while (job.step(QDeadlineTimer(QDeadlineTimer::Forever), progress)) {
        }
    }
    // finish() runs only when nothing failed; a finish() that fails is then abandoned by the check
    // below.
    if (!job.failed())
        job.finish();
    if (job.failed())
        job.abandon();
    return job.error();
}

QString cannotWriteError(const QString& path, const QString& reason)
{
    return QCoreApplication::translate("GridExport", "Cannot write \"%1\": %2")
        .arg(QFileInfo(path).absoluteFilePath(), reason);
}
