#pragma once

#include <QByteArray>

// A value in a plot data file: the shortest decimal text that reads back as the same double,
// with "." as the decimal point; nothing for NaN, a channel without a number.
void appendPlotValue(QByteArray& out, double value);
