#pragma once

#include <QByteArray>
#include <QString>

class QTextCodec;

// The language index "CountryName.Txt": plain text, one entry per line, lines ended by CR LF or
// LF. Columns 1 to 6 hold a language id ("0x" and four upper-case hexadecimal digits), column 7
// one separator that is not read, and the rest of the line the name of the language file.
namespace LanguageIndex {
// Lines are read up to this length; the rest of a longer line is skipped.
constexpr int kMaxLineLength = 255;
// The most of an index that is read: one line of the longest length read, with CR LF, for every
// one of the 65,536 language ids. A real index is a few hundred bytes; the bound keeps a huge or
// endless file from stalling the start.
constexpr qint64 kMaxSize = qint64(0x10000) * (kMaxLineLength + 2);
} // namespace LanguageIndex

// The file name on the first line of `index` whose id is exactly `languageId`, converted from
// `codePage`; an empty text when no line has that id.
QString findLanguageFileName(const QByteArray& index, const QByteArray& languageId,
                             QTextCodec* codePage);
