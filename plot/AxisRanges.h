#pragma once

#include <qwt_interval.h>

#include <optional>

// How the plot window's axes move: pure arithmetic on axis ranges, apart from any widget.

// The range multiplied by `factor` about its centre: 1/2 magnifies, 2 widens.
QwtInterval ZoomedAbout(const QwtInterval& range, double factor);

// The range moved by `share` of its width (positive: towards larger values).
QwtInterval ScrolledBy(const QwtInterval& range, double share);

// The range from the smallest to the largest value; nothing when there are no values or all
// are equal, so that the axis stays as it is.
std::optional<QwtInterval> FittedTo(bool hasValues, double smallest, double largest);

// Readings beyond this magnitude are no measurement (a garbled reply, a damaged file); a value
// axis never reaches past it, so that the arithmetic of ranges and ticks stays finite.
constexpr double kLargestShownValue = 1e15;

// The value axis range kept within +-kLargestShownValue, at least 2 wide where it had to be cut.
QwtInterval WithinShownValues(const QwtInterval& range);

// The zoom factor for dragging an axis by `pixels` (towards larger values) along its `length`
// pixels: a drag over the whole axis zooms in by 4, one back zooms out by 4.
double DragZoomFactor(double pixels, double length);
