// RecordingActions.h: what the recordings window asks of the rest of the program: open a recording in the
// preview beside a window, post it, start the recorder, and tell the user of a failure. The application
// fills them in when it builds the window controller; an unset one does nothing. Main thread only.
#pragma once

#include <QString>

#include <functional>

class QWidget;

struct RecordingActions
{
    // Shows the recording in the preview beside `near` (null: no window to place it by).
    std::function<void(const QString &path, QWidget *near)> open;
    // Puts the movie on the clipboard and opens the post page in the browser.
    std::function<void(const QString &path)> postToX;
    // The recorder's menu action: shows its bar, or stops a recording that is starting or running.
    std::function<void()> record;
    // A modal alert with a short title and the reason.
    std::function<void(const QString &title, const QString &text)> alert;
};
