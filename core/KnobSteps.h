#pragma once

#include "Quantity.h"

#include <array>

// The three steps a set-point knob takes: per arrow key press, per page key press and per wheel
// notch, in volts or amperes.
struct KnobSteps
{
    double arrow = 0.01;
    double page = 0.01;
    double wheel = 0.01;

    // the three in the order the settings files store them and the configuration dialog lists
    // them: arrow, page, wheel
    using Step = double KnobSteps::*;
    static constexpr std::array<Step, 3> kSteps = {&KnobSteps::arrow, &KnobSteps::page,
                                                   &KnobSteps::wheel};
};

// The steps of the three voltage knobs and of the three current knobs.
struct KnobStepSizes
{
    KnobSteps voltage;
    KnobSteps current;

    KnobSteps& operator[](Quantity quantity)
    {
        return quantity == Quantity::Voltage ? voltage : current;
    }
    const KnobSteps& operator[](Quantity quantity) const
    {
        return quantity == Quantity::Voltage ? voltage : current;
    }
};
