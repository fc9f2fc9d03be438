/*
 * Presents the recording settings in a modal dialog. It offers a choice between a row for every
 * reading and one row every so many seconds, a file size limit, and a read-only folder path with a
 * button that opens the folder. edit loads the given settings and runs the dialog. On OK it
 * returns a copy of the input in which only the row interval and the size limit are replaced;
 * Cancel gives no value. A row interval of 0 means every reading, both when loading and when
 * returning.
 */
#include "RecordingSettingsDialog.h"

#include <QDesktopServices>
#include <QDialogButtonBox>
#include <QDir>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QUrl>
#include <QVBoxLayout>

namespace {

// room for the folder's path; a longer one scrolls
constexpr int kFolderWidth = 320;

} // namespace

RecordingSettingsDialog::RecordingSettingsDialog(QWidget* parent)
    : QDialog(parent), m_everyReading(new QRadioButton(tr("Every reading"))),
      m_everyInterval(new QRadioButton(tr("One row every"))), m_intervalSeconds(new QSpinBox),
      m_fileLimitMB(new QSpinBox), m_folder(new QLineEdit)
{
    setObjectName(QStringLiteral("RecordingSettingsDialog"));
    setWindowTitle(tr("Recording Settings"));
    setModal(true);

    m_everyReading->setObjectName(QStringLiteral("RecordEveryReading"));
    m_everyInterval->setObjectName(QStringLiteral("RecordEveryInterval"));
    m_intervalSeconds->setObjectName(QStringLiteral("RecordIntervalSeconds"));
    // The range starts at 1 because an interval of 0 is expressed by the other radio button.
    m_intervalSeconds->setRange(1, RecordingSettings::kMaxRowIntervalSeconds);
    m_intervalSeconds->setSuffix(tr(" s"));
    m_intervalSeconds->setAccessibleName(tr("Seconds between rows"));
    // toggled fires on both checking and unchecking, so the spin box is enabled exactly while "One
    // row every" is chosen.
    connect(m_everyInterval, &QRadioButton::toggled, m_intervalSeconds, &QWidget::setEnabled);

    auto* rows = new QGroupBox(tr("Rows"));
    rows->setAccessibleName(rows->title());
    auto* interval = new QHBoxLayout;
    interval->addWidget(m_everyInterval);
    interval->addWidget(m_intervalSeconds);
    interval->addStretch();
    // Both radio buttons end up as children of the rows group box through its layout, so Qt's
    // auto-exclusivity makes them a single choice.
    auto* rowsLayout = new QVBoxLayout(rows);
    rowsLayout->addWidget(m_everyReading);
    rowsLayout->addLayout(interval);
    for (QRadioButton* button : {m_everyReading, m_everyInterval})
        button->setAccessibleName(button->text());

    m_fileLimitMB->setObjectName(QStringLiteral("RecordFileLimit"));
    m_fileLimitMB->setRange(RecordingSettings::kMinFileLimitMB, RecordingSettings::kMaxFileLimitMB);
    m_fileLimitMB->setSuffix(tr(" MB"));
    m_fileLimitMB->setAccessibleName(tr("New file after this size"));
    auto* files = new QGroupBox(tr("Files"));
    files->setAccessibleName(files->title());
    auto* filesLayout = new QFormLayout(files);
    auto* limitRow = new QHBoxLayout;
    limitRow->addWidget(m_fileLimitMB);
    limitRow->addStretch();
    filesLayout->addRow(tr("New file at midnight and after"), limitRow);

    m_folder->setObjectName(QStringLiteral("RecordingFolder"));
    m_folder->setReadOnly(true);
    m_folder->setMinimumWidth(kFolderWidth);
    m_folder->setAccessibleName(tr("Recordings folder"));
    auto* open = new QPushButton(tr("Open Folder"));
    open->setObjectName(QStringLiteral("OpenRecordingFolder"));
    open->setAccessibleName(open->text());
    // The lambda uses m_folderPath, the path as given to load, not the native-separator text shown
    // in the field.
    connect(open, &QPushButton::clicked, this, [this] {
        // the folder appears with the first recording; an empty one can be shown before
        QDir().mkpath(m_folderPath);
        QDesktopServices::openUrl(QUrl::fromLocalFile(m_folderPath));
    });
    auto* folderRow = new QHBoxLayout;
    folderRow->addWidget(m_folder, 1);
    folderRow->addWidget(open);
    filesLayout->addRow(tr("Folder"), folderRow);

    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(rows);
    layout->addWidget(files);
    layout->addWidget(buttons);
}

std::optional<RecordingSettings> RecordingSettingsDialog::edit(const RecordingSettings& settings,
                                                               const QString& folder)
{
    load(settings, folder);
    if (exec() != QDialog::Accepted)
        return std::nullopt;
    return result(settings);
}

void RecordingSettingsDialog::load(const RecordingSettings& settings, const QString& folder)
{
    // A stored interval of 0 selects every reading; any other value selects the timed option.
    const bool everyReading = settings.rowIntervalSeconds == 0;
    m_everyReading->setChecked(everyReading);
    m_everyInterval->setChecked(!everyReading);
    // This is set directly because setChecked emits no toggled when a button already has that
    // state.
    m_intervalSeconds->setEnabled(!everyReading);
    // The spin box cannot hold 0, so for every reading it shows 1. A stored 30 selects the timed
    // option with 30 s shown.
    m_intervalSeconds->setValue(everyReading ? 1 : settings.rowIntervalSeconds);
    // QSpinBox clamps the value, so a stored limit outside kMinFileLimitMB to kMaxFileLimitMB is
    // shown, and returned, at the nearest bound.
    m_fileLimitMB->setValue(settings.fileLimitMB);
    m_folderPath = folder;
    m_folder->setText(QDir::toNativeSeparators(folder));
    // Putting the cursor at 0 shows the start of a long path rather than its end.
    m_folder->setCursorPosition(0);
}

RecordingSettings RecordingSettingsDialog::result(const RecordingSettings& settings) const
{
    // Starting from a copy keeps every field this dialog does not edit. The folder is shown but
    // never written back.
    RecordingSettings edited = settings;
    // When every reading is chosen, the spin box value is ignored and the interval becomes 0.
    edited.rowIntervalSeconds = m_everyReading->isChecked() ? 0 : m_intervalSeconds->value();
    edited.fileLimitMB = m_fileLimitMB->value();
    return edited;
}
