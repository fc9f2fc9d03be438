#pragma once

#include "RecordingSettings.h"

#include <QDialog>

#include <optional>

class QLineEdit;
class QRadioButton;
class QSpinBox;

// The recorder's settings: a row for every reading or one every N seconds, and the size at which
// a new file begins (one begins at midnight anyway). Shows where the recordings go.
class RecordingSettingsDialog : public QDialog
{
    Q_OBJECT
public:
    explicit RecordingSettingsDialog(QWidget* parent = nullptr);

    // Shows `settings` and the recordings' `folder` and lets the operator edit them. Returns the
    // edited settings when confirmed, nothing when cancelled.
    std::optional<RecordingSettings> edit(const RecordingSettings& settings, const QString& folder);

    // the steps of edit() around the modal run, for driving the dialog without blocking
    void load(const RecordingSettings& settings, const QString& folder);
    RecordingSettings result(const RecordingSettings& settings) const;

private:
    QRadioButton* m_everyReading;
    QRadioButton* m_everyInterval;
    QSpinBox* m_intervalSeconds;
    QSpinBox* m_fileLimitMB;
    QLineEdit* m_folder;
    QString m_folderPath;
};
