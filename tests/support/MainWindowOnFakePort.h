#pragma once

#include "Instrument.h"
#include "TForm_Main.h"
#include "support/FakeSerialPort.h"
#include "support/InstrumentProbe.h"

#include <QTemporaryDir>

#include <optional>

// The real main window on a fake port, for the window tests: the test puts commands in flight
// and answers them itself. The window starts in a program folder of its own, or in `folders`
// that the test prepared (a settings or language file put there first).
struct MainWindowOnFakePort
{
    explicit MainWindowOnFakePort(const std::optional<ProgramFolders>& folders = std::nullopt,
                                  const LinkTiming& timing = LinkTiming())
        : instrument(port, timing),
          window(instrument, folders ? *folders : ProgramFolders(programDir.path()))
    {
    }

    template <typename T> T* find(const QString& name) const { return window.findChild<T*>(name); }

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
    Instrument instrument;
    TForm_Main window;
};
