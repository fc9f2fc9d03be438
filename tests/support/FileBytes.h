#pragma once

#include <QByteArray>
#include <QFile>
#include <QString>

// A file's whole content for comparisons; "(missing)" when it cannot be read, so that a missing
// file never passes for an empty one.
inline QByteArray ReadFile(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("(missing)");
}

// Writes `bytes` as the file's whole content; true when all of them were written.
inline bool WriteFile(const QString& path, const QByteArray& bytes)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
}
