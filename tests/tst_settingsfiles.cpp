/*
 * Tests reading and writing settings and parameter files, the configuration dialog, the choice of
 * program and data folders, and the lock on the data folder. initTestCase sends every error report
 * into the errors list, and init clears that list before each test, so each test can count and
 * read exactly the messages it caused. Main-window cases build a MainWindowOnFakePort over
 * ProgramFolders inside a temporary directory. They prepare files with writeSettingsImage or
 * encodeSettings and check the results with ReadFile and decodeSettings. Dialog cases load a
 * TCommConfig into TForm_Config, change its child widgets found by object name, and then call
 * accept or editedConfig.
 */
#include "ErrorReport.h"
#include "ProgramFolders.h"
#include "ProgramListModel.h"
#include "RecordImages.h"
#include "SequenceGrid.h"
#include "SettingsFile.h"
#include "TForm_Config.h"
#include "TForm_Main.h"
#include "support/FileBytes.h"
#include "support/MainWindowOnFakePort.h"
#include "support/Unprivileged.h"

#include <QComboBox>
#include <QDoubleSpinBox>
#include <QLabel>
#include <QProcess>
#include <QTemporaryDir>
#include <QtTest>

#include <limits>

// Parameter files and the configuration dialog, through the main window that owns the settings.
class TestSettingsFiles : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void initTestCase()
    {
        // The presenter is installed once for the whole run; capturing this is possible because
        // the test object lives for all test functions.
        ErrorReport::setPresenter([this](const QString& text) { errors << text; });
    }
    void init() { errors.clear(); }

    void parameterFileName_data();
    void parameterFileName();
    void parameterFileLeavesOutCommunication();
    void openingParameterFileKeepsPortAndSteps();
    void folderNamedParLikeReadsWithoutBlock();
    void damagedFileLoadsWhatIsCompleteAndSaysSo();
    void closingWithUnwritableSettingsSaysSo();
    void configDialogShowsAndEditsSettings();
    void configDialogIgnoresEmptyPort();
    void configDialogRefusesALongPortName();
    void writableProgramFolderKeepsEverything();
    void systemFoldersAreNeverWrittenTo_data();
    void systemFoldersAreNeverWrittenTo();
    void perUserSettingsStartFromThoseBesideProgram();
    void dataFolderIsLockedToOneProgram();
    void baudRateIndexIsTheSelectedItem_data();
    void baudRateIndexIsTheSelectedItem();
    void untouchedStepSizesKeepTheirValue_data();
    void untouchedStepSizesKeepTheirValue();
    void unusableStepSizesAreRefused_data();
    void unusableStepSizesAreRefused();
    void stepSizesTakeEitherDecimalPoint_data();
    void stepSizesTakeEitherDecimalPoint();

private:
    QStringList errors;
};

void TestSettingsFiles::parameterFileName_data()
{
    QTest::addColumn<QString>("chosen");
    QTest::addColumn<QString>("path");
    // The ".PAR" suffix is matched case-sensitively. A name already ending in ".PAR" is kept,
    // while "Lab1.Par" gets a second suffix.
    QTest::newRow("plain") << "/sets/Lab1"
                           << "/sets/Lab1.PAR";
    QTest::newRow("capitals kept") << "/sets/Lab1.PAR"
                                   << "/sets/Lab1.PAR";
    QTest::newRow("mixed case gets another") << "/sets/Lab1.Par"
                                             << "/sets/Lab1.Par.PAR";
}

void TestSettingsFiles::parameterFileName()
{
    QFETCH(QString, chosen);
    QFETCH(QString, path);
    QCOMPARE(parameterFilePath(chosen), path);
}

void TestSettingsFiles::parameterFileLeavesOutCommunication()
{
    QTemporaryDir dir;
    MainWindowOnFakePort onFakePort{ProgramFolders(dir.path())};
    TForm_Main& window = onFakePort.window;
    const QString path = dir.filePath(QStringLiteral("Lab1.PAR"));
    window.WriteSettingsFile(path);
    const QByteArray bytes = ReadFile(path);
    // A parameter file written from default settings has this exact size, the same size as the
    // Config.dat checked in folderNamedParLikeReadsWithoutBlock.
    QCOMPARE(bytes.size(), 2208 + 72 * 1 + 104 * 1);
    // The file opens with the three default hotkey captions as text, followed by a NUL byte.
    QCOMPARE(bytes.left(18), QByteArray("0V/0A;0V/0A;0V/0A") + '\0');
    QVERIFY(errors.isEmpty());
}

