/*
 * Declares ControlCommands, which owns none of the parts it drives: Targets bundles references to
 * them, and every object referred to must outlive the ControlCommands. execute is the only public
 * entry. Each control command has a private member of the common Handler shape, which handlerFor
 * picks by name.
 */
#pragma once

#include "Clock.h"

#include <optional>
#include <string>
#include <string_view>

class CommandLog;
class Connector;
class Dialect;
class ExtraLine;
class LineReceiver;
class PowerSupply;
class ReplyTransmitter;
class ResponsePolicy;
class SurplusLines;

// Applies the harness's control lines ("delay 50", "refuse 2", ...) to the simulator's parts.
class ControlCommands
{
public:
    // Holds only references and is copied into targets_, so copying it never copies a part.
    struct Targets
    {
        PowerSupply& supply;
        Dialect& dialect;
        ResponsePolicy& policy;
        LineReceiver& receiver;
        ReplyTransmitter& transmitter;
        CommandLog& log;
        ExtraLine& extraLine;
        SurplusLines& surplusLines;
        Connector& connector;
    };

    explicit ControlCommands(const Targets& targets) : targets_(targets) {}

    // Applies `line` at time `now`; returns the reason when it was rejected.
    std::optional<std::string> execute(std::string_view line, TimePoint now);

private:
    using Handler = void (ControlCommands::*)(std::string_view arguments, TimePoint now);
    // Static because the name-to-member table does not depend on any instance; returns nullptr for
    // an unknown name.
    static Handler handlerFor(std::string_view name);

    void delay(std::string_view arguments, TimePoint now);
    void baud(std::string_view arguments, TimePoint now);
    void refuse(std::string_view arguments, TimePoint now);
    void silence(std::string_view arguments, TimePoint now);
    void split(std::string_view arguments, TimePoint now);
    void garble(std::string_view arguments, TimePoint now);
    void send(std::string_view arguments, TimePoint now);
    void flood(std::string_view arguments, TimePoint now);
    void load(std::string_view arguments, TimePoint now);
    void output(std::string_view arguments, TimePoint now);
    void eol(std::string_view arguments, TimePoint now);
    void errors(std::string_view arguments, TimePoint now);
    void idn(std::string_view arguments, TimePoint now);
    void log(std::string_view arguments, TimePoint now);
    void extra(std::string_view arguments, TimePoint now);
    void late(std::string_view arguments, TimePoint now);
    void echo(std::string_view arguments, TimePoint now);
    void empty(std::string_view arguments, TimePoint now);
    void link(std::string_view arguments, TimePoint now);
    void unplug(std::string_view arguments, TimePoint now);
    void plug(std::string_view arguments, TimePoint now);

    // Throws std::logic_error when the connector is unplugged; used by the commands that write
    // bytes at once.
    void requirePluggedIn() const;

    Targets targets_;
};
