#pragma once

#include <stdexcept>
#include <string>

// A refused command part, as it is reported through SYST:ERR? (worded by the Dialect).
class ScpiError : public std::runtime_error
{
public:
    static ScpiError commandError() { return {-100, "Command error"}; }
    static ScpiError invalidValue() { return {-224, "Invalid parameter value"}; }
    static ScpiError valueTooLarge() { return {-222, "Data out of range, value too large"}; }
    static ScpiError valueTooSmall() { return {-222, "Data out of range, value too small"}; }

    int code() const { return code_; }

private:
    ScpiError(int code, const char* message) : std::runtime_error(message), code_(code) {}

    int code_;
};
