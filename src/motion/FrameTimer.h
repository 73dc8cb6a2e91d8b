// FrameTimer.h: the tick that drives animation frames. The Animator starts it while something moves
// and stops it when nothing does; production uses QtFrameTimer, tests step a ManualFrameTimer by hand.
#pragma once

#include <QTimer>

#include <functional>

class FrameTimer
{
public:
    virtual ~FrameTimer() = default;

    virtual void start() = 0;
    virtual void stop() = 0;
    virtual bool isRunning() const = 0;
    // Frames a second from the next frame on; 0 for the display's rate.
    virtual void setRate(double framesPerSecond) = 0;

    // Called on the main thread at every frame while running.
    std::function<void()> onFrame;
};

// Frames from a precise QTimer at the display's rate given, or lower when asked.
class QtFrameTimer final : public FrameTimer
{
public:
    explicit QtFrameTimer(double framesPerSecond = 60);

    void start() override;
    void stop() override;
    bool isRunning() const override { return m_timer.isActive(); }
    void setRate(double framesPerSecond) override;

    // The highest refresh rate of the screens, at most 120 (60 when no screen tells).
    static double displayRate();

private:
    static int intervalFor(double framesPerSecond);

    QTimer m_timer;
    double m_displayRate;
};

// Frames only when a test calls step().
class ManualFrameTimer final : public FrameTimer
{
public:
    void start() override;
    void stop() override { m_running = false; }
    bool isRunning() const override { return m_running; }
    void setRate(double framesPerSecond) override { m_rate = framesPerSecond; }

    // The rate last asked for (0: the display's).
    double rate() const { return m_rate; }
    // Delivers one frame if running.
    void step();
    // How often it was started from stopped.
    int startCount() const { return m_starts; }

private:
    bool m_running = false;
    int m_starts = 0;
    double m_rate = 0;
};
