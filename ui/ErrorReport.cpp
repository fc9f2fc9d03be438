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

QHash<QString, CauseBox>& causeBoxes()
{
    static QHash<QString, CauseBox> boxes;
    return boxes;
}

QList<QPointer<QMessageBox>>& openBoxes()
{
    static QList<QPointer<QMessageBox>> boxes;
    return boxes;
}

// The text, and below it the details where there are any.
QString withDetails(const QString& text, const QString& details)
{
    return details.isEmpty() ? text : text + QLatin1Char('\n') + details;
}

void printToStandardError(const QString& text)
{
    std::fprintf(stderr, "%s: %s\n", qPrintable(QApplication::applicationName()), qPrintable(text));
}

// The window a new box belongs to: the active one, but never another box, which would take the
// new box with it when it is closed.
QWidget* boxParent()
{
    QWidget* window = QApplication::activeWindow();
    while (qobject_cast<QMessageBox*>(window))
        window = window->parentWidget();
    return window;
}

QMessageBox* newBox(const QString& text)
{
    auto* box = new QMessageBox(QMessageBox::Critical, QApplication::applicationDisplayName(), text,
                                QMessageBox::Ok, boxParent());
    box->setAttribute(Qt::WA_DeleteOnClose);
    return box;
}

QMessageBox* openBox(const QString& text, const QString& details)
{
    QMessageBox* box = newBox(text);
    box->setDetailedText(details);
    box->setWindowModality(Qt::ApplicationModal);
    openBoxes().append(box);
    box->open();
    return box;
}

void openOrUpdateCauseBox(const QString& cause, const QString& text)
{
    CauseBox& shown = causeBoxes()[cause];
    // a box the operator closed may not have been deleted yet
    if (!shown.box || !shown.box->isVisible()) {
        shown = {openBox(text, QString()), 1};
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
bool boxCanBeSeen()
{
    const QString platform = QGuiApplication::platformName();
    return g_boxesWithoutScreen ||
           (platform != QLatin1String("offscreen") && platform != QLatin1String("minimal"));
}

Presenter& customPresenter()
{
    static Presenter presenter;
    return presenter;
}

// Hands `text` to the presenter, or to `showInBox` from the event loop, or to standard error
// where no one can click a box.
void report(const QString& text, const std::function<void()>& showInBox)
{
    if (customPresenter() && !g_closing) {
        customPresenter()(text);
    } else if (g_closing || !boxCanBeSeen()) {
        printToStandardError(text);
    } else {
        QTimer::singleShot(0, qApp, [text, showInBox] {
            if (g_closing)
                printToStandardError(text);
            else
                showInBox();
        });
    }
}

} // namespace

void show(const QString& text, const QString& details)
{
    report(withDetails(text, details), [text, details] { openBox(text, details); });
}

void showForCause(const QString& cause, const QString& text)
{
    report(text, [cause, text] { openOrUpdateCauseBox(cause, text); });
}

void setBoxesWithoutScreen(bool made)
{
    g_boxesWithoutScreen = made;
}

void beginClose()
{
    g_closing = true;
    for (const QPointer<QMessageBox>& box : std::exchange(openBoxes(), {}))
        if (box)
            box->close();
}

void endClose()
{
    g_closing = false;
}

void showAndWait(const QString& text)
{
    if (customPresenter()) {
        customPresenter()(text);
        return;
    }
    if (!boxCanBeSeen()) {
        printToStandardError(text);
        return;
    }
    QPointer<QMessageBox> box = newBox(text);
    openBoxes().append(box);
    box->exec();
}

void showBeforeExit(const QString& text)
{
    printToStandardError(text);
    if (customPresenter())
        customPresenter()(text);
    else if (boxCanBeSeen())
        newBox(text)->exec();
}

Presenter setPresenter(Presenter presenter)
{
    return std::exchange(customPresenter(), std::move(presenter));
}

} // namespace ErrorReport
