#pragma once

#include <QByteArrayList>
#include <QtTest>

// The cases of the output state reply: the output as shown before ("shownOn"), the reply to
// "OUTP?", the state shown after it ("nowOn") and the commands queued after the reply ("next" in
// flight, then the echo of a change). "1" and "ON" in any letter case say on; anything else off.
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
    // a live output answered "ON" stays on: it is not switched off by an echo
    QTest::newRow("on, reply ON") << true << QByteArray("ON") << true << QByteArrayList{"next\n"};
    QTest::newRow("off, reply on")
        << false << QByteArray("on") << true << QByteArrayList{"next\n", "OUTP 1;:Syst:Err?\n"};
    // a second line right behind the reply: it may be a late line, so neither is taken and
    // OUTP? goes out again; a live output is not switched off by it
    QTest::newRow("on, reply 0 with a line behind it")
        << true << QByteArray("0\n1") << true << QByteArrayList{"OUTP?\n", "next\n"};
    QTest::newRow("on, reply OFF")
        << true << QByteArray("OFF") << false << QByteArrayList{"next\n", "OUTP 0;:Syst:Err?\n"};
}