void TestSettingsFiles::openingParameterFileKeepsPortAndSteps()
{
    QTemporaryDir dir;
    SettingsImage settings = defaultSettingsImage();
    // Config.dat holds a port and a voltage page step different from the defaults, so the test can
    // see whether reading the parameter file replaces them.
    settings.comm->setPortName(QStringLiteral("ttyUSB3"));
    settings.comm->knobSteps.voltage.page = 0.5;
    QVERIFY(writeSettingsImage(dir.filePath("Config.dat"), settings).isEmpty());
    MainWindowOnFakePort onFakePort{ProgramFolders(dir.path())};
    TForm_Main& window = onFakePort.window;
    QCOMPARE(onFakePort.instrument.commConfig().portNameText(), QStringLiteral("ttyUSB3"));

    SettingsImage parameters = defaultSettingsImage();
    // The parameter image is written with no communication block and two program steps, the second
    // carrying a voltage of "12".
    parameters.comm.reset();
    parameters.programSteps = {TProgramStep(), TProgramStep()};
    parameters.programSteps[1].Voltage[2] = "12";
    QVERIFY(writeSettingsImage(dir.filePath("Lab1.PAR"), parameters).isEmpty());
    window.ReadSettingsFile(dir.filePath("Lab1.PAR"));
    // After reading the parameter file the port and page step still come from Config.dat, while
    // the program steps come from the parameter file.
    QCOMPARE(onFakePort.instrument.commConfig().portNameText(), QStringLiteral("ttyUSB3"));
    QCOMPARE(onFakePort.instrument.commConfig().knobSteps.voltage.page, 0.5);
    QCOMPARE(onFakePort.core.programList().records().size(), 2);
    auto* grid = window.findChild<SequenceGrid*>(QStringLiteral("TeThemeStringGridList"));
    // The grid shows the voltage "12" from the parameter file in row 5 of its voltage column.
    QCOMPARE(grid->model()->index(5, ProgramListModel::VoltageColumn).data().toString(),
             QStringLiteral("12"));
    QVERIFY(errors.isEmpty());
}

void TestSettingsFiles::folderNamedParLikeReadsWithoutBlock()
{
    QTemporaryDir dir;
    // The program folder's own name contains a dot, and settings in it must still be written and
    // read back.
    QVERIFY(QDir(dir.path()).mkdir(QStringLiteral("My.Params")));
    const QString programDir = dir.filePath(QStringLiteral("My.Params"));
    {
        MainWindowOnFakePort onFakePort{ProgramFolders(programDir)};
        TForm_Main& window = onFakePort.window;
        window.WriteSettingsFile(onFakePort.core.settingsPath());
    }
    QCOMPARE(ReadFile(QDir(programDir).filePath("Config.dat")).size(), 2208 + 72 + 104);
    const MainWindowOnFakePort again{ProgramFolders(programDir)};
    // Building the window a second time reads the file just written, and that must raise no error.
    QVERIFY(errors.isEmpty());
}

void TestSettingsFiles::damagedFileLoadsWhatIsCompleteAndSaysSo()
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("Config.dat"));
    SettingsImage settings = defaultSettingsImage();
    settings.hotkeyCaptions[0] = "1V/1A;1V/1A;1V/1A";
    settings.programSteps = {TProgramStep(), TProgramStep(), TProgramStep()};
    const QByteArray damaged = encodeSettings(settings).left(2268 + 72 + 10); // ends in step 2
    // The first run keeps the damaged bytes under ".damaged". In the second run that name is
    // taken, so they go under ".damaged-2" and the first copy stays untouched.
    for (const QString& kept : {path + ".damaged", path + ".damaged-2"}) {
        errors.clear();
        QVERIFY(WriteFile(path, damaged));
        MainWindowOnFakePort onFakePort{ProgramFolders(dir.path())};
        TForm_Main& window = onFakePort.window;
        // Exactly one error is reported per start; it says the file is incomplete and names the
        // kept copy in native separators.
        QCOMPARE(errors.size(), 1);
        QVERIFY(errors.first().contains(QStringLiteral("incomplete")));
        QVERIFY2(errors.first().contains(QDir::toNativeSeparators(kept)),
                 qPrintable(errors.first()));
        // Only the complete first program step is loaded.
        QCOMPARE(onFakePort.core.programList().records().size(), 1);
        QCOMPARE(onFakePort.core.goNGList().records().size(), 1); // the default stays
        // the damaged bytes are kept aside, never overwritten, before anything is written
        QCOMPARE(ReadFile(kept), damaged);
        // The damaged file has been moved aside, so until closing nothing exists at the settings
        // path.
        QVERIFY(!QFileInfo::exists(path));
        // Closing writes complete settings that keep the hotkey caption read from the intact part.
        window.close();
        const DecodedSettings written = decodeSettings(ReadFile(path), true);
        QVERIFY(written.complete);
        QCOMPARE(written.image.hotkeyCaptions.first(), QByteArray("1V/1A;1V/1A;1V/1A"));
    }
    // After both runs the first kept copy still holds the original damaged bytes.
    QCOMPARE(ReadFile(path + ".damaged"), damaged);
}

