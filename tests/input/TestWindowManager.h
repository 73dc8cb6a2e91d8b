// TestWindowManager.h: a window manager on the test desktop for the tests that need one (the active window,
// focus, window moves): the desktop's own openbox when it runs one, else an openbox started here and stopped
// again when the object goes, for runs on a bare X server (ZINNET_TEST_WM=none).
#pragma once

#include <QProcess>

class TestWindowManager
{
public:
    // Uses the running window manager, or starts openbox and waits up to 10 s until it manages the screen;
    // started() says whether one manages it.
    TestWindowManager();
    ~TestWindowManager();
    TestWindowManager(const TestWindowManager &) = delete;
    TestWindowManager &operator=(const TestWindowManager &) = delete;

    bool started() const { return m_started; }

private:
    QProcess m_process;
    bool m_started = false;
};
