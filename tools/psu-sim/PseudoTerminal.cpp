/*
 * Wraps a POSIX pseudo-terminal pair. open() creates the master, unlocks and opens the slave, and
 * records both descriptors and the slave's names. close() releases both descriptors; the
 * constructor and destructor call open() and close(). readAvailable() and writeSome() work on the
 * non-blocking master: one drains everything pending, the other makes a single write and reports
 * how much was accepted.
 */
#include "PseudoTerminal.h"

#include "Text.h"

#include <cerrno>
#include <cstdlib>
#include <fcntl.h>
#include <system_error>
#include <termios.h>
#include <unistd.h>
#include <utility>

namespace {

[[noreturn]] void throwSystemError(const char* what)
{
    throw std::system_error(errno, std::generic_category(), what);
}

void check(int result, const char* what)
{
    if (result < 0)
        throwSystemError(what);
}

void makeRaw(int fd)
{
    termios settings{};
    check(tcgetattr(fd, &settings), "tcgetattr");
    // cfmakeraw() turns off echo, line editing and CR/LF translation, so bytes pass through
    // unchanged in both directions.
    cfmakeraw(&settings);
    check(tcsetattr(fd, TCSANOW, &settings), "tcsetattr");
}

void makeNonBlocking(int fd)
{
    const int flags = fcntl(fd, F_GETFL);
    check(flags, "fcntl");
    check(fcntl(fd, F_SETFL, flags | O_NONBLOCK), "fcntl");
}

// Unlocks the slave of a new master and makes the master raw and non-blocking; returns the
// slave's path.
std::string prepareMaster(int master)
{
    // grantpt() and unlockpt() must come before the slave is opened; a locked slave cannot be
    // opened.
    check(grantpt(master), "grantpt");
    check(unlockpt(master), "unlockpt");
    // ptsname() returns a pointer into static storage, so the path is copied into a std::string on
    // return before anything else can overwrite it.
    const char* slavePath = ptsname(master);
    if (!slavePath)
        throwSystemError("ptsname");
    makeRaw(master);
    makeNonBlocking(master);
    return slavePath;
}

std::string nameBelowDev(std::string_view path)
{
    const std::string_view devPrefix = "/dev/";
    // "/dev/pts/7" becomes "pts/7"; a path without the prefix is returned unchanged.
    if (text::startsWith(path, devPrefix))
        path.remove_prefix(devPrefix.size());
    return std::string(path);
}

} // namespace

PseudoTerminal::PseudoTerminal()
{
    open();
}

PseudoTerminal::~PseudoTerminal()
{
    close();
}

void PseudoTerminal::open()
{
    const int master = posix_openpt(O_RDWR | O_NOCTTY | O_CLOEXEC);
    check(master, "posix_openpt");
    std::string slavePath;
    int slave = -1;
    // If anything after posix_openpt() throws, the master is closed and the exception rethrown.
    // The members are assigned only after every step succeeded, so a failed open() leaves the
    // object's descriptors as they were.
    try {
        slavePath = prepareMaster(master);
        slave = ::open(slavePath.c_str(), O_RDWR | O_NOCTTY | O_CLOEXEC);
        check(slave, "open pty slave");
    } catch (...) {
        ::close(master);
        throw;
    }
    master_ = master;
    slave_ = slave;
    slavePath_ = std::move(slavePath);
    portName_ = nameBelowDev(slavePath_);
}

void PseudoTerminal::close()
{
    if (!isOpen())
        return;
    ::close(slave_);
    ::close(master_);
    // Resetting to -1 makes isOpen() false, so the destructor after an explicit close() does
    // nothing.
    slave_ = -1;
    master_ = -1;
}

std::string PseudoTerminal::readAvailable()
{
    std::string bytes;
    char buffer[4096];
    for (;;) {
        // Reads in 4096-byte chunks until the terminal has nothing more, so one call drains
        // everything written so far.
        const ssize_t count = read(master_, buffer, sizeof buffer);
        if (count > 0) {
            bytes.append(buffer, static_cast<std::size_t>(count));
        } else if (count == 0 || errno == EAGAIN) {
            return bytes;
        } else if (errno != EINTR) {
            throwSystemError("read pty");
        }
    }
}

std::size_t PseudoTerminal::writeSome(std::string_view bytes)
{
    for (;;) {
        // A single write() may take only part of the bytes; the caller keeps track of the rest.
        // EINTR retries, and EAGAIN reports 0 instead of throwing.
        const ssize_t count = write(master_, bytes.data(), bytes.size());
        if (count >= 0)
            return static_cast<std::size_t>(count);
        if (errno == EAGAIN)
            return 0;
        if (errno != EINTR)
            throwSystemError("write pty");
    }
}
