/*
 * Classifies one reply line against the command it answers and pulls out its values.
 * interpretReply checks first for a refusal or error report, then for a line whose shape cannot
 * answer the command (stray), and only then decodes by command: identity model, three per-channel
 * numbers, output state or selected channel. A fitting line for any other command is an
 * acknowledgement. The shape checks use isNumber on the comma-split fields, while the values are
 * read with the looser ParseReplyNumber.
 */
#include "ReplyParsing.h"

#include "NumberText.h"
#include "ScpiCommands.h"

#include <algorithm>

namespace {

// Fields missing from the line come back empty and read as 0.
PerChannel<double> fieldValues(const QByteArray& line)
{
    const PerChannel<QByteArray> fields = splitReplyFields(line);
    return {ParseReplyNumber(fields[0]), ParseReplyNumber(fields[1]), ParseReplyNumber(fields[2])};
}

ReplyMeaning meaningOfKind(ReplyMeaning::Kind kind)
{
    ReplyMeaning meaning;
    meaning.kind = kind;
    return meaning;
}

ReplyMeaning perChannelMeaning(ReplyMeaning::Kind kind, const QByteArray& line)
{
    ReplyMeaning meaning = meaningOfKind(kind);
    meaning.values = fieldValues(line);
    return meaning;
}

// A view of a reply's characters without the control characters and spaces at its ends.
struct Span
{
    const char* begin;
    const char* end;

    static Span trimmed(const QByteArray& line)
    {
        Span s{line.constData(), line.constData() + line.size()};
        // The bytes are tested as quint8, so bytes above 127 are never counted as blanks.
        while (s.begin < s.end && quint8(*s.begin) <= 32)
            ++s.begin;
        while (s.end > s.begin && quint8(s.end[-1]) <= 32)
            --s.end;
        return s;
    }
    int count(char c) const { return int(std::count(begin, end, c)); }
};

bool isDigit(char c)
{
    return c >= '0' && c <= '9';
}

// Skips the digits at `p`; returns how many there were.
int skipDigits(const char*& p, const char* end)
{
    const char* start = p;
    while (p < end && isDigit(*p))
        ++p;
    return int(p - start);
}

void skipSign(const char*& p, const char* end)
{
    if (p < end && (*p == '+' || *p == '-'))
        ++p;
}

void skipSpaces(const char*& p, const char* end)
{
    while (p < end && quint8(*p) <= 32)
        ++p;
}

bool isLetter(char c)
{
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
}

// A decimal number with optional sign, fraction, exponent and unit ("12.000", "-0.5",
// "1.5E+01", "5.5 V"), with spaces around it, filling all of [p, end).
bool isNumber(const char* p, const char* end)
{
    skipSpaces(p, end);
    skipSign(p, end);
    int digits = skipDigits(p, end);
    if (p < end && *p == '.') {
        ++p;
        digits += skipDigits(p, end);
    }
    // A digit is needed before or after the point: "." and "-" alone fail, while ".5" and "5."
    // pass.
    if (digits == 0)
        return false;
    // An exponent marker needs at least one digit after its optional sign, so "1E" fails while
    // "1E+01" passes.
    if (p < end && (*p == 'e' || *p == 'E')) {
        ++p;
        skipSign(p, end);
        if (skipDigits(p, end) == 0)
            return false;
    }
    skipSpaces(p, end);
    // Any run of letters after the number is taken as its unit, e.g. "5.5 V" or "12mA".
    while (p < end && isLetter(*p))
        ++p;
    skipSpaces(p, end);
    return p == end;
}

// The digits of the code an error-queue line begins with: a signed integer, a comma and a quoted
// or worded text ("221" of -221,"Settings conflict"); empty when the line does not begin so.
QByteArray errorCodeDigits(const QByteArray& line)
{
    const Span s = Span::trimmed(line);
    const char* p = s.begin;
    skipSign(p, s.end);
    const char* digits = p;
    // For -221,"Settings conflict" the sign is skipped and "221" is kept; 0,"No error" gives "0".
    if (skipDigits(p, s.end) == 0)
        return {};
    const QByteArray code(digits, int(p - digits));
    skipSpaces(p, s.end);
    if (p == s.end || *p != ',')
        return {};
    ++p;
    skipSpaces(p, s.end);
    // A comma followed by a digit, as in the reading "1,2,3", gives an empty result, so readings
    // do not count as error-queue lines.
    return p < s.end && (*p == '"' || isLetter(*p)) ? code : QByteArray();
}

// An error-queue line whose code is not 0 ("-221,Settings conflict"), given in capitals: the
// instrument reports an error, whatever words it uses for it.
bool isErrorReport(const QByteArray& upper)
{
    // A line containing NO ERROR is never an error report, whatever code precedes it.
    if (upper.contains("NO ERROR"))
        return false;
    const QByteArray code = errorCodeDigits(upper);
    // A code made only of zeros, or an empty code, reports no error.
    return std::any_of(code.begin(), code.end(), [](char c) { return c != '0'; });
}

} // namespace

