// PointerLeftovers.h: clears what an earlier test left on the test desktop's pointer, so that each desktop test
// starts with it free. A button pressed through XTEST stays down after the pressing process ends, and the X
// server then drops the next press of it as a repeat; a middle or right click on the bare desktop opens the
// window manager's menu, which holds the pointer grabbed and takes the next click, wherever it lands.
#pragma once

namespace PointerLeftovers {

// Releases, through XTEST, every button any master pointer of the DISPLAY's X server holds down; returns how
// many it released (0 also without a display).
int releaseHeldButtons();
// When another client holds the pointer grabbed (a window manager's open menu), types Escape through XTEST,
// which closes such a menu, and waits up to a second for the grab to end; whether there was a grab.
bool closeGrabbingMenu();

} // namespace PointerLeftovers
