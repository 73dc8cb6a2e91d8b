// Moments.h: the extra sounds that follow a pressed button: a double-click sound on the second press of a
// double-click, a hold sound when a button stays down without moving for 0.45 s, and a drag sound whose
// loudness and pitch follow the pointer's speed. The event tap feeds every press, drag and release; this
// decides, and tells the sound engine through the on… callbacks that the application wires to it. Reads the
// live settings through Runtime. The application owns one and installs it as shared(); main thread only.
#pragma once

#include "base/Scheduler.h"
#include "model/Button.h"
#include "model/DragStyle.h"
#include "model/Moment.h"

#include <QObject>
#include <QPointF>

#include <array>
#include <functional>
#include <optional>

class Moments : public QObject
{
    Q_OBJECT

public:
    // The hold check's question, what it asks the desktop: which mouse buttons are down now.
    enum ButtonBit : unsigned { LeftDown = 1, RightDown = 2 }; // bit 2 and up: the other buttons

    // `scheduler` gives the time and runs the hold checks and the drag's idle timer; it must outlive this.
    explicit Moments(Scheduler &scheduler, QObject *parent = nullptr);
    ~Moments() override;

    // The instance the application installed, or none.
    static Moments *shared();
    static void setShared(Moments *moments);

    // The sound engine's calls; each does nothing while unset. The application wires them to the engine,
    // which plays nothing when it does not exist.
    std::function<void(Moment)> onPlayMoment; // SoundEngine::playMoment: one double or hold sound
    std::function<void(DragStyle)> onStartDrag; // SoundEngine::startDrag: the style's loop, silent at first
    std::function<void(double)> onUpdateDrag; // SoundEngine::updateDrag: pointer speed in points per second
    std::function<void()> onEndDrag; // SoundEngine::endDrag: the drag sound fades out

    // Providers. The mouse buttons down now, as ButtonBit flags with the other buttons from bit 2 up
    // (unset: every button counts as down, trusting the tap to deliver the release).
    std::function<unsigned()> buttonsDown;
    // Whether a global point lies over one of the program's regular windows (unset: never).
    std::function<bool(QPointF)> isOverOwnWindow;

    // A press of `button` at global point `at`; `clickCount` is the desktop's multi-click count and
    // `heard` whether the routing played a press sound for it.
    void pressed(Button button, QPointF at, int clickCount, bool heard);
    // A drag of `button` to global point `to`.
    void dragged(Button button, QPointF to);
    // `button` went up (every release); ends its tracking and, when it drives the drag sound, the sound.
    void cancel(Button button);

    // The button whose drag sound plays, if any, and whether a button is being tracked.
    std::optional<Button> dragButton() const { return m_dragButton; }
    bool isTracking(Button button) const { return m_presses[index(button)].has_value(); }

private:
    struct Press
    {
        QPointF start; // where the button went down
        QPointF last; // the latest drag position
        double lastTime = 0; // of the press or the latest drag event
        double moved = 0; // largest distance from start so far
        double speed = 0; // smoothed, points per second
        bool dragging = false; // the drag sound was started for this press
        Scheduler::TaskId hold = 0; // the pending hold check
    };

    static size_t index(Button button) { return size_t(button); }
    bool isStillDown(Button button) const;
    void checkHold(Button button);
    void startIdleTimer();
    void idleTick();

    Scheduler &m_scheduler;
    std::array<std::optional<Press>, 3> m_presses; // by Button
    std::optional<Button> m_dragButton;
    Scheduler::TaskId m_idleTimer = 0;
};
