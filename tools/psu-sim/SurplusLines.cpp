/*
 * Holds the echo switch and the reply counter that decides when an empty line follows a reply;
 * setting a new period restarts the count.
 */
#include "SurplusLines.h"

void SurplusLines::setEmptyLineEvery(long replies)
{
    emptyLineEvery_ = replies;
    repliesSinceEmptyLine_ = 0;
}

std::optional<std::string> SurplusLines::echoOf(std::string_view commandLine) const
{
    if (!echo_)
        return std::nullopt;
    return std::string(commandLine);
}

bool SurplusLines::emptyLineBehindReply()
{
    // With emptyLineEvery_ = 3 the counter reaches 1 and 2 (false), then 3 (true, reset to 0), so
    // the third, sixth and later replies are followed by an empty line.
    if (emptyLineEvery_ == 0 || ++repliesSinceEmptyLine_ < emptyLineEvery_)
        return false;
    repliesSinceEmptyLine_ = 0;
    return true;
}
