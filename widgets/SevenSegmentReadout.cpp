/*
 * Turns a value into read-out text and shows it on a QLCDNumber, keeping the raw value beside the
 * text.
 */
#include "SevenSegmentReadout.h"

#include <cmath>

namespace {

const QColor kSegmentColor(128, 255, 0);

// Digit positions the text takes on the display; the decimal point sits between digits.
int digitsTaken(const QString& text)
{
    // For example "-12.345" takes 6 positions, its point none.
    return text.size() - (text.contains(QLatin1Char('.')) ? 1 : 0);
}

bool isAllZero(const QString& text)
{
    for (const QChar c : text)
        if (c != QLatin1Char('0') && c != QLatin1Char('.') && c != QLatin1Char('-'))
            return false;
    return true;
}

} // namespace

QString sevenSegmentText(double value, int digitCount, int decimals)
{
    if (std::isnan(value))
        return QString(digitCount, QLatin1Char('-'));
    // Tries fewer decimals until the text fits: 1234.5678 in 6 digits gives "1234.568", 7
    // positions, then "1234.57", 6. Infinities skip the loop and fall through to the overload
    // mark.
    for (int shown = decimals; shown >= 0 && std::isfinite(value); --shown) {
        QString text = QString::number(value, 'f', shown);
        // Rounding can leave "-0.000" from -0.0001; the sign is dropped there.
        if (text.startsWith(QLatin1Char('-')) && isAllZero(text))
            text.remove(0, 1);
        if (digitsTaken(text) <= digitCount)
            return text;
    }
    return value < 0 ? QStringLiteral("-OL") : QStringLiteral("OL");
}

SevenSegmentReadout::SevenSegmentReadout(QWidget* parent) : QLCDNumber(kDigits, parent)
{
    setSmallDecimalPoint(true);
    setSegmentStyle(QLCDNumber::Flat);
    setFrameStyle(QFrame::Panel | QFrame::Sunken);
    setLineWidth(2);
    QPalette colours = palette();
    colours.setColor(QPalette::WindowText, kSegmentColor);
    colours.setColor(QPalette::Window, Qt::black);
    setPalette(colours);
    setAutoFillBackground(true);
    // Fills m_shown, so shownText is never empty before the first value.
    setValue(0);
}

QSize SevenSegmentReadout::sizeHint() const
{
    return {120, 40};
}

void SevenSegmentReadout::setValue(double value)
{
    m_value = value;
    m_shown = sevenSegmentText(value, kDigits, kDecimals);
    QLCDNumber::display(m_shown);
}
