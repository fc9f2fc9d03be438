/*
 * Runs the voltage scan. run checks the table's interval, sets each channel to its start voltage
 * or "N", queues that setting and starts the timer. Each timeout advances every channel by its
 * increment and queues one command for all three channels. The run finishes once every channel has
 * reached its stop value. m_scanVoltage holds the voltage texts from which both the command and
 * the setting name are built.
 */
#include "VoltageScanRunner.h"

#include "NumberText.h"
#include "ScanTableModel.h"
#include "ScpiCommands.h"

#include <QCoreApplication>

VoltageScanRunner::VoltageScanRunner(const ScanTableModel& table, CommandSink sink, QObject* parent)
    : SequenceRunner(std::move(sink), QStringLiteral("Timer_VoltScan"), parent), m_table(table)
{
    connect(&stepTimer(), &QTimer::timeout, this, &VoltageScanRunner::Timer_VoltScanTimer);
}

QString VoltageScanRunner::run()
{
    const QString interval = m_table.interval();
    // An interval of 0 is accepted; setStepInterval then stops the timer, so the scan stays at its
    // start voltages until Stop.
    const std::optional<int> intervalMs = stepTimeMs(stepSeconds(interval));
    if (!intervalMs)
        return QCoreApplication::translate("VoltageScanRunner",
                                           "Voltage scan: '%1' is not a valid integer value. The "
                                           "interval is a whole number of seconds from 0 to "
                                           "2147483.")
            .arg(interval);
    for (const int channel : kChannels)
        m_scanVoltage[channelSlot(channel)] =
            valueOrN(m_table.start(channel), channelTakesPart(channel));
    queueCurrentSetting();
    markStarted(*intervalMs);
    return {};
}

void VoltageScanRunner::Timer_VoltScanTimer()
{
    // A timeout that arrives after the run stopped does nothing.
    if (!isRunning())
        return;
    bool allFinished = true;
    // advance comes first in the expression so that every channel advances, even after one has
    // returned false.
    for (const int channel : kChannels)
        allFinished = advance(channel) && allFinished;
    // The setting is queued on the last step too, so the stop values are sent before finish.
    queueCurrentSetting();
    if (allFinished)
        finish();
}

bool VoltageScanRunner::channelTakesPart(int channel) const
{
    return takesPart(m_table.start(channel)) && takesPart(m_table.stop(channel)) &&
           takesPart(m_table.increment(channel));
}

bool VoltageScanRunner::advance(int channel)
{
    QString& voltage = m_scanVoltage[channelSlot(channel)];
    if (!channelTakesPart(channel)) {
        // a channel that does not take part never finishes: the scan then runs until Stop
        voltage = QStringLiteral("N");
        return false;
    }
    const QString stop = m_table.stop(channel);
    const double next = ParseReplyNumber(voltage) + ParseReplyNumber(m_table.increment(channel));
    // With start 1, increment 0.5 and stop 2, the voltage becomes 1.5; the next sum, 2.0, is not
    // below 2, so the voltage becomes the stop text and the channel is finished. A sum past stop
    // also ends at stop.
    if (ParseReplyNumber(stop) > next) {
        voltage = formatGeneralLocal(next);
        return false;
    }
    voltage = stop;
    return true;
}

QByteArrayList VoltageScanRunner::currentSetting() const
{
    // One command carries the voltages of all three channels, with "N" for any channel that does
    // not take part.
    return {BuildAppVoltCommand(m_scanVoltage[0], m_scanVoltage[1], m_scanVoltage[2])};
}

QString VoltageScanRunner::currentSettingName() const
{
    return tr("the scan's voltages %1, %2, %3")
        .arg(m_scanVoltage[0], m_scanVoltage[1], m_scanVoltage[2]);
}
