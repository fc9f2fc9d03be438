#include "PlainNumber.h"

#include <cmath>

namespace {

constexpr int kShownDigits = 15;

bool isDigit(QChar c)
{
    return c >= QLatin1Char('0') && c <= QLatin1Char('9');
}

// The number of decimal digits from `at` on; `at` is moved past them.
int digits(const QString& text, int& at)
{
    const int start = at;
    while (at < text.size() && isDigit(text[at]))
        ++at;
    return at - start;
}

} // namespace

std::optional<NumberCell> numberCellOf(const QString& text, QChar decimalPoint)
{
    int at = 0;
    const bool negative = text.startsWith(QLatin1Char('-'));
    at += negative;
    const int wholeStart = at;
    const int whole = digits(text, at);
    if (whole == 0 || (whole > 1 && text[wholeStart] == QLatin1Char('0')))
        return std::nullopt;
    int decimals = 0;
    if (at < text.size() && text[at] == decimalPoint) {
        ++at;
        decimals = digits(text, at);
        if (decimals == 0)
            return std::nullopt;
    }
    if (at != text.size())
        return std::nullopt;
    // the significant digits: all of them but the zeros that lead
    QString digits = text.mid(wholeStart);
    digits.remove(decimalPoint);
    int leadingZeros = 0;
    while (leadingZeros < digits.size() && digits[leadingZeros] == QLatin1Char('0'))
        ++leadingZeros;
    if (digits.size() - leadingZeros > kShownDigits)
        return std::nullopt;
    QString plain = text;
    plain.replace(decimalPoint, QLatin1Char('.'));
    bool ok = false;
    const double value = plain.toDouble(&ok);
    // "-0" would show as "0"; and the number has to give the text back
    if (!ok || !std::isfinite(value) || (negative && value == 0) ||
        QString::number(value, 'f', decimals) != plain)
        return std::nullopt;
    return NumberCell{value, decimals};
}
