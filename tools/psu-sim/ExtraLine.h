#pragma once

#include <optional>
#include <string>
#include <string_view>

// One stray line that rides on a chosen reply: it goes out right behind the K-th reply to
// command lines with a given header, in the same write, so a client receives both in one read.
// That is the hardest case for a client that must keep one reply per command. One line is
// pending at a time; scheduling another replaces it.
class ExtraLine
{
public:
    // `header` is compared, ignoring case, with the text of a command line up to its first
    // space; `reply` >= 1 counts the matching replies from now on; `line` has no line feed.
    void schedule(std::string_view header, long reply, std::string line);
    // Counts a reply to `commandLine`; returns the extra line (without its line end) when this
    // is the chosen reply.
    std::optional<std::string> follow(std::string_view commandLine);

private:
    std::string header_;
    long repliesLeft_ = 0;
    std::string line_;
};
