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

double DragZoomFactor(double pixels, double length)
{
    constexpr double kWholeAxis = 4;
    return std::pow(kWholeAxis, -pixels / qMax(1.0, length));
}
