/*
 * Executes control lines against the simulator's parts. execute splits off the first word as the
 * command name and finds the member handler in a static table. The handler parses the rest with
 * ControlArguments, range-checks it and forwards it to a part in Targets. Any std::exception
 * thrown by parsing or by a part comes back as the rejection text "name: reason", so execute never
 * throws. Connector state errors are included, such as the std::logic_error for unplugging twice.
 */
#include "ControlCommands.h"

#include "CommandLog.h"
#include "Connector.h"
#include "ControlArguments.h"
#include "Dialect.h"
#include "ExtraLine.h"
#include "LineReceiver.h"
#include "PowerSupply.h"
#include "ReplyTransmitter.h"
#include "ResponsePolicy.h"
#include "SurplusLines.h"
#include "Text.h"

#include <cstdio>
#include <stdexcept>
#include <utility>

namespace {

// One hour is the longest accepted MS value for delay, silence, late and the split gap.
constexpr double maxMilliseconds = 3'600'000.0;
constexpr long maxBaud = 10'000'000;
constexpr long maxCount = 1'000'000'000;
constexpr long maxSplitParts = 1000;
constexpr double defaultSplitGapMs = 20.0;
// Caps flood at 64 MiB, because the whole string is built in memory before it is written.
constexpr long maxFloodBytes = 64L * 1024 * 1024;
// psu-control keeps at most this many characters of a port name.
constexpr std::size_t clientPortNameLimit = 11;

double milliseconds(ControlArguments& arguments)
{
    return arguments.number("MS", 0.0, maxMilliseconds);
}

// The value of a control line that takes nothing but MS.
Duration onlyMilliseconds(std::string_view text)
{
    ControlArguments arguments(text);
    const double ms = milliseconds(arguments);
    arguments.finish();
    return fromMilliseconds(ms);
}

// The value of a control line that takes nothing but a count N (of lines or replies).
long onlyCount(std::string_view text)
{
    ControlArguments arguments(text);
    const long count = arguments.integer("N", 0, maxCount);
    arguments.finish();
    return count;
}

// The next value, which is "on" or "off".
bool onOrOff(ControlArguments& arguments)
{
    const std::string_view state = arguments.word("STATE");
    if (state != "on" && state != "off")
        throw std::invalid_argument("STATE must be on or off");
    return state == "on";
}

// Used by unplug and plug, so "unplug now" is rejected before the connector is touched.
void requireNothing(std::string_view text)
{
    ControlArguments(text).finish();
}

// Whitespace-only text counts as missing, but the text is returned untrimmed. send therefore keeps
// leading and trailing blanks, while idn, log and link trim them themselves.
std::string_view requireText(std::string_view text, const char* name)
{
    if (text::trim(text).empty())
        throw std::invalid_argument(std::string("missing ") + name);
    return text;
}

} // namespace

std::optional<std::string> ControlCommands::execute(std::string_view line, TimePoint now)
{
    // "delay 50" splits into name "delay" and arguments "50"; the name is compared
    // case-sensitively.
    const auto [name, arguments] = text::splitFirst(line, ' ');
    const Handler handler = handlerFor(name);
    if (!handler)
        return "unknown control command: " + std::string(name);
    try {
        (this->*handler)(arguments, now);
    } catch (const std::exception& error) {
        return std::string(name) + ": " + error.what();
    }
    return std::nullopt;
}

// Linear lookup in a table built once. nullptr means the name is unknown, and execute reports it
// without calling anything.
ControlCommands::Handler ControlCommands::handlerFor(std::string_view name)
{
    static const std::pair<std::string_view, Handler> handlers[] = {
        {"delay", &ControlCommands::delay},   {"baud", &ControlCommands::baud},
        {"refuse", &ControlCommands::refuse}, {"silence", &ControlCommands::silence},
        {"split", &ControlCommands::split},   {"garble", &ControlCommands::garble},
        {"send", &ControlCommands::send},     {"flood", &ControlCommands::flood},
        {"load", &ControlCommands::load},     {"output", &ControlCommands::output},
        {"eol", &ControlCommands::eol},       {"errors", &ControlCommands::errors},
        {"idn", &ControlCommands::idn},       {"log", &ControlCommands::log},
        {"extra", &ControlCommands::extra},   {"late", &ControlCommands::late},
        {"echo", &ControlCommands::echo},     {"empty", &ControlCommands::empty},
        {"link", &ControlCommands::link},     {"unplug", &ControlCommands::unplug},
        {"plug", &ControlCommands::plug},
    };
    for (const auto& [handlerName, handler] : handlers)
        if (handlerName == name)
            return handler;
    return nullptr;
}

void ControlCommands::delay(std::string_view text, TimePoint)
{
    targets_.policy.setReplyDelay(onlyMilliseconds(text));
}

// Both directions are set to the same rate, so requests and replies are paced alike; 0 turns
// pacing off.
void ControlCommands::baud(std::string_view text, TimePoint)
{
    ControlArguments arguments(text);
    const long rate = arguments.integer("N", 0, maxBaud);
    arguments.finish();
    targets_.receiver.setBaudRate(rate);
    targets_.transmitter.setBaudRate(rate);
}

void ControlCommands::refuse(std::string_view text, TimePoint)
{
    targets_.policy.refuseNext(onlyCount(text));
}

// The deadline is absolute, counted from the moment this line runs rather than from the next
// command line.
void ControlCommands::silence(std::string_view text, TimePoint now)
{
    targets_.policy.silenceUntil(now + onlyMilliseconds(text));
}

