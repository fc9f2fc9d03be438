// The main window's part of the recorder: the Record button with its menu, the status panel,
// the settings dialog, and the instrument session's readings and link state handed to the
// recorder.

#include "TForm_Main.h"

#include "AccessibleNames.h"
#include "ErrorReport.h"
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

QToolButton* TForm_Main::buildRecordButton()
{
    tbRecord = new QToolButton;
    tbRecord->setObjectName(QStringLiteral("tbRecord"));
    tbRecord->setText(tr("Record"));
    tbRecord->setIcon(recordIcon());
    tbRecord->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
    tbRecord->setAutoRaise(true);
    tbRecord->setCheckable(true);
    tbRecord->setToolTip(tr("Record every reading to a file in the recordings folder; the arrow "
                            "offers the recording settings"));
    NameAfterCaptions({tbRecord});

    // As with Help: the arrow and a right click offer the menu.
    auto* menu = new QMenu(tbRecord);
    menu->setObjectName(QStringLiteral("PopupMenuRecord"));
    menu->addAction(tr("Recording Settings..."), this, &TForm_Main::editRecordingSettings)
        ->setObjectName(QStringLiteral("MenuRecordingSettings"));
    menu->addAction(tr("Open Recordings Folder"), this, [this] {
        QDir().mkpath(m_recorder->folder());
        QDesktopServices::openUrl(QUrl::fromLocalFile(m_recorder->folder()));
    });
    tbRecord->setMenu(menu);
    tbRecord->setPopupMode(QToolButton::MenuButtonPopup);
    tbRecord->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(tbRecord, &QWidget::customContextMenuRequested, tbRecord, &QToolButton::showMenu);
    return tbRecord;
}

void TForm_Main::setUpRecording()
{
    m_recorder = new Recorder(m_folders.data, this);
    m_recordingDialog = new RecordingSettingsDialog(this);
    m_recordingPanel = new RecordingPanel;
    TeThemeStatusBar->addPermanentWidget(m_recordingPanel);

    Instrument& session = m_instrument;
    connect(&session, &Instrument::measured, m_recorder, &Recorder::takeMeasured);
    connect(&session, &Instrument::linkStatusChanged, m_recorder,
            [this](Instrument::LinkStatus status) {
                if (status == Instrument::LinkStatus::Lost)
                    m_recorder->takeLinkLost();
                else if (status == Instrument::LinkStatus::Normal)
                    m_recorder->takeLinkBack();
            });

    connect(tbRecord, &QToolButton::toggled, m_recorder, &Recorder::setRecording);
    connect(m_recorder, &Recorder::recordingChanged, tbRecord, [this](bool on) {
        const QSignalBlocker quiet(tbRecord);
        tbRecord->setChecked(on);
    });
    connect(m_recorder, &Recorder::statusChanged, m_recordingPanel,
            [this] { m_recordingPanel->showStatus(m_recorder->status()); });
    connect(m_recorder, &Recorder::failed, this, [](const QString& reason) {
        ErrorReport::Show(tr("Recording has stopped: %1\nThe rows recorded up to then are kept in "
                             "the file.")
                              .arg(reason));
    });
    connect(m_recorder, &Recorder::settingsNotSaved, this, &TForm_Main::reportError);
}

void TForm_Main::editRecordingSettings()
{
    if (const std::optional<RecordingSettings> edited =
            m_recordingDialog->edit(m_recorder->settings(), m_recorder->folder()))
        m_recorder->changeSettings(*edited);
}