// The operator closes the window and the settings cannot be written: the error is shown then,
// not lost with the closed window.
void TestSettingsFiles::closingWithUnwritableSettingsSaysSo()
{
    QTemporaryDir dir;
    // A directory named Config.dat makes the settings path unreadable and unwritable as a file.
    QVERIFY(QDir(dir.path()).mkdir(QStringLiteral("Config.dat")));
    MainWindowOnFakePort onFakePort{ProgramFolders(dir.path())};
    TForm_Main& window = onFakePort.window;
    // The failed read at start is the first error, and closing must add exactly one more.
    QCOMPARE(errors.size(), 1); // it cannot be read either
    window.close();
    QCOMPARE(errors.size(), 2);
    QVERIFY(errors.last().startsWith(QStringLiteral("Cannot write")));
    QVERIFY(errors.last().contains(QDir::toNativeSeparators(onFakePort.core.settingsPath())));
}

void TestSettingsFiles::configDialogShowsAndEditsSettings()
{
    TForm_Config dialog;
    TCommConfig config;
    // The port list offered holds two names, yet a default TCommConfig shows "COM1" as the edit
    // text and 9600 baud.
    dialog.load(config, {QStringLiteral("ttyS1"), QStringLiteral("ttyUSB0")});
    auto* baud = dialog.findChild<QComboBox*>(QStringLiteral("TeThemeComboBoxBaudRate"));
    auto* port = dialog.findChild<QComboBox*>(QStringLiteral("TeThemeComboBoxComm"));
    QCOMPARE(baud->currentText(), QStringLiteral("9600"));
    QCOMPARE(port->currentText(), QStringLiteral("COM1"));
    QCOMPARE(port->count(), 2);
    // Every step entry shows the default 0.01.
    for (QDoubleSpinBox* entry : dialog.findChildren<QDoubleSpinBox*>())
        QCOMPARE(entry->value(), 0.01);

    baud->setCurrentIndex(3);
    port->setEditText(QStringLiteral("ttyUSB0123456789"));
    // Sets the voltage page entry directly, bypassing typing.
    dialog.findChild<QDoubleSpinBox*>(QStringLiteral("iAnalogOutputKP1"))->setValue(-0.5);
    const std::optional<TCommConfig> edited = dialog.editedConfig(config);
    QVERIFY(edited);
    QCOMPARE(edited->BaudRateIndex, 3);
    // editedConfig keeps the first 11 characters of the 16-character name. Refusing long names on
    // Ok is covered by configDialogRefusesALongPortName.
    QCOMPARE(edited->portNameText(), QStringLiteral("ttyUSB01234"));
    // editedConfig passes -0.5 through unchanged; the refusal of such steps on Ok is covered by
    // unusableStepSizesAreRefused.
    QCOMPARE(edited->knobSteps.voltage.page, -0.5);
}

void TestSettingsFiles::configDialogIgnoresEmptyPort()
{
    TForm_Config dialog;
    dialog.load(TCommConfig(), {});
    dialog.findChild<QComboBox*>(QStringLiteral("TeThemeComboBoxComm"))->setEditText(QString());
    // An empty port name makes editedConfig return no configuration at all.
    QVERIFY(!dialog.editedConfig(TCommConfig()));
}

