#pragma once

#include <QByteArray>
#include <QString>

#include <array>

// A reply line refuses its command when, with its letters in capitals, it contains "TOO", or
// both "INVALID" and "PARA", or "COMMAND", anywhere in the line.
bool IsRefusal(const QByteArray& line);

// The three comma-separated fields of a per-channel reply: the text before the first comma,
// between the first and the second, and after the second. Without a second comma the second
// and third fields are empty; without any comma all three are.
std::array<QByteArray, 3> SplitReplyFields(const QByteArray& line);

// The model named by an identity reply: its second comma-separated field, empty when the line
// has fewer than two commas. A model containing "5837" is shown as "4720".
QString IdentityModel(const QByteArray& line);

// Whether a line has the shape of a reply to `command` (compared exactly, line feed included),
// with control characters and spaces at both ends ignored:
//   "*IDN?"                                four comma-separated fields;
//   "OUTP?", "INST:NSEL?"                  one field (no comma, not empty);
//   "APP:VOLT?", "APP:CURR?", "MEAS:ALL?",
//   "MEAS:CURR:ALL?"                       three comma-separated decimal numbers;
//   any other command (the set commands)   an error-queue line: an integer, a comma and a
//                                          quoted text, e.g. 0,"No error".
// A line of another shape cannot answer the command: it is a stray (line noise, a repeated or
// late reply, a banner).
bool FitsCommand(const QByteArray& command, const QByteArray& line);

// What a reply line means for the command it answers.
struct ReplyMeaning
{
    enum Kind
    {
        Refusal,          // the command is sent again or given up
        Stray,            // the line cannot answer the command: it is dropped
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
    std::array<double, 3> values{};
    bool outputOn = false;
    int channel = 3;
};

// Interprets `line` as the reply to `command`, the command in flight (compared exactly,
// line feed included). The refusal test comes first; a line that is no refusal and does not
// fit the command is a Stray.
ReplyMeaning InterpretReply(const QByteArray& command, const QByteArray& line);
