// WindowShape.h: cutting a top-level window to a region of its pixels (the X Shape extension's bounding
// shape), for overlays on desktops without a compositing manager, and to the part that takes the mouse (the
// input shape). Does nothing off X11. Main thread.
#pragma once

#include <QRegion>

class QWindow;

namespace WindowShape {

// Shows only `region` (device pixels, window coordinates) of the window; an empty region shows nothing.
void set(QWindow *window, const QRegion &region);
// Shows the whole window again.
void clear(QWindow *window);
// Lets the window take the mouse only inside `region` (device pixels, window coordinates); elsewhere
// presses and hovering reach the window below.
void setInput(QWindow *window, const QRegion &region);
// Sets the window's input shape again as it is. A reparenting window manager copies a client's input shape to
// its frame only when told of a change, and some (openbox) miss the shape a window had when it was first
// framed: without this, the frame takes the clicks meant to pass through. Call it once the window is mapped.
void renewInput(QWindow *window);

} // namespace WindowShape