// The settings hold 11 characters of a port name: a longer one is refused, not cut, which could
// open another port ("/dev/ttyUSB10" would open /dev/ttyUSB1).
void TestSettingsFiles::configDialogRefusesALongPortName()
{
    TForm_Config dialog;
    dialog.show();
    QVERIFY(QTest::qWaitForWindowExposed(&dialog));
    dialog.load(TCommConfig(), {});
    auto* port = dialog.findChild<QComboBox*>(QStringLiteral("TeThemeComboBoxComm"));
    auto* shown = dialog.findChild<QLabel*>(QStringLiteral("refusalMessage"));
    port->setEditText(QStringLiteral("/dev/ttyUSB10"));
    // accept with a 13-character name leaves the dialog open, shows the refusal label and puts
    // focus back on the port box.
    dialog.accept();
    QVERIFY(dialog.isVisible());
    QVERIFY(shown->isVisible());
    QCOMPARE(shown->text(), QStringLiteral("The port name '/dev/ttyUSB10' has 13 characters; the "
                                           "settings hold at most 11."));
    QVERIFY(port->hasFocus());

    // Eight characters fit within the 11, so the second accept closes the dialog and keeps the
    // name whole.
    port->setEditText(QStringLiteral("ttyUSB10"));
    dialog.accept();
    QCOMPARE(dialog.result(), int(QDialog::Accepted));
    QCOMPARE(dialog.editedConfig(TCommConfig())->portNameText(), QStringLiteral("ttyUSB10"));
}

// The build's bin/ or a portable copy: settings and results stay beside the program, and
// finding that out leaves nothing behind.
void TestSettingsFiles::writableProgramFolderKeepsEverything()
{
    QTemporaryDir programDir;
    QTemporaryDir home;
    const QString perUser = home.filePath(QStringLiteral("psu-control"));
    // The probe must tell a writable folder from a folder that does not exist.
    QVERIFY(CanCreateFilesIn(programDir.path()));
    QVERIFY(!CanCreateFilesIn(programDir.filePath(QStringLiteral("missing"))));
    const ProgramFolders folders = ChooseProgramFolders(programDir.path(), perUser);
    QCOMPARE(folders.program, programDir.path());
    QCOMPARE(folders.data, programDir.path());
    // Probing whether files can be created leaves no file behind, even hidden ones, and the
    // per-user folder is never created.
    QVERIFY(
        QDir(programDir.path()).isEmpty(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden));
    QVERIFY(!QFileInfo::exists(perUser));
}

// A system installation's program folder holds no settings, even for root, who could write
// there; a portable copy anywhere else keeps them.
void TestSettingsFiles::systemFoldersAreNeverWrittenTo_data()
{
    QTest::addColumn<QString>("folder");
    QTest::addColumn<bool>("system");
    QTest::newRow("package") << "/usr/lib/psu-control" << true;
    QTest::newRow("local install") << "/usr/local/lib/psu-control" << true;
    // The path is cleaned before the check, so ".." and a trailing slash do not hide /usr.
    QTest::newRow("not clean") << "/usr/lib/../lib/psu-control/" << true;
    QTest::newRow("/usr itself") << "/usr" << true;
    // The /usr check matches whole path components, so a name that only starts with "usr" is not
    // under /usr.
    QTest::newRow("a name that starts alike") << "/usrdata/psu-control" << false;
    QTest::newRow("optional software") << "/opt/psu-control" << false;
    QTest::newRow("a copy at home") << "/home/operator/psu-control" << false;
    QTest::newRow("leaves /usr") << "/usr/../home/psu-control" << false;
}

void TestSettingsFiles::systemFoldersAreNeverWrittenTo()
{
    QFETCH(QString, folder);
    QFETCH(bool, system);
    QCOMPARE(IsSystemFolder(folder), system);
}

