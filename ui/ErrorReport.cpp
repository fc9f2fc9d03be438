#include "ErrorReport.h"

#include <QApplication>
#include <QGuiApplication>
#include <QHash>
#include <QMessageBox>
#include <QPointer>
#include <QTime>
#include <QTimer>

#include <cstdio>

namespace ErrorReport {
namespace {

bool g_closing = false;
bool g_boxesWithoutScreen = false;

// The box open for each cause, and how often the cause has been reported since it opened.
struct CauseBox
{
    QPointer<QMessageBox> box;
    int reports = 0;
};

QHash<QString, CauseBox>& CauseBoxes()
{
    static QHash<QString, CauseBox> boxes;
    return boxes;
}

QList<QPointer<QMessageBox>>& OpenBoxes()
{
    static QList<QPointer<QMessageBox>> boxes;
    return boxes;
}

// The text, and below it the details where there are any.
QString WithDetails(const QString& text, const QString& details)
{
    return details.isEmpty() ? text : text + QLatin1Char('\n') + details;
}

void PrintToStandardError(const QString& text)
{
    std::fprintf(stderr, "%s: %s\n", qPrintable(QApplication::applicationName()), qPrintable(text));
}

// The window a new box belongs to: the active one, but never another box, which would take the
// new box with it when it is closed.
QWidget* BoxParent()
{
    QWidget* window = QApplication::activeWindow();
    while (qobject_cast<QMessageBox*>(window))
        window = window->parentWidget();
    return window;
}

QMessageBox* NewBox(const QString& text)
{
    auto* box = new QMessageBox(QMessageBox::Critical, QApplication::applicationDisplayName(), text,
                                QMessageBox::Ok, BoxParent());
    box->setAttribute(Qt::WA_DeleteOnClose);
    return box;
}

QMessageBox* OpenBox(const QString& text, const QString& details)
{
    QMessageBox* box = NewBox(text);
    box->setDetailedText(details);
    box->setWindowModality(Qt::ApplicationModal);
    OpenBoxes().append(box);
    box->open();
    return box;
}

void OpenOrUpdateCauseBox(const QString& cause, const QString& text)
{
    CauseBox& shown = CauseBoxes()[cause];
    // a box the operator closed may not have been deleted yet
    if (!shown.box || !shown.box->isVisible()) {
        shown = {OpenBox(text, QString()), 1};
        return;
    }
    ++shown.reports;
    shown.box->setText(text);
    shown.box->setInformativeText(
        QApplication::translate("ErrorReport", "This has happened %1 times since this message "
                                               "appeared, the last time at %2.")
            .arg(shown.reports)
            .arg(QTime::currentTime().toString(QStringLiteral("HH:mm:ss"))));
}

// Whether a box would appear on a screen someone looks at: not on the platforms that draw
// into memory only.
bool BoxCanBeSeen()
{
    const QString platform = QGuiApplication::platformName();
    return g_boxesWithoutScreen ||
           (platform != QLatin1String("offscreen") && platform != QLatin1String("minimal"));
}

Presenter& CustomPresenter()
{
    static Presenter presenter;
    return presenter;
}

// Hands `text` to the presenter, or to `showInBox` from the event loop, or to standard error
// where no one can click a box.
void Report(const QString& text, const std::function<void()>& showInBox)
{
    if (CustomPresenter() && !g_closing) {
        CustomPresenter()(text);
    } else if (g_closing || !BoxCanBeSeen()) {
        PrintToStandardError(text);
    } else {
        QTimer::singleShot(0, qApp, [text, showInBox] {
            if (g_closing)
                PrintToStandardError(text);
            else
                showInBox();
        });
    }
}

} // namespace

void Show(const QString& text, const QString& details)
{
    Report(WithDetails(text, details), [text, details] { OpenBox(text, details); });
}

void ShowForCause(const QString& cause, const QString& text)
{
    Report(text, [cause, text] { OpenOrUpdateCauseBox(cause, text); });
}

void SetBoxesWithoutScreen(bool made)
{
    g_boxesWithoutScreen = made;
}

void BeginClose()
{
    g_closing = true;
    for (const QPointer<QMessageBox>& box : std::exchange(OpenBoxes(), {}))
        if (box)
            box->close();
}

void EndClose()
{
    g_closing = false;
}

void ShowAndWait(const QString& text)
{
    if (CustomPresenter()) {
        CustomPresenter()(text);
        return;
    }
    if (!BoxCanBeSeen()) {
        PrintToStandardError(text);
        return;
    }
    QPointer<QMessageBox> box = NewBox(text);
    OpenBoxes().append(box);
    box->exec();
}

Presenter SetPresenter(Presenter presenter)
{
    return std::exchange(CustomPresenter(), std::move(presenter));
}

} // namespace ErrorReport
