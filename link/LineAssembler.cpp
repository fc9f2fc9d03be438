/*
 * Turns received chunks into reply lines. append strips NUL bytes, finishes any discard still
 * running and keeps the buffer within kLimit; takeLine and dropEmptyLines then consume lines from
 * its front. m_discarding carries over between appends, so an overlong line is skipped until its
 * line feed arrives, even if that comes in a later chunk.
 */
#include "LineAssembler.h"

#include <algorithm>

void LineAssembler::append(const QByteArray& bytes)
{
    QByteArray data = bytes;
    data.replace('\0', QByteArray());
    // While discarding, the bytes up to and including the next line feed still belong to the
    // overlong line; a chunk with no line feed is dropped whole, and discarding goes on.
    if (m_discarding) {
        const int lineFeed = data.indexOf('\n');
        if (lineFeed < 0)
            return;
        data.remove(0, lineFeed + 1);
        m_discarding = false;
    }
    appendWithinLimit(data);
}

void LineAssembler::appendWithinLimit(const QByteArray& bytes)
{
    m_buffer.append(bytes);
    // partialStart is the index just after the last line feed, or 0 when there is none: buffer
    // "A\nBC" gives 2, so the partial line is "BC".
    const int partialStart = m_buffer.lastIndexOf('\n') + 1;
    if (m_buffer.size() - partialStart > kLimit) {
        m_buffer.truncate(partialStart);
        m_discarding = true;
    }
    // Complete lines wait here one per receive event; a device that floods lines would pile
    // them up, so the oldest are dropped beyond the limit.
    while (m_buffer.size() > kLimit)
        m_buffer.remove(0, m_buffer.indexOf('\n') + 1);
}

std::optional<QByteArray> LineAssembler::takeLine()
{
    const int lineFeed = m_buffer.indexOf('\n');
    if (lineFeed < 0)
        return std::nullopt;
    const bool carriageReturn = lineFeed > 0 && m_buffer.at(lineFeed - 1) == '\r';
    QByteArray line = m_buffer.left(carriageReturn ? lineFeed - 1 : lineFeed);
    m_buffer.remove(0, lineFeed + 1);
    return line;
}

int LineAssembler::dropEmptyLines()
{
    int dropped = 0;
    // A lone "\r" whose line feed has not arrived yet stays, since both bytes are needed to match
    // "\r\n".
    while (m_buffer.startsWith('\n') || m_buffer.startsWith("\r\n")) {
        m_buffer.remove(0, m_buffer.indexOf('\n') + 1);
        ++dropped;
    }
    return dropped;
}

bool LineAssembler::holdsMore() const
{
    return m_buffer.contains('\n') ||
           std::any_of(m_buffer.cbegin(), m_buffer.cend(), [](char c) { return quint8(c) > 32; });
}

void LineAssembler::clear()
{
    m_buffer.clear();
    m_discarding = false;
}
