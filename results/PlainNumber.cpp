#include "PlainNumber.h"

#include <cmath>

namespace {

// Moves `at` past an optional sign.
void SkipSign(const QString& text, int& at)
{
    if (at < text.size() && (text[at] == QLatin1Char('+') || text[at] == QLatin1Char('-')))
        ++at;
}

// Moves `at` past a run of decimal digits; whether there was one.
bool SkipDigits(const QString& text, int& at)
{
    const int start = at;
    while (at < text.size() && text[at] >= QLatin1Char('0') && text[at] <= QLatin1Char('9'))
        ++at;
    return at > start;
}

bool IsPlainNumber(const QString& text, QChar decimalPoint)
{
    int at = 0;
    SkipSign(text, at);
    bool digits = SkipDigits(text, at);
    if (at < text.size() && text[at] == decimalPoint) {
        ++at;
        digits = SkipDigits(text, at) || digits;
    }
    if (!digits)
        return false;
    if (at < text.size() && (text[at] == QLatin1Char('e') || text[at] == QLatin1Char('E'))) {
        ++at;
        SkipSign(text, at);
        if (!SkipDigits(text, at))
            return false;
    }
    return at == text.size();
}

} // namespace

std::optional<double> PlainNumber(const QString& text, QChar decimalPoint)
{
    if (!IsPlainNumber(text, decimalPoint))
        return std::nullopt;
    bool ok = false;
    // QString::toDouble reads the C locale's point
    const double value = QString(text).replace(decimalPoint, QLatin1Char('.')).toDouble(&ok);
    if (!ok || !std::isfinite(value))
        return std::nullopt;
    return value;
}