// An installed program: the operator's settings live in the per-user folder and start from
// those beside the program until the operator has settings of their own.
void TestSettingsFiles::perUserSettingsStartFromThoseBesideProgram()
{
    QTemporaryDir programDir;
    QTemporaryDir dataDir;
    // Program and data folders are set apart explicitly, as for an installed program.
    const ProgramFolders folders(programDir.path(), dataDir.path());
    SettingsImage shared = defaultSettingsImage();
    shared.comm->setPortName(QStringLiteral("ttyUSB3"));
    QVERIFY(writeSettingsImage(programDir.filePath("Config.dat"), shared).isEmpty());
    const QByteArray sharedBytes = ReadFile(programDir.filePath("Config.dat"));
    {
        MainWindowOnFakePort onFakePort{ProgramFolders(folders)};
        TForm_Main& window = onFakePort.window;
        // The settings path is in the data folder, but the first start reads the port from the
        // copy beside the program.
        QCOMPARE(onFakePort.core.settingsPath(), dataDir.filePath("Config.dat"));
        QCOMPARE(onFakePort.instrument.commConfig().portNameText(), QStringLiteral("ttyUSB3"));
        TCommConfig own = onFakePort.instrument.commConfig();
        own.setPortName(QStringLiteral("ttyACM0"));
        onFakePort.instrument.setCommConfig(own);
        window.WriteSettingsFile(onFakePort.core.settingsPath());
    }
    // Writing the operator's own settings leaves the shared file byte for byte unchanged.
    QCOMPARE(ReadFile(programDir.filePath("Config.dat")), sharedBytes);
    MainWindowOnFakePort onFakePort{ProgramFolders(folders)};
    // The second start finds the operator's file in the data folder and reads ttyACM0 from it.
    QCOMPARE(onFakePort.instrument.commConfig().portNameText(), QStringLiteral("ttyACM0"));
    QVERIFY(errors.isEmpty());
}

// While one program holds the data folder, a second one is refused and told which program holds
// it; the folder is free again once the first has ended, also when it never released its lock.
void TestSettingsFiles::dataFolderIsLockedToOneProgram()
{
    QTemporaryDir data;
    const QString lockPath = data.filePath(QStringLiteral("psu-control.lock"));
    {
        const DataFolderLock first(data.path());
        QCOMPARE(first.refusal(), QString());
        // The second lock is taken while the first is held, and its refusal must name the folder
        // and this process's id.
        const DataFolderLock second(data.path());
        const QString expected =
            QStringLiteral("psu-control already runs on the data folder %1 (process %2 on ")
                .arg(QDir::toNativeSeparators(data.path()))
                .arg(QCoreApplication::applicationPid());
        QVERIFY2(second.refusal().startsWith(expected), qPrintable(second.refusal()));
        QVERIFY(QFileInfo::exists(lockPath)); // the second leaves the first one's lock alone
    }
    // Ending the first lock's scope removes the lock file.
    QVERIFY(!QFileInfo::exists(lockPath));

    // the lock of a program that ended without releasing it, as a kill leaves it
    QProcess ended;
    // Runs and waits for a short process so that its id belongs to a process that has certainly
    // ended.
    ended.start(QStringLiteral("true"), {});
    QVERIFY(ended.waitForStarted());
    const qint64 endedPid = ended.processId();
    QVERIFY(ended.waitForFinished());
    QByteArrayList lockLines;
    {
        // QLockFile writes the lock file with the process id on its first line. The lines are
        // copied while it is held, and the file is removed when own leaves scope.
        QLockFile own(lockPath);
        QVERIFY(own.tryLock(0));
        lockLines = ReadFile(lockPath).split('\n');
    }
    // Rewrites the lock as if the ended process still held it, which is what a killed program
    // leaves behind.
    lockLines[0] = QByteArray::number(endedPid);
    QVERIFY(WriteFile(lockPath, lockLines.join('\n')));
    {
        const DataFolderLock afterKill(data.path());
        QCOMPARE(afterKill.refusal(), QString());
        // The stale lock is taken over, so its first line now holds this process's id.
        QCOMPARE(ReadFile(lockPath).split('\n').value(0),
                 QByteArray::number(QCoreApplication::applicationPid()));
    }

    // a folder no one may write to: the program runs without a lock
    QVERIFY(QFile::setPermissions(data.path(), QFile::ReadOwner | QFile::ExeOwner |
                                                   QFile::ReadOther | QFile::ExeOther));
    {
        const Unprivileged operatorsRights;
        QCOMPARE(DataFolderLock(data.path()).refusal(), QString());
    }
    QVERIFY(
        QFile::setPermissions(data.path(), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner));
    QVERIFY(QDir(data.path()).isEmpty(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden));
}

// The index of the selected item is stored; an index from a file outside the list selects none
// and becomes -1 (FF FF FF FF in the file).
void TestSettingsFiles::baudRateIndexIsTheSelectedItem_data()
{
    QTest::addColumn<int>("fromFile");
    QTest::addColumn<int>("stored");
    QTest::newRow("first") << 0 << 0;
    // Indexes 0 to 3 select items in the list; 4 and above, or -1, select none and are stored as
    // -1.
    QTest::newRow("last") << 3 << 3;
    QTest::newRow("one past the list") << 4 << -1;
    QTest::newRow("7") << 7 << -1;
    QTest::newRow("none") << -1 << -1;
}

