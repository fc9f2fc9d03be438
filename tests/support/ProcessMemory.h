#pragma once

#include <QFile>

#include <unistd.h>

// The resident size of this process now, in bytes (0 where /proc cannot be read).
inline qint64 ResidentBytes()
{
    QFile statm(QStringLiteral("/proc/self/statm"));
    if (!statm.open(QIODevice::ReadOnly))
        return 0;
    return statm.readAll().split(' ').value(1).toLongLong() * sysconf(_SC_PAGESIZE);
}
