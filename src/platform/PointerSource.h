// PointerSource.h: the desktop's pointer input as the event tap hears it: presses and releases of every
// button of every pointer device, pointer movement and scrolling, from a connection of its own to the
// display server. X11PointerSource is the real one; tests use fakes. Main thread only.
#pragma once

#include <QObject>
#include <QPointF>

#include <functional>

class PointerSource : public QObject
{
public:
    // What the source listens to; Nothing switches it off.
    enum Selection : unsigned { Nothing = 0, Buttons = 1, Motion = 2 };

    enum class Health {
        Fine,
        Broken, // the connection is gone; only a new source can hear again
        SelectionLost, // the connection works but the server no longer delivers what was selected
    };

    struct Event {
        enum class Kind {
            Press, // rawButton went down
            Release, // rawButton went up
            Motion, // the pointer moved (one event for each burst of movement)
            WheelNotch, // one step of a wheel (or of a device that scrolls in steps)
            SmoothScroll, // scrolling on a touchpad; `increments` says how far
        };
        Kind kind = Kind::Press;
        int rawButton = 0; // 0 left, 1 right, 2 middle, 3 back, 4 forward, 5 and up further buttons
        quint32 time = 0; // the server's time of the event in milliseconds (wraps around)
        // SmoothScroll: the distance of both axes together, in the device's scroll increments (one
        // increment is the distance the device counts as one wheel step).
        double increments = 0;
    };

    ~PointerSource() override = default;

    virtual unsigned selection() const = 0;
    // Asks the server for `selection`, also when it is selected already (the way back from a lost
    // selection), and returns once the server hears with it. Events still queued from before a switch to
    // Nothing are dropped.
    virtual void select(unsigned selection) = 0;
    // The pointer's global position now, in logical pixels (top-left origin); the last known position
    // when the server cannot be asked.
    virtual QPointF pointer() = 0;
    // The buttons down now, asked of the server: bit n is raw button n (bit 0 left, bit 1 right, bit 2
    // middle, ...). 0 when the server cannot be asked.
    virtual unsigned buttonsDown() = 0;
    // Handles whatever has arrived without waiting for the socket to wake the source.
    virtual void poll() = 0;
    // Asks the server (a round trip) whether the connection works and the selection is in place.
    virtual Health check() = 0;

    // Each event as it arrives, in order. Not called while the selection is Nothing.
    std::function<void(const Event &)> onEvent;
    // The connection broke; called once. The source must not be destroyed inside this call.
    std::function<void()> onBroken;
};
