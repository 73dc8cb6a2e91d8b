// XTestDisplay.h: a test's own connection to the test desktop's X server: real input through XTEST
// (the server treats it like a mouse), a way to cut another client's connection, and a few questions
// about windows that tests wait on. Every call waits until the server has handled it.
#pragma once

#include <QByteArray>

#include <memory>

class XTestDisplay
{
public:
    explicit XTestDisplay(const QByteArray &displayName = {});
    ~XTestDisplay();

    bool isOpen() const;
    void moveTo(int x, int y);
    void press(int xButton);
    void release(int xButton);
    void click(int xButton);
    // Ends the connection of the client that owns the resource (XKillClient).
    void killClientOf(quint64 resource);
    bool windowExists(quint64 window);
    // A window manager runs (it names its check window on the root window).
    bool hasWindowManager();

private:
    struct Private;
    std::unique_ptr<Private> d;
};
