#pragma once

#include "Recorder.h"

#include <QIcon>
#include <QLabel>

// The Record button's icon: a red dot.
QIcon recordIcon();

// The status bar panel of the recorder: while recording, the file being written and its size;
// after a recording stopped by itself, why; otherwise nothing (the panel is hidden).
class RecordingPanel : public QLabel
{
    Q_OBJECT
public:
    explicit RecordingPanel(QWidget* parent = nullptr);

    void showStatus(const Recorder::Status& status);
};
