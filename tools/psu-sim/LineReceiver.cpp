/*
 * Turns raw bytes into timed command lines. receive() gives each byte an arrival time from the
 * wire clock. Finished lines wait in a queue until their time has come. The simulator's loop polls
 * nextCompletion() to learn when to wake, and takeCompleted() to collect the lines.
 */
#include "LineReceiver.h"

#include <utility>

void LineReceiver::receive(std::string_view bytes, TimePoint readAt)
{
    for (const char byte : bytes) {
        // Each byte goes through the wire clock one at a time. So a burst read all at once still
        // yields lines that complete at later, separate times, as on a real serial line.
        const TimePoint arrival = wire_.transfer(readAt, 1);
        if (byte == '\n') {
            lines_.push_back({std::move(partialLine_), arrival});
            partialLine_.clear();
        } else if (byte != '\r' && byte != '\0') {
            partialLine_ += byte;
        }
    }
}

std::optional<TimePoint> LineReceiver::nextCompletion() const
{
    if (lines_.empty())
        return std::nullopt;
    return lines_.front().completedAt;
}

std::optional<ReceivedLine> LineReceiver::takeCompleted(TimePoint now)
{
    // Lines are queued in arrival order and only the front is checked, so a later line never
    // overtakes an earlier one.
    if (lines_.empty() || lines_.front().completedAt > now)
        return std::nullopt;
    ReceivedLine line = std::move(lines_.front());
    lines_.pop_front();
    return line;
}

void LineReceiver::discardPending()
{
    partialLine_.clear();
    lines_.clear();
}
