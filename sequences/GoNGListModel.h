#pragma once

#include "StepListModel.h"
#include "StepRecords.h"

// What a GO/NG run found for one channel in one step: the measured current as written into the
// list and the verdict, "Pass" or "NoPass".
struct GoNGResult
{
    QString measured;
    QString verdict;
};

// The GO/NG list: per channel row the voltage setting and the upper and lower current limit, and
// the results of the last run that judged the row. The results are kept neither in the records
// nor in the settings files; they stay until a later run overwrites them.
class GoNGListModel : public RecordListModel<TGoNGStep>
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

    // channel 1..3
    QString setting(int step, int channel) const;
    QString upperLimit(int step, int channel) const;
    QString lowerLimit(int step, int channel) const;
    // A run judges a channel in a step when its setting and both its limits are given.
    bool isJudged(int step, int channel) const;

    GoNGResult result(int step, int channel) const;
    void setResult(int step, int channel, const GoNGResult& result);

    // The name the results of a completed run are recorded under.
    QString recorderName() const { return m_recorderName; }
    void setRecorderName(const QString& name) { m_recorderName = name; }

protected:
    QString rowText(int column, int step, int channel) const override;
    void insertRecord(int step) override;
    void removeRecord(int step) override;

private:
    QVector<std::array<GoNGResult, 3>> m_results;
    QString m_recorderName = QStringLiteral("GoNG");
};