void TestSettingsFiles::baudRateIndexIsTheSelectedItem()
{
    QFETCH(int, fromFile);
    QFETCH(int, stored);
    TForm_Config dialog;
    TCommConfig config;
    config.BaudRateIndex = fromFile;
    dialog.load(config, {});
    const std::optional<TCommConfig> edited = dialog.editedConfig(config);
    QVERIFY(edited);
    QCOMPARE(edited->BaudRateIndex, stored);
    if (stored < 0)
        QCOMPARE(commConfigImage(*edited).left(4), QByteArray(4, '\xFF'));
}

namespace {

// the six step entries of the dialog, voltage arrow, page, wheel, then current
QList<QDoubleSpinBox*> StepEntries(const TForm_Config& dialog)
{
    QList<QDoubleSpinBox*> entries;
    // The order is voltage arrow, page, wheel, then current arrow, page, wheel, so index 4 is the
    // current page step.
    for (const char* name : {"iAnalogOutputKA1", "iAnalogOutputKP1", "iAnalogOutputMW1",
                             "iAnalogOutputKA2", "iAnalogOutputKP2", "iAnalogOutputMW2"})
        entries << dialog.findChild<QDoubleSpinBox*>(QLatin1String(name));
    return entries;
}

// types `text` over the number in `entry` as the operator does
void TypeStep(QDoubleSpinBox* entry, const QString& text)
{
    // Selecting, deleting and typing goes through the spin box's own validation and locale, as it
    // does for an operator.
    entry->selectAll();
    QTest::keyClick(entry, Qt::Key_Delete);
    QTest::keyClicks(entry, text);
}

TCommConfig WithSteps(double step)
{
    TCommConfig config;
    // All six step sizes get one value, so a bad value is found in the first entry, the voltage
    // arrow step.
    config.knobSteps.voltage = config.knobSteps.current = {step, step, step};
    return config;
}

} // namespace

// The entries show three decimals and a bounded range; what the operator did not touch is
// stored as it came, to the bit.
void TestSettingsFiles::untouchedStepSizesKeepTheirValue_data()
{
    QTest::addColumn<double>("step");
    QTest::newRow("0.0125") << 0.0125;
    // Values with more decimals than the three shown, or outside the entries' range, would change
    // if read back from the spin boxes; untouched they must come back bit for bit.
    QTest::newRow("0.0005") << 0.0005;
    QTest::newRow("1e10") << 1e10;
    QTest::newRow("1e-9") << 1e-9;
    QTest::newRow("2.71828") << 2.71828;
    QTest::newRow("0.01") << 0.01;
}

void TestSettingsFiles::untouchedStepSizesKeepTheirValue()
{
    QFETCH(double, step);
    TForm_Config dialog;
    const TCommConfig config = WithSteps(step);
    dialog.load(config, {});
    dialog.accept();
    QCOMPARE(dialog.result(), int(QDialog::Accepted));
    QCOMPARE(dialog.editedConfig(config), std::optional<TCommConfig>(config));

    // an edited entry takes what was typed; the others keep their value
    dialog.load(config, {});
    // Entry 4 is the current page step; only that field of the result may differ from the loaded
    // configuration.
    TypeStep(StepEntries(dialog).at(4), QStringLiteral("0.25"));
    const std::optional<TCommConfig> edited = dialog.editedConfig(config);
    QVERIFY(edited);
    TCommConfig expected = config;
    expected.knobSteps.current.page = 0.25;
    QCOMPARE(*edited, expected);
}

