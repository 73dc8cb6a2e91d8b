// X11Painting.h: how the program's windows hand their pixels to the X server. Most of what it shows is small
// and changes often (the pet breathing, the recording pill's dot, ripples). Qt's shared-memory transfer answers
// every update with a completion event that wakes the program twice more; for a few hundred changed pixels that
// costs more than sending them over the socket (the recording pill's pulse: about 1 % of a core against 0.6 %).
// A full repaint of a large window costs a little more this way (about a quarter of a millisecond for
// 1200×800), which only a window the user is looking at pays.
#pragma once

namespace X11Painting {

// Makes Qt send window contents over the X connection instead of through shared memory, unless the
// environment already decides (QT_XCB_NO_MITSHM). Called before the QApplication is made.
void sendPixelsOverTheConnection();

} // namespace X11Painting
