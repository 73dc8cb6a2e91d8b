// TestWindowManager.cpp: openbox names its check window on the root window early in its start-up, before it
// answers map requests; a probe window mapped until it shows tells when it really manages the screen.
#include "TestWindowManager.h"

#include "XTestDisplay.h"

#include <QDeadlineTimer>
#include <QThread>

// X11 last: its macros collide with Qt names.
#include <X11/Xlib.h>

namespace {

// Maps a small window, asking again every half second, until the window manager has shown it.
bool mapsWindows(const QDeadlineTimer &deadline)
{
    Display *display = XOpenDisplay(nullptr);
    if (!display)
        return false;
    const Window probe = XCreateSimpleWindow(display, DefaultRootWindow(display), 0, 0, 10, 10, 0, 0, 0);
    bool shown = false;
    while (!shown && !deadline.hasExpired()) {
        XMapWindow(display, probe);
        XSync(display, False);
        const QDeadlineTimer again(500);
        while (!(shown = [&] {
            XWindowAttributes attributes {};
            return XGetWindowAttributes(display, probe, &attributes) && attributes.map_state == IsViewable;
        }()) && !again.hasExpired() && !deadline.hasExpired())
            QThread::msleep(20);
    }
    XDestroyWindow(display, probe);
    XCloseDisplay(display);
    return shown;
}

} // namespace

TestWindowManager::TestWindowManager()
{
    if (XTestDisplay().hasWindowManager()) {
        m_started = true;
        return;
    }
    m_process.start(QStringLiteral("openbox"), {QStringLiteral("--sm-disable")});
    if (!m_process.waitForStarted())
        return;
    XTestDisplay x;
    const QDeadlineTimer deadline(10000);
    while (!(m_started = x.hasWindowManager()) && !deadline.hasExpired())
        QThread::msleep(20);
    m_started = m_started && mapsWindows(deadline);
}

TestWindowManager::~TestWindowManager()
{
    if (m_process.state() == QProcess::NotRunning)
        return;
    m_process.terminate();
    if (!m_process.waitForFinished(5000))
        m_process.kill();
    m_process.waitForFinished();
}
