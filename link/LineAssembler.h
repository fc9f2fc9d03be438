#pragma once

#include <QByteArray>

#include <optional>

// Cuts received bytes into reply lines at the line feed. NUL bytes are discarded (as the serial
// driver of the instrument's link does), and a carriage return right before the line feed is
// taken off with it: many instruments end their lines with CR LF, and "1\r" is not "1".
//
// The buffer is bounded: a device that never sends a line feed must not make it grow without
// limit. When more than kLimit bytes pile up without a line feed they are dropped, and so is
// everything up to the next line feed, so the reader resynchronises on the line after it.
class LineAssembler
{
public:
    static constexpr int kLimit = 4096;

    void append(const QByteArray& bytes);
    // the oldest complete line, without its line feed (and a carriage return before it)
    std::optional<QByteArray> takeLine();
    // Drops the empty lines (nothing before the line feed but perhaps a carriage return) at the
    // front of what has been received; returns how many there were.
    int dropEmptyLines();
    // Whether more than line ends has been received after the lines taken: a complete line, or
    // the start of one with something other than spaces and control characters in it.
    bool holdsMore() const;

    // drops the complete lines and the partial line held
    void clear();

    const QByteArray& buffer() const { return m_buffer; }
    bool isDiscarding() const { return m_discarding; }

private:
    void appendWithinLimit(const QByteArray& bytes);

    QByteArray m_buffer;
    bool m_discarding = false;
};
