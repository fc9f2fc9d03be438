/*
 * A language file is a 16-bit count field followed by texts, each a 16-bit length and its bytes.
 * Decoding stops at the announced count or at the first short read. Encoding refuses too many or
 * too long texts.
 */
#include "LanguageFile.h"

#include "ByteImage.h"

#include <QtEndian>

#include <algorithm>

namespace {

quint16 readUInt16(ByteReader& reader)
{
    const QByteArray field = reader.bytes(2);
    return reader.ok() ? qFromLittleEndian<quint16>(field.constData()) : 0;
}

QByteArray uint16Bytes(quint16 value)
{
    char raw[2];
    qToLittleEndian<quint16>(value, raw);
    return QByteArray(raw, sizeof raw);
}

int announcedTextCount(quint8 countByte)
{
    // Only the low byte of the count field counts and holds the count plus one: byte 1 announces
    // no texts, byte 5 four, byte 0 the maximum.
    return countByte == 0 ? LanguageFile::kMaxTextCount : countByte - 1;
}

} // namespace

DecodedLanguageFile decodeLanguageFile(const QByteArray& bytes)
{
    DecodedLanguageFile decoded;
    ByteReader reader(bytes);
    const quint16 countField = readUInt16(reader);
    const int announced = announcedTextCount(static_cast<quint8>(countField & 0xFF));
    while (reader.ok() && decoded.texts.size() < announced) {
        const quint16 length = readUInt16(reader);
        const QByteArray text = reader.bytes(length);
        // A text cut short by the end of the data is not kept, so texts holds only whole ones and
        // the loop ends.
        if (reader.ok())
            decoded.texts.append(text);
    }
    // False when the data ended before every announced text was read; bytes after the last text
    // are not looked at.
    decoded.complete = reader.ok();
    return decoded;
}

std::optional<QByteArray> encodeLanguageFile(const QByteArrayList& texts)
{
    const bool tooLong = std::any_of(texts.begin(), texts.end(), [](const QByteArray& text) {
        return text.size() > LanguageFile::kMaxTextLength;
    });
    if (texts.size() > LanguageFile::kMaxTextCount || tooLong)
        return std::nullopt;

    ByteWriter writer;
    // N = count + 1 in the low byte; 255 texts wrap to N = 0
    writer.putBytes(uint16Bytes(static_cast<quint8>(texts.size() + 1)));
    for (const QByteArray& text : texts) {
        // Each text gets its byte count and then its bytes, with no terminator, as
        // decodeLanguageFile reads them.
        writer.putBytes(uint16Bytes(static_cast<quint16>(text.size())));
        writer.putBytes(text);
    }
    return writer.bytes();
}
