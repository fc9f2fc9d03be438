#pragma once

#include <string>

// A symbolic link under a fixed name to the current pseudo-terminal slave, so a client finds
// the port under the same name after every plug-in, as it would a USB serial adapter with a
// stable device name. Only symbolic links are ever replaced or removed, never other files.
class PortLink
{
public:
    PortLink() = default;
    // Removes the link, so no stale name is left behind when the simulator exits.
    ~PortLink();
    PortLink(const PortLink&) = delete;
    PortLink& operator=(const PortLink&) = delete;

    // The link's name; empty while there is none.
    const std::string& path() const { return path_; }
    // Names the link `path` from now on and removes the link at the previous name. Throws
    // std::invalid_argument when something other than a symbolic link is at `path`.
    void rename(const std::string& path);
    // Makes the link point to `target`, replacing a symbolic link at its name; does nothing
    // without a name. Throws like rename(), or std::system_error when creating it fails.
    void create(const std::string& target);
    // Removes the link created last, if it is still there.
    void remove();

private:
    std::string path_;
    bool created_ = false;
};
