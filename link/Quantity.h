#pragma once

#include <QMetaType>

// What a read-out, knob or set-point of a channel is about.
enum class Quantity
{
    Voltage,
    Current
};

Q_DECLARE_METATYPE(Quantity)
