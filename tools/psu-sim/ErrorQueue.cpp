/*
 * Queues errors oldest first up to capacity and words each one through the dialect only when it is
 * popped.
 */
#include "ErrorQueue.h"

#include "Dialect.h"

void ErrorQueue::push(const ScpiError& error)
{
    // When the queue is full the newest error is dropped, and the older entries stay.
    if (entries_.size() < capacity)
        entries_.push_back(error);
}

std::string ErrorQueue::pop()
{
    if (entries_.empty())
        return dialect_.errorLine(0, "No error");
    const ScpiError entry = entries_.front();
    entries_.pop_front();
    return dialect_.errorLine(entry.code(), entry.what());
}
