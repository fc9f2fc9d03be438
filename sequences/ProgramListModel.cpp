/*
 * Binds the program list's voltage and current columns to the TProgramStep fields through
 * RecordListModel, and reads them back as typed text per step and channel.
 */
#include "ProgramListModel.h"

ProgramListModel::ProgramListModel(QObject* parent)
    : RecordListModel(
          ColumnCount, TimeColumn,
          {{VoltageColumn, &TProgramStep::Voltage}, {CurrentColumn, &TProgramStep::Current}},
          parent)
{
}

QString ProgramListModel::voltage(int step, int channel) const
{
    return fieldText(&TProgramStep::Voltage, step, channel);
}

QString ProgramListModel::current(int step, int channel) const
{
    return fieldText(&TProgramStep::Current, step, channel);
}
