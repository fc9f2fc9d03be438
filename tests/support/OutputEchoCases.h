#pragma once

#include <QByteArrayList>
#include <QtTest>

// The cases of the output state reply: the output as shown before ("shownOn"), the reply to
// "OUTP?", the state shown after it ("nowOn") and the commands queued after the reply ("next" in
// flight, then the echo of a change). A reply that is no "0" or "1" changes nothing.
inline void AddOutputEchoRows()
{
    QTest::addColumn<bool>("shownOn");
    QTest::addColumn<QByteArray>("reply");
    QTest::addColumn<bool>("nowOn");
    QTest::addColumn<QByteArrayList>("queued");
    QTest::newRow("off, reply 1") << false << QByteArray("1") << true
                                  << QByteArrayList{"next\n", "OUTP 1;:Syst:Err?\n"};
    QTest::newRow("on, reply 1") << true << QByteArray("1") << true << QByteArrayList{"next\n"};
    QTest::newRow("on, reply 0") << true << QByteArray("0") << false
                                 << QByteArrayList{"next\n", "OUTP 0;:Syst:Err?\n"};
    QTest::newRow("off, reply X") << false << QByteArray("X") << false << QByteArrayList{"next\n"};
}
