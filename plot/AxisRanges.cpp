/*
 * Pure arithmetic on QwtInterval ranges. Zooming and scrolling return unbounded results, and
 * withinShownValues and withinShownTimes then clamp them through the shared within helper against
 * fixed value and time bounds, while the isShown tests go through isWithin.
 */
#include "AxisRanges.h"

#include <cmath>

QwtInterval zoomedAbout(const QwtInterval& range, double factor)
{
    const double centre = (range.minValue() + range.maxValue()) / 2;
    const double half = range.width() * factor / 2;
    return QwtInterval(centre - half, centre + half);
}

QwtInterval scrolledBy(const QwtInterval& range, double share)
{
    const double shift = range.width() * share;
    return QwtInterval(range.minValue() + shift, range.maxValue() + shift);
}

std::optional<QwtInterval> fittedTo(bool hasValues, double smallest, double largest)
{
    // The negated comparison rejects NaN ends as well as equal or reversed ones.
    if (!hasValues || !(smallest < largest))
        return std::nullopt;
    return QwtInterval(smallest, largest);
}

namespace {

// The range kept within [lowest, highest]; one that lies wholly beyond an end becomes
// `edgeWidth` wide at that end.
QwtInterval within(const QwtInterval& range, double lowest, double highest, double edgeWidth)
{
    const double smallest = qBound(lowest, range.minValue(), highest);
    const double largest = qBound(lowest, range.maxValue(), highest);
    if (smallest == range.minValue() && largest == range.maxValue())
        return range;
    if (smallest < largest)
        return QwtInterval(smallest, largest);
    // Example: values 2e15 to 3e15 clamp to 1e15 to 1e15, then become 1e15-2 to 1e15, two wide at
    // the upper edge; normalized swaps the ends if the limits are narrower than edgeWidth.
    return QwtInterval(qMin(smallest, highest - edgeWidth), qMax(largest, lowest + edgeWidth))
        .normalized();
}

bool isWithin(const QwtInterval& range, double lowest, double highest)
{
    // isfinite rules out NaN, which every comparison below would let slip through as
    // false-but-unchecked.
    return std::isfinite(range.minValue()) && std::isfinite(range.maxValue()) &&
           range.minValue() < range.maxValue() && range.minValue() >= lowest &&
           range.maxValue() <= highest;
}

} // namespace

QwtInterval withinShownValues(const QwtInterval& range)
{
    return within(range, -kLargestShownValue, kLargestShownValue, 2);
}

QwtInterval withinShownTimes(const QwtInterval& range)
{
    return within(range, kEarliestShownTime, kLatestShownTime, 1000);
}

bool isShownValueRange(const QwtInterval& range)
{
    return isWithin(range, -kLargestShownValue, kLargestShownValue);
}

bool isShownTimeRange(const QwtInterval& range)
{
    return isWithin(range, kEarliestShownTime, kLatestShownTime);
}

double dragZoomFactor(double pixels, double length)
{
    constexpr double kWholeAxis = 4;
    // Example: a drag over the whole axis (pixels equal to length) gives 4^-1 = 0.25, a quarter of
    // the width; half the axis gives 0.5; the same drags back give 4 and 2.
    return std::pow(kWholeAxis, -pixels / qMax(1.0, length));
}
