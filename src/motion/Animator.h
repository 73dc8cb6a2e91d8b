// Animator.h: the clock and frame timer shared by every layer host of the program. A host asks for
// frames when its layers change or animate; the Animator runs the frame timer exactly while at least
// one host still wants frames, at the highest rate any of them needs (the display's rate unless every
// running animation asks for less, as slow idle loops do). One instance, owned by the application and
// outliving every host.
#pragma once

#include "base/Clock.h"
#include "motion/FrameTimer.h"

#include <vector>

class LayerHost;

class Animator
{
public:
    Animator(const Clock &clock, FrameTimer &timer);
    ~Animator();
    Animator(const Animator &) = delete;
    Animator &operator=(const Animator &) = delete;

    double now() const { return m_clock.now(); }
    bool isRunning() const { return m_timer.isRunning(); }
    // Frames delivered so far.
    long frameCount() const { return m_frames; }
    // Seconds between two ticks of the timer at the rate it was last given; 0 at the display's rate.
    double tickInterval() const { return m_rate > 0 ? 1 / m_rate : 0; }

    // Called by hosts: `host` wants a frame soon (and more while it animates). [main]
    void wake(LayerHost *host);
    // Called by a host that goes away. [main]
    void forget(LayerHost *host);

private:
    void frame();

    const Clock &m_clock;
    FrameTimer &m_timer;
    std::vector<LayerHost *> m_awake;
    long m_frames = 0;
    double m_rate = 0;
};
