#pragma once

#include "SequenceTableModel.h"

#include <QStringList>

#include "Channels.h"

#include <array>

// The voltage-scan table: one row per channel with its start, stop and increment in volts, and
// one interval in whole seconds for all three rows. Every cell is a text as typed.
class ScanTableModel : public SequenceTableModel
{
    Q_OBJECT
public:
    enum Column
    {
        ChannelColumn, // "1", "2", "3"
        StartColumn,
        StopColumn,
        IncrementColumn,
        IntervalColumn,
        ColumnCount
    };
    // The settings files keep, row by row, columns StartColumn to IntervalColumn: the interval
    // three times.
    static constexpr int kStoredCellCount = kChannelCount * (ColumnCount - StartColumn);

    explicit ScanTableModel(QObject* parent = nullptr);

    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    int columnCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    bool setData(const QModelIndex& index, const QVariant& value, int role = Qt::EditRole) override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;

    int timeColumn() const override { return IntervalColumn; }
    bool isBlockColumn(int column) const override { return column == IntervalColumn; }
    void refillEmptyFirstTime() override;

    // start 1 V, stop 6 V, increment 1 V on every channel, interval 1 s
    void SetDefaults();

    // channel 1..3
    QString start(int channel) const;
    QString stop(int channel) const;
    QString increment(int channel) const;
    QString interval() const { return m_interval; }

    QStringList storedCells() const;
    // Takes up to kStoredCellCount cells in the stored order; of the three interval positions
    // the last one given stands.
    void setStoredCells(const QStringList& cells);

private:
    QString& text(int column, int row);
    const QString& text(int column, int row) const;
    void notifyAllChanged();

    // per channel row: start, stop, increment
    PerChannel<std::array<QString, 3>> m_rows;
    QString m_interval;
};
