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

bool ExportJob::Begin()
{
    return Open() && WriteLine(0, columnTitles(m_source));
}

bool ExportJob::Step(const QDeadlineTimer& deadline, ExportProgress* progress)
{
    do {
        if (failed())
            return false;
        const bool more = hasRecord(m_next);
        const int counted = m_source.model ? m_source.model->rowCount(m_source.root) : 0;
        if (progress && counted != m_counted)
            progress->RecordsCounted(m_counted = counted);
        if (!more)
            return false;
        if (!WriteLine(m_next + 1, recordTexts(m_source, m_next)))
            return false;
        ++m_next;
        if (progress)
            progress->RecordWritten(m_next);
    } while (!deadline.hasExpired());
    return true;
}

bool ExportJob::Fail(const QString& error)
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

QString RunToEnd(ExportJob& job, ExportProgress* progress)
{
    if (job.Begin()) {
        while (job.Step(QDeadlineTimer(QDeadlineTimer::Forever), progress)) {
        }
    }
    if (!job.failed())
        job.Finish();
    if (job.failed())
        job.Abandon();
    return job.error();
}

QString CannotWriteError(const QString& path, const QString& reason)
{
    return QCoreApplication::translate("GridExport", "Cannot write \"%1\": %2")
        .arg(QFileInfo(path).absoluteFilePath(), reason);
}
