// StickyWindow.h: asking the window manager to show a top-level window on every virtual desktop and to leave it
// out of the taskbar and the pager (_NET_WM_DESKTOP and _NET_WM_STATE), for the recorder's floating panels.
// Call it before the window is first shown. Does nothing off X11. Main thread.
#pragma once

class QWindow;

namespace StickyWindow {

void apply(QWindow *window);

} // namespace StickyWindow
