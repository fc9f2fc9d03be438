#include "SteppedWork.h"

#include <QEventLoop>
#include <QTimer>

bool runInSteps(const std::function<bool()>& step, const std::function<bool()>& cancelled)
{
    QEventLoop loop;
    QTimer next;
    bool ended = false;
    // A zero timer runs once in each turn of the event loop, after the events waiting.
    next.setInterval(0);
    QObject::connect(&next, &QTimer::timeout, &loop, [&] {
        if (cancelled()) {
            loop.quit();
        } else if (!step()) {
            ended = true;
            loop.quit();
        }
    });
    next.start();
    loop.exec();
    return ended;
}
