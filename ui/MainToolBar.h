#pragma once

#include <QFrame>

class QToolButton;
class TextTable;

// The toolbar group across the top of the main window: Config, Save, Open, Help (a click shows
// the About box; its arrow offers Content and About...) and Record (its arrow offers the
// recording settings and the recordings folder).
class MainToolBar : public QFrame
{
    Q_OBJECT
public:
    explicit MainToolBar(QWidget* parent = nullptr);

    void LoadCaptions(const TextTable& texts);
    // the captions of Save and Open, which their file dialogs take as titles
    QString saveCaption() const;
    QString openCaption() const;

    // whether a recording is going on, shown without a recordingToggled
    void showRecording(bool on);

Q_SIGNALS:
    void configClicked();
    void saveClicked();
    void openClicked();
    void aboutRequested();
    void helpContentRequested();
    void recordingToggled(bool on);
    void recordingSettingsRequested();
    void recordingsFolderRequested();

private:
    QToolButton* addButton(const char* name, const QString& text, const QIcon& icon);
    void buildHelpMenu();
    void buildRecordMenu();

    QToolButton* m_config;
    QToolButton* m_save;
    QToolButton* m_open;
    QToolButton* m_help;
    QToolButton* m_record;
};
