/*
 * Asks the operator what to do with GO/NG results that could not be recorded. ask shows a warning
 * box with Retry, Save As and Discard that does not block, and hands the choice to a callback,
 * with a new name for Save As. askWhenNotRecorded connects a GoNGResultKeeper's notRecorded signal
 * to ask and turns each answer into retry, recordUnder or discard for that result's id.
 */
#include "UnrecordedResultsBox.h"

#include "GoNGResultKeeper.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QInputDialog>
#include <QMessageBox>
#include <QPushButton>

namespace UnrecordedResultsBox {
namespace {

// The texts of the question, translated in the context "UnrecordedResultsBox".
struct Texts
{
    // Gives Texts a static tr() in the context "UnrecordedResultsBox", so the free functions below
    // can translate.
    Q_DECLARE_TR_FUNCTIONS(UnrecordedResultsBox)
};

} // namespace

void ask(QWidget* window, const QString& error, const QString& recorderName,
         const std::function<void(const Answer&)>& reply)
{
    // The box deletes itself when closed, and open() returns at once; reply is called later, from
    // the click.
    auto* box = new QMessageBox(
        QMessageBox::Warning, window->windowTitle(),
        error + QStringLiteral("\n\n") +
            Texts::tr(
                "The results of the run are kept until they are recorded. Retry records them under "
                "\"%1\" again; Save As records them under another name.")
                .arg(recorderName),
        QMessageBox::NoButton, window);
    box->setObjectName(QStringLiteral("ResultsNotRecorded"));
    box->setAttribute(Qt::WA_DeleteOnClose);
    QPushButton* retry = box->addButton(Texts::tr("Retry"), QMessageBox::AcceptRole);
    QPushButton* saveAs = box->addButton(Texts::tr("Save As..."), QMessageBox::ActionRole);
    box->addButton(Texts::tr("Discard"), QMessageBox::DestructiveRole);
    // Enter chooses Retry.
    box->setDefaultButton(retry);
    // No escape button: the box closes only by a choice.
    QObject::connect(
        box, &QMessageBox::buttonClicked, box,
        [window, box, retry, saveAs, error, recorderName, reply](QAbstractButton* button) {
            if (button == retry)
                return reply({Answer::Retry, {}});
            // Discard, or any other button that is neither Retry nor Save As, gives Discard.
            if (button != saveAs)
                return reply({Answer::Discard, {}});
            bool given = false;
            // The proposed name is the recorder name followed by the present time in the form "
            // yyyy-MM-dd HHmmss"; the input dialog blocks until answered.
            const QString name = QInputDialog::getText(
                window, box->windowTitle(), Texts::tr("Record the results under the name:"),
                QLineEdit::Normal,
                recorderName +
                    QDateTime::currentDateTime().toString(QStringLiteral(" yyyy-MM-dd HHmmss")),
                &given);
            // A confirmed name, even an empty one, is passed on as given. A cancelled name dialog
            // asks the whole question again in a new box, so the results are neither recorded nor
            // discarded until the operator chooses.
            if (given)
                return reply({Answer::SaveAs, name});
            ask(window, error, recorderName, reply);
        });
    box->open();
}

void askWhenNotRecorded(GoNGResultKeeper& results, QWidget* window)
{
    // `results` is captured by reference and must outlive this connection, which ends when
    // `window` is destroyed.
    QObject::connect(&results, &GoNGResultKeeper::notRecorded, window,
                     [&results, window](int id, const QString& error, const QString& recorderName) {
                         ask(window, error, recorderName, [&results, id](const Answer& answer) {
                             // Retry and SaveAs return at once; Discard, and any kind outside the
                             // three, reaches discard.
                             switch (answer.kind) {
                             case Answer::Retry:
                                 return results.retry(id);
                             case Answer::SaveAs:
                                 return results.recordUnder(id, answer.recorderName);
                             case Answer::Discard:
                                 break;
                             }
                             results.discard(id);
                         });
                     });
}

} // namespace UnrecordedResultsBox
