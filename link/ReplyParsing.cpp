#include "ReplyParsing.h"

#include "NumberText.h"
#include "ScpiCommands.h"

#include <algorithm>

namespace {

std::array<double, 3> FieldValues(const QByteArray& line)
{
    const std::array<QByteArray, 3> fields = SplitReplyFields(line);
    return {ParseReplyNumber(fields[0]), ParseReplyNumber(fields[1]), ParseReplyNumber(fields[2])};
}

ReplyMeaning Meaning(ReplyMeaning::Kind kind)
{
    ReplyMeaning meaning;
    meaning.kind = kind;
    return meaning;
}

ReplyMeaning PerChannelMeaning(ReplyMeaning::Kind kind, const QByteArray& line)
{
    ReplyMeaning meaning = Meaning(kind);
    meaning.values = FieldValues(line);
    return meaning;
}

// A view of a reply's characters without the control characters and spaces at its ends.
struct Span
{
    const char* begin;
    const char* end;

    static Span Trimmed(const QByteArray& line)
    {
        Span s{line.constData(), line.constData() + line.size()};
        while (s.begin < s.end && quint8(*s.begin) <= 32)
            ++s.begin;
        while (s.end > s.begin && quint8(s.end[-1]) <= 32)
            --s.end;
        return s;
    }
    int count(char c) const { return int(std::count(begin, end, c)); }
};

bool IsDigit(char c)
{
    return c >= '0' && c <= '9';
}

// Skips the digits at `p`; returns how many there were.
int SkipDigits(const char*& p, const char* end)
{
    const char* start = p;
    while (p < end && IsDigit(*p))
        ++p;
    return int(p - start);
}

void SkipSign(const char*& p, const char* end)
{
    if (p < end && (*p == '+' || *p == '-'))
        ++p;
}

void SkipSpaces(const char*& p, const char* end)
{
    while (p < end && quint8(*p) <= 32)
        ++p;
}

bool IsLetter(char c)
{
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
}

// A decimal number with optional sign, fraction, exponent and unit ("12.000", "-0.5",
// "1.5E+01", "5.5 V"), with spaces around it, filling all of [p, end).
bool IsNumber(const char* p, const char* end)
{
    SkipSpaces(p, end);
    SkipSign(p, end);
    int digits = SkipDigits(p, end);
    if (p < end && *p == '.') {
        ++p;
        digits += SkipDigits(p, end);
    }
    if (digits == 0)
        return false;
    if (p < end && (*p == 'e' || *p == 'E')) {
        ++p;
        SkipSign(p, end);
        if (SkipDigits(p, end) == 0)
            return false;
    }
    SkipSpaces(p, end);
    while (p < end && IsLetter(*p))
        ++p;
    SkipSpaces(p, end);
    return p == end;
}

// An error-queue line whose code is not 0 ("-221,Settings conflict"): the instrument reports an
// error, whatever words it uses for it.
bool IsErrorReport(const QByteArray& line)
{
    if (!IsErrorQueueLine(line) || line.toUpper().contains("NO ERROR"))
        return false;
    const Span s = Span::Trimmed(line);
    const char* comma = std::find(s.begin, s.end, ',');
    return std::any_of(s.begin, comma, [](char c) { return c >= '1' && c <= '9'; });
}

} // namespace

bool IsRefusal(const QByteArray& line)
{
    const QByteArray upper = line.toUpper();
    return upper.contains("TOO") || (upper.contains("INVALID") && upper.contains("PARA")) ||
           upper.contains("COMMAND") || IsErrorReport(line);
}

std::array<QByteArray, 3> SplitReplyFields(const QByteArray& line)
{
    const int first = line.indexOf(',');
    if (first < 0)
        return {};
    const int second = line.indexOf(',', first + 1);
    if (second < 0)
        return {line.left(first), {}, {}};
    return {line.left(first), line.mid(first + 1, second - first - 1), line.mid(second + 1)};
}

QString IdentityModel(const QByteArray& line)
{
    const int first = line.indexOf(',');
    const int second = first < 0 ? -1 : line.indexOf(',', first + 1);
    if (second < 0)
        return {};
    const QByteArray model = line.mid(first + 1, second - first - 1);
    return QString::fromLatin1(model.contains("5837") ? QByteArrayLiteral("4720") : model);
}

bool IsReading(const QByteArray& line)
{
    const Span s = Span::Trimmed(line);
    if (s.count(',') != 2)
        return false;
    const char* first = std::find(s.begin, s.end, ',');
    const char* second = std::find(first + 1, s.end, ',');
    return IsNumber(s.begin, first) && IsNumber(first + 1, second) && IsNumber(second + 1, s.end);
}

bool IsErrorQueueLine(const QByteArray& line)
{
    if (line.toUpper().contains("NO ERROR"))
        return true;
    const Span s = Span::Trimmed(line);
    const char* p = s.begin;
    SkipSign(p, s.end);
    if (SkipDigits(p, s.end) == 0)
        return false;
    SkipSpaces(p, s.end);
    if (p == s.end || *p != ',')
        return false;
    ++p;
    SkipSpaces(p, s.end);
    return p < s.end && (*p == '"' || IsLetter(*p));
}

bool IsOutputOn(const QByteArray& line)
{
    const Span s = Span::Trimmed(line);
    const QByteArray word = QByteArray(s.begin, int(s.end - s.begin)).toUpper();
    return word == "1" || word == "ON";
}

bool IsStray(const QByteArray& command, const QByteArray& line)
{
    if (command == Scpi::MeasureVoltages || command == Scpi::MeasureCurrents ||
        command == Scpi::QueryVoltageSetpoints || command == Scpi::QueryCurrentSetpoints)
        return !IsReading(line);
    if (command == Scpi::Identify || command == Scpi::QueryOutput || command == Scpi::QueryChannel)
        return IsReading(line) || IsErrorQueueLine(line);
    return IsReading(line);
}

ReplyMeaning InterpretReply(const QByteArray& command, const QByteArray& line)
{
    if (IsRefusal(line))
        return Meaning(ReplyMeaning::Refusal);
    if (IsStray(command, line))
        return Meaning(ReplyMeaning::Stray);
    if (command == Scpi::Identify) {
        ReplyMeaning meaning = Meaning(ReplyMeaning::Identity);
        meaning.model = IdentityModel(line);
        return meaning;
    }
    if (command == Scpi::MeasureVoltages)
        return PerChannelMeaning(ReplyMeaning::MeasuredVoltages, line);
    if (command == Scpi::MeasureCurrents)
        return PerChannelMeaning(ReplyMeaning::MeasuredCurrents, line);
    if (command == Scpi::QueryVoltageSetpoints)
        return PerChannelMeaning(ReplyMeaning::VoltageSetpoints, line);
    if (command == Scpi::QueryCurrentSetpoints)
        return PerChannelMeaning(ReplyMeaning::CurrentSetpoints, line);
    if (command == Scpi::QueryOutput) {
        ReplyMeaning meaning = Meaning(ReplyMeaning::OutputState);
        meaning.outputOn = IsOutputOn(line);
        return meaning;
    }
    if (command == Scpi::QueryChannel) {
        ReplyMeaning meaning = Meaning(ReplyMeaning::SelectedChannel);
        meaning.channel = line == "1" ? 1 : line == "2" ? 2 : 3;
        return meaning;
    }
    return Meaning(ReplyMeaning::Acknowledgement);
}
