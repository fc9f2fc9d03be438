#pragma once

#include <QObject>

class GoNGHistory;
class QStatusBar;
class SequencePages;
class SerialNumberBar;
class TForm_GoNGTable;

// What the main window shows of the GO/NG run history: the serial number of the unit under test
// on the GO/NG page, the History page of the GoNG Manager, the status bar's note while runs wait
// (a click on it opens the history's settings) and the question for the server's password.
class HistoryController : public QObject
{
    Q_OBJECT
public:
    // Adds its controls to `pages`, `manager` and `statusBar`; `history` must outlive it. The
    // questions are asked over `window`.
    HistoryController(GoNGHistory& history, SequencePages* pages, TForm_GoNGTable* manager,
                      QStatusBar* statusBar, QWidget* window);

    // Asks for the serial number of the unit a GO/NG run is about to test, where the operator
    // wants to be asked; false when the question was cancelled and the run is not to start.
    bool askSerialNumberForRun();

private:
    GoNGHistory& m_history;
    SerialNumberBar* m_serialNumberBar;
};
