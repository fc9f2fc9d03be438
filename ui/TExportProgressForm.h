#pragma once

#include "ExportSource.h"

#include <QWidget>

#include <functional>

class QProgressBar;
class QPushButton;

// The small borderless window an export shows while it runs, saying "Exporting Data,Please
// Wait...". As the progress window it also has a bar over the records written and a Cancel
// button (Esc too); it is modal then, so that the operator's windows take no input while the
// export runs from the event loop. The bar is set when the records are counted and after a
// record when it was last set at least kPaintIntervalMs before, since each setting paints it at
// once; its position follows every record all the same (written()). The wait window, shown
// while a short step runs without the event loop, has neither.
class TExportProgressForm : public QWidget, public ExportProgress
{
    Q_OBJECT
public:
    enum Kind
    {
        Wait,
        Progress,
    };
    // milliseconds from any fixed point
    using Clock = std::function<qint64()>;

    static constexpr int kPaintIntervalMs = 50;

    explicit TExportProgressForm(Kind kind, Clock clock = monotonicClock());

    // Shows the window and has it painted.
    void present();
    // whether the operator has cancelled the export
    bool cancelled() const { return m_cancelled; }

    void recordsCounted(int records) override;
    void recordWritten(int written) override;
    int written() const { return m_written; }

    static Clock monotonicClock();

protected:
    void paintEvent(QPaintEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    void paint();
    void cancel();

    Clock m_clock;
    QProgressBar* m_bar = nullptr;
    QPushButton* m_cancel = nullptr;
    bool m_cancelled = false;
    int m_written = 0;
    qint64 m_paintedAt = 0;
};
