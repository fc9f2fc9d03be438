#include "AxisRanges.h"

#include <cmath>

QwtInterval ZoomedAbout(const QwtInterval& range, double factor)
{
    const double centre = (range.minValue() + range.maxValue()) / 2;
    const double half = range.width() * factor / 2;
    return QwtInterval(centre - half, centre + half);
}

QwtInterval ScrolledBy(const QwtInterval& range, double share)
{
    const double shift = range.width() * share;
    return QwtInterval(range.minValue() + shift, range.maxValue() + shift);
}

std::optional<QwtInterval> FittedTo(bool hasValues, double smallest, double largest)
{
    if (!hasValues || !(smallest < largest))
        return std::nullopt;
    return QwtInterval(smallest, largest);
}

QwtInterval WithinShownValues(const QwtInterval& range)
{
    const double smallest = qBound(-kLargestShownValue, range.minValue(), kLargestShownValue);
    const double largest = qBound(-kLargestShownValue, range.maxValue(), kLargestShownValue);
    if (smallest == range.minValue() && largest == range.maxValue())
        return range;
    if (smallest < largest)
        return QwtInterval(smallest, largest);
    return QwtInterval(qMin(smallest, kLargestShownValue - 2),
                       qMax(largest, 2 - kLargestShownValue))
        .normalized();
}

double DragZoomFactor(double pixels, double length)
{
    constexpr double kWholeAxis = 4;
    return std::pow(kWholeAxis, -pixels / qMax(1.0, length));
}
