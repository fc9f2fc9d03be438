#pragma once

#include "Instrument.h"

// Puts commands in flight on an instrument's port as the start of a connection does, without
// opening the port or waiting: for tests that answer one command on a fake port.
struct InstrumentProbe
{
    static void startExchange(Instrument& instrument, const QByteArrayList& commands)
    {
        instrument.m_pipeline.start(commands);
    }
};
