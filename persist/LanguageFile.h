#pragma once

#include <QByteArrayList>

#include <optional>

// The binary language file, little-endian: a two-byte count field whose low byte N announces
// N - 1 texts (N = 0 announces 255; the high byte is ignored), then per text a 16-bit length L
// and L bytes of 8-bit text in the language's ANSI code page, without terminator. Text k is the
// text of index k.
namespace LanguageFile {
constexpr int kMaxTextCount = 255;
constexpr int kMaxTextLength = 0xFFFF;
} // namespace LanguageFile

struct DecodedLanguageFile
{
    QByteArrayList texts; // the complete entries, in index order
    bool complete = true; // false when the bytes ended before the last announced entry
};
DecodedLanguageFile decodeLanguageFile(const QByteArray& bytes);

// Nothing when there are more than kMaxTextCount texts or a text is longer than kMaxTextLength.
std::optional<QByteArray> encodeLanguageFile(const QByteArrayList& texts);
