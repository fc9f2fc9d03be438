/*
 * Builds the main window's view of the run history and keeps it tied to a GoNGHistory: the serial
 * number bar on the GO/NG page, the History page of the GoNG Manager, a warning note in the status
 * bar, and a password prompt. The bar and the note get the history's current state once here and
 * every later change through signals. Edits flow the other way, from the bar into the history.
 * askSerialNumberForRun is meant to be called before each GO/NG run starts, and it reads the same
 * history settings that the bar's check box changes.
 */
#include "HistoryController.h"

#include "ErrorReport.h"
#include "GoNGHistory.h"
#include "HistoryServerDialog.h"
#include "HistoryStatusNote.h"
#include "HistoryView.h"
#include "SequencePages.h"
#include "SerialNumberBar.h"
#include "TForm_GoNGTable.h"

#include <QStatusBar>

HistoryController::HistoryController(GoNGHistory& history, SequencePages* pages,
                                     TForm_GoNGTable* manager, QStatusBar* statusBar,
                                     QWidget* window)
    : QObject(window), m_history(history), m_serialNumberBar(new SerialNumberBar)
{
    // The bar learns of later changes only through the signals connected below, so it needs the
    // current values here first.
    m_serialNumberBar->showSerialNumber(history.serialNumber());
    m_serialNumberBar->showAskEachRun(history.settings().askSerialEachRun);
    pages->addGoNGPageRow(m_serialNumberBar);
    // Edits in the bar go into the history, and the history sends each new number back to the bar.
    // That includes the number set by askSerialNumberForRun.
    connect(m_serialNumberBar, &SerialNumberBar::serialNumberEdited, &history,
            &GoNGHistory::setSerialNumber);
    connect(&history, &GoNGHistory::serialNumberChanged, m_serialNumberBar,
            &SerialNumberBar::showSerialNumber);
    connect(m_serialNumberBar, &SerialNumberBar::askEachRunToggled, this, [&history](bool ask) {
        // An empty string means the setting was saved; any other text is shown to the operator as
        // an error.
        if (const QString error = history.setAskSerialEachRun(ask); !error.isEmpty())
            ErrorReport::show(error);
    });

    manager->addPage(new HistoryView(history, manager->exporter()), tr("History"));

    auto* note = new HistoryStatusNote;
    statusBar->addPermanentWidget(note);
    // waitingChanged reports only changes, so the note has to show the present count and reason
    // once here.
    note->present(history.waiting(), history.waitingReason());
    connect(&history, &GoNGHistory::waitingChanged, note, &HistoryStatusNote::present);
    connect(note, &HistoryStatusNote::clicked, this,
            [window, &history] { editHistorySettings(history, window); });
    // asked from the event loop, once the handler that found the need has returned
    connect(
        &history, &GoNGHistory::passwordWanted, this,
        [window, &history](const QString& reason) {
            // A cancelled prompt leaves the history's password as it was.
            if (const std::optional<QString> password = askHistoryPassword(window, reason))
                history.setPassword(*password);
        },
        Qt::QueuedConnection);
}

bool HistoryController::askSerialNumberForRun()
{
    // When the operator does not want to be asked, the run starts with the serial number the bar
    // already shows.
    if (!m_history.settings().askSerialEachRun)
        return true;
    // a scanner types the unit's number and Enter into the question
    const std::optional<QString> serialNumber = m_serialNumberBar->askSerialNumber();
    // On cancel the previous number stays, and the false return keeps the run from starting.
    if (serialNumber)
        m_history.setSerialNumber(*serialNumber);
    return serialNumber.has_value();
}
