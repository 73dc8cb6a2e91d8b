// WindowStack.h: keeping an overlay above the windows that were mapped or raised after it. Main thread.
#pragma once

class QWindow;

namespace WindowStack {

// Raises `window` when any other top-level window lies above it; costs one round trip to the X server
// and does nothing else when it is on top already. Off X11 it simply raises.
void raiseIfCovered(QWindow *window);

} // namespace WindowStack
