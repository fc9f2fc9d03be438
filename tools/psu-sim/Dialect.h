#pragma once

#include <string>
#include <string_view>

// How the simulated instrument words what it sends: the end of its lines and the wording of its
// error-queue lines. Real supplies differ in both, and a client has to understand each.
class Dialect
{
public:
    enum class ErrorWording
    {
        Scpi,     // 0,"No error"    -100,"Command error"
        Plus,     // +0,"No error"   -100,"Command error"
        Unquoted, // 0,No error      -100,Command error
        Text      // No error        Command error
    };

    // "lf" or "crlf"; throws std::invalid_argument for anything else.
    void setLineEnd(std::string_view name);
    // "scpi", "plus", "unquoted" or "text"; throws std::invalid_argument for anything else.
    void setErrorWording(std::string_view name);

    const std::string& lineEnd() const { return lineEnd_; }
    // The error-queue line for an error `code` with its `message`, without the line end.
    std::string errorLine(int code, std::string_view message) const;

private:
    std::string lineEnd_ = "\n";
    ErrorWording errorWording_ = ErrorWording::Scpi;
};
