#pragma once

#include "PortLink.h"

#include <string>

class PseudoTerminal;

// The instrument's serial connector as a client sees it: the pseudo-terminal, reached under a
// fixed link name when one is set. Unplugging closes the terminal, so a client that has the
// port open gets a hang-up, as if a USB serial adapter were pulled out; plugging in opens a new
// terminal and puts the link back under the same name.
class Connector
{
public:
    explicit Connector(PseudoTerminal& terminal) : terminal_(terminal) {}

    // What a client opens: the link's name when there is one, otherwise the terminal's name.
    std::string portName() const;
    bool pluggedIn() const;

    // Links `path` to the terminal, at once when plugged in, otherwise at the next plug-in;
    // a link under another name goes away. Throws as PortLink does.
    void setLink(const std::string& path);
    // Both throw std::logic_error when the connector is already in that state; plug() throws
    // std::system_error when no terminal can be opened.
    void unplug();
    void plug();

private:
    PseudoTerminal& terminal_;
    PortLink link_;
};
