/*
 * Finds the GO/NG report template and builds a PagedReport from it, with beforePrint() as its
 * hook. prepare() can fail at three points: loading the template, loading the table, and checking
 * the template's names against the report's fields. Failures at the first and third points name
 * the template in the error, while a failure at the second names the table.
 */
#include "GoNGReport.h"

#include "GoNGResultStore.h"

#include <QCoreApplication>
#include <QDir>
#include <QVariant>

namespace GoNGReport {

QString templatePath(const QString& programDir)
{
    return QDir(GoNGResultStore::resultFolder(programDir))
        .filePath(QLatin1String(kTemplateFileName));
}

std::optional<ObjectLook> beforePrint(const QString& object, const QSqlRecord* row)
{
    if (object != QLatin1String("memo15"))
        return std::nullopt;
    // Without a row, or without a PASS field in it, the object gets the white look of a passing
    // row.
    const int pass = row ? row->indexOf(QStringLiteral("PASS")) : -1;
    // The value is upper-cased before comparing, so "NoPass", "nopass" and "NOPASS" all count.
    const bool noPass =
        pass >= 0 && row->value(pass).toString().toUpper() == QLatin1String("NOPASS");
    if (noPass)
        return ObjectLook{QColor(255, 0, 0), QColor(255, 255, 255), true};
    return ObjectLook{QColor(255, 255, 255), QColor(), false};
}

std::unique_ptr<PagedReport> prepare(const QString& templatePath, const ReportHeading& heading,
                                     TablePages rows, QString* error)
{
    const auto templateError = [&](const QString& cause) {
        *error = QCoreApplication::translate("GoNGReport",
                                             "Cannot print the report with the template \"%1\": %2")
                     .arg(QDir::toNativeSeparators(templatePath), cause);
        // Returns null, so prepare() can return the lambda's result directly as an empty pointer.
        return nullptr;
    };
    QString cause;
    std::optional<ReportTemplate> layout = ReportTemplate::load(templatePath, &cause);
    if (!layout)
        return templateError(cause);
    auto report =
        std::make_unique<PagedReport>(*layout, heading, std::move(rows), &GoNGReport::beforePrint);
    cause = report->load();
    if (!cause.isEmpty()) {
        *error = QCoreApplication::translate("GoNGReport",
                                             "Cannot print the report of the table \"%1\": %2")
                     .arg(heading.table, cause);
        return nullptr;
    }
    // This check runs after load(), against the fields that the loaded report gives.
    cause = unknownName(*layout, report->fields());
    if (!cause.isEmpty())
        return templateError(cause);
    return report;
}

} // namespace GoNGReport
