#pragma once

#include <functional>

// Runs long work a step at a time from the event loop and returns when it is over, so that the
// window is painted, the serial port is served and the timers fire between the steps. The caller
// keeps the operator's input away meanwhile (a modal progress window) if the work needs it.
//
// `step` does a part of the work and returns false when there is no more; `cancelled` is asked
// before each step. Returns true when the work ran to its end, false when it was cancelled or the
// application is quitting.
bool runInSteps(const std::function<bool()>& step, const std::function<bool()>& cancelled);
