// StickyWindow.h: asking the window manager to show a top-level window on every virtual desktop and to leave it
// out of the taskbar and the pager (_NET_WM_DESKTOP and _NET_WM_STATE), for the floating panels and the pet.
// Call it before the window is mapped (each time it is shown: the states it has stay, each once). Does nothing
// off X11. Main thread.
#pragma once

class QWindow;

namespace StickyWindow {

void apply(QWindow *window);

} // namespace StickyWindow
