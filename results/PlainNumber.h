#pragma once

#include <QChar>
#include <QString>

#include <optional>

// The number a text stands for when it is a plain number as a spreadsheet program takes it from
// typed text: an optional sign, digits with at most one decimal point among or before them, and
// an optional exponent ("-12", "0,5" where the decimal point is a comma, ".5", "1E-3"). Spaces,
// digit grouping, currency and percent signs and anything else make it no plain number.
std::optional<double> PlainNumber(const QString& text, QChar decimalPoint);
