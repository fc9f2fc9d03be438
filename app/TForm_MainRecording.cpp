// The main window's part of the recorder: the Record button with its menu, the status panel,
// the settings dialog, and the instrument session's readings and link state handed to the
// recorder.

#include "TForm_Main.h"

#include "AccessibleNames.h"
#include "Recorder.h"
#include "RecordingControls.h"
#include "RecordingSettingsDialog.h"
#include "StatusPanels.h"

#include <QDesktopServices>
#include <QDir>
#include <QMenu>
#include <QSignalBlocker>
#include <QToolButton>
#include <QUrl>

// Builds the checkable Record button with its menu. setUpRecording connects m_recordButton to the
// recorder, so this must run first.
QToolButton* TForm_Main::buildRecordButton()
{
    m_recordButton = new QToolButton;
    m_recordButton->setObjectName(QStringLiteral("tbRecord"));
    m_recordButton->setText(tr("Record"));
    m_recordButton->setIcon(recordIcon());
    m_recordButton->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
    m_recordButton->setAutoRaise(true);
    m_recordButton->setCheckable(true);
    m_recordButton->setToolTip(
        tr("Record every reading to a file in the recordings folder; the arrow "
           "offers the recording settings"));
    nameAfterCaptions({m_recordButton});

    // As with Help: the arrow and a right click offer the menu.
    auto* menu = new QMenu(m_recordButton);
    menu->setObjectName(QStringLiteral("PopupMenuRecord"));
    menu->addAction(tr("Recording Settings..."), this, &TForm_Main::editRecordingSettings)
        ->setObjectName(QStringLiteral("MenuRecordingSettings"));
    menu->addAction(tr("Open Recordings Folder"), this, [this] {
        // mkpath makes the folder first, so it opens even before anything was recorded.
        QDir().mkpath(m_recorder->folder());
        QDesktopServices::openUrl(QUrl::fromLocalFile(m_recorder->folder()));
    });
    m_recordButton->setMenu(menu);
    // MenuButtonPopup: a click on the button toggles recording, and only the arrow opens the menu.
    m_recordButton->setPopupMode(QToolButton::MenuButtonPopup);
    // CustomContextMenu makes a right click emit customContextMenuRequested, which opens the same
    // menu.
    m_recordButton->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(m_recordButton, &QWidget::customContextMenuRequested, m_recordButton,
            &QToolButton::showMenu);
    return m_recordButton;
}

void TForm_Main::setUpRecording()
{
    // The recorder writes under the data folder and is owned by the window.
    m_recorder = new Recorder(m_folders.data, this);
    m_recordingDialog = new RecordingSettingsDialog(this);
    m_recordingPanel = new RecordingPanel;
    m_statusPanels->addPermanentWidget(m_recordingPanel);

    Instrument& session = m_instrument;
    // Every measured reading goes to the recorder as well as to the display.
    connect(&session, &Instrument::measured, m_recorder, &Recorder::takeMeasured);
    connect(&session, &Instrument::linkStatusChanged, m_recorder,
            [this](Instrument::LinkStatus status) {
                // Only Lost and Normal reach the recorder; other statuses are ignored.
                if (status == Instrument::LinkStatus::Lost)
                    m_recorder->takeLinkLost();
                else if (status == Instrument::LinkStatus::Normal)
                    m_recorder->takeLinkBack();
            });

    connect(m_recordButton, &QToolButton::toggled, m_recorder, &Recorder::setRecording);
    connect(m_recorder, &Recorder::recordingChanged, m_recordButton, [this](bool on) {
        // Without the blocker, setChecked would emit toggled and send setRecording back to the
        // recorder. With it, a recorder that refuses or stops by itself is shown on the button
        // without a loop.
        const QSignalBlocker quiet(m_recordButton);
        m_recordButton->setChecked(on);
    });
    connect(m_recorder, &Recorder::statusChanged, m_recordingPanel,
            [this] { m_recordingPanel->showStatus(m_recorder->status()); });
    // Both recorder failures are reported the same way.
    connect(m_recorder, &Recorder::failed, this, &TForm_Main::reportError);
    connect(m_recorder, &Recorder::settingsNotSaved, this, &TForm_Main::reportError);
}

void TForm_Main::editRecordingSettings()
{
    // A cancelled dialog gives no value and leaves the settings unchanged.
    if (const std::optional<RecordingSettings> edited =
            m_recordingDialog->edit(m_recorder->settings(), m_recorder->folder()))
        m_recorder->changeSettings(*edited);
}
