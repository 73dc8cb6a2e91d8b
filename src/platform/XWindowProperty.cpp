// XWindowProperty.cpp: one XGetWindowProperty call, checked and freed.
#include "platform/XWindowProperty.h"

#include <X11/Xlib.h>

namespace XWindowProperty {

std::vector<unsigned long> items(Display *display, unsigned long window, unsigned long property, unsigned long type,
    long most)
{
    std::vector<unsigned long> out;
    Atom actualType = 0;
    int format = 0;
    unsigned long count = 0;
    unsigned long after = 0;
    unsigned char *data = nullptr;
    // Offset 0 and `most` are counted in 32-bit units, and False keeps the property. The `after`
    // count is ignored, so a longer property is cut to `most` items.
    if (XGetWindowProperty(display, window, property, 0, most, False, type, &actualType, &format, &count, &after,
            &data)
            == Success
        && data) {
        if (actualType == type && format == 32) {
            // Xlib stores format-32 items in memory as longs, so they are read as unsigned long. A
            // type or format that doesn't match leaves `out` empty.
            const auto *items = reinterpret_cast<const unsigned long *>(data);
            out.assign(items, items + count);
        }
        // Whatever data Xlib returned is freed, even when none of it was used.
        XFree(data);
    }
    return out;
}

} // namespace XWindowProperty
