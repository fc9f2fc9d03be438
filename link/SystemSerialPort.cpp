#include "SystemSerialPort.h"

#include <QFileInfo>
#include <QRegularExpression>

#ifdef Q_OS_LINUX
#include <linux/serial.h>
#include <sys/ioctl.h>
#endif

QString systemPortName(const QString& portName)
{
    static const QRegularExpression kComName(QStringLiteral("^COM([1-9][0-9]*)$"),
                                             QRegularExpression::CaseInsensitiveOption);
    const QRegularExpressionMatch match = kComName.match(portName);
    if (!match.hasMatch())
        return portName;
    return QStringLiteral("ttyS%1").arg(match.captured(1).toInt() - 1);
}

QString systemPortPath(const QString& portName)
{
    const QString name = systemPortName(portName);
    const bool isPath = name.startsWith(QLatin1Char('/')) || name.startsWith(QLatin1String("./")) ||
                        name.startsWith(QLatin1String("../"));
    return isPath ? name : QStringLiteral("/dev/") + name;
}

QString serialErrorText(QSerialPort::SerialPortError error, const QString& systemText)
{
    QString cause;
    switch (error) {
    case QSerialPort::DeviceNotFoundError:
        cause = SystemSerialPort::tr("there is no such device");
        break;
    case QSerialPort::PermissionError:
        cause = SystemSerialPort::tr("access is denied, or another program is using the port");
        break;
    case QSerialPort::OpenError:
        cause = SystemSerialPort::tr("the port is open already");
        break;
    case QSerialPort::ResourceError:
        cause = SystemSerialPort::tr(
            "the device was removed or stopped working (unplugged, switched off or "
            "hung up)");
        break;
    case QSerialPort::ReadError:
        // A hang-up ends the stream without an error of its own; the system's text is then
        // left over from something else.
        return SystemSerialPort::tr("the device was removed or hung up (reading from it failed)");
    case QSerialPort::WriteError:
        cause = SystemSerialPort::tr("writing to the device failed");
        break;
    case QSerialPort::TimeoutError:
        cause = SystemSerialPort::tr("the device did not respond in time");
        break;
    case QSerialPort::UnsupportedOperationError:
        cause = SystemSerialPort::tr("the device does not support the settings (baud rate, 8N1)");
        break;
    case QSerialPort::NotOpenError:
        cause = SystemSerialPort::tr("the port is not open");
        break;
    case QSerialPort::NoError:
    case QSerialPort::ParityError:
    case QSerialPort::FramingError:
    case QSerialPort::BreakConditionError:
    case QSerialPort::UnknownError:
        break;
    }
    // The system's own text helps only when it says more than "Unknown error".
    const bool systemTextSaysMore =
        !systemText.isEmpty() &&
        systemText.compare(QLatin1String("Unknown error"), Qt::CaseInsensitive) != 0;
    if (cause.isEmpty())
        return systemTextSaysMore ? systemText
                                  : SystemSerialPort::tr("an unknown error of the serial port");
    return systemTextSaysMore ? cause + QStringLiteral(" (") + systemText + QLatin1Char(')')
                              : cause;
}

bool requestLowLatency(int fd)
{
#ifdef Q_OS_LINUX
    serial_struct serial{};
    if (fd < 0 || ioctl(fd, TIOCGSERIAL, &serial) != 0)
        return false;
    if (!(serial.flags & ASYNC_LOW_LATENCY)) {
        serial.flags |= ASYNC_LOW_LATENCY;
        // Some drivers take the request without acting on it: what counts is what they report.
        if (ioctl(fd, TIOCSSERIAL, &serial) != 0 || ioctl(fd, TIOCGSERIAL, &serial) != 0)
            return false;
    }
    return (serial.flags & ASYNC_LOW_LATENCY) != 0;
#else
    Q_UNUSED(fd)
    return false;
#endif
}

SystemSerialPort::SystemSerialPort(QObject* parent) : SerialPort(parent)
{
    m_port.setBaudRate(QSerialPort::Baud9600);
    m_port.setReadBufferSize(kReadBufferSize);
    connect(&m_port, &QSerialPort::readyRead, this, &SerialPort::readyRead);
    connect(&m_port, &QSerialPort::errorOccurred, this, &SystemSerialPort::onError);
}

void SystemSerialPort::setBaudRate(qint32 baudRate)
{
    m_port.setBaudRate(baudRate);
}

bool SystemSerialPort::open(const QString& portName)
{
    m_portName = portName;
    m_port.setPortName(systemPortName(portName));
    m_port.setDataBits(QSerialPort::Data8);
    m_port.setParity(QSerialPort::NoParity);
    m_port.setStopBits(QSerialPort::OneStop);
    m_port.setFlowControl(QSerialPort::NoFlowControl);
    if (!m_port.open(QIODevice::ReadWrite)) {
        m_error = tr("Cannot open serial port \"%1\" (%2): %3.")
                      .arg(portName, systemPortPath(portName),
                           serialErrorText(m_port.error(), m_port.errorString()));
        return false;
    }
    // Pseudo-terminals and some adapters have no modem lines; that is no reason to fail.
    m_port.setDataTerminalReady(true);
    m_port.setRequestToSend(true);
    m_port.clearError();
#ifdef Q_OS_LINUX
    m_lowLatency = requestLowLatency(m_port.handle());
#endif
    return true;
}

void SystemSerialPort::close()
{
    m_port.close();
}

bool SystemSerialPort::isOpen() const
{
    return m_port.isOpen();
}

bool SystemSerialPort::write(const QByteArray& bytes)
{
    if (!m_port.isOpen()) {
        m_error = tr("Cannot write to serial port \"%1\": the port is not open.").arg(m_portName);
        return false;
    }
    // The device may turn out to be gone during the write: that is this write's failure
    // (onError), not a report of its own.
    m_writing = true;
    const bool queued = m_port.write(bytes) == bytes.size();
    if (queued) {
        // Hands the bytes to the driver now rather than when the event loop next looks at the
        // port, which may be after the redraws that the reply just asked for.
        m_port.flush();
    } else if (m_port.isOpen()) {
        m_error = tr("Cannot write to serial port \"%1\": %2.")
                      .arg(m_portName, serialErrorText(m_port.error(), m_port.errorString()));
    }
    m_writing = false;
    return queued && m_port.isOpen();
}

QByteArray SystemSerialPort::readAll()
{
    return m_port.readAll();
}

void SystemSerialPort::discardInput()
{
    if (!m_port.isOpen())
        return;
    m_port.clear(QSerialPort::Input);
    m_port.readAll();
}

QString SystemSerialPort::errorString() const
{
    return m_error;
}

bool SystemSerialPort::isAvailable(const QString& portName) const
{
    return QFileInfo::exists(systemPortPath(portName));
}

void SystemSerialPort::onError(QSerialPort::SerialPortError error)
{
    // A port that vanishes while open (an unplugged adapter, a hung-up terminal) reports a
    // resource error, or a read error when reading meets the end of the stream, and keeps
    // reporting it for as long as it is left open; close it at once so it is reported once.
    const bool broken = error == QSerialPort::ResourceError || error == QSerialPort::ReadError;
    if (!broken || !m_port.isOpen())
        return;
    m_error = tr("Serial port \"%1\" stopped working: %2.")
                  .arg(m_portName, serialErrorText(error, m_port.errorString()));
    m_port.close();
    if (!m_writing)
        Q_EMIT failed(m_error);
}
