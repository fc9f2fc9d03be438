#pragma once

#include "Channels.h"
#include "HistoryRun.h"

#include <QHash>

class GoNGListModel;

// Follows one GO/NG run from Run to its end and makes the history's record of it. Only what
// this run judged counts: a row the run did not reach keeps no current and no verdict, even where
// the list still shows those of an earlier run.
class GoNGRunCapture
{
public:
    // runs recorded by `operatorName` at `station`
    GoNGRunCapture(QString operatorName, QString station);

    // The operator's login name and this computer's host name.
    static QString loginName();
    static QString stationName();

    // A run starts under the recorder name and serial number in place at its Run.
    void begin(const QString& recorderName, const QString& serialNumber,
               const QDateTime& startedUtc);
    bool isCapturing() const { return m_capturing; }
    // The verdict rule judged `channel` (1..3) of `step` (from 0) on the measured `current`.
    void judged(int step, int channel, double current, bool pass);
    // The run as it ended, completed or stopped, with a new run id; capturing stops.
    HistoryRun finish(const GoNGListModel& list, bool completed, const QDateTime& endedUtc);

private:
    struct Judgement
    {
        double current = 0;
        bool pass = false;
    };
    static int key(int step, int channel)
    {
        return step * kChannelCount + int(channelSlot(channel));
    }

    QString m_operatorName;
    QString m_station;
    bool m_capturing = false;
    HistoryRun m_run;
    QHash<int, Judgement> m_judged;
};
