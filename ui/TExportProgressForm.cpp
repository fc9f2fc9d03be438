#include "TExportProgressForm.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFrame>
#include <QGuiApplication>
#include <QLabel>
#include <QPainter>
#include <QProgressBar>
#include <QScreen>

namespace {

constexpr int kBorderWidth = 2;

// A control without a caption is named by its hint.
void SetHint(QWidget* control, const QString& hint)
{
    control->setToolTip(hint);
    control->setAccessibleName(hint);
}

QFrame* NewPanel(QWidget* window)
{
    auto* panel = new QFrame(window);
    panel->setObjectName(QStringLiteral("Panel1"));
    panel->setFrameStyle(QFrame::Panel | QFrame::Raised);
    panel->setGeometry(
        window->rect().adjusted(kBorderWidth, kBorderWidth, -kBorderWidth, -kBorderWidth));
    SetHint(panel, QStringLiteral("Export in progress"));
    return panel;
}

void AddLabel(QFrame* panel, const QString& caption)
{
    auto* label = new QLabel(caption, panel);
    label->setObjectName(QStringLiteral("Label1"));
    label->setAccessibleName(caption);
    label->move(25, 25);
    label->adjustSize();
}

QProgressBar* NewBar(QFrame* panel)
{
    auto* bar = new QProgressBar(panel);
    bar->setObjectName(QStringLiteral("ProgressBar1"));
    bar->setGeometry(20, 50, 260, 18);
    bar->setTextVisible(false);
    SetHint(bar, QStringLiteral("Records written"));
    return bar;
}

} // namespace

TExportProgressForm::TExportProgressForm(Kind kind, Clock clock)
    : QWidget(nullptr, Qt::Window | Qt::FramelessWindowHint), m_clock(std::move(clock))
{
    const QString caption = QStringLiteral("Exporting Data,Please Wait...");
    setObjectName(kind == Progress ? QStringLiteral("ExportProgressForm")
                                   : QStringLiteral("ExportWaitForm"));
    setWindowTitle(caption);
    // the operator's window keeps the keyboard while the export runs
    setAttribute(Qt::WA_ShowWithoutActivating);
    QFont small = font();
    small.setPointSize(9);
    setFont(small);
    setFixedSize(300, 100);
    QFrame* panel = NewPanel(this);
    AddLabel(panel, caption);
    if (kind == Progress)
        m_bar = NewBar(panel);
    if (const QScreen* screen = QGuiApplication::primaryScreen())
        move(screen->availableGeometry().center() - rect().center());
}

TExportProgressForm::Clock TExportProgressForm::MonotonicClock()
{
    QElapsedTimer timer;
    timer.start();
    return [timer] { return timer.elapsed(); };
}

void TExportProgressForm::Present()
{
    show();
    Paint();
}

void TExportProgressForm::RecordsCounted(int records)
{
    // an empty range would turn the bar into a busy indicator
    if (m_bar)
        m_bar->setRange(0, qMax(records, 1));
    Paint();
}

void TExportProgressForm::RecordWritten(int written)
{
    m_written = written;
    if (m_clock() - m_paintedAt >= PaintIntervalMs)
        Paint();
}

void TExportProgressForm::Paint()
{
    if (m_bar)
        m_bar->setValue(m_written);
    m_paintedAt = m_clock();
    // The window system has to be heard for a new window to appear and for any painting to
    // reach the screen. Timers, the serial port and the operator's input wait until the export
    // has ended, as they would behind any other handler that runs to its end.
    QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents |
                                    QEventLoop::ExcludeSocketNotifiers |
                                    QEventLoop::X11ExcludeTimers);
}

void TExportProgressForm::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setPen(QPen(QColor(0, 0, 255), kBorderWidth));
    painter.drawRect(QRectF(rect()).adjusted(1, 1, -1, -1));
}