bool isRefusal(const QByteArray& line)
{
    const QByteArray upper = line.toUpper();
    // The words are matched in capitals anywhere in the line, so "Command error" and "COMMAND
    // ERROR" are both refusals.
    return upper.contains("TOO") || (upper.contains("INVALID") && upper.contains("PARA")) ||
           upper.contains("COMMAND") || isErrorReport(upper);
}

PerChannel<QByteArray> splitReplyFields(const QByteArray& line)
{
    // Only the first two commas split: "1,2,3,4" gives "1", "2" and "3,4"; with no comma, all
    // three fields are empty.
    const int first = line.indexOf(',');
    if (first < 0)
        return {};
    const int second = line.indexOf(',', first + 1);
    if (second < 0)
        return {line.left(first), {}, {}};
    return {line.left(first), line.mid(first + 1, second - first - 1), line.mid(second + 1)};
}

QString identityModel(const QByteArray& line)
{
    const int first = line.indexOf(',');
    // The model is the second of at least three comma-separated fields; a line with fewer commas
    // gives an empty model, and one model text is reported under another name.
    const int second = first < 0 ? -1 : line.indexOf(',', first + 1);
    if (second < 0)
        return {};
    const QByteArray model = line.mid(first + 1, second - first - 1);
    return QString::fromLatin1(model.contains("5837") ? QByteArrayLiteral("4720") : model);
}

bool isReading(const QByteArray& line)
{
    const Span s = Span::trimmed(line);
    // A reading has exactly three fields, and each must be a number by isNumber's rules.
    if (s.count(',') != 2)
        return false;
    const char* first = std::find(s.begin, s.end, ',');
    const char* second = std::find(first + 1, s.end, ',');
    return isNumber(s.begin, first) && isNumber(first + 1, second) && isNumber(second + 1, s.end);
}

bool isErrorQueueLine(const QByteArray& line)
{
    return line.toUpper().contains("NO ERROR") || !errorCodeDigits(line).isEmpty();
}

bool isOutputOn(const QByteArray& line)
{
    const Span s = Span::trimmed(line);
    const QByteArray word = QByteArray(s.begin, int(s.end - s.begin)).toUpper();
    return word == "1" || word == "ON";
}

bool isStray(const QByteArray& command, const QByteArray& line)
{
    // After a measurement or set-point query, any line that is not a reading is stray. After an
    // identity, output or channel query, a reading or error-queue line cannot be the answer. After
    // any other command, a reading is stray.
    if (command == Scpi::kMeasureVoltages || command == Scpi::kMeasureCurrents ||
        command == Scpi::kQueryVoltageSetpoints || command == Scpi::kQueryCurrentSetpoints)
        return !isReading(line);
    if (command == Scpi::kIdentify || command == Scpi::kQueryOutput ||
        command == Scpi::kQueryChannel)
        return isReading(line) || isErrorQueueLine(line);
    return isReading(line);
}

ReplyMeaning interpretReply(const QByteArray& command, const QByteArray& line)
{
    // Refusal is tested before stray, so an error report answering a measurement query counts as a
    // refusal.
    if (isRefusal(line))
        return meaningOfKind(ReplyMeaning::Refusal);
    if (isStray(command, line))
        return meaningOfKind(ReplyMeaning::Stray);
    if (command == Scpi::kIdentify) {
        ReplyMeaning meaning = meaningOfKind(ReplyMeaning::Identity);
        meaning.model = identityModel(line);
        return meaning;
    }
    if (command == Scpi::kMeasureVoltages)
        return perChannelMeaning(ReplyMeaning::MeasuredVoltages, line);
    if (command == Scpi::kMeasureCurrents)
        return perChannelMeaning(ReplyMeaning::MeasuredCurrents, line);
    if (command == Scpi::kQueryVoltageSetpoints)
        return perChannelMeaning(ReplyMeaning::VoltageSetpoints, line);
    if (command == Scpi::kQueryCurrentSetpoints)
        return perChannelMeaning(ReplyMeaning::CurrentSetpoints, line);
    if (command == Scpi::kQueryOutput) {
        ReplyMeaning meaning = meaningOfKind(ReplyMeaning::OutputState);
        meaning.outputOn = isOutputOn(line);
        return meaning;
    }
    if (command == Scpi::kQueryChannel) {
        ReplyMeaning meaning = meaningOfKind(ReplyMeaning::SelectedChannel);
        // Only the exact texts "1" and "2" select those channels; every other line reads as
        // channel 3.
        meaning.channel = line == "1" ? 1 : line == "2" ? 2 : 3;
        return meaning;
    }
    // Any other command whose line is neither a refusal nor stray is taken as acknowledged.
    return meaningOfKind(ReplyMeaning::Acknowledgement);
}
