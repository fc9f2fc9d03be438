#pragma once

#include <QElapsedTimer>
#include <QTimer>

#include <functional>

// Paces the redraws of a live view to at most one per frame. A frame timer of its own asks for
// them, until an owner that knows better moments for redrawing (right after a command has gone
// out, when no reply can arrive for a while) takes the pacing over: then the timer stays
// stopped, and the owner asks isDue() whether the last redraw is at least a frame old.
class FramePacer
{
public:
    static constexpr int kFrameMs = 100;

    // `tick` runs at each frame of the timer, a child of `owner` named "frameTimer"
    FramePacer(QObject* owner, const std::function<void()>& tick);

    // runs or stops the frame timer, unless the pacing has been taken over
    void setRunning(bool running);
    void takeOver();
    bool isDue() const
    {
        return !m_sinceRedraw.isValid() || m_sinceRedraw.hasExpired(kFrameMs - 1);
    }
    // the view has just redrawn
    void redrawn() { m_sinceRedraw.start(); }

private:
    QTimer m_timer;
    QElapsedTimer m_sinceRedraw;
    bool m_takenOver = false;
};
