#include "ExportSource.h"

#include <QAbstractItemModel>
#include <QCoreApplication>
#include <QFileInfo>

namespace {

// Whether the model has `row` below `root`, fetching more rows of a lazily filled model until
// it does or has no more to give.
bool HasRow(QAbstractItemModel& model, const QModelIndex& root, int row)
{
    while (row >= model.rowCount(root)) {
        const int held = model.rowCount(root);
        if (!model.canFetchMore(root))
            return false;
        model.fetchMore(root);
        // a model that promises more rows than it gives would hold the walk here for ever
        if (model.rowCount(root) == held)
            return false;
    }
    return true;
}

int CountRecords(QAbstractItemModel& model, const QModelIndex& root)
{
    while (HasRow(model, root, model.rowCount(root))) {
    }
    return model.rowCount(root);
}

} // namespace

QStringList ColumnTitles(const ExportSource& source)
{
    QStringList titles;
    titles.reserve(source.columns.size());
    for (const ExportColumn& column : source.columns)
        titles << column.title;
    return titles;
}

QStringList RecordTexts(const ExportSource& source, int row)
{
    QStringList texts;
    texts.reserve(source.columns.size());
    for (const ExportColumn& column : source.columns)
        texts << source.model->index(row, column.modelColumn, source.root).data().toString();
    return texts;
}

bool WalkRecords(const ExportSource& source, ExportProgress* progress,
                 const std::function<bool(int row)>& write)
{
    if (!source.model) {
        if (progress)
            progress->RecordsCounted(0);
        return true;
    }
    QAbstractItemModel& model = *source.model;
    if (progress)
        progress->RecordsCounted(CountRecords(model, source.root));
    for (int row = 0; HasRow(model, source.root, row); ++row) {
        if (!write(row))
            return false;
        if (progress)
            progress->RecordWritten(row + 1);
    }
    return true;
}

QString CannotWriteError(const QString& path, const QString& reason)
{
    return QCoreApplication::translate("GridExport", "Cannot write \"%1\": %2")
        .arg(QFileInfo(path).absoluteFilePath(), reason);
}
