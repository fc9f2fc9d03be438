#pragma once

#include <QString>

#include <functional>

class GoNGResultKeeper;
class QWidget;

// The question about a completed run's results that could not be recorded: Retry records them
// under their name again, Save As under a name the operator gives, Discard lets them go. The box
// closes only by a choice, so no key loses the results.
namespace UnrecordedResultsBox {

struct Answer
{
    enum Kind
    {
        Retry,
        SaveAs,
        Discard,
    };
    Kind kind = Retry;
    QString recorderName; // for SaveAs
};

// Shows `error` about the results meant for `recorderName` over `window`, without waiting, and
// calls `reply` with the operator's answer.
void ask(QWidget* window, const QString& error, const QString& recorderName,
         const std::function<void(const Answer&)>& reply);

// Asks over `window` whenever `results` could not be recorded, and hands the answer back; both
// must outlive the binding.
void askWhenNotRecorded(GoNGResultKeeper& results, QWidget* window);

} // namespace UnrecordedResultsBox
