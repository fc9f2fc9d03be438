#pragma once

#include "BenchCore.h"
#include "SettingsFile.h"
#include "TForm_Main.h"
#include "support/SimProcess.h"

#include <QTemporaryDir>
#include <QTest>

// The bench core with the real main window against psu-sim over a pseudo-terminal, in a program
// folder of its own whose settings file names the simulator's port. The simulator's loads are
// given as its "--load" option, "1=10,2=1,3=100" for example. A run history is kept only where
// `historyFolder` says.
struct MainWindowOnSim
{
    explicit MainWindowOnSim(const QString& loads, const QString& historyFolder = QString())
        : sim({QStringLiteral("--load"), loads}), settingsError(writeSettings()),
          core(programDir.path(), options(historyFolder))
    {
    }

    // Shows the window; true once the session knows the instrument's channel.
    bool showConnected()
    {
        window.show();
        return QTest::qWaitFor([this] { return core.instrument().isChannelSynced(); }, 5000);
    }

    SimProcess sim;
    QTemporaryDir programDir;
    QString settingsError; // "" when the settings file was written
    BenchCore core;
    TForm_Main window{core};

private:
    QString writeSettings()
    {
        SettingsImage settings = defaultSettingsImage();
        settings.comm->setPortName(sim.portName());
        return writeSettingsImage(programDir.filePath(QStringLiteral("Config.dat")), settings);
    }
    BenchCore::Options options(const QString& historyFolder)
    {
        BenchCore::Options options = BenchCore::programOptions(programDir.path());
        options.historyFolder = historyFolder;
        return options;
    }
};
