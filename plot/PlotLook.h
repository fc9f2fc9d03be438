#pragma once

#include "Channels.h"

#include <QColor>
#include <QString>

class QwtPlot;

// What the trend plots and the plot window's plot share: the channels' colours, the black
// canvas with a dotted grid, and a time-of-day axis.

// channels 1, 2 and 3
extern const PerChannel<QColor> kChannelColors;

// Gives the plot its `background` and a black canvas with a dotted grid whose edges are the ends
// of the axes, so that traces fitted to an axis reach the canvas edges.
void setUpLook(QwtPlot& plot, const QColor& background);

// Makes the plot's bottom axis a time axis (values in milliseconds since the epoch) labelled
// with the local time of day, "hh:mm:ss"; ticks less than a second apart, as when zoomed in
// closely, show the milliseconds too. Over a range of more than a day, every label shows the
// date above the time of day.
void setUpTimeOfDayAxis(QwtPlot& plot);

// Whether times over a range of `milliseconds` need their date to tell them apart: the range
// spans more than a day.
bool timesNeedDate(double milliseconds);

// A time (milliseconds since the epoch) as the data cursors show it: the local time of day,
// "hh:mm:ss", with the date before it, "yyyy-MM-dd hh:mm:ss", where `withDate`.
QString timeText(double msecsSinceEpoch, bool withDate);

// A value as the legend and the data cursors show it: three decimals; a value too large for that
// to stay short (from a damaged plot data file) in exponent form, so that it cannot push the
// legend's columns out of the window; a dash for no finite number (the mean of values whose sum
// goes beyond the largest double).
QString valueText(double value);
