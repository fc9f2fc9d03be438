#pragma once

#include "PagedReport.h"

#include <memory>

// The printed report of a GO/NG result table, laid out by the template "GoNGReport.frf" in the
// result folder (the format is described in ReportTemplate.h).
namespace GoNGReport {

inline constexpr char kTemplateFileName[] = "GoNGReport.frf";

// "<programDir>/db/GoNGReport.frf"
QString templatePath(const QString& programDir);

// The report hook: the object "memo15" is filled red, its text white and bold so that it reads
// on the red and on a grey printout of it, on the rows whose Pass is "NoPass" in any letter
// case, and white on all others (and outside the row element); other objects keep their look.
std::optional<ObjectLook> beforePrint(const QString& object, const QSqlRecord* row);

// The report of the table of `rows` (not loaded yet) through the template at `templatePath`,
// with its rows counted; or null, and `error` names the template or the table and the cause.
std::unique_ptr<PagedReport> prepare(const QString& templatePath, const ReportHeading& heading,
                                     TablePages rows, QString* error);

} // namespace GoNGReport
