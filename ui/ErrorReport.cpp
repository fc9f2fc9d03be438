#include "ErrorReport.h"

#include <QApplication>
#include <QGuiApplication>
#include <QMessageBox>
#include <QPointer>
#include <QTimer>

#include <cstdio>

namespace ErrorReport {
namespace {

bool g_closing = false;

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

QMessageBox* NewBox(const QString& text)
{
    auto* box = new QMessageBox(QMessageBox::Critical, QApplication::applicationDisplayName(), text,
                                QMessageBox::Ok, QApplication::activeWindow());
    box->setAttribute(Qt::WA_DeleteOnClose);
    return box;
}

void OpenBoxLater(const QString& text, const QString& details)
{
    QTimer::singleShot(0, qApp, [text, details] {
        if (g_closing) {
            PrintToStandardError(WithDetails(text, details));
            return;
        }
        QMessageBox* box = NewBox(text);
        box->setDetailedText(details);
        box->setWindowModality(Qt::ApplicationModal);
        OpenBoxes().append(box);
        box->open();
    });
}

// Whether a box would appear on a screen someone looks at: not on the platforms that draw
// into memory only.
bool BoxCanBeSeen()
{
    const QString platform = QGuiApplication::platformName();
    return platform != QLatin1String("offscreen") && platform != QLatin1String("minimal");
}

Presenter& CustomPresenter()
{
    static Presenter presenter;
    return presenter;
}

} // namespace

void Show(const QString& text, const QString& details)
{
    if (CustomPresenter() && !g_closing)
        CustomPresenter()(WithDetails(text, details));
    else if (g_closing || !BoxCanBeSeen())
        PrintToStandardError(WithDetails(text, details));
    else
        OpenBoxLater(text, details);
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
