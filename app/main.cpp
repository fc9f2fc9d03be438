#include "BenchCore.h"
#include "ErrorReport.h"
#include "ProgramFolders.h"
#include "ProgramTranslations.h"
#include "SystemLanguage.h"
#include "TForm_Main.h"
#include "UnixSignalWatcher.h"

#include <QApplication>
#include <QStandardPaths>
#include <QStyleFactory>

#include <csignal>

int main(int argc, char* argv[])
{
    QApplication application(argc, argv);
    QApplication::setApplicationName(QStringLiteral("psu-control"));
    QApplication::setStyle(QStyleFactory::create(QStringLiteral("Fusion")));

    // Watched from the start: a signal that arrives while the windows are being built waits
    // until the event loop runs, and then closes the program through its normal close.
    UnixSignalWatcher terminationSignals({SIGTERM, SIGINT});
    // A write beyond a file-size limit fails with EFBIG instead of killing the program, so it
    // is reported by the writer that met it and leaves the old file (and the run's results)
    // as they were.
    std::signal(SIGXFSZ, SIG_IGN);

    // Settings and results stay beside the program where the operator may write there (the
    // build's folder, a portable copy), and go to the per-user data folder where not (an
    // installed program).
    const ProgramFolders folders =
        ChooseProgramFolders(QCoreApplication::applicationDirPath(),
                             QStandardPaths::writableLocation(QStandardPaths::AppDataLocation));
    // The texts beyond the language files follow the same language; installed before any window
    // or message takes its texts.
    const ProgramTranslations translations(folders.program, systemLanguageId());
    // One program per data folder: a second one ends here, before it touches the files there.
    const DataFolderLock dataFolderLock(folders.data);
    if (!dataFolderLock.refusal().isEmpty()) {
        ErrorReport::showBeforeExit(dataFolderLock.refusal());
        return 1;
    }
    // The bench's work, which outlives every window that shows it: the session with the
    // instrument and its trend data, the runs, the recorder, the result tables and the history.
    // The window's close ends the history's delivery to a server with the run in flight; the
    // history goes after the window, once every run is on disk, without waiting for the network.
    BenchCore core(folders, BenchCore::programOptions(folders));
    // The main window creates the program's other windows; all live until the program ends.
    TForm_Main mainWindow(core);
    // Handled from the event loop, never inside the handler that noticed the signal.
    QObject::connect(&terminationSignals, &UnixSignalWatcher::received, &mainWindow,
                     &TForm_Main::closeForSignal, Qt::QueuedConnection);

    mainWindow.showMaximized();
    return application.exec();
}
