/*
 * Keeps one symbolic link, under a name set by rename(), pointing at the terminal made by
 * create(). The destructor and remove() delete it again. Every replace or delete first checks that
 * whatever sits at the name is a symbolic link.
 */
#include "PortLink.h"

#include <cerrno>
#include <stdexcept>
#include <sys/stat.h>
#include <system_error>
#include <unistd.h>

namespace {

bool isSymbolicLink(const std::string& path)
{
    struct stat status
    {
    };
    // lstat() looks at the link itself rather than its target, so a dangling link still counts as
    // a link.
    return lstat(path.c_str(), &status) == 0 && S_ISLNK(status.st_mode);
}

// Any other trouble with the path (a missing folder, no permission) makes symlink() fail.
void requireReplaceable(const std::string& path)
{
    if (access(path.c_str(), F_OK) == 0 && !isSymbolicLink(path))
        throw std::invalid_argument(path + " exists and is not a symbolic link");
}

} // namespace

PortLink::~PortLink()
{
    remove();
}

void PortLink::rename(const std::string& path)
{
    requireReplaceable(path);
    // The link at the old name goes before the name changes. Otherwise it would be left behind,
    // because later calls only know the new name.
    remove();
    path_ = path;
}

void PortLink::create(const std::string& target)
{
    if (path_.empty())
        return;
    requireReplaceable(path_);
    // symlink() fails when the name is taken, so an old link is unlinked first. ENOENT only means
    // nothing was there yet.
    if (unlink(path_.c_str()) < 0 && errno != ENOENT)
        throw std::system_error(errno, std::generic_category(), path_);
    if (symlink(target.c_str(), path_.c_str()) < 0)
        throw std::system_error(errno, std::generic_category(), path_);
    created_ = true;
}

void PortLink::remove()
{
    // The name is checked again, so a non-link put at the name since create() is left alone.
    // created_ is cleared in every case, so a second call does nothing.
    if (created_ && isSymbolicLink(path_))
        unlink(path_.c_str());
    created_ = false;
}
