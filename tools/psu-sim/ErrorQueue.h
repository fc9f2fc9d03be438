#pragma once

#include "ScpiError.h"

#include <deque>
#include <string>

class Dialect;

// The instrument's error queue, read oldest first through SYST:ERR?.
class ErrorQueue
{
public:
    explicit ErrorQueue(const Dialect& dialect) : dialect_(dialect) {}

    void push(const ScpiError& error);
    // Removes and returns the oldest entry, or the no-error line when the queue is empty, both
    // worded as the dialect words them.
    std::string pop();
    void clear() { entries_.clear(); }

private:
    // Bounded like an instrument's queue, so a client that never reads it costs no memory;
    // errors beyond the bound are dropped.
    static constexpr std::size_t capacity = 20;

    const Dialect& dialect_;
    std::deque<ScpiError> entries_;
};
