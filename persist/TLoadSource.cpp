#include "TLoadSource.h"

#include "LanguageFile.h"
#include "LanguageIndex.h"

#include <QFile>
#include <QFileInfo>
#include <QTextCodec>

namespace {

// The first `maxSize` bytes of a file, or all of a shorter one; nothing when it cannot be opened
// or is no regular file (opening a named pipe would wait for a writer, and the start with it).
QByteArray readHead(const QString& path, qint64 maxSize)
{
    QFile file(path);
    if (!QFileInfo(file).isFile() || !file.open(QIODevice::ReadOnly))
        return {};
    return file.read(qMin(file.size(), maxSize));
}

} // namespace

TLoadSource::TLoadSource(const QString& programDir, quint16 languageId)
    : m_programDir(programDir), m_languageId(languageIdText(languageId)),
      m_codePage(ansiCodePage(languageId))
{
    m_languageFileName = FindLanguageFile();
}

QString TLoadSource::FindLanguageFile()
{
    const QString name = nameForLanguage();
    m_found = !name.isEmpty() && QFileInfo(m_programDir.filePath(name)).isFile();
    return name;
}

QString TLoadSource::nameForLanguage() const
{
    const QByteArray index = readHead(m_programDir.filePath(QString::fromLatin1(kIndexFileName)),
                                      LanguageIndex::kMaxSize);
    return findLanguageFileName(index, m_languageId.toLatin1(), m_codePage);
}

void TLoadSource::LoadTexts()
{
    const QString name = m_found ? m_languageFileName : QString::fromLatin1(kFallbackFileName);
    m_texts = decodeLanguageFile(readHead(m_programDir.filePath(name), kMaxLanguageFileSize)).texts;
}

std::optional<QByteArray> TLoadSource::GetText(int index) const
{
    if (index < 0 || index >= m_texts.size())
        return std::nullopt;
    return m_texts.at(index);
}

std::optional<QString> TLoadSource::text(int index) const
{
    const std::optional<QByteArray> raw = GetText(index);
    if (!raw)
        return std::nullopt;
    return m_codePage->toUnicode(*raw).left(kMaxShownTextLength);
}
