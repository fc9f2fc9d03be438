#pragma once

#include <QColor>
#include <QString>

class QwtPlot;

// What the trend plots and the plot window's plot share: the channels' colours, the black
// canvas with a dotted grid, and a time-of-day axis.

// channels 1, 2 and 3
extern const QColor kChannelColors[3];

// Gives the plot its `background` and a black canvas with a dotted grid whose edges are the ends
// of the axes, so that traces fitted to an axis reach the canvas edges.
void SetUpLook(QwtPlot& plot, const QColor& background);

// Makes the plot's bottom axis a time axis (values in milliseconds since the epoch) labelled
// with the local time of day, "hh:mm:ss"; ticks less than a second apart, as when zoomed in
// closely, show the milliseconds too.
void SetUpTimeOfDayAxis(QwtPlot& plot);

// A value as the legend and the data cursors show it: three decimals; a value too large for that
// to stay short (from a damaged plot data file) in exponent form, so that it cannot push the
// legend's columns out of the window.
QString ValueText(double value);
