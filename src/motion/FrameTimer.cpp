// FrameTimer.cpp: the QTimer frame source and the manual one.
#include "motion/FrameTimer.h"

#include <QGuiApplication>
#include <QScreen>

#include <algorithm>
#include <cmath>

// The display rate given here is the ceiling setRate caps every later request at.
QtFrameTimer::QtFrameTimer(double framesPerSecond)
    : m_displayRate(framesPerSecond)
{
    m_timer.setTimerType(Qt::PreciseTimer);
    m_timer.setInterval(intervalFor(framesPerSecond));
    // The timer is the connection's context, so the connection goes when the timer does. onFrame
    // may be unset or changed later, so it is checked at each tick.
    QObject::connect(&m_timer, &QTimer::timeout, &m_timer, [this] {
        if (onFrame)
            onFrame();
    });
}

void QtFrameTimer::start()
{
    // Calling start on a running QTimer restarts its interval, which would push the next frame
    // back.
    if (!m_timer.isActive())
        m_timer.start();
}

void QtFrameTimer::stop()
{
    m_timer.stop();
}

int QtFrameTimer::intervalFor(double framesPerSecond)
{
    // At 60 fps the interval is lround(16.67) = 17 ms. A rate of 0 or below is raised to 1, giving
    // 1000 ms, and very high rates still get at least 1 ms.
    return std::max(1, int(std::lround(1000.0 / std::max(1.0, framesPerSecond))));
}

void QtFrameTimer::setRate(double framesPerSecond)
{
    // A rate of 0 or below means the display's rate. Other rates are capped at it: asking for 30
    // at a display rate of 60 gives 33 ms.
    const int interval = intervalFor(framesPerSecond > 0 ? std::min(framesPerSecond, m_displayRate) : m_displayRate);
    // Setting the interval restarts a running timer: only when it changes.
    if (interval != m_timer.interval())
        m_timer.setInterval(interval);
}

double QtFrameTimer::displayRate()
{
    double rate = 0;
    // Screens exist only in a GUI application; otherwise the rate stays 0 and falls to 60.
    if (qobject_cast<QGuiApplication *>(QCoreApplication::instance()))
        for (const QScreen *screen : QGuiApplication::screens())
            rate = std::max(rate, screen->refreshRate());
    return rate >= 1 ? std::min(rate, 120.0) : 60.0;
}

void ManualFrameTimer::start()
{
    // startCount counts only starts from stopped.
    if (!m_running)
        ++m_starts;
    m_running = true;
}

void ManualFrameTimer::step()
{
    // A step while stopped delivers nothing.
    if (m_running && onFrame)
        onFrame();
}
