/*
 * Keeps the counters and times that decide a line's handling. handlingOf() decides ignore, refuse
 * or answer. replyTime() adds the delay and a one-off hold-back. disguise() swaps pending garbled
 * replies for garbage. Each of the three consumes its own pending count or value as it is used.
 */
#include "ResponsePolicy.h"

#include <algorithm>
#include <iterator>
#include <utility>

namespace {

// Bytes a disturbed line might deliver: no letters (so no refusal wording) and no line feed.
constexpr unsigned char garbageBytes[] = {0xB1, '#', 0xFE, '%', 0x80, '?', 0xD7, '!',
                                          0xA9, '~', 0xC3, '@', 0xFF, '^', 0x9D, '*'};

std::string garbageLine(std::size_t length)
{
    std::string garbage;
    // At least 8 bytes: a 3-byte reply becomes 8 garbage bytes, and longer replies repeat the
    // table cyclically to the same length.
    for (std::size_t i = 0; i < std::max<std::size_t>(length, 8); ++i)
        garbage += static_cast<char>(garbageBytes[i % std::size(garbageBytes)]);
    return garbage;
}

} // namespace

ResponsePolicy::Handling ResponsePolicy::handlingOf(TimePoint lineCompleted)
{
    // Only lines completed strictly before the end of the silence are ignored. Ignored lines do
    // not use up pending refusals.
    if (lineCompleted < silentUntil_)
        return Handling::Ignore;
    if (linesToRefuse_ > 0) {
        --linesToRefuse_;
        return Handling::Refuse;
    }
    return Handling::Answer;
}

TimePoint ResponsePolicy::replyTime(TimePoint lineCompleted)
{
    // std::exchange resets the hold-back, so it delays one reply only.
    return lineCompleted + replyDelay_ + std::exchange(nextReplyHeldBack_, Duration{});
}

std::string ResponsePolicy::disguise(std::string reply)
{
    if (repliesToGarble_ == 0)
        return reply;
    --repliesToGarble_;
    // The count drops only for replies that reach disguise(), so lines without a reply never use
    // up garbling.
    return garbageLine(reply.size());
}
