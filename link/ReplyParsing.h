#pragma once

#include "Channels.h"

#include <QByteArray>
#include <QString>

#include <array>

// A reply line refuses its command when, with its letters in capitals, it contains "TOO", or
// both "INVALID" and "PARA", or "COMMAND", anywhere in the line; or when it is an error-queue
// line whose code is not 0 (-221,"Settings conflict"), which an instrument sends for a setting
// it did not apply, whatever its words.
bool isRefusal(const QByteArray& line);

// The three comma-separated fields of a per-channel reply: the text before the first comma,
// between the first and the second, and after the second. Without a second comma the second
// and third fields are empty; without any comma all three are.
PerChannel<QByteArray> splitReplyFields(const QByteArray& line);

// The model named by an identity reply: its second comma-separated field, empty when the line
// has fewer than two commas. A model containing "5837" is shown as "4720".
QString identityModel(const QByteArray& line);

// A reading: three comma-separated decimal numbers, each perhaps with a sign, an exponent and a
// unit ("12.000,5.500,3.300", "+1.2E+01, 5.5V, 0"), spaces and control characters around them.
// Only the four per-channel queries are answered so.
bool isReading(const QByteArray& line);

// An error-queue line: an integer, a comma and a quoted or worded text (0,"No error",
// +0,"No error", -221,Settings conflict), or any line saying "no error" in any letter case
// (0,No error; No error). Set commands are answered so.
bool isErrorQueueLine(const QByteArray& line);

// Whether an output state reply says the output is on: the SCPI boolean "1" or "ON", in any
// letter case, with spaces and control characters around it. Any other line says it is off.
bool isOutputOn(const QByteArray& line);

// Whether `line` cannot be the reply to `command` (compared exactly, line feed included) and is
// dropped as stray. Instruments word their replies in many ways, so a line is stray only when
// it is recognisably the answer to another kind of command:
//   command in flight                          stray when the line is
//   "MEAS:ALL?", "MEAS:CURR:ALL?",             not a reading (readings are only ever taken
//   "APP:VOLT?", "APP:CURR?"                   from a line that holds three numbers)
//   "*IDN?", "OUTP?", "INST:NSEL?"             a reading or an error-queue line
//   any other command (the set commands)       a reading
bool isStray(const QByteArray& command, const QByteArray& line);

// What a reply line means for the command it answers.
struct ReplyMeaning
{
    enum Kind
    {
        Refusal,          // the command is sent again or given up
        Stray,            // the line answers another kind of command: it is dropped
        Identity,         // model: the instrument's model
        MeasuredVoltages, // values: measured voltage of channels 1..3
        MeasuredCurrents, // values: measured current of channels 1..3
        VoltageSetpoints, // values: voltage set-points of channels 1..3
        CurrentSetpoints, // values: current set-points of channels 1..3
        OutputState,      // outputOn
        SelectedChannel,  // channel 1..3
        Acknowledgement   // the error-queue line answering a set command
    };

    Kind kind = Acknowledgement;
    QString model;
    PerChannel<double> values{};
    bool outputOn = false;
    int channel = 3;
};

// Interprets `line` as the reply to `command`, the command in flight (compared exactly,
// line feed included). The refusal test comes first, then the stray test; any other line is
// taken as the reply.
ReplyMeaning interpretReply(const QByteArray& command, const QByteArray& line);
