#pragma once

#include "SerialPort.h"

#include <QSerialPort>

// The device path for a port name as the operator writes it: "COMn" names the n-th serial port
// (/dev/ttyS(n-1)); any other name (ttyUSB0, pts/7, /dev/ttyACM0) is used as it is.
QString systemPortName(const QString& portName);

// The device file the serial layer opens for a port name: a path as it is, any other name
// below /dev ("COM2" -> /dev/ttyS1, "pts/7" -> /dev/pts/7).
QString systemPortPath(const QString& portName);

// What went wrong with a port, in plain words, for an error the serial layer reported.
QString serialErrorText(QSerialPort::SerialPortError error, const QString& systemText);

// Asks the driver of the open serial device `fd` to pass received bytes on at once instead of
// holding them back (a USB serial adapter holds them up to 16 ms by default, which at 38400 baud
// alone cuts polling to a quarter of the line's rate). Returns whether the device is in
// low-latency mode now; false where the driver has no such mode or refuses it (a
// pseudo-terminal), which does the port no harm.
bool requestLowLatency(int fd);

// SerialPort over QSerialPort, set up as the instrument expects: 8N1, no flow control, DTR and
// RTS on while open, a bounded read buffer, low-latency mode where the driver offers it.
class SystemSerialPort : public SerialPort
{
    Q_OBJECT
public:
    static constexpr qint64 kReadBufferSize = 4096;

    explicit SystemSerialPort(QObject* parent = nullptr);

    void setBaudRate(qint32 baudRate) override;
    bool open(const QString& portName) override;
    void close() override;
    bool isOpen() const override;
    bool write(const QByteArray& bytes) override;
    QByteArray readAll() override;
    void discardInput() override;
    QString errorString() const override;
    bool isAvailable(const QString& portName) const override;
    bool isLowLatency() const override { return m_port.isOpen() && m_lowLatency; }

private:
    void onError(QSerialPort::SerialPortError error);

    QSerialPort m_port;
    QString m_portName;
    QString m_error;
    bool m_lowLatency = false;
    bool m_writing = false; // a breakdown found now is reported by write() itself
};
