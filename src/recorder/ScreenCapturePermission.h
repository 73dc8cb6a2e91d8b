// ScreenCapturePermission.h: whether this session can film the screen, and the alert that explains when it
// can't. X11 asks no permission for screen capture or the microphone: the screen can be recorded when the
// session is X11, the media libraries load and a one-pixel grab of the display works. Owned by the recorder's
// owner; main thread only, except the loading of the media libraries, which runs on a pool thread.
#pragma once

#include "base/Expected.h"

#include <QString>

#include <functional>
#include <memory>

class ScreenCapturePermission
{
public:
    static constexpr const char *kTitle = "Zinnet can't record the screen in this session";
    static constexpr const char *kText = "Screen recording needs an X11 session. Log in to an X11 (Xorg) session to "
                                         "record your screen with Zinnet's click sounds.";
    static constexpr const char *kPrivacy = "Recordings are saved in your Videos folder and never leave your computer.";

    ScreenCapturePermission();
    ~ScreenCapturePermission();
    ScreenCapturePermission(const ScreenCapturePermission &) = delete;
    ScreenCapturePermission &operator=(const ScreenCapturePermission &) = delete;

    // Tells `answer` whether the screen can be filmed now; when it can't, shows the alert first (the reason is
    // logged). The first time, the media libraries are loaded on a pool thread, which can take a good part of
    // a second, and `answer` runs on the main thread once they are, unless this object is gone by then; every
    // other time it runs before the call returns.
    void readyToRecord(std::function<void(bool ready)> answer);
    // The alert: kTitle, then kText, a blank line and kPrivacy, with one OK button.
    void showAlert();
    // There is no microphone permission: `completion` runs at once with true.
    void requestMicrophone(const std::function<void(bool)> &completion);

    // Shows a modal warning (title, informative text); AppDelegate wires the program's alert, tests a fake.
    std::function<void(const QString &title, const QString &text)> onAlert;
    // Whether a one-pixel grab of the display works; tests replace it.
    std::function<Expected<void>()> probe;
    // The media libraries: whether they are loaded, and loading them [pool thread]; tests replace them.
    struct Libraries
    {
        std::function<bool()> isLoaded;
        std::function<Expected<void>()> load;
    };
    Libraries libraries;

    // A Wayland session, where X11 grabs see only the X11 windows, if any.
    static bool isWaylandSession();

private:
    // The rest of the check once the libraries' load is known.
    bool readyWith(const Expected<void> &loaded);

    // Lets an answer that comes back from the pool thread find this object, or find it gone.
    std::shared_ptr<ScreenCapturePermission *> m_self;
};
