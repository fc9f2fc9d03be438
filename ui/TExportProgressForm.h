#pragma once

#include "ExportSource.h"

#include <QWidget>

#include <functional>

class QProgressBar;

// The small borderless window an export shows while it runs, saying "Exporting Data,Please
// Wait..."; as the progress window it also has a bar over the records written. It is not modal,
// and the export runs without handing control back to the event loop, so the window is painted
// only when the export lets it: when it is presented, when the records are counted, and after
// a record when the last painting is at least PaintIntervalMs old. Its position follows every
// record all the same (Written()).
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

    static constexpr int PaintIntervalMs = 50;

    explicit TExportProgressForm(Kind kind, Clock clock = MonotonicClock());

    // Shows the window and has it painted.
    void Present();

    void RecordsCounted(int records) override;
    void RecordWritten(int written) override;
    int Written() const { return m_written; }

    static Clock MonotonicClock();

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    void Paint();

    Clock m_clock;
    QProgressBar* m_bar = nullptr;
    int m_written = 0;
    qint64 m_paintedAt = 0;
};
