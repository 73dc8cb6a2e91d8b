// WindowStack.h: keeping an overlay above the windows that were mapped or raised after it, and one window
// above another. Main thread.
#pragma once

class QWindow;

namespace WindowStack {

// Raises `window` when any other top-level window lies above it; costs one round trip to the X server
// and does nothing else when it is on top already. Off X11 it simply raises.
void raiseIfCovered(QWindow *window);
// Asks the window manager to keep `window` above `owner` and to raise the two together, as it keeps a dialog
// above its window (WM_TRANSIENT_FOR, written at once, and again by Qt whenever the window is shown); a null
// `owner` ends that. Window managers may lift a window that is clicked, or that fills a screen, above the
// others of its layer: what is kept above it goes along. Without a window manager it changes nothing.
void keepAbove(QWindow *window, QWindow *owner);

} // namespace WindowStack
