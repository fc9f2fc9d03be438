#pragma once

#include "GoNGRunRecord.h"
#include "HistoryRun.h"

// Who ran a GO/NG run, and where.
struct RunWorkplace
{
    QString operatorName;
    QString station;

    // The operator's login name and this computer's host name.
    static RunWorkplace ofThisSession();
};

// The history's entry of a run, with a new run id. Only what the run judged counts: a row it
// did not reach keeps no current and no verdict; a judged row without a reading at its step's
// setting, which a run that completes leaves, is NoPass. Settings and limits are the numbers the
// verdicts were made with, none where the step gives "N" or nothing.
HistoryRun historyRunOf(const GoNGRunRecord& record, const RunWorkplace& workplace);
