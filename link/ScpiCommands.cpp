/*
 * Builds each set command by joining a keyword, its values and the error-queue query.
 * Three-channel commands pass the given texts through and only turn commas into points.
 * Single-value commands format a double with a point whatever the locale.
 */
#include "ScpiCommands.h"

#include "NumberText.h"

namespace {

// The semicolon and colon start a second command from the root, so that the one reply line to
// every set command is the error-queue line.
constexpr char kErrorQuery[] = ";:Syst:Err?\n";

QByteArray withDecimalPoints(const QString& text)
{
    QByteArray bytes = text.toLatin1();
    // A value typed in a decimal-comma locale ("1,5") would otherwise split into two fields, since
    // commas separate the channels.
    bytes.replace(',', '.');
    return bytes;
}

QByteArray tripleCommand(const char* keyword, const QString& a, const QString& b, const QString& c)
{
    return QByteArray(keyword) + withDecimalPoints(a) + ',' + withDecimalPoints(b) + ',' +
           withDecimalPoints(c) + kErrorQuery;
}

QByteArray singleValueCommand(const char* keyword, double value)
{
    return QByteArray(keyword) + formatGeneral(value, QLatin1Char('.')).toLatin1() + kErrorQuery;
}

} // namespace

QByteArray BuildAppVoltCommand(const QString& channel1, const QString& channel2,
                               const QString& channel3)
{
    return tripleCommand("APP:VOLT ", channel1, channel2, channel3);
}

QByteArray BuildAppCurrCommand(const QString& channel1, const QString& channel2,
                               const QString& channel3)
{
    return tripleCommand("APP:CURR ", channel1, channel2, channel3);
}

QByteArray BuildVoltCommand(double volts)
{
    return singleValueCommand("VOLT ", volts);
}

QByteArray BuildCurrCommand(double amperes)
{
    return singleValueCommand("Curr ", amperes);
}

QByteArray BuildChannelCommand(int channel)
{
    // Channel 2 gives "INST:NSEL 2;:Syst:Err?\n".
    return "INST:NSEL " + QByteArray::number(channel) + kErrorQuery;
}

QByteArray BuildOutputCommand(bool on)
{
    return (on ? QByteArrayLiteral("OUTP 1") : QByteArrayLiteral("OUTP 0")) + kErrorQuery;
}
