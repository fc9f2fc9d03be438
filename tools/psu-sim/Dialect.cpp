/*
 * Maps the eol and errors control words onto the dialect's settings and formats error-queue lines
 * in the chosen wording. Each setter throws before assigning, so an invalid word leaves the
 * setting as it was.
 */
#include "Dialect.h"

#include <stdexcept>

void Dialect::setLineEnd(std::string_view name)
{
    if (name == "lf")
        lineEnd_ = "\n";
    else if (name == "crlf")
        lineEnd_ = "\r\n";
    else
        throw std::invalid_argument("line end must be lf or crlf, got '" + std::string(name) + "'");
}

void Dialect::setErrorWording(std::string_view name)
{
    if (name == "scpi")
        errorWording_ = ErrorWording::Scpi;
    else if (name == "plus")
        errorWording_ = ErrorWording::Plus;
    else if (name == "unquoted")
        errorWording_ = ErrorWording::Unquoted;
    else if (name == "text")
        errorWording_ = ErrorWording::Text;
    else
        throw std::invalid_argument("wording must be scpi, plus, unquoted or text, got '" +
                                    std::string(name) + "'");
}

// Code -100 with "Command error" gives -100,"Command error" under Scpi and Plus, because Plus adds
// "+" only to codes of 0 and above, as in +0.
std::string Dialect::errorLine(int code, std::string_view message) const
{
    const std::string number = std::to_string(code);
    switch (errorWording_) {
    case ErrorWording::Scpi:
        return number + ",\"" + std::string(message) + '"';
    case ErrorWording::Plus:
        return (code >= 0 ? "+" : "") + number + ",\"" + std::string(message) + '"';
    case ErrorWording::Unquoted:
        return number + ',' + std::string(message);
    case ErrorWording::Text:
        // Text and any unlisted value fall out of the switch and return the bare message.
        break;
    }
    return std::string(message);
}
