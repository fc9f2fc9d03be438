#pragma once

#include "SettingsFile.h"
#include "SystemSerialPort.h"
#include "TForm_Main.h"
#include "support/SimProcess.h"

#include <QTemporaryDir>
#include <QTest>

// The real main window against psu-sim over a pseudo-terminal, in a program folder of its own
// whose settings file names the simulator's port. The simulator's loads are given as its
// "--load" option, "1=10,2=1,3=100" for example.
struct MainWindowOnSim
{
    explicit MainWindowOnSim(const QString& loads)
        : sim({QStringLiteral("--load"), loads}), settingsError(writeSettings())
    {
    }

    // Shows the window; true once the session knows the instrument's channel.
    bool showConnected()
    {
        window.show();
        return QTest::qWaitFor([this] { return window.session().isChannelSynced(); }, 5000);
    }

    SimProcess sim;
    QTemporaryDir programDir;
    QString settingsError; // "" when the settings file was written
    Instrument instrument{new SystemSerialPort};
    TForm_Main window{instrument, programDir.path()};

private:
    QString writeSettings()
    {
        SettingsImage settings = defaultSettingsImage();
        settings.comm->setPortName(sim.portName());
        return writeSettingsImage(programDir.filePath(QStringLiteral("Config.dat")), settings);
    }
};
