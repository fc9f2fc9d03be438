/*
 * Counts replies to command lines whose header matches the scheduled one, and returns the stored
 * line with the chosen reply.
 */
#include "ExtraLine.h"

#include "Text.h"

#include <utility>

void ExtraLine::schedule(std::string_view header, long reply, std::string line)
{
    header_ = header;
    repliesLeft_ = reply;
    line_ = std::move(line);
}

std::optional<std::string> ExtraLine::follow(std::string_view commandLine)
{
    const std::string_view header = commandLine.substr(0, commandLine.find(' '));
    if (repliesLeft_ == 0 || !text::equalsIgnoringCase(header, header_))
        return std::nullopt;
    // With reply 2, the first match lowers the count to 1 and returns nothing. The second match
    // lowers it to 0 and returns the line, which leaves the slot idle until the next schedule().
    if (--repliesLeft_ > 0)
        return std::nullopt;
    return line_;
}
