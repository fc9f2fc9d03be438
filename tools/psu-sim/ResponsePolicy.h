#pragma once

#include "Clock.h"

#include <string>

// Decides how the instrument answers each completed command line: normally, with a refusal,
// or not at all, when the reply goes out, and whether it is garbled on the way.
class ResponsePolicy
{
public:
    enum class Handling
    {
        Answer,
        Refuse,
        Ignore
    };

    void setReplyDelay(Duration delay) { replyDelay_ = delay; }
    void refuseNext(long lines) { linesToRefuse_ = lines; }
    void silenceUntil(TimePoint end) { silentUntil_ = end; }
    void garbleNext(long replies) { repliesToGarble_ = replies; }
    // The next reply goes out `extra` later than it normally would, once.
    void holdBackNextReply(Duration extra) { nextReplyHeldBack_ = extra; }

    // Consumes one pending refusal when the line is refused.
    Handling handlingOf(TimePoint lineCompleted);
    // Called once per reply; consumes a pending hold-back.
    TimePoint replyTime(TimePoint lineCompleted);
    // Returns the reply as it leaves the instrument: unchanged, or a garbage line of similar
    // length while garbling is pending. Neither contains the line feed.
    std::string disguise(std::string reply);

private:
    Duration replyDelay_{};
    long linesToRefuse_ = 0;
    TimePoint silentUntil_{};
    long repliesToGarble_ = 0;
    Duration nextReplyHeldBack_{};
};
