#include "CommConfig.h"
#include "SettingsFile.h"

#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QtTest>

#include <grp.h>
#include <pwd.h>
#include <unistd.h>

namespace {

constexpr QFile::Permissions kReadOnlyFolder = QFile::ReadOwner | QFile::ExeOwner |
                                               QFile::ReadGroup | QFile::ExeGroup |
                                               QFile::ReadOther | QFile::ExeOther;
constexpr QFile::Permissions kOpenFolder = kReadOnlyFolder | QFile::WriteOwner;

// Who runs the installed programs: the test's own user, or, when that is root (for whom every
// folder is writable, read-only or not), the user "nobody", for whom a read-only folder is one.
struct Operator
{
    QStringList command; // prefix that runs a program as the operator
    uid_t uid = geteuid();
    gid_t gid = getegid();

    Operator()
    {
        if (uid != 0)
            return;
        const passwd* nobody = getpwnam("nobody");
        const group* nogroup = getgrnam("nogroup");
        if (!nobody || !nogroup)
            return;
        uid = nobody->pw_uid;
        gid = nogroup->gr_gid;
        command = QStringList{QStringLiteral("setpriv"), QStringLiteral("--reuid=%1").arg(uid),
                              QStringLiteral("--regid=%1").arg(gid),
                              QStringLiteral("--clear-groups"), QStringLiteral("--")};
    }
    bool isRoot() const { return uid == 0; }
    void start(QProcess& process, const QString& program, const QStringList& arguments) const
    {
        const QStringList line = command + QStringList{program} + arguments;
        process.start(line.first(), line.mid(1));
    }
    // Gives the operator a folder of its own.
    bool own(const QString& path) const { return chown(QFile::encodeName(path), uid, gid) == 0; }
};

bool RunsToSuccess(QProcess& process)
{
    return process.waitForFinished(60000) && process.exitStatus() == QProcess::NormalExit &&
           process.exitCode() == 0;
}

// Closes folders to writing, and opens them again when it goes, so that a failing test leaves
// nothing that its temporary folder cannot remove.
class ClosedFolders
{
public:
    explicit ClosedFolders(const QStringList& folders) : m_folders(folders)
    {
        for (const QString& folder : m_folders)
            m_closed = QFile::setPermissions(folder, kReadOnlyFolder) && m_closed;
    }
    ~ClosedFolders()
    {
        for (const QString& folder : m_folders)
            QFile::setPermissions(folder, kOpenFolder);
    }
    bool closed() const { return m_closed; }

private:
    QStringList m_folders;
    bool m_closed = true;
};

QStringList FolderContents(const QString& path)
{
    QStringList contents;
    const QDir folder(path);
    for (const QFileInfo& entry :
         folder.entryInfoList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden)) {
        contents << entry.fileName();
        if (entry.isDir())
            for (const QString& inner : FolderContents(entry.filePath()))
                contents << entry.fileName() + QLatin1Char('/') + inner;
    }
    return contents;
}

} // namespace

// The program installed with `cmake --install`, run by an operator who cannot write to its folder.
class TestInstall : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void installedProgramKeepsSettingsInPerUserFolder();
};

