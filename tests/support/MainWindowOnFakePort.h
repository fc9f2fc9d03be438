#pragma once

#include "BenchCore.h"
#include "Instrument.h"
#include "TForm_Main.h"
#include "support/FakeSerialPort.h"
#include "support/InstrumentProbe.h"

#include <QTemporaryDir>

#include <optional>

// The bench core with the real main window on a fake port, for the window tests: the test puts
// commands in flight and answers them itself. The window starts in a program folder of its own,
// or in `folders` that the test prepared (a settings or language file put there first); a run
// history is kept only where `historyFolder` says.
struct MainWindowOnFakePort
{
    explicit MainWindowOnFakePort(const std::optional<ProgramFolders>& folders = std::nullopt,
                                  const LinkTiming& timing = LinkTiming(),
                                  const QString& historyFolder = QString())
        : core(folders ? *folders : ProgramFolders(programDir.path()),
               options(timing, historyFolder)),
          window(core)
    {
    }

    // a control of the window or a part of the core (a runner's step timer)
    template <typename T> T* find(const QString& name) const
    {
        T* control = window.findChild<T*>(name);
        return control ? control : core.findChild<T*>(name);
    }

    // Answers `command` with `reply` and returns what the window queued after it: "next" in
    // flight, then what was appended.
    QByteArrayList answer(const QByteArray& command, const QByteArray& reply)
    {
        InstrumentProbe::startExchange(instrument, {command, "next\n"});
        port->receive(reply + '\n');
        return instrument.pipeline().CommandQueue();
    }

    QTemporaryDir programDir;
    FakeSerialPort* port = new FakeSerialPort; // owned by the instrument
    BenchCore core;
    Instrument& instrument = core.instrument();
    TForm_Main window;

private:
    BenchCore::Options options(const LinkTiming& timing, const QString& historyFolder)
    {
        BenchCore::Options options;
        options.makePort = [this] { return port; };
        options.linkTiming = timing;
        options.historyFolder = historyFolder;
        return options;
    }
};
