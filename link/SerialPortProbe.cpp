/*
 * Keeps only the ports the system lists that open read-write at this moment, closing each at once.
 * Then sorts the names with numeric collation, so digit runs compare as numbers.
 */
#include "SerialPortProbe.h"

#include <QCollator>
#include <QSerialPort>
#include <QSerialPortInfo>

#include <algorithm>

QStringList ProbeSerialPorts()
{
    QStringList ports;
    for (const QSerialPortInfo& info : QSerialPortInfo::availablePorts()) {
        QSerialPort port(info);
        if (port.open(QIODevice::ReadWrite)) {
            ports << info.portName();
            port.close();
        }
    }
    QCollator byNumber;
    byNumber.setNumericMode(true);
    std::sort(ports.begin(), ports.end(), byNumber);
    return ports;
}
