/*
 * Turns the simulator's argv into the same control lines that standard input accepts at run time.
 * Each "--name value" or "--name=value" becomes "name value", and a per-channel list becomes one
 * line per entry; --help only sets a flag. Only the option name and the CH=VALUE shape are checked
 * here. Values pass through as text, and ControlCommands range-checks them when the lines are
 * executed. Any problem throws std::invalid_argument.
 */
#include "CommandLine.h"

#include "Text.h"

#include <algorithm>
#include <iterator>
#include <stdexcept>
#include <string_view>

// This is a raw string, so the escapes listed under --send print literally. The options documented
// here match controlOptions and perChannelOptions below, which decide what parseCommandLine
// accepts.
const char* const usageText = R"(Usage: psu-sim [OPTION...]
Simulates a three-channel programmable supply on a pseudo-terminal. Prints the port name
(e.g. pts/7, or the --link PATH) as the first line, then serves SCPI commands until SIGTERM
or SIGINT.

Options (each also works at run time as a control line on standard input, without "--";
the simulator answers every control line with "ok <line>" or "error <reason>"):
  --delay MS            delay every reply by MS milliseconds after its command line
  --baud N              pace both directions at N baud, 10 bits per byte (0 = off)
  --refuse N            answer the next N command lines with a command error
  --silence MS          ignore command lines completed within the next MS milliseconds
  --split N[,GAP_MS]    write every reply in N parts, GAP_MS apart (default 20; 1 = off)
  --garble N            replace the next N replies by a garbage line
  --extra "HEADER K TEXT"
                        once, right behind the K-th reply from now to command lines whose
                        header (their text up to the first space, any case) is HEADER,
                        write TEXT (escapes as --send) and a line feed in the same write
  --late MS             hold the next reply back MS milliseconds more; later replies
                        follow it, in order
  --send TEXT           write TEXT (escapes \n \r \t \\ \xNN) at once
  --flood BYTES         write BYTES bytes without a line feed
  --load CH=OHMS[,...]  resistive load per channel (default 10 ohms each);
                        control line: load CH OHMS
  --output CH=on|off[,...]
                        output state per channel as if set at the front panel (default
                        off); control line: output CH on|off
  --idn TEXT            the whole identity line returned by *IDN? (any number of fields,
                        e.g. "A,BC,1" or "ACME,PS3,123,1.0,2")
  --eol END             end replies with lf (default) or crlf
  --errors WORDING      word error-queue lines as scpi: 0,"No error" (default),
                        plus: +0,"No error", unquoted: 0,No error, or text: No error;
                        refusals follow the same wording
  --echo on|off         echo every command line as soon as it is received, ahead of its
                        reply, ended as replies are (default off)
  --empty N             write an empty line right behind every N-th reply, in the same
                        write (0 = off, the default)
  --log FILE            append every received command line to FILE
  --link PATH           make PATH a symbolic link to the port (replacing a symbolic link
                        there) and print PATH as the port name; removed at exit; warns
                        when PATH is longer than the 11 characters psu-control keeps
  --help                show this help

Control lines only:
  unplug                close the pseudo-terminal, so the client sees a hang-up, and remove
                        the link; replies not yet sent are lost
  plug                  open a new pseudo-terminal and restore the link; the supply keeps
                        its settings and error queue
)";

namespace {

constexpr std::string_view optionPrefix = "--";
// unplug and plug are missing from this list on purpose: "--unplug" is rejected as an unknown
// option, so they work only as control lines at run time.
constexpr std::string_view controlOptions[] = {
    "delay", "refuse", "silence", "split", "garble", "send",   "flood", "idn",  "log",
    "baud",  "extra",  "late",    "link",  "eol",    "errors", "echo",  "empty"};
// Options that take a list CH=VALUE[,...] and become one control line per channel.
constexpr std::string_view perChannelOptions[] = {"load", "output"};

// Linear search over a fixed array whose size N is deduced from the array reference; the match is
// exact and case-sensitive.
template <std::size_t N> bool isOneOf(std::string_view name, const std::string_view (&names)[N])
{
    return std::find(std::begin(names), std::end(names), name) != std::end(names);
}

// "load", "1=10,3=100" -> "load 1 10", "load 3 100"
std::vector<std::string> perChannelLines(std::string_view name, std::string_view list)
{
    // Only the first '=' splits an entry, so "1=a=b" gives "load 1 a=b". An entry without '='
    // throws, and neither the channel nor the value is checked here.
    std::vector<std::string> lines;
    for (const std::string_view entry : text::split(list, ',')) {
        const std::size_t equals = entry.find('=');
        if (equals == std::string_view::npos)
            throw std::invalid_argument("--" + std::string(name) + " expects CH=VALUE, got '" +
                                        std::string(entry) + "'");
        lines.push_back(std::string(name) + ' ' + std::string(entry.substr(0, equals)) + ' ' +
                        std::string(entry.substr(equals + 1)));
    }
    return lines;
}

} // namespace

CommandLine parseCommandLine(int argc, const char* const argv[])
{
    CommandLine commandLine;
    // argv[0] is the program name and is skipped.
    for (int i = 1; i < argc; ++i) {
        std::string_view option = argv[i];
        // Matched exactly before the prefix check. "--help=x" falls through to the unknown-option
        // error, because help is in neither list.
        if (option == "--help") {
            commandLine.helpRequested = true;
            continue;
        }
        if (!text::startsWith(option, optionPrefix))
            throw std::invalid_argument("unexpected argument '" + std::string(option) + "'");
        // "--delay=50" leaves "delay=50" here. Without '=', equals is npos and name becomes the
        // whole option.
        option.remove_prefix(optionPrefix.size());
        const std::size_t equals = option.find('=');
        const std::string_view name = option.substr(0, equals);
        const bool perChannel = isOneOf(name, perChannelOptions);
        if (!perChannel && !isOneOf(name, controlOptions))
            throw std::invalid_argument("unknown option '--" + std::string(name) + "'");

        std::string value;
        if (equals != std::string_view::npos)
            value = option.substr(equals + 1);
        else if (i + 1 < argc)
            value = argv[++i];
        else
            throw std::invalid_argument("option '--" + std::string(name) + "' needs a value");

        if (perChannel) {
            const auto lines = perChannelLines(name, value);
            commandLine.controlLines.insert(commandLine.controlLines.end(), lines.begin(),
                                            lines.end());
        } else {
            // "--delay 50" becomes "delay 50"; "--delay=" gives "delay " with an empty value.
            commandLine.controlLines.push_back(std::string(name) + ' ' + value);
        }
    }
    // The lines keep command-line order, and a repeated option yields one line per occurrence.
    return commandLine;
}
