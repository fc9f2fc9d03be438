/*
 * Builds the export's borderless window in code: a 300 by 100 window with a blue painted border,
 * holding a raised panel with the caption, plus a bar and a Cancel button for the progress kind.
 * The exporter calls present once, then recordsCounted and recordWritten as it goes, and polls
 * cancelled. The clock only paces how often the bar is repainted.
 */
#include "TExportProgressForm.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFrame>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QPainter>
#include <QProgressBar>
#include <QPushButton>
#include <QScreen>

namespace {

// Serves as both the panel's inset and the width of the painted border, so the panel leaves the
// blue frame visible.
constexpr int kBorderWidth = 2;

// A control without a caption is named by its hint.
void setHint(QWidget* control, const QString& hint)
{
    control->setToolTip(hint);
    control->setAccessibleName(hint);
}

QFrame* newPanel(QWidget* window)
{
    auto* panel = new QFrame(window);
    panel->setObjectName(QStringLiteral("Panel1"));
    panel->setFrameStyle(QFrame::Panel | QFrame::Raised);
    // Reads the window's rect, so the fixed size must be set before the panel is made: a 300 by
    // 100 window gives a 296 by 96 panel at (2, 2).
    panel->setGeometry(
        window->rect().adjusted(kBorderWidth, kBorderWidth, -kBorderWidth, -kBorderWidth));
    setHint(panel, TExportProgressForm::tr("Export in progress"));
    return panel;
}

void addLabel(QFrame* panel, const QString& caption)
{
    auto* label = new QLabel(caption, panel);
    label->setObjectName(QStringLiteral("Label1"));
    label->setAccessibleName(caption);
    label->move(25, 25);
    label->adjustSize();
}

QProgressBar* newBar(QFrame* panel)
{
    auto* bar = new QProgressBar(panel);
    bar->setObjectName(QStringLiteral("ProgressBar1"));
    bar->setGeometry(20, 50, 260, 18);
    bar->setTextVisible(false);
    setHint(bar, TExportProgressForm::tr("Records written"));
    return bar;
}

QPushButton* newCancelButton(QFrame* panel)
{
    auto* button = new QPushButton(TExportProgressForm::tr("Cancel"), panel);
    button->setObjectName(QStringLiteral("CancelButton"));
    button->setGeometry(200, 70, 80, 22);
    return button;
}

} // namespace

TExportProgressForm::TExportProgressForm(Kind kind, Clock clock)
    : QWidget(nullptr, Qt::Window | Qt::FramelessWindowHint), m_clock(std::move(clock))
{
    const QString caption = QStringLiteral("Exporting Data,Please Wait...");
    setObjectName(kind == Progress ? QStringLiteral("ExportProgressForm")
                                   : QStringLiteral("ExportWaitForm"));
    setWindowTitle(caption);
    QFont small = font();
    small.setPointSize(9);
    setFont(small);
    setFixedSize(300, 100);
    QFrame* panel = newPanel(this);
    addLabel(panel, caption);
    if (kind == Progress) {
        m_bar = newBar(panel);
        m_cancel = newCancelButton(panel);
        connect(m_cancel, &QPushButton::clicked, this, &TExportProgressForm::cancel);
        setWindowModality(Qt::ApplicationModal);
    } else {
        // the operator's window keeps the keyboard while the short step runs
        setAttribute(Qt::WA_ShowWithoutActivating);
    }
    // The window is centred on the primary screen's work area; without a screen it stays where the
    // window system puts it.
    if (const QScreen* screen = QGuiApplication::primaryScreen())
        move(screen->availableGeometry().center() - rect().center());
}

TExportProgressForm::Clock TExportProgressForm::monotonicClock()
{
    QElapsedTimer timer;
    timer.start();
    // The timer is copied into the closure already started, so elapsed counts from this call.
    return [timer] { return timer.elapsed(); };
}

void TExportProgressForm::present()
{
    show();
    // Only the progress window takes the focus, and it goes onto Cancel, so Space presses it.
    if (m_cancel) {
        activateWindow();
        m_cancel->setFocus();
    }
    paint();
    // The window system has to be heard for a new window to appear before the work starts.
    QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents |
                                    QEventLoop::ExcludeSocketNotifiers |
                                    QEventLoop::X11ExcludeTimers);
}

void TExportProgressForm::recordsCounted(int records)
{
    // an empty range would turn the bar into a busy indicator
    if (m_bar)
        m_bar->setRange(0, qMax(records, 1));
    paint();
}

void TExportProgressForm::recordWritten(int written)
{
    m_written = written;
    // If the last paint was at 1000 ms, a record at 1030 only updates the count, while one at 1050
    // repaints.
    if (m_clock() - m_paintedAt >= kPaintIntervalMs)
        paint();
}

void TExportProgressForm::paint()
{
    if (m_bar)
        m_bar->setValue(m_written);
    m_paintedAt = m_clock();
}

void TExportProgressForm::cancel()
{
    // The button is disabled so that a second click changes nothing.
    m_cancelled = true;
    if (m_cancel)
        m_cancel->setEnabled(false);
}

void TExportProgressForm::keyPressEvent(QKeyEvent* event)
{
    // Esc cancels only where a Cancel button exists; the wait window passes the key on.
    if (event->key() == Qt::Key_Escape && m_cancel)
        cancel();
    else
        QWidget::keyPressEvent(event);
}

void TExportProgressForm::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setPen(QPen(QColor(0, 0, 255), kBorderWidth));
    // The rect is inset by one pixel so that the two-pixel pen, centred on the line, stays inside
    // the window.
    painter.drawRect(QRectF(rect()).adjusted(1, 1, -1, -1));
}
