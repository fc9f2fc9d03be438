#pragma once

#include <QElapsedTimer>
#include <QTimer>

#include <algorithm>

// While it lives, measures how long the event loop is kept from a timer of 10 ms, as the
// serial port and the program's timers would be: the longest time between two of its ticks.
class EventLoopGaps
{
public:
    EventLoopGaps()
    {
        m_timer.setTimerType(Qt::PreciseTimer);
        m_timer.setInterval(10);
        QObject::connect(&m_timer, &QTimer::timeout, [this] {
            m_longestMs = std::max(m_longestMs, m_clock.restart());
            ++m_ticks;
        });
        m_clock.start();
        m_timer.start();
    }
    // the longest gap so far, the time since the last tick included
    qint64 longestMs() const { return std::max(m_longestMs, m_clock.elapsed()); }
    int ticks() const { return m_ticks; }

private:
    QTimer m_timer;
    QElapsedTimer m_clock;
    qint64 m_longestMs = 0;
    int m_ticks = 0;
};
