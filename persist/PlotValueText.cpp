/*
 * Writes a double as its shortest round-trip decimal text, or nothing for NaN.
 */
#include "PlotValueText.h"

#include <charconv>
#include <cmath>

void appendPlotValue(QByteArray& out, double value)
{
    if (std::isnan(value))
        return;
    char text[32];
    const auto result = std::to_chars(text, text + sizeof(text), value);
    out.append(text, int(result.ptr - text));
}
