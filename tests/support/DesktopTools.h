// DesktopTools.h: what a desktop test asks the X server through the usual command-line tools
// (xdotool, xwininfo, xprop) or straight through Xlib: windows by title, their geometry and hints, keys and clicks.
#pragma once

#include <QImage>
#include <QList>
#include <QRect>
#include <QString>
#include <QStringList>

namespace DesktopTools {

// Runs a program to the end and returns its standard output (empty on failure).
QString run(const QString &program, const QStringList &arguments, int timeoutMs = 10000);
// The windows `xdotool search` finds with these criteria (e.g. --onlyvisible --class zinnet), also while
// other windows come and go.
QList<quint64> searchWindows(const QStringList &criteria);
// Visible windows whose title matches the regular expression exactly.
QList<quint64> windowsNamed(const QString &title);
// Waits until the number of visible windows with that title equals `count`; returns the last list.
QList<quint64> waitForWindows(const QString &title, int count, int timeoutMs = 5000);
// Absolute geometry of a window.
QRect geometry(quint64 window);
// One property of a window as xprop prints it.
QString property(quint64 window, const QString &name);
// The screen as the X server shows it now, read straight from the server: the whole of it, or the part of
// `area` that lies on it. Null on failure.
QImage grabScreen(const QRect &area = {});
// Grabs `area` of the screen every 50 ms until it has not changed for `stillMs`, and returns that picture;
// null when it is still changing after `timeoutMs`.
QImage waitUntilStill(const QRect &area, int stillMs, int timeoutMs);
// Gives a window the input focus and types a key combination (xdotool syntax, e.g. "ctrl+w").
void key(quint64 window, const QString &combination);
// The top-level windows bottom to top: the window manager's _NET_CLIENT_LIST_STACKING (applications' own
// windows) when one runs, else the root window's mapped children.
QList<quint64> stackingOrder();
// Empty when `window` shows no window-manager frame: it is a child of the root window, or its parent is a
// frame of the window's own size whose _NET_FRAME_EXTENTS are all 0; otherwise what the frame is like.
QString frameFault(quint64 window);

} // namespace DesktopTools
