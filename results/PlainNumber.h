#pragma once

#include <QChar>
#include <QString>

#include <optional>

// A number cell that shows a text exactly as it stands: its value, and the decimals that the
// cell's number format shows ("1.000": 1 with three decimals).
struct NumberCell
{
    double value = 0;
    int decimals = 0;
    bool operator==(const NumberCell& other) const
    {
        return value == other.value && decimals == other.decimals;
    }
};

// The number cell for a text that a number shows the same: an optional minus sign, the digits of
// the whole part without leading zeros ("0" alone before a fraction), and optionally the decimal
// point and at least one digit ("-12", "0.500", "0,5" where the comma is the decimal point), with
// at most 15 significant digits, as many as a spreadsheet shows. Any other text stays text: a
// plus sign, leading zeros, a point first or last, an exponent, more digits than a spreadsheet
// shows, spaces, digit grouping, units ("+7", "007", ".5", "1E-3", "5 V", "-0").
std::optional<NumberCell> numberCellOf(const QString& text, QChar decimalPoint);
