#pragma once

#include <QByteArray>
#include <QHash>

// How quickly the instrument has answered each kind of command, to recognise a line that comes
// too soon to be the reply to the command just written. A command's kind is its header, its
// text up to the first space ("VOLT", "MEAS:ALL?\n").
//
// An instrument takes about the same time for each command of a kind: the wire time of command
// and reply at its baud rate, and its own processing. A line that completes in less than
// kTooSoonShare of the shortest time seen for the kind cannot be the reply: it was on its way
// before the command could have been answered (a late or repeated line of an earlier exchange).
// The share lies above one half on purpose: when a stray line is taken for a reply, the real
// reply then arrives within the other part of the instrument's time after the next command, so
// one of the two is always judged too soon.
//
// A kind is judged only after kMinSamples replies, and only when its shortest time is at least
// kMinJudgedNs: quicker links are within the machine's own scheduling jitter, and a short first
// time seen under load would make every later reply look early.
class ReplyTimes
{
public:
    static constexpr double kTooSoonShare = 0.6;
    static constexpr int kMinSamples = 16;
    static constexpr qint64 kMinJudgedNs = 10'000'000;

    // Forgets every kind (a new connection may reach another instrument).
    void clear() { m_kinds.clear(); }
    // A reply to `command` completed `elapsedNs` after the command was written.
    void record(const QByteArray& command, qint64 elapsedNs);
    // The same for a reply known to be in step (the first after the line settled). Had it been
    // judged too soon, the times are stale (the instrument got quicker, or the first times were
    // taken on a busy machine): all are forgotten and learnt anew from this one.
    void recordInStep(const QByteArray& command, qint64 elapsedNs);
    // Whether a line completing `elapsedNs` after `command` was written came too soon for it.
    bool tooSoon(const QByteArray& command, qint64 elapsedNs) const;

private:
    struct Kind
    {
        qint64 shortestNs = 0;
        int samples = 0;
    };

    static QByteArray kindOf(const QByteArray& command);

    QHash<QByteArray, Kind> m_kinds;
};
