// The main window's part in the GO/NG run history: the serial number of the unit under test,
// the run's record at its end, the History page and the status bar's note.

#include "TForm_Main.h"

#include "GoNGHistory.h"
#include "HistoryServerDialog.h"
#include "HistoryStatusNote.h"
#include "HistoryView.h"
#include "SequencePages.h"
#include "SerialNumberBar.h"
#include "TForm_GoNGTable.h"

#include <QDateTime>
#include <QStatusBar>

// Wires one history into the window: the serial-number bar on the GO/NG page, a History page in
// the table manager, the status note and the capture of each GO/NG run. m_pages and m_goNGManager
// must exist before the call.
void TForm_Main::attachHistory(GoNGHistory& history)
{
    m_history = &history;
    m_serialNumberBar = new SerialNumberBar;
    m_serialNumberBar->showSerialNumber(history.serialNumber());
    m_serialNumberBar->showAskEachRun(history.settings().askSerialEachRun);
    m_pages->addGoNGPageRow(m_serialNumberBar);
    connect(m_serialNumberBar, &SerialNumberBar::serialNumberEdited, &history,
            &GoNGHistory::setSerialNumber);
    connect(&history, &GoNGHistory::serialNumberChanged, m_serialNumberBar,
            &SerialNumberBar::showSerialNumber);
    // A failed save of the setting is reported; the bar's check box is not set back here.
    connect(m_serialNumberBar, &SerialNumberBar::askEachRunToggled, this, [this](bool ask) {
        if (const QString error = m_history->setAskSerialEachRun(ask); !error.isEmpty())
            reportError(error);
    });

    m_goNGManager->addPage(new HistoryView(history, m_goNGManager->exporter()), tr("History"));

    m_historyNote = new HistoryStatusNote;
    statusBar()->addPermanentWidget(m_historyNote);
    // Presented once with the current state, because waitingChanged reports only later changes.
    m_historyNote->present(history.waiting(), history.waitingReason());
    connect(&history, &GoNGHistory::waitingChanged, m_historyNote, &HistoryStatusNote::present);
    connect(m_historyNote, &HistoryStatusNote::clicked, this,
            [this] { editHistorySettings(*m_history, this); });
    // asked from the event loop, once the handler that found the need has returned
    connect(
        &history, &GoNGHistory::passwordWanted, this,
        [this](const QString& reason) {
            // A cancelled question gives no password and leaves the history as it was.
            if (const std::optional<QString> password = askHistoryPassword(this, reason))
                m_history->setPassword(*password);
        },
        Qt::QueuedConnection);

    // The capture takes the serial number at the run's start, so a number changed during the run
    // does not reach this record.
    connect(&m_goNG, &SequenceRunner::started, this, [this] {
        m_goNGCapture.begin(m_goNGList.recorderName(), m_history->serialNumber(),
                            QDateTime::currentDateTimeUtc());
    });
    connect(&m_goNG, &GoNGRunner::judged, this,
            [this](int step, int channel, double current, bool pass) {
                m_goNGCapture.judged(step, channel, current, pass);
            });
    // Every end is recorded; the flag tells whether it was the Completed kind.
    connect(&m_goNG, &GoNGRunner::ended, this, [this](const GoNGRunEnd& end) {
        recordGoNGHistory(end.kind == GoNGRunEnd::Completed);
    });
}

bool TForm_Main::askSerialNumberForRun()
{
    // No history or no per-run question lets the run go ahead at once.
    if (!m_history || !m_history->settings().askSerialEachRun)
        return true;
    // a scanner types the unit's number and Enter into the question
    const std::optional<QString> serialNumber = m_serialNumberBar->askSerialNumber();
    if (serialNumber)
        m_history->setSerialNumber(*serialNumber);
    // Cancelling returns false and keeps the old number.
    return serialNumber.has_value();
}

void TForm_Main::recordGoNGHistory(bool completed)
{
    // Nothing is recorded without a history, or when no capture was begun for this run.
    if (!m_history || !m_goNGCapture.isCapturing())
        return;
    m_history->record(m_goNGCapture.finish(m_goNGList, completed, QDateTime::currentDateTimeUtc()));
}
