#pragma once

#include "support/FileSizeLimit.h"

#include <QFile>
#include <QString>

#include <memory>
#include <sched.h>
#include <sys/mount.h>

// A full disk for a test: a small tmpfs mounted on `folder` in a mount namespace of this
// process's own, so that nothing outside sees it and nothing keeps it once the process ends.
// Where the process may not mount (not root, or a container without the right to), a limit on
// the size of every file it writes stands in: writes then fail part-way with "File too large"
// instead of "No space left on device".
class SmallFileSystem
{
public:
    SmallFileSystem(const QString& folder, qint64 bytes) : m_folder(QFile::encodeName(folder))
    {
        static const bool ownNamespace =
            ::unshare(CLONE_NEWNS) == 0 &&
            ::mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) == 0;
        const QByteArray options = "size=" + QByteArray::number(bytes);
        m_mounted = ownNamespace &&
                    ::mount("tmpfs", m_folder.constData(), "tmpfs", 0, options.constData()) == 0;
        if (!m_mounted)
            m_limit = std::make_unique<FileSizeLimit>(rlim_t(bytes));
    }
    ~SmallFileSystem()
    {
        if (m_mounted)
            ::umount2(m_folder.constData(), MNT_DETACH);
    }
    SmallFileSystem(const SmallFileSystem&) = delete;
    SmallFileSystem& operator=(const SmallFileSystem&) = delete;

    bool mounted() const { return m_mounted; }
    // what the system says when a write does not fit
    QString reason() const
    {
        return m_mounted ? QStringLiteral("No space left on device")
                         : QStringLiteral("File too large");
    }

private:
    QByteArray m_folder;
    bool m_mounted = false;
    std::unique_ptr<FileSizeLimit> m_limit;
};
