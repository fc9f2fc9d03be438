#pragma once

#include <QDateTime>
#include <QString>
#include <QVector>

#include <optional>

// One channel of one step of a GO/NG run as the run left it. The numbers are those the verdict
// was made with; a value the step does not give ("N" or empty) and a current never measured are
// absent.
struct HistoryRow
{
    int step = 1; // from 1
    int channel = 1;
    std::optional<double> settingVolts;
    std::optional<double> measuredAmperes;
    std::optional<double> upperLimitAmperes;
    std::optional<double> lowerLimitAmperes;
    QString verdict; // "Pass", "NoPass", or "" when the run did not judge the channel in the step

    bool operator==(const HistoryRow& other) const;
};

// A completed or stopped GO/NG run: who tested which unit where and when, the overall verdict
// and every row. The id is chosen by the bench that ran it, so storing the same run twice keeps
// one copy.
struct HistoryRun
{
    static constexpr char kPass[] = "Pass";
    static constexpr char kNoPass[] = "NoPass";

    QString id;
    QDateTime startedUtc;
    QDateTime endedUtc;
    QString recorderName;
    QString serialNumber;
    QString operatorName;
    QString station;
    QString verdict; // "Pass", "NoPass", or "" when no channel was judged
    bool stopped = false;
    QVector<HistoryRow> rows;

    bool operator==(const HistoryRun& other) const;
};

// "Pass" when at least one row is judged and every judged row passed, "NoPass" when a row that
// the list judges has no "Pass", "" when the list judges no row. A row counts as judged by the
// list when both its limits are given, whether or not the run reached it.
QString overallVerdict(const QVector<HistoryRow>& rows);

// A new run id: a random UUID without braces.
QString newRunId();
