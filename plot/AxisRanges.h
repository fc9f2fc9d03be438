#pragma once

#include <qwt_interval.h>

#include <optional>

// How the plot window's axes move: pure arithmetic on axis ranges, apart from any widget.

// The range multiplied by `factor` about its centre: 1/2 magnifies, 2 widens.
QwtInterval zoomedAbout(const QwtInterval& range, double factor);

// The range moved by `share` of its width (positive: towards larger values).
QwtInterval scrolledBy(const QwtInterval& range, double share);

// The range from the smallest to the largest value; nothing when there are no values or all
// are equal, so that the axis stays as it is.
std::optional<QwtInterval> fittedTo(bool hasValues, double smallest, double largest);

// Readings beyond this magnitude are no measurement (a garbled reply, a damaged file); a value
// axis never reaches past it, so that the arithmetic of ranges and ticks stays finite.
constexpr double kLargestShownValue = 1e15;
// A time axis (milliseconds since the epoch) reaches no further than the years 0 to 9999, which
// dates can be written for.
constexpr double kEarliestShownTime = -62167219200000.0; // 0000-01-01T00:00:00Z
constexpr double kLatestShownTime = 253402300799999.0;   // 9999-12-31T23:59:59.999Z

// The value axis range kept within +-kLargestShownValue, at least 2 wide where it had to be cut.
QwtInterval withinShownValues(const QwtInterval& range);
// The time axis range kept within the years it can show, at least a second wide where it had to
// be cut.
QwtInterval withinShownTimes(const QwtInterval& range);

// Whether an axis can show the range as it is: finite, wider than nothing, within those limits.
bool isShownValueRange(const QwtInterval& range);
bool isShownTimeRange(const QwtInterval& range);

// The zoom factor for dragging an axis by `pixels` (towards larger values) along its `length`
// pixels: a drag over the whole axis zooms in by 4, one back zooms out by 4.
double dragZoomFactor(double pixels, double length);
