// HeldButtons.h: lets go of the pointer buttons still held on the test desktop. A button pressed through XTEST
// stays down after the pressing process ends, so a test that failed between a press and its release left it
// down for the next test, whose next press of that button the X server then dropped as a repeat.
#pragma once

namespace HeldButtons {

// Releases, through XTEST, every button any master pointer of the DISPLAY's X server holds down; returns how
// many it released (0 also without a display).
int releaseAll();

} // namespace HeldButtons
