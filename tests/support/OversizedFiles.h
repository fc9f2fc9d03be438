#pragma once

#include "LanguageFile.h"
#include "TLoadSource.h"

#include <QFile>
#include <QRandomGenerator>

// Files far larger than any the program is given, for the tests of its readers' bounds.

// A language file of the texts "T0" to "T161" with the text of `index` replaced by `text`.
inline QByteArray LanguageFileWithText(int index, const QByteArray& text)
{
    QByteArrayList texts;
    for (int k = 0; k < TLoadSource::kUsedTextCount; ++k)
        texts.append(k == index ? text : "T" + QByteArray::number(k));
    return encodeLanguageFile(texts).value_or(QByteArray());
}

// `size` random bytes, the same for the same seed.
inline QByteArray RandomBytes(int size, quint32 seed)
{
    QByteArray bytes(size, '\0');
    QRandomGenerator generator(seed);
    for (char& byte : bytes)
        byte = static_cast<char>(generator.bounded(256));
    return bytes;
}

// Writes `head`, leaves a hole of zero bytes up to offset `tailAt` and writes `tail` there, so
// that a file of gigabytes takes no time and no disk space. False when the file cannot be made.
inline bool WriteWithHole(const QString& path, const QByteArray& head, qint64 tailAt,
                          const QByteArray& tail = {})
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(head) == head.size() &&
           file.resize(tailAt) && file.seek(tailAt) && file.write(tail) == tail.size();
}
