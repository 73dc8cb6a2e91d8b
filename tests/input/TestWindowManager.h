// TestWindowManager.h: openbox on the test desktop for the tests that need a window manager (the active window,
// focus, window moves), started by a test suite and stopped after it, since other tests run without one.
#pragma once

#include <QProcess>

class TestWindowManager
{
public:
    // Starts openbox and waits up to 10 s until it manages the screen; started() says whether it did.
    TestWindowManager();
    ~TestWindowManager();
    TestWindowManager(const TestWindowManager &) = delete;
    TestWindowManager &operator=(const TestWindowManager &) = delete;

    bool started() const { return m_started; }

private:
    QProcess m_process;
    bool m_started = false;
};
