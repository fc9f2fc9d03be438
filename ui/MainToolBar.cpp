/*
 * Builds the toolbar as one horizontal row of auto-raised tool buttons, each with its text under
 * its icon. Help and Record get popup menus, and every click, toggle and menu action is forwarded
 * as one of the class's own signals. Only the four file and help buttons take captions from the
 * text table. The Record button's checked state can be set from outside without emitting
 * recordingToggled.
 */
#include "MainToolBar.h"

#include "AccessibleNames.h"
#include "RecordingControls.h"
#include "TextTable.h"

#include <QHBoxLayout>
#include <QMenu>
#include <QSignalBlocker>
#include <QStyle>
#include <QToolButton>

namespace {

// The arrow and a right click offer the button's menu.
void offerMenu(QToolButton* button, QMenu* menu)
{
    button->setMenu(menu);
    // MenuButtonPopup splits the button: its main part still emits clicked and only the arrow pops
    // the menu, so a click on Help still reaches aboutRequested.
    button->setPopupMode(QToolButton::MenuButtonPopup);
    // With CustomContextMenu a right click emits customContextMenuRequested instead of showing a
    // default menu, and the next line turns that into the same popup.
    button->setContextMenuPolicy(Qt::CustomContextMenu);
    QObject::connect(button, &QWidget::customContextMenuRequested, button, &QToolButton::showMenu);
}

} // namespace

MainToolBar::MainToolBar(QWidget* parent) : QFrame(parent)
{
    setObjectName(QStringLiteral("TeThemeGroupBoxToolBar"));
    setFrameShape(QFrame::StyledPanel);
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(4, 2, 4, 2);
    const auto standard = [this](QStyle::StandardPixmap icon) {
        return style()->standardIcon(icon);
    };
    // addButton appends to layout(), which is the row installed above, so the buttons appear left
    // to right in the order of these calls.
    m_config = addButton("tbConfig", QStringLiteral("Config"),
                         standard(QStyle::SP_FileDialogDetailedView));
    m_save = addButton("tbSave", QStringLiteral("Save"), standard(QStyle::SP_DialogSaveButton));
    m_open = addButton("tbOpen", QStringLiteral("Open"), standard(QStyle::SP_DialogOpenButton));
    m_help = addButton("tbHelp", QStringLiteral("Help"), standard(QStyle::SP_DialogHelpButton));
    // The fixed gap sets Record apart from the four file and help buttons; the stretch added after
    // it pushes all of them to the left.
    row->addSpacing(12);
    m_record = addButton("tbRecord", tr("Record"), recordIcon());
    m_record->setCheckable(true);
    m_record->setToolTip(tr("Record every reading to a file in the recordings folder; the arrow "
                            "offers the recording settings"));
    nameAfterCaptions({m_record});
    row->addStretch();
    // The menus attach to m_help and m_record, so they can only be built once those buttons exist.
    buildHelpMenu();
    buildRecordMenu();
    connect(m_config, &QToolButton::clicked, this, &MainToolBar::configClicked);
    connect(m_save, &QToolButton::clicked, this, &MainToolBar::saveClicked);
    connect(m_open, &QToolButton::clicked, this, &MainToolBar::openClicked);
    // A plain click on Help and the menu's About... both end in aboutRequested.
    connect(m_help, &QToolButton::clicked, this, &MainToolBar::aboutRequested);
    connect(m_record, &QToolButton::toggled, this, &MainToolBar::recordingToggled);
}

QToolButton* MainToolBar::addButton(const char* name, const QString& text, const QIcon& icon)
{
    auto* button = named(new QToolButton(this), QLatin1String(name));
    button->setText(text);
    button->setIcon(icon);
    button->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
    button->setAutoRaise(true);
    // This relies on the constructor having installed the row layout before the first button is
    // added.
    layout()->addWidget(button);
    return button;
}

void MainToolBar::buildHelpMenu()
{
    // The menu is a child of its button, so it is deleted along with it.
    auto* menu = named(new QMenu(m_help), QStringLiteral("PopupMenuHelp"));
    named(menu->addAction(QStringLiteral("Content"), this, &MainToolBar::helpContentRequested),
          QStringLiteral("MenuHelpConnext"));
    named(menu->addAction(QStringLiteral("About..."), this, &MainToolBar::aboutRequested),
          QStringLiteral("MenuHelpAbout"));
    offerMenu(m_help, menu);
}

void MainToolBar::buildRecordMenu()
{
    auto* menu = named(new QMenu(m_record), QStringLiteral("PopupMenuRecord"));
    named(menu->addAction(tr("Recording Settings..."), this,
                          &MainToolBar::recordingSettingsRequested),
          QStringLiteral("MenuRecordingSettings"));
    menu->addAction(tr("Open Recordings Folder"), this, &MainToolBar::recordingsFolderRequested);
    offerMenu(m_record, menu);
}

void MainToolBar::LoadCaptions(const TextTable& texts)
{
    // Text table entries 1 to 4 go to Config, Save, Open and Help in that order, each lookup also
    // given the button's current text. Record keeps its translated caption.
    int index = 1;
    for (QToolButton* button : {m_config, m_save, m_open, m_help})
        button->setText(texts.text(index++, button->text()));
}

QString MainToolBar::saveCaption() const
{
    return m_save->text();
}

QString MainToolBar::openCaption() const
{
    return m_open->text();
}

void MainToolBar::showRecording(bool on)
{
    // The blocker silences m_record until the end of this scope, so setChecked emits no toggled
    // and therefore no recordingToggled.
    const QSignalBlocker quiet(m_record);
    m_record->setChecked(on);
}
