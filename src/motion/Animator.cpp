// Animator.cpp: handing frames to the hosts that want them, and stopping when none does.
#include "motion/Animator.h"

#include "motion/LayerHost.h"

#include <algorithm>

Animator::Animator(const Clock &clock, FrameTimer &timer)
    : m_clock(clock)
    , m_timer(timer)
{
    m_timer.onFrame = [this] { frame(); };
}

Animator::~Animator()
{
    m_timer.stop();
    m_timer.onFrame = nullptr;
}

void Animator::wake(LayerHost *host)
{
    if (std::find(m_awake.begin(), m_awake.end(), host) == m_awake.end())
        m_awake.push_back(host);
    m_rate = 0;
    m_timer.setRate(0);
    m_timer.start();
}

void Animator::forget(LayerHost *host)
{
    m_awake.erase(std::remove(m_awake.begin(), m_awake.end(), host), m_awake.end());
    if (m_awake.empty())
        m_timer.stop();
}

void Animator::frame()
{
    ++m_frames;
    const double now = m_clock.now();
    // A host may wake or forget hosts while it draws, so walk a copy and re-check membership.
    const std::vector<LayerHost *> hosts = m_awake;
    for (LayerHost *host : hosts) {
        if (std::find(m_awake.begin(), m_awake.end(), host) == m_awake.end())
            continue;
        if (!host->frame(now))
            m_awake.erase(std::remove(m_awake.begin(), m_awake.end(), host), m_awake.end());
    }
    if (m_awake.empty()) {
        m_timer.stop();
        return;
    }
    double rate = 0;
    for (const LayerHost *host : m_awake) {
        if (host->frameRate() <= 0) {
            rate = 0;
            break;
        }
        rate = std::max(rate, host->frameRate());
    }
    m_rate = rate;
    m_timer.setRate(rate);
}
