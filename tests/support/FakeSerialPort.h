#pragma once

#include "SerialPort.h"

#include <QByteArrayList>
#include <QElapsedTimer>

#include <functional>

// A serial port for unit tests: records what is written and delivers bytes the test pushes
// as one receive event each.
class FakeSerialPort : public SerialPort
{
    Q_OBJECT
public:
    using SerialPort::SerialPort;

    void setBaudRate(qint32 baudRate) override { m_baudRate = baudRate; }
    bool open(const QString& portName) override
    {
        m_portName = portName;
        m_open = m_openSucceeds;
        openedAtMs = m_clock.elapsed();
        if (m_open && onOpen)
            onOpen();
        return m_open;
    }
    void close() override { m_open = false; }
    bool isOpen() const override { return m_open; }
    bool write(const QByteArray& bytes) override
    {
        if (!m_open)
            return false;
        if (std::exchange(m_nextWriteBreaks, false)) {
            m_open = false;
            m_available = false;
            if (m_reportBreakInWrite)
                Q_EMIT failed(QStringLiteral("fake port stopped working"));
            return false;
        }
        written.append(bytes);
        writtenAtMs = m_clock.elapsed();
        return true;
    }
    QByteArray readAll() override { return std::exchange(m_pending, {}); }
    void discardInput() override { m_pending.clear(); }
    QString errorString() const override { return QStringLiteral("fake port error"); }
    bool isLowLatency() const override { return m_open && m_lowLatency; }
    bool isAvailable(const QString&) const override
    {
        ++m_availabilityChecks;
        return m_available;
    }

    // delivers `bytes` in one receive event
    void receive(const QByteArray& bytes)
    {
        m_pending += bytes;
        Q_EMIT readyRead();
    }
    // bytes that have arrived at the driver but whose receive event has not run yet
    void arrive(const QByteArray& bytes) { m_pending += bytes; }
    // the device goes away while open, as an unplugged adapter does
    void breakDown()
    {
        m_open = false;
        m_available = false;
        Q_EMIT failed(QStringLiteral("fake port stopped working"));
    }
    // The device goes away during the next write, which fails; `reported` says whether the
    // port also reports the breakdown from inside that write, as a serial library may.
    void breakInNextWrite(bool reported)
    {
        m_nextWriteBreaks = true;
        m_reportBreakInWrite = reported;
    }
    void setAvailable(bool available) { m_available = available; }
    int availabilityChecks() const { return m_availabilityChecks; }

    void setOpenSucceeds(bool succeeds) { m_openSucceeds = succeeds; }
    // whether the driver takes low-latency mode
    void setLowLatency(bool lowLatency) { m_lowLatency = lowLatency; }
    qint32 baudRate() const { return m_baudRate; }
    QString portName() const { return m_portName; }

    QByteArrayList written;
    // when the port was last opened and last written to, in ms since `clock()` started
    qint64 openedAtMs = -1;
    qint64 writtenAtMs = -1;
    QElapsedTimer& clock() { return m_clock; }
    // runs when an open succeeds, as the device's first bytes might arrive then
    std::function<void()> onOpen;

private:
    QElapsedTimer m_clock;
    QByteArray m_pending;
    QString m_portName;
    qint32 m_baudRate = 9600;
    bool m_open = true;
    bool m_openSucceeds = true;
    bool m_available = true;
    bool m_lowLatency = false;
    bool m_nextWriteBreaks = false;
    bool m_reportBreakInWrite = false;
    mutable int m_availabilityChecks = 0;
};
