#pragma once

#include "Channels.h"

#include <QByteArray>

// One step of the program list for all three channels. The settings files store it as a
// 72-byte record (RecordImages.h); each text holds at most 9 characters there.
struct TProgramStep
{
    static constexpr int kTextSize = 10;

    // per channel (index 0..2) the voltage and current texts as typed, or "N"
    PerChannel<QByteArray> Voltage{{"1", "1", "1"}};
    PerChannel<QByteArray> Current{{"1", "1", "1"}};
    double Time = 1.0; // seconds; NaN when the time cell holds no number

    bool operator==(const TProgramStep& other) const;
    bool operator!=(const TProgramStep& other) const { return !(*this == other); }
};

// One step of the GO/NG list for all three channels. The settings files store it as a 104-byte
// record (RecordImages.h); each text holds at most 9 characters there.
struct TGoNGStep
{
    static constexpr int kTextSize = 10;

    // per channel (index 0..2): voltage setting, upper and lower current limit, or "N"
    PerChannel<QByteArray> Setting{{"1", "1", "1"}};
    PerChannel<QByteArray> Max{{"1", "1", "1"}};
    PerChannel<QByteArray> Min{{"0", "0", "0"}};
    double Time = 1.0; // seconds; NaN when the time cell holds no number

    bool operator==(const TGoNGStep& other) const;
    bool operator!=(const TGoNGStep& other) const { return !(*this == other); }
};
