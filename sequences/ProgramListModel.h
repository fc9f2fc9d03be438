#pragma once

#include "StepListModel.h"
#include "StepRecords.h"

// The program list: per channel row the voltage and the current the step applies.
// A program step keeps nothing beside its record.
struct ProgramStepExtras
{
};

class ProgramListModel : public RecordListModel<TProgramStep, ProgramStepExtras>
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
