#pragma once

#include <grp.h>
#include <unistd.h>

#include <vector>

// While it lives, a process that runs as root acts as the unprivileged user and group "nobody",
// without root's other groups, so that the permissions of files and folders hold for it as they
// do for an operator. Tests run as root; a folder that may not be written to is such a folder
// only for another user.
class Unprivileged
{
public:
    static constexpr uid_t kNobody = 65534;

    Unprivileged() : m_root(geteuid() == 0)
    {
        if (!m_root)
            return;
        m_groups.resize(static_cast<size_t>(getgroups(0, nullptr)));
        getgroups(static_cast<int>(m_groups.size()), m_groups.data());
        m_root = setgroups(0, nullptr) == 0 && setegid(kNobody) == 0 && seteuid(kNobody) == 0;
    }
    ~Unprivileged()
    {
        // the test cannot go on without its own rights
        if (m_root && (seteuid(0) != 0 || setegid(0) != 0 ||
                       setgroups(m_groups.size(), m_groups.data()) != 0))
            _exit(1);
    }
    Unprivileged(const Unprivileged&) = delete;
    Unprivileged& operator=(const Unprivileged&) = delete;

private:
    bool m_root;
    std::vector<gid_t> m_groups;
};
