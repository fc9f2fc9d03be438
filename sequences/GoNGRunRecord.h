#pragma once

#include "GoNGListModel.h"

#include <QDateTime>
#include <QVector>

// One GO/NG run as it ended, completed or stopped: what it tested, under which names and when,
// and per channel and step the setting and limits as typed with what the run found. It is made
// by the runner and is all that the result table and the run history take of a run, so that
// neither reads the list back.
struct GoNGRunRecord
{
    // one channel of one step
    struct Row
    {
        int step = 0; // from 0
        int channel = 1;
        QString setting;    // as typed
        QString upperLimit; // as typed
        QString lowerLimit; // as typed
        // The channel is judged in the step: its setting and both its limits are given.
        bool judged = false;
        // What this run found; none where it judged nothing (a step it did not reach).
        std::optional<GoNGReading> reading;

        GoNGResult result() const { return resultOf(reading); }
    };

    QString recorderName; // as the run started
    QString serialNumber; // of the unit under test, as the run started
    QDateTime startedUtc;
    QDateTime endedUtc;
    bool completed = false; // ran to the end of its last step; stopped otherwise
    QVector<Row> rows;      // three per step, in step order, channel 1 to 3

    // The rows as `list` holds them now: its texts and its readings.
    static QVector<Row> rowsOf(const GoNGListModel& list);
};
