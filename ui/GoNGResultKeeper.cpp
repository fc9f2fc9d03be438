/*
 * Holds the results of Go/NG runs until they are recorded. record() makes one ResultRecording
 * child per run, and the child deletes itself once it reports recorded. A failure is asked about
 * through m_ask, which by default opens a warning box. The answer retries, records under another
 * name, or drops the recording. pending() counts the children not yet recorded, and the destructor
 * tries each remaining child one last time and reports any error.
 */
#include "GoNGResultKeeper.h"

#include "ErrorReport.h"
#include "GoNGListModel.h"

#include <QInputDialog>
#include <QMessageBox>
#include <QPointer>
#include <QPushButton>

GoNGResultKeeper::GoNGResultKeeper(QString programDir, QWidget* window,
                                   ResultRecording::Timing timing)
    : QObject(window), m_programDir(std::move(programDir)), m_window(window), m_timing(timing),
      m_ask([this](const QString& error, const QString& name,
                   const std::function<void(Answer)>& reply) { askWithBox(error, name, reply); })
{
}

GoNGResultKeeper::~GoNGResultKeeper()
{
    // The children still held here are those neither discarded nor deleted after recording. Each
    // gets recordLastTime, and a non-empty result is shown through ErrorReport::show.
    for (ResultRecording* recording : findChildren<ResultRecording*>()) {
        const QString error = recording->recordLastTime();
        if (!error.isEmpty())
            ErrorReport::show(error);
    }
}

void GoNGResultKeeper::record(const GoNGListModel& goNG)
{
    auto* recording =
        new ResultRecording(m_programDir, goNG.recorderName(), GoNGResultStore::rowsOf(goNG),
                            QDateTime::currentDateTime(), m_timing, this);
    // deleteLater waits for control to return to the event loop before deleting, so the recording
    // is not destroyed inside its own emission of recorded.
    connect(recording, &ResultRecording::recorded, recording, &QObject::deleteLater);
    connect(recording, &ResultRecording::failed, this,
            [this, recording](const QString& error) { askAbout(recording, error); });
    recording->record();
}

int GoNGResultKeeper::pending() const
{
    int count = 0;
    for (const ResultRecording* recording : findChildren<ResultRecording*>())
        count += !recording->isRecorded();
    return count;
}

void GoNGResultKeeper::askAbout(ResultRecording* recording, const QString& error)
{
    // The QPointer becomes null if the recording is deleted before the reply arrives. A late reply
    // for it is then dropped.
    QPointer<ResultRecording> held(recording);
    m_ask(error, recording->recorderName(), [this, held](const Answer& reply) {
        if (held)
            answer(held, reply);
    });
}

void GoNGResultKeeper::answer(ResultRecording* recording, const Answer& answer)
{
    if (answer.kind == Answer::Discard) {
        // no longer held: not tried again when the program closes
        recording->setParent(nullptr);
        recording->deleteLater();
        return;
    }
    // From the event loop: the answer may come while the failure is still being told.
    QMetaObject::invokeMethod(
        recording,
        [recording, answer] {
            // Save As records under the name the operator gave. Retry calls record() with no name.
            if (answer.kind == Answer::SaveAs)
                recording->record(answer.recorderName);
            else
                recording->record();
        },
        Qt::QueuedConnection);
}

void GoNGResultKeeper::askWithBox(const QString& error, const QString& recorderName,
                                  const std::function<void(Answer)>& reply)
{
    auto* box = new QMessageBox(
        QMessageBox::Warning, m_window->windowTitle(),
        error + QStringLiteral("\n\n") +
            tr("The results of the run are kept until they are recorded. Retry records them under "
               "\"%1\" again; Save As records them under another name.")
                .arg(recorderName),
        QMessageBox::NoButton, m_window);
    box->setObjectName(QStringLiteral("ResultsNotRecorded"));
    box->setAttribute(Qt::WA_DeleteOnClose);
    // Retry is the default button, and Discard has the destructive role. Any of the three buttons
    // closes the box.
    QPushButton* retry = box->addButton(tr("Retry"), QMessageBox::AcceptRole);
    QPushButton* saveAs = box->addButton(tr("Save As..."), QMessageBox::ActionRole);
    box->addButton(tr("Discard"), QMessageBox::DestructiveRole);
    box->setDefaultButton(retry);
    // No escape button: the box closes only by a choice, so no key loses the results.
    connect(box, &QMessageBox::buttonClicked, this,
            [this, box, retry, saveAs, error, recorderName, reply](QAbstractButton* button) {
                if (button == retry)
                    return reply({Answer::Retry, {}});
                if (button != saveAs)
                    return reply({Answer::Discard, {}});
                // The proposed name is the recorder name followed by a space and the current date
                // and time in the pattern shown.
                bool given = false;
                const QString name = QInputDialog::getText(
                    box->parentWidget(), box->windowTitle(),
                    tr("Record the results under the name:"), QLineEdit::Normal,
                    recorderName +
                        QDateTime::currentDateTime().toString(QStringLiteral(" yyyy-MM-dd HHmmss")),
                    &given);
                if (given)
                    return reply({Answer::SaveAs, name});
                // The clicked box has closed, so cancelling the name dialog opens a fresh box with
                // the same error and reply. The results stay held.
                askWithBox(error, recorderName, reply);
            });
    // open() returns at once, and the answer arrives later through buttonClicked.
    box->open();
}
