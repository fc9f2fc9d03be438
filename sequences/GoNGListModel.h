#pragma once

#include "StepListModel.h"
#include "StepRecords.h"

#include <optional>

// What a GO/NG run found for one channel in one step: the measured current and whether it lay
// within the limits. A run that took no current at the step's setting leaves no current, and a
// unit without a measurement never passes.
struct GoNGReading
{
    std::optional<double> current;
    bool pass = false;

    static GoNGReading none() { return {}; }
};

// A reading as the list shows it and the result tables record it: the measured current in the
// general number format (empty when none was taken) and "Pass" or "NoPass"; both empty while the
// channel has no reading.
struct GoNGResult
{
    QString measured;
    QString verdict;
};

// How `reading` shows.
GoNGResult resultOf(const std::optional<GoNGReading>& reading);

// A channel's current limits in a step, as numbers.
struct GoNGLimits
{
    double upper = 0;
    double lower = 0;
};

// The GO/NG list: per channel row the voltage setting and the upper and lower current limit, and
// the reading of the last run that judged the row. The readings are kept neither in the records
// nor in the settings files; they stay until a later run starts.
class GoNGListModel : public RecordListModel<TGoNGStep, PerChannel<std::optional<GoNGReading>>>
{
    Q_OBJECT
public:
    enum Column
    {
        SettingColumn = ChannelColumn + 1,
        MeasuredColumn,
        MaxColumn,
        MinColumn,
        TimeColumn,
        VerdictColumn,
        ColumnCount
    };

    explicit GoNGListModel(QObject* parent = nullptr);

    // channel 1..3; the texts as typed
    QString setting(int step, int channel) const;
    QString upperLimit(int step, int channel) const;
    QString lowerLimit(int step, int channel) const;
    // the limits read as numbers (ParseReplyNumber)
    GoNGLimits limits(int step, int channel) const;
    // A run judges a channel in a step when its setting and both its limits are given.
    bool isJudged(int step, int channel) const;

    std::optional<GoNGReading> reading(int step, int channel) const;
    void setReading(int step, int channel, const std::optional<GoNGReading>& reading);
    // Every step's readings are emptied (a run starts).
    void clearReadings();
    GoNGResult result(int step, int channel) const;

    // The name the results of a completed run are recorded under.
    QString recorderName() const { return m_recorderName; }
    void setRecorderName(const QString& name) { m_recorderName = name; }

protected:
    QString rowText(int column, int step, int channel) const override;

private:
    QString m_recorderName = QStringLiteral("GoNG");
};
