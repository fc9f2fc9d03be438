#pragma once

#include <QToolButton>

// The status bar's note while GO/NG runs wait for the history (a server away, a history file that
// cannot be written): how many, and why in its tool tip. Hidden while none waits; a click leads
// to the history's settings.
class HistoryStatusNote : public QToolButton
{
    Q_OBJECT
public:
    explicit HistoryStatusNote(QWidget* parent = nullptr);

    void present(int waitingRuns, const QString& reason);
};
