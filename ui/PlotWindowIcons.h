#pragma once

#include <QIcon>

// The symbols of the plot window's buttons, each a drawing of what its button does.
enum class PlotWindowIcon
{
    PeakPeakCursor, // two horizontal lines and the distance between them
    PeriodCursor,   // two vertical lines and the distance between them
    ValueCursor,    // a cross on a point
    LimitLines,     // a red and a blue dashed line
    ScrollAxes,     // an axis with an arrow along it both ways
    ZoomAxes,       // an axis with a magnifier over it
    Magnify,        // a magnifier with a plus: the view comes closer
    Widen,          // a magnifier with a minus: the view takes in more
    ZoomBox,        // a dashed box with a magnifier in its corner
    FitAxes,        // a trace that reaches the corners of its frame
    ResumeTracking, // a trace followed by a play mark
    ClearChannel1,  // channel 1's red trace struck out
    Print,          // a printer
    SaveImage,      // a picture with an arrow out of it
    LoadData,       // an open folder
    SaveData        // a diskette
};

QIcon plotWindowIcon(PlotWindowIcon icon);
