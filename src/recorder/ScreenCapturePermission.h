// ScreenCapturePermission.h: whether this session can film the screen, and the alert that explains when it
// can't. X11 asks no permission for screen capture or the microphone: the screen can be recorded when the
// session is X11 and a one-pixel grab of the display works. Owned by the recorder's owner; main thread only.
#pragma once

#include "base/Expected.h"

#include <QString>

#include <functional>

class ScreenCapturePermission
{
public:
    static constexpr const char *kTitle = "Zinnet can't record the screen in this session";
    static constexpr const char *kText = "Screen recording needs an X11 session. Log in to an X11 (Xorg) session to "
                                         "record your screen with Zinnet's click sounds.";
    static constexpr const char *kPrivacy = "Recordings are saved in your Videos folder and never leave your computer.";

    ScreenCapturePermission();

    // True when the screen can be filmed now; otherwise shows the alert (the reason is logged) and answers false.
    bool readyToRecord();
    // The alert: kTitle, then kText, a blank line and kPrivacy, with one OK button.
    void showAlert();
    // There is no microphone permission: `completion` runs at once with true.
    void requestMicrophone(const std::function<void(bool)> &completion);

    // Shows a modal warning (title, informative text); AppDelegate wires the program's alert, tests a fake.
    std::function<void(const QString &title, const QString &text)> onAlert;
    // Whether a one-pixel grab of the display works; tests replace it.
    std::function<Expected<void>()> probe;

    // A Wayland session, where X11 grabs see only the X11 windows, if any.
    static bool isWaylandSession();
};
