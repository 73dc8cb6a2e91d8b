// QtXDisplay.h: Qt's own X connection as Xlib's display, for the platform's X11 files that work on Qt's windows
// beside Qt (their properties, shapes, stacking and pixels), so that what they ask is ordered with what Qt
// asks. Names Xlib's display structure but includes no X header. Main thread.
#pragma once

struct _XDisplay;

namespace QtXDisplay {

// Qt's display; null off X11 (offscreen) or while no application runs.
_XDisplay *get();

} // namespace QtXDisplay
