#pragma once

#include <optional>
#include <string>
#include <string_view>

// What some instruments send besides their replies: an echo of every command line they receive,
// ahead of its reply, and an empty line behind every N-th reply. A client has to skip both.
class SurplusLines
{
public:
    void setEcho(bool on) { echo_ = on; }
    // Behind every `replies`-th reply from now on; 0 sends none.
    void setEmptyLineEvery(long replies);

    // The echo of `commandLine` (without a line end) while echoing is on.
    std::optional<std::string> echoOf(std::string_view commandLine) const;
    // Counts a reply; true when an empty line is to follow it.
    bool emptyLineBehindReply();

private:
    bool echo_ = false;
    long emptyLineEvery_ = 0;
    long repliesSinceEmptyLine_ = 0;
};
