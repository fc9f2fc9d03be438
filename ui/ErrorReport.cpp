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

void PrintToStandardError(const QString& text)
{
    std::fprintf(stderr, "%s: %s\n", qPrintable(QApplication::applicationName()),
                 qPrintable(text));
}

QMessageBox* NewBox(const QString& text)
{
    auto* box = new QMessageBox(QMessageBox::Critical, QApplication::applicationDisplayName(),
                                text, QMessageBox::Ok, QApplication::activeWindow());
    box->setAttribute(Qt::WA_DeleteOnClose);
    return box;
}

void OpenBoxLater(const QString& text)
{
    QTimer::singleShot(0, qApp, [text] {
        if (g_closing) {
            PrintToStandardError(text);
            return;
        }
        QMessageBox* box = NewBox(text);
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

void Show(const QString& text)
{
    if (CustomPresenter() && !g_closing)
        CustomPresenter()(text);
    else if (g_closing || !BoxCanBeSeen())
        PrintToStandardError(text);
    else
        OpenBoxLater(text);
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
