// XEventDrain.h: reading a private X connection's events to the end, for the watchers that answer an event by
// asking the server how things stand.
#pragma once

#include <functional>

struct _XDisplay;
union _XEvent;

namespace XEventDrain {

// Reads every event there is and, while one of them is `wanted`, calls `query` and reads again. Xlib reads
// whatever has arrived while it waits for an answer, so a query can take a later event into Xlib's own queue,
// where a socket notifier never sees it; this reads until the last query left nothing behind.
void readAll(_XDisplay *display, const std::function<bool(const _XEvent &)> &wanted,
    const std::function<void()> &query);

// Whether events wait in Xlib's queue (brought along by an answer) that the socket notifier won't announce.
bool hasQueued(_XDisplay *display);

} // namespace XEventDrain