// A step of zero or less, or one that is not a number, would leave a knob that cannot step: Ok
// says which entry holds it and keeps the dialog open, whether it was typed or came from a file.
void TestSettingsFiles::unusableStepSizesAreRefused_data()
{
    QTest::addColumn<double>("fromFile");
    QTest::addColumn<int>("entry");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("message");
    QTest::newRow("typed zero") << 0.01 << 0 << "0"
                                << "VoltageStep Key--Arrow: '0' is not a valid step size.";
    QTest::newRow("typed below zero") << 0.01 << 5 << "-0.5"
                                      << "CurrentStep Mouse--wheel: '-0.5' is not a valid";
    // 0.0001 becomes 0 at three decimals, and the message quotes that 0, not what was typed.
    QTest::newRow("typed rounding to zero") << 0.01 << 1 << "0.0001"
                                            << "VoltageStep Key--Page: '0' is not";
    // An entry of -1 means nothing is typed: the bad value comes from the loaded configuration,
    // and its first entry, the voltage arrow step, is reported and focused.
    QTest::newRow("zero from a file") << 0.0 << -1 << ""
                                      << "VoltageStep Key--Arrow: '0' is not";
    QTest::newRow("negative from a file") << -2.0 << -1 << ""
                                          << "Key--Arrow: '-2' is not";
    QTest::newRow("not a number from a file")
        << std::numeric_limits<double>::quiet_NaN() << -1 << ""
        << "Key--Arrow: 'nan' is not";
    QTest::newRow("infinite from a file") << std::numeric_limits<double>::infinity() << -1 << ""
                                          << "Key--Arrow: 'inf' is not";
}

void TestSettingsFiles::unusableStepSizesAreRefused()
{
    QFETCH(double, fromFile);
    QFETCH(int, entry);
    QFETCH(QString, typed);
    QFETCH(QString, message);
    TForm_Config dialog;
    dialog.show();
    QVERIFY(QTest::qWaitForWindowExposed(&dialog));
    dialog.load(WithSteps(fromFile), {});
    const QList<QDoubleSpinBox*> entries = StepEntries(dialog);
    if (entry >= 0)
        TypeStep(entries.at(entry), typed);
    auto* shown = dialog.findChild<QLabel*>(QStringLiteral("refusalMessage"));
    // The refusal label stays hidden until Ok is pressed.
    QVERIFY(shown && !shown->isVisible());

    dialog.accept();
    QVERIFY(dialog.isVisible());
    QVERIFY(shown->isVisible());
    // The message is matched as a case-insensitive substring, so rows give only the part that
    // matters.
    QVERIFY2(shown->text().contains(message, Qt::CaseInsensitive), qPrintable(shown->text()));
    // qMax maps -1 to entry 0, the entry the loaded bad value reaches first.
    QVERIFY(entries.at(qMax(entry, 0))->hasFocus());

    // With every entry at 0.5 the same accept must succeed and hide the label again.
    for (QDoubleSpinBox* step : entries)
        TypeStep(step, QStringLiteral("0.5"));
    dialog.accept();
    QCOMPARE(dialog.result(), int(QDialog::Accepted));
    QVERIFY(!dialog.isVisible() && !shown->isVisibleTo(&dialog));
}

// Whatever the language, "." and "," are both the decimal point: "0.5" typed where the language
// writes "0,5" is a half, never five.
void TestSettingsFiles::stepSizesTakeEitherDecimalPoint_data()
{
    QTest::addColumn<QLocale>("language");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<double>("stored");
    const QLocale german(QLocale::German, QLocale::Germany);
    const QLocale english(QLocale::English, QLocale::UnitedStates);
    // The entry's own locale is set per row; in either locale both "." and "," must parse as the
    // decimal point.
    QTest::newRow("German, point") << german << "0.5" << 0.5;
    QTest::newRow("German, comma") << german << "0,5" << 0.5;
    QTest::newRow("German, whole number") << german << "12" << 12.0;
    QTest::newRow("English, point") << english << "0.25" << 0.25;
    QTest::newRow("English, comma") << english << "0,25" << 0.25;
}

void TestSettingsFiles::stepSizesTakeEitherDecimalPoint()
{
    QFETCH(QLocale, language);
    QFETCH(QString, typed);
    QFETCH(double, stored);
    TForm_Config dialog;
    const TCommConfig config = WithSteps(0.01);
    dialog.load(config, {});
    QDoubleSpinBox* entry = StepEntries(dialog).at(0);
    // Only this entry's locale changes, so the default locale and the other entries stay as they
    // were.
    entry->setLocale(language);
    TypeStep(entry, typed);
    const std::optional<TCommConfig> edited = dialog.editedConfig(config);
    QVERIFY(edited);
    QCOMPARE(edited->knobSteps.voltage.arrow, stored);
}

QTEST_MAIN(TestSettingsFiles)
#include "tst_settingsfiles.moc"
