/*
 * Converts doubles to text in a fixed general format and reads numbers from replies with a lenient
 * digit scan. formatGeneral rounds through snprintf and splits the result into a Decimal (sign,
 * trimmed digits, exponent). It then lays that out in fixed or scientific notation with the
 * separator it is given. Only the digits and the exponent of snprintf's output are used, so the C
 * library's decimal point never reaches the result.
 */
#include "NumberText.h"

#include <QLocale>

#include <cmath>
#include <cstdio>
#include <cstdlib>

namespace {

constexpr int kSignificantDigits = 15;
constexpr int kMaxFractionDigits = 6;

struct Decimal
{
    bool negative = false;
    QByteArray digits; // significant digits without trailing zeros, at least one
    int exponent = 0;  // value = d.ddd x 10^exponent
};

Decimal toDecimal(double value)
{
    char buffer[40];
    // %.14e rounds to 15 significant digits: 1500 gives "1.50000000000000e+03", which becomes
    // digits "15" after the zeros are trimmed, and atoi reads "+03" as exponent 3.
    std::snprintf(buffer, sizeof buffer, "%.*e", kSignificantDigits - 1, value);
    const QByteArray text(buffer);
    const int e = text.indexOf('e');
    Decimal d;
    d.negative = text.startsWith('-');
    for (const char c : text.left(e))
        if (c >= '0' && c <= '9')
            d.digits.append(c);
    while (d.digits.size() > 1 && d.digits.endsWith('0'))
        d.digits.chop(1);
    d.exponent = std::atoi(text.constData() + e + 1);
    return d;
}

QString fixedText(const Decimal& d, QChar separator)
{
    QString whole;
    QString fraction;
    // For 0.00012345 (digits "12345", exponent -4), wholeCount is -3, so three zeros go before the
    // digits: "0.00012345". For 1500, wholeCount 4 pads "15" to "1500", with no fraction.
    const int wholeCount = d.exponent + 1;
    if (wholeCount <= 0) {
        whole = QStringLiteral("0");
        fraction = QString(-wholeCount, QLatin1Char('0')) + QString::fromLatin1(d.digits);
    } else {
        const QString digits = QString::fromLatin1(d.digits);
        whole = digits.left(wholeCount).leftJustified(wholeCount, QLatin1Char('0'));
        fraction = digits.mid(wholeCount);
    }
    return fraction.isEmpty() ? whole : whole + separator + fraction;
}

QString scientificText(const Decimal& d, QChar separator)
{
    QString text = QString(QLatin1Char(d.digits.at(0)));
    if (d.digits.size() > 1)
        text += separator + QString::fromLatin1(d.digits.mid(1));
    return text + QLatin1Char('E') + QString::number(d.exponent);
}

} // namespace

QString formatGeneral(double value, QChar decimalSeparator)
{
    if (std::isnan(value))
        return QStringLiteral("NAN");
    if (std::isinf(value))
        return value > 0 ? QStringLiteral("INF") : QStringLiteral("-INF");
    // Negative zero also compares equal here, so it prints as "0" without a sign.
    if (value == 0)
        return QStringLiteral("0");
    const Decimal d = toDecimal(value);
    // With exponent -4 as the lower bound, 0.0001 still prints in fixed notation; 1.5e20 has
    // exponent 20 and prints as "1.5E20".
    const bool fixed = d.exponent >= -4 && d.exponent < kSignificantDigits;
    const QString text =
        fixed ? fixedText(d, decimalSeparator) : scientificText(d, decimalSeparator);
    return d.negative ? QLatin1Char('-') + text : text;
}

QString formatGeneralLocal(double value)
{
    return formatGeneral(value, QLocale().decimalPoint());
}

double ParseReplyNumber(const QByteArray& text)
{
    const auto isBlank = [](char c) { return static_cast<unsigned char>(c) <= 32; };
    int begin = 0;
    int end = text.size();
    while (begin < end && isBlank(text.at(begin)))
        ++begin;
    while (end > begin && isBlank(text.at(end - 1)))
        --end;

    // The whole part is accumulated as a double: a reply with more digits than a 32-bit
    // integer holds reads as the large number it is instead of failing.
    double whole = 0;
    // At most six digits enter fraction, so it stays below 10^6.
    qint64 fraction = 0;
    int fractionDigits = 0;
    bool inFraction = false;
    // For "12.345", whole is 12 and fraction is 345 with three digits, giving 12 + 345/10^3 =
    // 12.345. From the seventh fraction digit on, digits are skipped, so the value is cut rather
    // than rounded.
    for (int i = begin; i < end; ++i) {
        const char c = text.at(i);
        const bool digit = c >= '0' && c <= '9';
        if (!inFraction && digit)
            whole = whole * 10 + (c - '0');
        else if (!inFraction)
            inFraction = true;
        else if (digit && fractionDigits < kMaxFractionDigits) {
            fraction = fraction * 10 + (c - '0');
            ++fractionDigits;
        }
    }
    return whole + static_cast<double>(fraction) / std::pow(10.0, fractionDigits);
}

double ParseReplyNumber(const QString& text)
{
    return ParseReplyNumber(text.toLatin1());
}
