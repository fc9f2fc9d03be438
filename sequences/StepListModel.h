#pragma once

#include "SequenceTableModel.h"

#include <QByteArray>
#include <QVector>

#include <array>
#include <utility>

// One step list as its grid shows it: three rows per step for channels 1..3, the step number and
// the row's channel label in the first two columns, and the step time in a block column. The
// step records are what the settings files keep; beside them the list holds what they do not:
// the step numbers, the labels ("1", "2", "3" for the start-up step, "CH1".."CH3" for steps
// added or loaded) and each time as typed. An edit of a cell is copied into its record at once.
class StepListModel : public SequenceTableModel
{
    Q_OBJECT
public:
    enum SharedColumn
    {
        StepNumberColumn,
        ChannelColumn
    };

    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    int columnCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    // An edit (Qt::EditRole) of a record cell, copied into the record: a text field as it is,
    // the time as ParseReplyNumber reads it.
    bool setData(const QModelIndex& index, const QVariant& value, int role = Qt::EditRole) override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;

    int timeColumn() const override { return m_timeColumn; }
    bool isBlockColumn(int column) const override;
    void RefillEmptyFirstTime() override;

    int stepCount() const { return m_steps.size(); }
    static int firstRow(int step) { return RowsPerBlock * step; }
    // The step time as typed. The record holds it read as a number, while the runners read the
    // text itself as whole seconds, so "2,5" is 2.5 s in a saved file and no time for a run.
    QString timeText(int step) const { return m_steps.at(step).timeText; }

    // Adds a default step after the last one.
    void Append();
    // Inserts a default step before the step holding `row`; any row before the first step
    // inserts before it, any row past the last step appends.
    void Insert(int row);
    // Deletes the step holding `row`; the last remaining step is kept.
    void Delete(int row);
    // The start-up list: one default step, its rows labelled "1", "2", "3".
    void SetDefaults();

protected:
    StepListModel(int columnCount, int timeColumn, QObject* parent);

    // Gives the list `count` steps by adding default steps or removing steps at its end.
    void setStepCount(int count);
    // After the records were replaced: every step labelled "CH1".."CH3", its time shown as its
    // record holds it.
    void showLoadedSteps();

    // What a list of each kind keeps per step: its records, and what else its rows show.
    // `channel` is 1..3.
    virtual bool isRecordColumn(int column) const = 0;
    virtual QString rowText(int column, int step, int channel) const = 0;
    virtual void copyIntoRecord(int column, int step, int channel, const QString& text) = 0;
    virtual double recordTime(int step) const = 0;
    virtual void setRecordTime(int step, double seconds) = 0;
    virtual void insertRecord(int step) = 0; // a default record
    virtual void removeRecord(int step) = 0;

private:
    struct StepCells
    {
        int number = 0;
        bool startupLabels = false;
        QString timeText;
    };

    void insertSteps(int step, int count, bool startupLabels);
    void removeSteps(int step, int count);
    // Writes the step numbers from `fromStep` on, after steps were added or removed before
    // them. The rows that moved keep their old numbers until then, as views expect of rows
    // that move.
    void RenumberSteps(int fromStep);
    void notifyTimeChanged(int step);

    int m_columnCount;
    int m_timeColumn;
    QVector<StepCells> m_steps;
};

// A step list whose records are of type Record: each record column shows one of its text
// fields, channel by channel.
template <typename Record> class RecordListModel : public StepListModel
{
public:
    const QVector<Record>& records() const { return m_records; }

    // Replaces the list with `records`, labelled "CH1".."CH3". What the rows show beside the
    // records (a run's results) stays for the steps that remain.
    void Load(const QVector<Record>& records)
    {
        setStepCount(records.size());
        m_records = records;
        showLoadedSteps();
    }

protected:
    using TextField = std::array<QByteArray, 3> Record::*;
    struct FieldColumn
    {
        int column;
        TextField field;
    };

    RecordListModel(int columnCount, int timeColumn, QVector<FieldColumn> fields, QObject* parent)
        : StepListModel(columnCount, timeColumn, parent), m_fields(std::move(fields))
    {
    }

    QString fieldText(TextField field, int step, int channel) const
    {
        return QString::fromLatin1((m_records.at(step).*field)[slot(channel)]);
    }

    bool isRecordColumn(int column) const override { return fieldOf(column) != nullptr; }
    QString rowText(int column, int step, int channel) const override
    {
        const TextField* field = fieldOf(column);
        return field ? fieldText(*field, step, channel) : QString();
    }
    void copyIntoRecord(int column, int step, int channel, const QString& text) override
    {
        if (const TextField* field = fieldOf(column))
            (m_records[step].**field)[slot(channel)] = text.toLatin1();
    }
    double recordTime(int step) const override { return m_records.at(step).Time; }
    void setRecordTime(int step, double seconds) override { m_records[step].Time = seconds; }
    void insertRecord(int step) override { m_records.insert(step, Record()); }
    void removeRecord(int step) override { m_records.remove(step); }

private:
    static size_t slot(int channel) { return static_cast<size_t>(channel - 1); }
    const TextField* fieldOf(int column) const
    {
        for (const FieldColumn& fieldColumn : m_fields) {
            if (fieldColumn.column == column)
                return &fieldColumn.field;
        }
        return nullptr;
    }

    QVector<FieldColumn> m_fields;
    QVector<Record> m_records;
};
