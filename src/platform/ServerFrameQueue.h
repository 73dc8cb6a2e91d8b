// ServerFrameQueue.h: showing frames kept in the X server (WindowPixels::store) in a window at set moments, with
// the program asleep. A loop that repeats its frames (the pet breathing) otherwise wakes the program for every
// frame, and on an idle desktop the waking costs more than the frame itself. Here a few seconds of frames are
// handed over at once: on a connection of its own, each copy waits in the server for the server's clock (the
// SYNC extension's SERVERTIME counter) to reach its moment. Cancelling sets a counter every wait also ends on,
// after emptying the clip of the copies still waiting, so none of them draws afterwards. Main thread.
#pragma once

#include <QPoint>
#include <QRect>
#include <QtGlobal>

#include <functional>
#include <memory>
#include <vector>

class QWindow;
class X11Connection;

class ServerFrameQueue
{
public:
    // `clock`: the seconds the steps' moments are given in (a monotonic clock of this machine).
    explicit ServerFrameQueue(std::function<double()> clock);
    ~ServerFrameQueue();
    ServerFrameQueue(const ServerFrameQueue &) = delete;
    ServerFrameQueue &operator=(const ServerFrameQueue &) = delete;

    struct Step
    {
        double at; // when the frame shows (the clock's seconds); a moment past shows at once
        quint64 stored; // a copy kept by WindowPixels::store, kept until the queue is cancelled or done
        QRect source; // its pixels to show (the pixmap's own coordinates)
        QPoint to; // where their top left goes in the window (device pixels)
    };
    // Appends `steps` (in the order of their moments, after those queued; steps of one moment show together) for
    // `window`, a 32-bit window the copies were stored for. False, having queued nothing, where the X server
    // cannot (no SYNC extension or server clock, or no connection): the caller shows its frames itself then.
    bool queue(QWindow *window, const std::vector<Step> &steps);
    // Whether steps can be queued for `window`: the X server can, and a connection of its own is open.
    bool usable(QWindow *window);
    // Drops every step not shown yet: none draws after this returns (as seen by requests made afterwards on
    // Qt's connection). Call it before dropping a stored copy or the window a step refers to.
    void cancel();

private:
    struct X;
    // The server clock's milliseconds that match `at` on the clock; false where it cannot be read.
    bool serverTimeNow(qint64 &serverMs, double &at);

    std::function<double()> m_clock;
    std::unique_ptr<X> m_x;
    bool m_failed = false; // the server cannot queue: not tried again
    bool m_queued = false;
};
