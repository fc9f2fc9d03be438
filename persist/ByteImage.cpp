/*
 * The writer appends little-endian fields to one growing byte array. The reader moves a position
 * through its own byte array, and take() hands out each field's start. After one read falls short,
 * every later read fails too and yields zero or empty, so a single ok() covers a group.
 */
#include "ByteImage.h"

#include <QtEndian>

#include <cstring>

void ByteWriter::putInt32(qint32 value)
{
    char raw[4];
    qToLittleEndian<qint32>(value, raw);
    m_bytes.append(raw, sizeof raw);
}

void ByteWriter::putDouble(double value)
{
    quint64 bits = 0;
    // The double is stored as its raw bit pattern, reordered like a 64-bit integer.
    static_assert(sizeof bits == sizeof value, "IEEE 754 binary64 expected");
    std::memcpy(&bits, &value, sizeof bits);
    char raw[8];
    qToLittleEndian<quint64>(bits, raw);
    m_bytes.append(raw, sizeof raw);
}

void ByteWriter::putFixedText(const QByteArray& text, int size)
{
    const QByteArray cut = text.left(size);
    m_bytes.append(cut);
    // A longer text is cut and a shorter one zero-padded: "AB" in a 5-byte slot gives A, B, 0, 0,
    // 0.
    putZeros(size - cut.size());
}

void ByteWriter::putTerminatedText(const QByteArray& text, int size)
{
    // Cutting to size - 1 leaves at least one zero: "ABCDE" in a 4-byte slot gives A, B, C, 0.
    putFixedText(text.left(size - 1), size);
}

void ByteWriter::putZeros(int count)
{
    m_bytes.append(count, '\0');
}

void ByteWriter::putBytes(const QByteArray& bytes)
{
    m_bytes.append(bytes);
}

const char* ByteReader::take(int count)
{
    if (m_short || count < 0 || count > remaining()) {
        m_short = true;
        // Putting the position at the end makes remaining() zero. m_short stays set, so no later
        // read succeeds. A negative count also counts as short.
        m_position = m_bytes.size();
        return nullptr;
    }
    const char* field = m_bytes.constData() + m_position;
    m_position += count;
    return field;
}

qint32 ByteReader::int32()
{
    const char* field = take(4);
    return field ? qFromLittleEndian<qint32>(field) : 0;
}

double ByteReader::float64()
{
    const char* field = take(8);
    if (!field)
        return 0;
    const quint64 bits = qFromLittleEndian<quint64>(field);
    double value = 0;
    std::memcpy(&value, &bits, sizeof value);
    return value;
}

QByteArray ByteReader::fixedText(int size)
{
    const char* field = take(size);
    if (!field)
        return {};
    const void* zero = std::memchr(field, 0, static_cast<size_t>(size));
    // A slot holding A, B, 0, C gives "AB"; with no zero byte all size bytes are returned.
    const int length = zero ? static_cast<int>(static_cast<const char*>(zero) - field) : size;
    return QByteArray(field, length);
}

QByteArray ByteReader::bytes(int count)
{
    const char* field = take(count);
    return field ? QByteArray(field, count) : QByteArray();
}

void ByteReader::skip(int count)
{
    take(count);
}
