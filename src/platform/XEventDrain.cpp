// XEventDrain.cpp: reads events until a query leaves none behind.
#include "platform/XEventDrain.h"

#include <X11/Xlib.h>

namespace XEventDrain {

// Events after the first wanted one in a pass are still read off, but `wanted` is not asked about
// them, because the || stops at the first true.
void readAll(Display *display, const std::function<bool(const XEvent &)> &wanted, const std::function<void()> &query)
{
    for (;;) {
        bool any = false;
        while (XPending(display)) {
            XEvent event;
            XNextEvent(display, &event);
            any = any || wanted(event);
        }
        if (!any)
            return;
        query();
    }
}

bool hasQueued(Display *display)
{
    // QueuedAlready counts only what Xlib already holds in memory, without flushing or reading the
    // socket.
    return XEventsQueued(display, QueuedAlready) > 0;
}

} // namespace XEventDrain
