#pragma once

#include "Channels.h"
#include "SequenceTableModel.h"

#include <QByteArray>
#include <QVector>

#include <utility>

// One step list as its grid shows it: three rows per step for channels 1..3, the step number
// (from the step's place in the list) and the row's channel label in the first two columns, and
// the step time in a block column. Each step is one record as the settings files keep it, the
// channel labels it shows ("1", "2", "3" for the start-up step, "CH1".."CH3" for steps added or
// loaded) and, for lists that have them, a run's results.
//
// The step time is held once, in seconds, as the record stores it; the cell shows it and an edit
// of the cell sets it (stepSeconds).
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
    // An edit (Qt::EditRole) of a record cell: a text field as it is, the time as stepSeconds
    // reads it.
    bool setData(const QModelIndex& index, const QVariant& value, int role = Qt::EditRole) override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;

    int timeColumn() const override { return m_timeColumn; }
    bool isBlockColumn(int column) const override;
    // An empty first time, one that holds no number, becomes 1 s.
    void refillEmptyFirstTime() override;

    virtual int stepCount() const = 0;
    static int firstRow(int step) { return kRowsPerBlock * step; }
    // The step time in seconds, NaN when its cell holds no number.
    virtual double time(int step) const = 0;

    // Adds a default step after the last one.
    void appendStep();
    // Inserts a default step before the step holding `row`; any row before the first step
    // inserts before it, any row past the last step appends.
    void insertStep(int row);
    // Deletes the step holding `row`; the last remaining step is kept.
    void deleteStep(int row);
    // The start-up list: one default step, its rows labelled "1", "2", "3".
    void SetDefaults();

protected:
    StepListModel(int columnCount, int timeColumn, QObject* parent);

    // Gives the list `count` steps by adding default steps or removing steps at its end.
    void setStepCount(int count);
    // after every step's content was replaced
    void notifyAllChanged();

    // What a list of each kind keeps per step. `channel` is 1..3.
    virtual bool isRecordColumn(int column) const = 0;
    virtual QString rowText(int column, int step, int channel) const = 0;
    virtual void setRowText(int column, int step, int channel, const QString& text) = 0;
    virtual bool hasStartupLabels(int step) const = 0;
    virtual void setTime(int step, double seconds) = 0;
    virtual void insertDefaultSteps(int step, int count, bool startupLabels) = 0;
    virtual void eraseSteps(int step, int count) = 0;

private:
    void insertSteps(int step, int count, bool startupLabels);
    void removeSteps(int step, int count);
    // The number a step shows. Steps that moved show the number they had until views are told
    // of their new ones (notifyNumbersChanged), as the model protocol wants of rows that move.
    int stepNumber(int step) const;
    void notifyNumbersChanged(int fromStep);
    void notifyTimeChanged(int step);

    int m_columnCount;
    int m_timeColumn;
    // while rows move: the steps from m_movedFrom on are m_moveShift places away from where
    // views last saw them
    int m_movedFrom = 0;
    int m_moveShift = 0;
};

// A step list whose records are of type Record, each step with Results beside its record (what
// a run found, not stored in the files). Each record column shows one of the record's text
// fields, channel by channel.
template <typename Record, typename Results> class RecordListModel : public StepListModel
{
public:
    // the records in step order, as the settings files store them
    QVector<Record> records() const
    {
        QVector<Record> all;
        all.reserve(m_steps.size());
        for (const Step& step : m_steps)
            all.append(step.record);
        return all;
    }

    // Replaces the records with `records`, every step labelled "CH1".."CH3". The results of the
    // steps that remain stay.
    void load(const QVector<Record>& records)
    {
        setStepCount(records.size());
        for (int step = 0; step < records.size(); ++step) {
            m_steps[step].record = records.at(step);
            m_steps[step].startupLabels = false;
        }
        notifyAllChanged();
    }

    int stepCount() const override { return m_steps.size(); }
    double time(int step) const override { return m_steps.at(step).record.Time; }

protected:
    using TextField = PerChannel<QByteArray> Record::*;
    struct FieldColumn
    {
        int column;
        TextField field;
    };
    struct Step
    {
        Record record;
        bool startupLabels = false;
        Results results{};
    };

    RecordListModel(int columnCount, int timeColumn, QVector<FieldColumn> fields, QObject* parent)
        : StepListModel(columnCount, timeColumn, parent), m_fields(std::move(fields))
    {
    }

    const Step& step(int index) const { return m_steps.at(index); }
    Step& step(int index) { return m_steps[index]; }

    QString fieldText(TextField field, int step, int channel) const
    {
        return QString::fromLatin1((m_steps.at(step).record.*field)[channelSlot(channel)]);
    }

    bool isRecordColumn(int column) const override { return fieldOf(column) != nullptr; }
    QString rowText(int column, int step, int channel) const override
    {
        const TextField* field = fieldOf(column);
        return field ? fieldText(*field, step, channel) : QString();
    }
    void setRowText(int column, int step, int channel, const QString& text) override
    {
        if (const TextField* field = fieldOf(column))
            (m_steps[step].record.**field)[channelSlot(channel)] = text.toLatin1();
    }
    bool hasStartupLabels(int step) const override { return m_steps.at(step).startupLabels; }
    void setTime(int step, double seconds) override { m_steps[step].record.Time = seconds; }
    void insertDefaultSteps(int step, int count, bool startupLabels) override
    {
        Step added;
        added.startupLabels = startupLabels;
        m_steps.insert(step, count, added);
    }
    void eraseSteps(int step, int count) override { m_steps.remove(step, count); }

private:
    const TextField* fieldOf(int column) const
    {
        for (const FieldColumn& fieldColumn : m_fields) {
            if (fieldColumn.column == column)
                return &fieldColumn.field;
        }
        return nullptr;
    }

    QVector<FieldColumn> m_fields;
    QVector<Step> m_steps;
};