void TestInstall::installedProgramKeepsSettingsInPerUserFolder()
{
    const Operator user;
    if (user.isRoot())
        QSKIP("running as root, and there is no user nobody to run the program as");
    QTemporaryDir root;
    QVERIFY(QFile::setPermissions(root.path(), kOpenFolder));
    const QString prefix = root.filePath(QStringLiteral("prefix"));
    QProcess install;
    install.setProcessChannelMode(QProcess::ForwardedChannels);
    install.start(QStringLiteral(PSU_CMAKE_COMMAND),
                  {QStringLiteral("--install"), QStringLiteral(PSU_BUILD_DIR),
                   QStringLiteral("--prefix"), prefix});
    QVERIFY(RunsToSuccess(install));

    const QString programDir = prefix + QStringLiteral("/lib/psu-control");
    for (const QString& installed :
         {programDir + "/psu-control", programDir + "/psu-sim", programDir + "/CountryName.Txt",
          programDir + "/English (United States)", programDir + "/psu-control_de.qm",
          programDir + "/psu-control_zh_CN.qm", programDir + "/db/GoNGReport.frf",
          prefix + "/bin/psu-control", prefix + "/bin/psu-sim",
          prefix + "/share/applications/psu-control.desktop",
          prefix + "/share/icons/hicolor/scalable/apps/psu-control.svg"})
        QVERIFY2(QFileInfo(installed).isFile(), qPrintable(installed));

    // the operator's home, with the per-user data folder below it
    const QString home = root.filePath(QStringLiteral("home"));
    const QString dataHome = home + QStringLiteral("/data");
    QVERIFY(QDir().mkpath(dataHome));
    QVERIFY(user.own(home) && user.own(dataHome));

    // The simulator's port is reached through a link in the home folder: a port name of the
    // operator's own, whose lock file no other program on the machine shares.
    QProcess sim;
    user.start(sim, prefix + QStringLiteral("/bin/psu-sim"),
               {QStringLiteral("--log"), home + QStringLiteral("/received.log"),
                QStringLiteral("--link"), home + QStringLiteral("/psu-port")});
    QVERIFY(sim.waitForReadyRead(10000));
    QCOMPARE(QString::fromUtf8(sim.readLine()).trimmed(), home + QStringLiteral("/psu-port"));
    const QString port = QStringLiteral("./psu-port"); // the program runs in the home folder

    // settings beside the program name the simulator's port; then the folder is closed
    SettingsImage settings = defaultSettingsImage();
    settings.comm->setPortName(port);
    const QString sharedSettings = programDir + QStringLiteral("/Config.dat");
    QVERIFY(writeSettingsImage(sharedSettings, settings).isEmpty());
    const QByteArray sharedBytes = [&] {
        QFile file(sharedSettings);
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }();
    const ClosedFolders closed({programDir, programDir + QStringLiteral("/db")});
    QVERIFY(closed.closed());
    const QStringList contentsBefore = FolderContents(programDir);
    QProcess probe;
    user.start(probe, QStringLiteral("touch"), {programDir + QStringLiteral("/probe")});
    QVERIFY(probe.waitForFinished(10000));
    QVERIFY2(probe.exitCode() != 0, "the operator can write to the program folder");

    QProcess program;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("HOME"), home);
    environment.insert(QStringLiteral("XDG_DATA_HOME"), dataHome);
    environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    environment.remove(QStringLiteral("XDG_RUNTIME_DIR"));
    program.setProcessEnvironment(environment);
    program.setWorkingDirectory(home);
    program.setProcessChannelMode(QProcess::ForwardedChannels);
    user.start(program, prefix + QStringLiteral("/bin/psu-control"), {});
    QVERIFY(program.waitForStarted(10000));

    // polling shows that the program connected with the settings from beside it
    QFile log(home + QStringLiteral("/received.log"));
    const QDeadlineTimer deadline(30000);
    QByteArray received;
    while (!received.contains("MEAS:CURR:ALL?") && !deadline.hasExpired()) {
        QTest::qWait(50);
        if (log.isOpen() || log.open(QIODevice::ReadOnly))
            received += log.readAll();
    }
    QVERIFY2(received.contains("*IDN?\n") && received.contains("MEAS:CURR:ALL?"),
             received.constData());
    program.terminate(); // closes the program as the window's close does
    QVERIFY(program.waitForFinished(20000));
    QCOMPARE(program.exitStatus(), QProcess::NormalExit);
    QCOMPARE(program.exitCode(), 0);

    const QString userFolder = dataHome + QStringLiteral("/psu-control");
    const SettingsReadResult written =
        readSettingsImage(userFolder + QStringLiteral("/Config.dat"));
    QCOMPARE(written.status, SettingsReadResult::Read);
    QCOMPARE(written.settings.image.comm->portNameText(), port);
    QVERIFY(QFileInfo(userFolder + QStringLiteral("/db/GoNGReport.frf")).isFile());
    QCOMPARE(FolderContents(programDir), contentsBefore);
    QFile shared(sharedSettings);
    QVERIFY(shared.open(QIODevice::ReadOnly));
    QCOMPARE(shared.readAll(), sharedBytes);

    sim.terminate();
    sim.waitForFinished(5000);
}

QTEST_GUILESS_MAIN(TestInstall)
#include "tst_install.moc"
