/*
 * Runs the simulated instrument in one thread. run() loops until a termination signal arrives.
 * Each pass waits in ppoll() for terminal input, control input, a signal, or the next timed event.
 * It then hands finished command lines through the policy and the interpreter, and writes due
 * reply bytes. The receiver and transmitter timelines supply the deadlines; the control commands
 * reach the same components through references given at construction.
 */
#include "Simulator.h"

#include "ScpiError.h"
#include "TerminationSignals.h"
#include "Text.h"

#include <algorithm>
#include <cerrno>
#include <poll.h>
#include <system_error>

namespace {

std::optional<TimePoint> earliest(std::optional<TimePoint> a, std::optional<TimePoint> b)
{
    if (a && b)
        return std::min(*a, *b);
    return a ? a : b;
}

timespec timeoutUntil(TimePoint deadline)
{
    // A deadline already passed gives a zero timeout, so ppoll() returns at once.
    const auto remaining = std::max(deadline - Clock::now(), Clock::duration::zero());
    const auto seconds = std::chrono::duration_cast<std::chrono::seconds>(remaining);
    // 1.25 s remaining gives {1, 250000000}.
    return {static_cast<time_t>(seconds.count()),
            static_cast<long>(std::chrono::nanoseconds(remaining - seconds).count())};
}

} // namespace

Simulator::Simulator()
    : start_(Clock::now()), connector_(terminal_), interpreter_(supply_, dialect_),
      transmitter_(terminal_), log_(start_),
      controlCommands_({supply_, dialect_, policy_, receiver_, transmitter_, log_, extraLine_,
                        surplusLines_, connector_})
{
}

std::optional<std::string> Simulator::applySettings(const std::vector<std::string>& controlLines)
{
    for (const std::string& line : controlLines)
        if (auto error = controlCommands_.execute(line, Clock::now()))
            return error;
    return std::nullopt;
}

void Simulator::run(const TerminationSignals& signals)
{
    // Answering comes before transmitting, so a reply due at once can go out in the same pass.
    while (!signals.received()) {
        waitForEvents(signals);
        answerCompletedLines();
        transmitter_.transmitDue(Clock::now());
    }
}

void Simulator::waitForEvents(const TerminationSignals& signals)
{
    // While unplugged the master descriptor is -1, which ppoll() skips; after plugging in it is
    // a new one, so the set is built afresh on every pass.
    const short terminalEvents = POLLIN | (transmitter_.blocked() ? POLLOUT : 0);
    pollfd fds[] = {{terminal_.masterFd(), terminalEvents, 0}, {control_.inputFd(), POLLIN, 0}};
    const auto deadline = nextDeadline();
    // Without a deadline the timeout pointer is null and ppoll() waits until a descriptor or
    // signal wakes it.
    const timespec timeout = deadline ? timeoutUntil(*deadline) : timespec{};
    // ppoll() uses signals.waitMask() only while waiting. EINTR returns without touching any
    // descriptor, and run() then rechecks signals.received().
    if (ppoll(fds, 2, deadline ? &timeout : nullptr, signals.waitMask()) < 0) {
        if (errno == EINTR)
            return;
        throw std::system_error(errno, std::generic_category(), "ppoll");
    }
    // An error or invalid descriptor on the terminal ends the simulator with a system_error.
    if (fds[0].revents & (POLLERR | POLLNVAL))
        throw std::system_error(EIO, std::generic_category(), "pseudo-terminal failed");
    if (fds[0].revents & POLLIN)
        receiver_.receive(terminal_.readAvailable(), Clock::now());
    if (fds[1].revents)
        handleControlInput();
}

std::optional<TimePoint> Simulator::nextDeadline() const
{
    return earliest(receiver_.nextCompletion(), transmitter_.nextDue());
}

void Simulator::handleControlInput()
{
    for (const std::string& line : control_.readLines()) {
        const auto error = controlCommands_.execute(line, Clock::now());
        // Each control line gets one answer line: "ok" with the line echoed back, or "error" with
        // the message.
        ControlChannel::writeLine(error ? "error " + *error : "ok " + line);
    }
}

void Simulator::answerCompletedLines()
{
    // Takes every line due by now, in order, before any transmitting.
    while (const auto line = receiver_.takeCompleted(Clock::now()))
        answer(*line);
}

void Simulator::answer(const ReceivedLine& line)
{
    // Every line is logged, including blank and ignored ones.
    log_.record(line.completedAt, line.text);
    if (text::trim(line.text).empty())
        return;
    // The echo is queued ready at the completion time, ahead of any reply, even when the line
    // itself is then ignored.
    if (const auto echo = surplusLines_.echoOf(line.text))
        transmitter_.queueReply(*echo + dialect_.lineEnd(), line.completedAt);

    std::optional<std::string> reply;
    switch (policy_.handlingOf(line.completedAt)) {
    case ResponsePolicy::Handling::Ignore:
        return;
    case ResponsePolicy::Handling::Refuse: {
        const ScpiError refusal = ScpiError::commandError();
        // A refused line is not executed; the client receives the dialect's error line in place of
        // a reply.
        reply = dialect_.errorLine(refusal.code(), refusal.what());
        break;
    }
    case ResponsePolicy::Handling::Answer:
        reply = interpreter_.execute(line.text);
        break;
    }
    // Lines without a reply, such as settings only, skip the extra line and the empty line, and
    // are not counted by extraLine_.
    if (!reply)
        return;
    // Garbling affects only the reply text; the line ends and the extra line are added afterwards.
    std::string bytes = policy_.disguise(*reply) + dialect_.lineEnd();
    if (const auto extra = extraLine_.follow(line.text))
        bytes += *extra + dialect_.lineEnd();
    if (surplusLines_.emptyLineBehindReply())
        bytes += dialect_.lineEnd();
    // All bytes are queued as one reply, so without splitting they leave together. replyTime() is
    // called once here, which uses up a pending hold-back.
    transmitter_.queueReply(bytes, policy_.replyTime(line.completedAt));
}
