/*
 * Waits by running a local event loop that only a single-shot precise timer ends. After each wake
 * the clock decides whether time remains and re-arms the timer for the rest.
 */
#include "PumpingWait.h"

#include <QElapsedTimer>
#include <QEventLoop>
#include <QTimer>

void PumpingWait(quint32 ms)
{
    QElapsedTimer clock;
    clock.start();
    QEventLoop loop;
    QTimer wakeUp;
    wakeUp.setSingleShot(true);
    wakeUp.setTimerType(Qt::PreciseTimer);
    QObject::connect(&wakeUp, &QTimer::timeout, &loop, &QEventLoop::quit);
    // With ms of 0 the loop body never runs and the function returns at once.
    for (qint64 left = ms; left > 0; left = qint64(ms) - clock.elapsed()) {
        wakeUp.start(static_cast<int>(left));
        loop.exec();
    }
}
