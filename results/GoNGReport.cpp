#include "GoNGReport.h"

#include "GoNGResultStore.h"

#include <QCoreApplication>
#include <QDir>
#include <QVariant>

namespace GoNGReport {

QString TemplatePath(const QString& programDir)
{
    return QDir(GoNGResultStore::ResultFolder(programDir))
        .filePath(QLatin1String(TemplateFileName));
}

std::optional<QColor> BeforePrint(const QString& object, const QSqlRecord* row)
{
    if (object != QLatin1String("memo15"))
        return std::nullopt;
    const int pass = row ? row->indexOf(QStringLiteral("PASS")) : -1;
    const bool noPass =
        pass >= 0 && row->value(pass).toString().toUpper() == QLatin1String("NOPASS");
    return noPass ? QColor(255, 0, 0) : QColor(255, 255, 255);
}

std::unique_ptr<QTextDocument> Prepare(const QString& templatePath, const ReportHeading& heading,
                                       const TableRows& rows, QString* error)
{
    QString cause;
    const std::optional<ReportTemplate> layout = ReportTemplate::Load(templatePath, &cause);
    const QString html =
        layout ? RenderReport(*layout, heading, rows, &BeforePrint, &cause) : QString();
    if (!cause.isEmpty()) {
        *error = QCoreApplication::translate("GoNGReport",
                                             "Cannot print the report with the template \"%1\": %2")
                     .arg(QDir::toNativeSeparators(templatePath), cause);
        return nullptr;
    }
    auto document = std::make_unique<QTextDocument>();
    document->setHtml(html);
    return document;
}

} // namespace GoNGReport
