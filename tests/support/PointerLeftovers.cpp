// PointerLeftovers.cpp: the buttons down come from XInput 2 (the core pointer state knows only buttons 1 to 5);
// a grab shows as a pointer grab of our own that the server refuses.
#include "support/PointerLeftovers.h"

#include <X11/Xlib.h>
#include <X11/extensions/XInput2.h>
#include <X11/extensions/XTest.h>
#include <X11/keysym.h>

#include <chrono>
#include <memory>
#include <thread>

namespace PointerLeftovers {

namespace {

using DisplayPtr = std::unique_ptr<Display, int (*)(Display *)>;

// The display is closed when the pointer goes out of scope; the pointer is null when DISPLAY
// cannot be opened.
DisplayPtr openDisplay()
{
    return DisplayPtr(XOpenDisplay(nullptr), XCloseDisplay);
}

bool pointerGrabbedByOthers(Display *display)
{
    // Grabs the pointer on our own root window. AlreadyGrabbed means another client holds a grab,
    // and GrabFrozen means another grab has frozen the pointer.
    const int result = XGrabPointer(display, DefaultRootWindow(display), False, ButtonPressMask, GrabModeAsync,
                                    GrabModeAsync, None, None, CurrentTime);
    if (result == GrabSuccess)
        XUngrabPointer(display, CurrentTime);
    // Makes sure the ungrab reaches the server before the next try or the display's close.
    XSync(display, False);
    return result == AlreadyGrabbed || result == GrabFrozen;
}

} // namespace

int releaseHeldButtons()
{
    const DisplayPtr display = openDisplay();
    // 2.2 is the XInput version asked for; without the extension or that version, nothing is
    // released and 0 is returned.
    int opcode = 0, event = 0, error = 0, major = 2, minor = 2;
    if (!display || !XQueryExtension(display.get(), "XInputExtension", &opcode, &event, &error)
        || XIQueryVersion(display.get(), &major, &minor) != Success)
        return 0;
    int released = 0;
    int count = 0;
    XIDeviceInfo *masters = XIQueryDevice(display.get(), XIAllMasterDevices, &count);
    for (int i = 0; masters && i < count; ++i) {
        // XIAllMasterDevices lists master keyboards too, so they are skipped.
        if (masters[i].use != XIMasterPointer)
            continue;
        Window root = 0, child = 0;
        double rootX = 0, rootY = 0, windowX = 0, windowY = 0;
        XIButtonState buttons {};
        XIModifierState modifiers {};
        XIGroupState group {};
        if (!XIQueryPointer(display.get(), masters[i].deviceid, DefaultRootWindow(display.get()), &root, &child,
                            &rootX, &rootY, &windowX, &windowY, &buttons, &modifiers, &group))
            continue;
        // The mask is mask_len bytes with one bit per button number and bit 0 unused. With
        // mask_len 4, buttons 1 to 31 are checked.
        for (int button = 1; button < buttons.mask_len * 8; ++button) {
            if (XIMaskIsSet(buttons.mask, button)) {
                // These releases are only queued; the XSync at the end sends them. The count grows
                // once for each held button on each master.
                XTestFakeButtonEvent(display.get(), unsigned(button), False, CurrentTime);
                ++released;
            }
        }
        // XIQueryPointer allocates the mask, so it is freed once for each pointer queried.
        XFree(buttons.mask);
    }
    XIFreeDeviceInfo(masters);
    XSync(display.get(), False);
    return released;
}

bool closeGrabbingMenu()
{
    const DisplayPtr display = openDisplay();
    if (!display || !pointerGrabbedByOthers(display.get()))
        return false;
    const KeyCode escape = XKeysymToKeycode(display.get(), XK_Escape);
    XTestFakeKeyEvent(display.get(), escape, True, CurrentTime);
    XTestFakeKeyEvent(display.get(), escape, False, CurrentTime);
    XSync(display.get(), False);
    // Polls every 20 ms, 50 times at most (about one second), and returns true whether or not the
    // grab ended.
    for (int i = 0; i < 50 && pointerGrabbedByOthers(display.get()); ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    return true;
}

} // namespace PointerLeftovers
