#pragma once

#include "ReportRenderer.h"

#include <QTextDocument>

#include <memory>

// The printed report of a GO/NG result table, laid out by the template "GoNGReport.frf" in the
// result folder (the format is described in ReportTemplate.h).
namespace GoNGReport {

inline constexpr char TemplateFileName[] = "GoNGReport.frf";

// "<programDir>/db/GoNGReport.frf"
QString TemplatePath(const QString& programDir);

// The report hook: the object "memo15" is filled red on the rows whose Pass is "NoPass" in any
// letter case and white on all others (and outside the row element); other objects keep their
// look.
std::optional<QColor> BeforePrint(const QString& object, const QSqlRecord* row);

// The report of `rows` through the template at `templatePath`; or null, and `error` names the
// template and the cause.
std::unique_ptr<QTextDocument> Prepare(const QString& templatePath, const ReportHeading& heading,
                                       const TableRows& rows, QString* error);

} // namespace GoNGReport
