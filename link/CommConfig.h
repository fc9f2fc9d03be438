#pragma once

#include "KnobSteps.h"

#include <QByteArray>
#include <QString>

#include <array>
#include <optional>

// Communication settings and knob step sizes: the port and baud rate the link connects with,
// and the steps the six set-point knobs take. The settings files store them as one 64-byte
// block (RecordImages.h).
struct TCommConfig
{
    static constexpr int kPortNameSize = 11;

    qint32 BaudRateIndex = 1;
    QByteArray PortName = QByteArrayLiteral("COM1"); // 8-bit text, at most 11 characters
    // VoltageKeyArrowStep, VoltageKeyPageStep, VoltageMouseWheelStep, then the same three of
    // the current knobs, stored in that order
    KnobStepSizes knobSteps;

    void setPortName(const QString& name);
    QString portNameText() const;

    // Compares as the stored block does: the port name's first 11 bytes, steps bit for bit.
    bool operator==(const TCommConfig& other) const;
    bool operator!=(const TCommConfig& other) const { return !(*this == other); }
};

// Whether a knob can step by `step`: a finite number above 0. A knob keeps its old step size
// instead of taking another, and the configuration dialog refuses another.
bool isUsableStepSize(double step);

// The baud rate of a BaudRateIndex (0..3: 4800, 9600, 19200, 38400); none for any other index,
// in which case the port keeps the rate it has.
std::optional<qint32> baudRateForIndex(qint32 index);
