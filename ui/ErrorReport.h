#pragma once

#include <QString>

#include <functional>

// The application's one place for reporting a fault of the environment (a port that cannot be
// opened or that broke, a file that cannot be written): a message box with the error's text.
//
// The box is opened from the event loop after the reporting handler has returned, and it does
// not run an event loop of its own, so no serial or timer handler is ever held up by a box that
// waits for a click. Once the program is closing, the open boxes are closed and errors are
// written to standard error, since there may be no one left to click them; so are they when the
// program runs without a screen.
namespace ErrorReport {

// `details`, where given, say more than the text (where a file was left, say); the box shows
// them behind its details button.
void show(const QString& text, const QString& details = QString());

// The same for a fault that may come again and again while no one looks (a port unplugged and
// plugged in many times): one box for `cause`, shown once. While it is open, a new report of
// the cause puts its text in that box and says how often and when last the fault came, instead
// of stacking another box.
void showForCause(const QString& cause, const QString& text);

// The program is closing: closes the open boxes; later errors go to standard error.
void beginClose();
// The closed main window is gone; errors are shown in boxes again (for a program, such as a
// test, that opens another main window afterwards).
void endClose();

// Shows the error in a box and waits until the operator has dismissed it, even while closing:
// for an error met while the operator closes the window, the last chance to see it. Without a
// screen to show it on, the error goes to standard error.
void showAndWait(const QString& text);

// For an error that ends the program before its window opens: written to standard error (for a
// terminal, or the log of a session), and shown in a box that waits to be dismissed where there
// is a screen.
void showBeforeExit(const QString& text);

// Tests that look at the boxes themselves have them made without a screen, too.
void setBoxesWithoutScreen(bool made);

// Replaces how errors are shown (tests record them instead of opening a box); returns the
// previous way. A presenter is called at once, from the reporting handler, with the text and,
// where there are details, a line break and the details.
using Presenter = std::function<void(const QString&)>;
Presenter setPresenter(Presenter presenter);

} // namespace ErrorReport