// Arguments are separated by blanks or commas, so the option form "--split 3,5" arrives as "split
// 3,5" and gives 3 parts 5 ms apart. "split 3" uses the 20 ms default, and 1 part writes each
// reply whole.
void ControlCommands::split(std::string_view text, TimePoint)
{
    ControlArguments arguments(text);
    const long parts = arguments.integer("N", 1, maxSplitParts);
    const double gapMs = arguments.atEnd() ? defaultSplitGapMs : milliseconds(arguments);
    arguments.finish();
    targets_.transmitter.setSplit(static_cast<std::size_t>(parts), fromMilliseconds(gapMs));
}

void ControlCommands::garble(std::string_view text, TimePoint)
{
    targets_.policy.garbleNext(onlyCount(text));
}

void ControlCommands::send(std::string_view text, TimePoint)
{
    // Checked first, so an unplugged connector is reported as "send: unplugged" even when TEXT is
    // missing too.
    requirePluggedIn();
    targets_.transmitter.writeNow(text::decodeEscapes(requireText(text, "TEXT")));
}

void ControlCommands::flood(std::string_view text, TimePoint)
{
    requirePluggedIn();
    ControlArguments arguments(text);
    const long bytes = arguments.integer("BYTES", 1, maxFloodBytes);
    arguments.finish();
    // The flood bytes are written at once and contain no line feed, so a client reading lines sees
    // one unfinished line.
    targets_.transmitter.writeNow(std::string(static_cast<std::size_t>(bytes), 'X'));
}

void ControlCommands::load(std::string_view text, TimePoint)
{
    ControlArguments arguments(text);
    const long channel = arguments.integer("CH", 1, PowerSupply::channelCount);
    // The range admits 0, and the separate check below rejects it, so the message can say "greater
    // than 0".
    const double ohms = arguments.number("OHMS", 0.0, 1e12);
    arguments.finish();
    if (ohms <= 0.0)
        throw std::invalid_argument("OHMS must be greater than 0");
    targets_.supply.setLoad(static_cast<int>(channel), ohms);
}

// "output CH on|off": the output as the front panel left it, before any client connects.
void ControlCommands::output(std::string_view text, TimePoint)
{
    ControlArguments arguments(text);
    const long channel = arguments.integer("CH", 1, PowerSupply::channelCount);
    const bool on = onOrOff(arguments);
    arguments.finish();
    targets_.supply.setOutputEnabled(static_cast<int>(channel), on);
}

void ControlCommands::eol(std::string_view text, TimePoint)
{
    ControlArguments arguments(text);
    targets_.dialect.setLineEnd(arguments.word("END"));
    arguments.finish();
}

void ControlCommands::errors(std::string_view text, TimePoint)
{
    ControlArguments arguments(text);
    targets_.dialect.setErrorWording(arguments.word("WORDING"));
    arguments.finish();
}

void ControlCommands::idn(std::string_view text, TimePoint)
{
    targets_.supply.setIdentity(std::string(text::trim(requireText(text, "TEXT"))));
}

void ControlCommands::log(std::string_view text, TimePoint)
{
    targets_.log.open(std::string(text::trim(requireText(text, "FILE"))));
}

// "extra HEADER K TEXT": TEXT is the rest of the line, blanks and commas included.
void ControlCommands::extra(std::string_view text, TimePoint)
{
    const auto [header, afterHeader] = text::splitFirst(text, ' ');
    const auto [count, line] = text::splitFirst(afterHeader, ' ');
    ControlArguments arguments(count);
    const long reply = arguments.integer("K", 1, maxCount);
    arguments.finish();
    targets_.extraLine.schedule(requireText(header, "HEADER"), reply,
                                text::decodeEscapes(requireText(line, "TEXT")));
}

void ControlCommands::late(std::string_view text, TimePoint)
{
    targets_.policy.holdBackNextReply(onlyMilliseconds(text));
}

void ControlCommands::echo(std::string_view text, TimePoint)
{
    ControlArguments arguments(text);
    const bool on = onOrOff(arguments);
    arguments.finish();
    targets_.surplusLines.setEcho(on);
}

void ControlCommands::empty(std::string_view text, TimePoint)
{
    targets_.surplusLines.setEmptyLineEvery(onlyCount(text));
}

void ControlCommands::link(std::string_view text, TimePoint)
{
    // The connector is updated first. If setLink throws, the exception becomes the rejection
    // reason and no warning is printed.
    const std::string path(text::trim(requireText(text, "PATH")));
    targets_.connector.setLink(path);
    // path.size() counts bytes, so a name with multibyte characters can trigger the warning at
    // fewer than 11 characters.
    if (path.size() > clientPortNameLimit)
        std::fprintf(stderr,
                     "psu-sim: warning: the link \"%s\" is %zu characters long, but psu-control "
                     "keeps at most %zu characters of a port name; choose a shorter one, such as "
                     "a name relative to the folder psu-control starts in (./psu)\n",
                     path.c_str(), path.size(), clientPortNameLimit);
}

// Whatever was still on its way in either direction is lost with the device.
void ControlCommands::unplug(std::string_view text, TimePoint)
{
    requireNothing(text);
    targets_.connector.unplug();
    targets_.receiver.discardPending();
    targets_.transmitter.discardPending();
}

void ControlCommands::plug(std::string_view text, TimePoint)
{
    requireNothing(text);
    targets_.connector.plug();
}

// Bytes written now would have nowhere to go.
void ControlCommands::requirePluggedIn() const
{
    // Raised as std::logic_error and reported by execute as "<command>: unplugged".
    if (!targets_.connector.pluggedIn())
        throw std::logic_error("unplugged");
}
