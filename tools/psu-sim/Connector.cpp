#include "Connector.h"

#include "PseudoTerminal.h"

#include <stdexcept>

std::string Connector::portName() const
{
    return link_.path().empty() ? terminal_.portName() : link_.path();
}

bool Connector::pluggedIn() const
{
    return terminal_.isOpen();
}

void Connector::setLink(const std::string& path)
{
    link_.rename(path);
    if (pluggedIn())
        link_.create(terminal_.slavePath());
}

// The link goes first, so a client that sees the hang-up no longer finds the name.
void Connector::unplug()
{
    if (!pluggedIn())
        throw std::logic_error("already unplugged");
    link_.remove();
    terminal_.close();
}

// A client may open the link as soon as it reappears, so the terminal has to be ready first.
// Without the link the device would be unreachable: a failure to restore it unplugs again.
void Connector::plug()
{
    if (pluggedIn())
        throw std::logic_error("already plugged in");
    terminal_.open();
    try {
        link_.create(terminal_.slavePath());
    } catch (...) {
        terminal_.close();
        throw;
    }
}
