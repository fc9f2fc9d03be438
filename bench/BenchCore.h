#pragma once

#include "GoNGListModel.h"
#include "GoNGRunner.h"
#include "HistoryRunOf.h"
#include "HotkeyPresets.h"
#include "Instrument.h"
#include "ModelSettings.h"
#include "PresetApplication.h"
#include "ProgramFolders.h"
#include "ProgramListModel.h"
#include "ProgramRunner.h"
#include "ResultRecording.h"
#include "ScanTableModel.h"
#include "VoltageScanRunner.h"

#include <QObject>

#include <functional>
#include <memory>

class GoNGHistory;
class GoNGResultKeeper;
class QTextCodec;
class Recorder;
class SerialPort;

// What a settings or parameter file gave when it was read.
struct SettingsFileRead
{
    bool commBlock = false; // it held the communication settings, which are in force now
    QString message;        // what the operator is to be told: why nothing or not all was read
};

// The work of the bench, without any window: the session with the instrument, the presets, the
// scan table and the step lists, the three sequence runners, the recorder, the result tables and
// the run history, and how they work together. A window shows its state and hands the operator's
// gestures to it; so may a test, a script or a program without a screen.
//
// A GO/NG run that ends leaves one record (GoNGRunRecord), which goes to the run history, and,
// when the run completed, to its result table; neither reads the list back.
class BenchCore : public QObject
{
    Q_OBJECT
public:
    struct Options
    {
        // makes the instrument's serial port
        std::function<SerialPort*()> makePort;
        LinkTiming linkTiming;
        // where the run history is kept; none when empty
        QString historyFolder;
        ResultRecordingTiming resultTiming;
    };

    // The program's own: the system's serial ports, the run history in the data folder.
    static Options programOptions(const ProgramFolders& folders);

    BenchCore(const ProgramFolders& folders, const Options& options, QObject* parent = nullptr);
    ~BenchCore() override;

    const ProgramFolders& folders() const { return m_folders; }
    Instrument& instrument() { return m_instrument; }
    const Instrument& instrument() const { return m_instrument; }
    HotkeyPresets& presets() { return m_presets; }
    ScanTableModel& scanTable() { return m_scanTable; }
    ProgramListModel& programList() { return m_programList; }
    GoNGListModel& goNGList() { return m_goNGList; }
    // applies hotkey presets to the session
    PresetTarget& presetTarget() { return m_presetTarget; }
    VoltageScanRunner& scanRunner() { return m_scan; }
    ProgramRunner& programRunner() { return m_program; }
    GoNGRunner& goNGRunner() { return m_goNG; }
    SequenceRunner& runner(Sequence sequence);
    Recorder& recorder() { return *m_recorder; }
    GoNGResultKeeper& results() { return *m_results; }
    // the run history; null when none is kept
    GoNGHistory* history() { return m_history.get(); }

    // settings: "Config.dat" in the data folder and parameter files
    QString settingsPath() const;
    // Where "Config.dat" is read at start: the operator's own, or, until that exists, the one
    // beside the program.
    QString startSettingsPath() const;
    void SetDefaults();
    SettingsFileRead ReadSettingsFile(const QString& path);
    // "" or why the file could not be written
    QString WriteSettingsFile(const QString& path);

    // start and close
    // The trend starts empty, the port is connected, and a recording that was on resumes.
    void start();
    // The close begins: a GO/NG run going on ends as stopped, the history's delivery ends, no
    // connection is made any more and received bytes are left unread.
    void beginClose();
    // The queue is emptied, the port closed and the recording ended; the results still held are
    // tried once more. Returns the errors of what could not be recorded.
    QStringList finishClose();

    // runs
    // a voltage scan, program run or GO/NG run is going on
    bool SequenceRunning() const;
    bool GoNGRunning() const { return m_goNG.isRunning(); }
    // Why a GO/NG run cannot start now; "" when it can.
    QString goNGRunRefusal() const;
    // Starts a run of `sequence` unless a run is going on; returns why it did not start ("" when
    // it started or another run goes on).
    QString run(Sequence sequence);
    void stop(Sequence sequence) { runner(sequence).stop(); }
    // Records the results of a completed run under the recorder name in place now.
    void SaveGoNGResults(const GoNGRunRecord& run);

Q_SIGNALS:
    // a run of `sequence` started or stopped
    void runStateChanged(Sequence sequence, bool running);
    // A GO/NG run ended, however it ended; its results are on their way to the result table and
    // the history.
    void goNGRunEnded(const GoNGRunEnd& end);

private:
    void connectSessionToRecorder();
    void connectRunners();
    void runnerStarted(Sequence sequence);
    void runnerStopped(Sequence sequence);
    void goNGRunEndedHere(const GoNGRunEnd& end);
    // Says that a settings file was incomplete; the program's own settings file is kept aside.
    QString incompleteFileMessage(const QString& path);

    ProgramFolders m_folders;
    QTextCodec* m_codePage; // of the settings files' texts
    Instrument m_instrument;

    HotkeyPresets m_presets;
    ScanTableModel m_scanTable;
    ProgramListModel m_programList;
    GoNGListModel m_goNGList;
    const SettingsModels m_storedModels{m_presets, m_scanTable, m_programList, m_goNGList};
    SessionPresetTarget m_presetTarget{m_instrument};

    VoltageScanRunner m_scan;
    ProgramRunner m_program;
    GoNGRunner m_goNG;

    Recorder* m_recorder;
    GoNGResultKeeper* m_results;
    std::unique_ptr<GoNGHistory> m_history;
    RunWorkplace m_workplace = RunWorkplace::ofThisSession();
};
