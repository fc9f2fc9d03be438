#pragma once

#include "StepListModel.h"
#include "StepRecords.h"

// The program list: per channel row the voltage and the current the step applies.
class ProgramListModel : public RecordListModel<TProgramStep>
{
    Q_OBJECT
public:
    enum Column
    {
        VoltageColumn = ChannelColumn + 1,
        CurrentColumn,
        TimeColumn,
        ColumnCount
    };

    explicit ProgramListModel(QObject* parent = nullptr);

    // channel 1..3
    QString voltage(int step, int channel) const;
    QString current(int step, int channel) const;
};
