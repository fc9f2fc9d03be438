/*
 * Keeps, for each command header, the shortest reply time seen and how many replies were timed;
 * tooSoon() judges a new time against that shortest, and recordInStep() forgets every kind first
 * when its own reply would have been judged too soon.
 */
#include "ReplyTimes.h"

QByteArray ReplyTimes::kindOf(const QByteArray& command)
{
    const int space = command.indexOf(' ');
    return space < 0 ? command : command.left(space);
}

void ReplyTimes::record(const QByteArray& command, qint64 elapsedNs)
{
    Kind& kind = m_kinds[kindOf(command)];
    kind.shortestNs = kind.samples == 0 ? elapsedNs : qMin(kind.shortestNs, elapsedNs);
    ++kind.samples;
}

void ReplyTimes::recordInStep(const QByteArray& command, qint64 elapsedNs)
{
    if (tooSoon(command, elapsedNs))
        clear();
    record(command, elapsedNs);
}

bool ReplyTimes::tooSoon(const QByteArray& command, qint64 elapsedNs) const
{
    const Kind kind = m_kinds.value(kindOf(command));
    // With 16 samples and a shortest time of 20 ms, a line after 11 ms is too soon (11 < 20 × 0.6
    // = 12), while one after 12 ms or more is not.
    return kind.samples >= kMinSamples && kind.shortestNs >= kMinJudgedNs &&
           static_cast<double>(elapsedNs) < static_cast<double>(kind.shortestNs) * kTooSoonShare;
}
