// XWindowProperty.h: reading a window property of 32-bit items (atoms, windows, cardinals) through Xlib, for
// the helpers that write window-manager hints beside what Qt writes.
#pragma once

#include <vector>

struct _XDisplay;

namespace XWindowProperty {

// Up to `most` items of `property` on `window` when it holds items of `type` in format 32; none when it is
// missing, of another type, or the window is gone. Xlib hands format-32 items over as longs.
std::vector<unsigned long> items(_XDisplay *display, unsigned long window, unsigned long property,
    unsigned long type, long most);

} // namespace XWindowProperty
