/*
 * Two queues share one terminal. Raw bytes from writeNow() are flushed first, whole or as far as
 * the terminal accepts. Reply parts are then written only as their bytes fall due on the wire
 * clock. transmitDue() does the writing, nextDue() tells the loop when to wake, and blocked_
 * records that the terminal refused bytes, which stops all writing until the next transmitDue().
 */
#include "ReplyTransmitter.h"

#include "PseudoTerminal.h"

#include <algorithm>
#include <string_view>

void ReplyTransmitter::setSplit(std::size_t parts, Duration gap)
{
    // Zero parts is treated as one, so a reply is never dropped.
    splitParts_ = std::max<std::size_t>(parts, 1);
    splitGap_ = gap;
}

void ReplyTransmitter::queueReply(const std::string& reply, TimePoint readyAt)
{
    // There are never more parts than bytes, so no part is empty; an empty reply queues nothing.
    const std::size_t parts = std::min(splitParts_, reply.size());
    std::size_t offset = 0;
    for (std::size_t i = 0; i < parts; ++i) {
        // Spread the remainder over the first parts so their sizes differ by one at most.
        const std::size_t size = reply.size() / parts + (i < reply.size() % parts ? 1 : 0);
        // The first part has no pause. Each later part waits splitGap_ after the wire's last byte,
        // which is what separates the parts.
        parts_.push_back({reply.substr(offset, size), readyAt, i == 0 ? Duration{} : splitGap_});
        offset += size;
    }
}

void ReplyTransmitter::writeNow(const std::string& bytes)
{
    immediate_ += bytes;
    // Immediate bytes go out at once, regardless of the schedule. Leftover bytes wait for the next
    // transmitDue().
    blocked_ = !flushImmediate();
}

void ReplyTransmitter::discardPending()
{
    parts_.clear();
    frontBytesSent_ = 0;
    immediate_.clear();
    immediateSent_ = 0;
    blocked_ = false;
}

void ReplyTransmitter::transmitDue(TimePoint now)
{
    // Pending immediate bytes go first. While they are stuck, no reply byte is written, so raw
    // bytes always precede pending replies.
    blocked_ = !flushImmediate();
    while (!blocked_ && !parts_.empty() && dueByteCount(now) > 0)
        blocked_ = !transmitFrontPart(now);
}

std::optional<TimePoint> ReplyTransmitter::nextDue() const
{
    if (blocked_ || parts_.empty())
        return std::nullopt;
    // The end of the next unsent byte is when it becomes due, which matches the test in
    // dueByteCount().
    return frontPartStart() + wire_.byteTime();
}

bool ReplyTransmitter::flushImmediate()
{
    while (immediateSent_ < immediate_.size()) {
        const std::size_t written =
            terminal_.writeSome(std::string_view(immediate_).substr(immediateSent_));
        if (written == 0)
            return false;
        immediateSent_ += written;
    }
    immediate_.clear();
    immediateSent_ = 0;
    return true;
}

bool ReplyTransmitter::transmitFrontPart(TimePoint now)
{
    const Part& part = parts_.front();
    const std::size_t due = dueByteCount(now);
    const TimePoint start = frontPartStart();
    const std::size_t written =
        terminal_.writeSome(std::string_view(part.bytes).substr(frontBytesSent_, due));
    // The wire clock advances only by the bytes actually written, so bytes the terminal refused
    // are timed from where they really leave.
    wire_.transfer(start, written);
    frontBytesSent_ += written;
    if (frontBytesSent_ == part.bytes.size()) {
        parts_.pop_front();
        frontBytesSent_ = 0;
    }
    // A short write means the terminal is full; the caller marks itself blocked.
    return written == due;
}

// The front part's bytes follow the previous byte on the wire; its first byte also waits for
// the reply to be ready and for the pause that separates split parts.
TimePoint ReplyTransmitter::frontPartStart() const
{
    // Once a part has started, its remaining bytes follow directly, with no further wait for
    // readiness or pause.
    if (frontBytesSent_ > 0)
        return wire_.lastByteEnd();
    const Part& part = parts_.front();
    return std::max(part.readyAt, wire_.lastByteEnd() + part.pauseBefore);
}

std::size_t ReplyTransmitter::dueByteCount(TimePoint now) const
{
    const std::size_t remaining = parts_.front().bytes.size() - frontBytesSent_;
    const Duration byteTime = wire_.byteTime();
    // With a 1 ms byte time, a start at 0 and now at 3.5 ms: the first byte ends at 1 ms, and (3.5
    // - 1) / 1 truncates to 2. So 3 bytes are due, at most the number remaining.
    const TimePoint firstByteEnd = frontPartStart() + byteTime;
    if (now < firstByteEnd)
        return 0;
    // A zero byte time would divide by zero, so every remaining byte is due at once.
    if (byteTime == Duration::zero())
        return remaining;
    const auto alsoDue = static_cast<std::size_t>((now - firstByteEnd) / byteTime);
    return std::min(remaining, 1 + alsoDue);
}
