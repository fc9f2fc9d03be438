#pragma once

#include <QMetaType>

#include <array>

// What a read-out, knob or set-point of a channel is about.
enum class Quantity
{
    Voltage,
    Current
};

Q_DECLARE_METATYPE(Quantity)

// both quantities, voltage first, for range-for loops
constexpr std::array<Quantity, 2> kQuantities = {Quantity::Voltage, Quantity::Current};
