#include "SystemSerialPort.h"

#include <QSignalSpy>
#include <QtTest>

#include <fcntl.h>
#include <stdlib.h>
#include <unistd.h>

namespace {

// The master side of a pseudo-terminal, for a port opened on its slave side.
struct PseudoTerminal
{
    int master = posix_openpt(O_RDWR | O_NOCTTY);

    PseudoTerminal()
    {
        if (master >= 0 && (grantpt(master) != 0 || unlockpt(master) != 0)) {
            close(master);
            master = -1;
        }
    }
    ~PseudoTerminal()
    {
        if (master >= 0)
            close(master);
    }
    QString slavePath() const
    {
        return master >= 0 ? QString::fromLatin1(ptsname(master)) : QString();
    }
};

} // namespace

// The serial transport's low-latency request on a device whose driver has no such mode.
class TestSystemSerialPort : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void lowLatencyRefusalDoesNoHarm();
};

void TestSystemSerialPort::lowLatencyRefusalDoesNoHarm()
{
    QVERIFY(!requestLowLatency(-1));
    PseudoTerminal terminal;
    QVERIFY(terminal.master >= 0);
    QVERIFY(!requestLowLatency(terminal.master));

    // the port opens and carries bytes both ways, in normal mode
    SystemSerialPort port;
    QVERIFY2(port.open(terminal.slavePath()), qPrintable(port.errorString()));
    QVERIFY(!port.isLowLatency());
    QVERIFY(port.write("MEAS:ALL?\n"));
    char command[16] = {};
    QCOMPARE(read(terminal.master, command, sizeof command), ssize_t(10));
    QCOMPARE(QByteArray(command), QByteArray("MEAS:ALL?\n"));
    QSignalSpy readyRead(&port, &SerialPort::readyRead);
    QCOMPARE(write(terminal.master, "1,2,3\n", 6), ssize_t(6));
    QVERIFY(readyRead.wait(5000));
    QCOMPARE(port.readAll(), QByteArray("1,2,3\n"));
}

QTEST_GUILESS_MAIN(TestSystemSerialPort)
#include "tst_systemserialport.moc"
