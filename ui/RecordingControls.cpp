/*
 * Draws the Record icon as a red dot at four sizes, and shows the recorder's status in a label
 * that hides itself when it has nothing to say. showStatus chooses between a recording line, a
 * stop-reason line and empty text, colours the label, and shortens long text in the middle.
 */
#include "RecordingControls.h"

#include <QDir>
#include <QFileInfo>
#include <QLocale>
#include <QPainter>

namespace {

// the widest the panel's text grows before it is shortened in the middle
constexpr int kLongestTextPixels = 560;

QPixmap redDot(int size)
{
    QPixmap dot(size, size);
    dot.fill(Qt::transparent);
    QPainter painter(&dot);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(QColor(120, 0, 0), size / 16.0));
    painter.setBrush(QColor(220, 20, 20));
    // The margin is a fifth of the size, so at 16 pixels the dot is 9.6 pixels across, starting
    // 3.2 pixels in.
    const double margin = size / 5.0;
    painter.drawEllipse(QRectF(margin, margin, size - 2 * margin, size - 2 * margin));
    return dot;
}

} // namespace

QIcon recordIcon()
{
    QIcon icon;
    for (const int size : {16, 24, 32, 48})
        icon.addPixmap(redDot(size));
    return icon;
}

RecordingPanel::RecordingPanel(QWidget* parent) : QLabel(parent)
{
    setObjectName(QStringLiteral("RecordingPanel"));
    setFrameShape(QFrame::StyledPanel);
    setFrameShadow(QFrame::Sunken);
    setAccessibleName(tr("Recording status"));
    setVisible(false);
}

void RecordingPanel::showStatus(const Recorder::Status& status)
{
    QString text;
    QString hint;
    if (status.recording) {
        // The traditional format counts in powers of 1024 with one decimal.
        const QString size =
            QLocale().formattedDataSize(status.fileBytes, 1, QLocale::DataSizeTraditionalFormat);
        text = status.filePath.isEmpty()
                   ? tr("Recording")
                   : tr("Recording %1, %2").arg(QFileInfo(status.filePath).fileName(), size);
        hint = QDir::toNativeSeparators(status.filePath);
        setStyleSheet(QStringLiteral("color: #b00000;"));
    } else if (!status.stopReason.isEmpty()) {
        text = tr("Recording stopped: %1").arg(status.stopReason);
        hint = text;
        setStyleSheet(QStringLiteral("color: #b00000; font-weight: bold;"));
    }
    // Eliding in the middle keeps both the start of the text and the size at its end visible.
    setText(fontMetrics().elidedText(text, Qt::ElideMiddle, kLongestTextPixels));
    setToolTip(hint);
    // With neither a recording nor a stop reason the text is empty, and the panel is hidden.
    setVisible(!text.isEmpty());
}
