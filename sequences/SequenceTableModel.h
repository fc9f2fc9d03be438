#pragma once

#include "Channels.h"

#include <QAbstractTableModel>

// A table of the sequence pages. Its rows come in blocks of three, one row per channel; a block
// column holds one value per block (a step's number and time, the scan's interval), which every
// row of the block reads and writes. One column holds a time in whole seconds.
class SequenceTableModel : public QAbstractTableModel
{
    Q_OBJECT
public:
    // one row per channel
    static constexpr int kRowsPerBlock = kChannelCount;

    using QAbstractTableModel::QAbstractTableModel;

    virtual int timeColumn() const = 0;
    virtual bool isBlockColumn(int column) const = 0;

    // Puts "1" back into the time of the first block when it is empty; the view asks for it
    // whenever an edit starts in the time column. Only the text changes: a step record takes a
    // time when an edit of that cell is done.
    virtual void refillEmptyFirstTime() = 0;
};
