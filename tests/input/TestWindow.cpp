// TestWindow.cpp: a small X window for the quiet-app tests, with the identity a test asks for:
//   zinnet_test_window [--class INSTANCE CLASS | --class-hex HEX] [--no-pid] [--gtk-app-id ID]
//                      [--geometry X Y W H] [--dialog] [--skip-taskbar] [--icon RRGGBB] [--white-on-press]
// --dialog and --skip-taskbar set the window type and state a taskbar reads; --icon publishes a 16 x 16
// icon of one colour; --white-on-press turns the grey window white at the first button press on it, a marker a
// recording of the screen can be checked against.
// It prints its window id once the window is mapped and then stays until it is killed.
#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <sys/select.h>
#include <unistd.h>

namespace {

std::string fromHex(const char *hex)
{
    std::string out;
    for (std::size_t i = 0; hex[i] && hex[i + 1]; i += 2)
        out.push_back(char(std::strtol(std::string(hex + i, 2).c_str(), nullptr, 16)));
    return out;
}

} // namespace

int main(int argc, char **argv)
{
    std::string wmClass = std::string("zinnet-test") + '\0' + "ZinnetTest" + '\0';
    std::string gtkAppID;
    bool pid = true;
    bool dialog = false;
    bool skipTaskbar = false;
    bool whiteOnPress = false;
    long iconColor = -1;
    int x = 100, y = 100, width = 300, height = 200;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        if (arg == "--class" && i + 2 < argc) {
            wmClass = std::string(argv[i + 1]) + '\0' + argv[i + 2] + '\0';
            i += 2;
        } else if (arg == "--class-hex" && i + 1 < argc) {
            wmClass = fromHex(argv[++i]);
        } else if (arg == "--dialog") {
            dialog = true;
        } else if (arg == "--skip-taskbar") {
            skipTaskbar = true;
        } else if (arg == "--white-on-press") {
            whiteOnPress = true;
        } else if (arg == "--icon" && i + 1 < argc) {
            iconColor = std::strtol(argv[++i], nullptr, 16);
        } else if (arg == "--no-pid") {
            pid = false;
        } else if (arg == "--gtk-app-id" && i + 1 < argc) {
            gtkAppID = argv[++i];
        } else if (arg == "--geometry" && i + 4 < argc) {
            x = std::atoi(argv[i + 1]);
            y = std::atoi(argv[i + 2]);
            width = std::atoi(argv[i + 3]);
            height = std::atoi(argv[i + 4]);
            i += 4;
        } else {
            std::fprintf(stderr, "zinnet_test_window: unknown argument %s\n", argv[i]);
            return 2;
        }
    }

    Display *display = XOpenDisplay(nullptr);
    if (!display)
        return 1;
    const Window window = XCreateSimpleWindow(display, DefaultRootWindow(display), x, y, unsigned(width),
                                              unsigned(height), 0, 0, 0x808080);
    XChangeProperty(display, window, XA_WM_CLASS, XA_STRING, 8, PropModeReplace,
                    reinterpret_cast<const unsigned char *>(wmClass.data()), int(wmClass.size()));
    if (pid) {
        const unsigned long value = unsigned(getpid());
        XChangeProperty(display, window, XInternAtom(display, "_NET_WM_PID", False), XA_CARDINAL, 32,
                        PropModeReplace, reinterpret_cast<const unsigned char *>(&value), 1);
    }
    if (!gtkAppID.empty()) {
        XChangeProperty(display, window, XInternAtom(display, "_GTK_APPLICATION_ID", False),
                        XInternAtom(display, "UTF8_STRING", False), 8, PropModeReplace,
                        reinterpret_cast<const unsigned char *>(gtkAppID.data()), int(gtkAppID.size()));
    }
    if (dialog) {
        const Atom type = XInternAtom(display, "_NET_WM_WINDOW_TYPE_DIALOG", False);
        XChangeProperty(display, window, XInternAtom(display, "_NET_WM_WINDOW_TYPE", False), XA_ATOM, 32,
                        PropModeReplace, reinterpret_cast<const unsigned char *>(&type), 1);
    }
    if (skipTaskbar) {
        const Atom state = XInternAtom(display, "_NET_WM_STATE_SKIP_TASKBAR", False);
        XChangeProperty(display, window, XInternAtom(display, "_NET_WM_STATE", False), XA_ATOM, 32,
                        PropModeReplace, reinterpret_cast<const unsigned char *>(&state), 1);
    }
    if (iconColor >= 0) {
        unsigned long icon[2 + 16 * 16] = {16, 16};
        for (int i = 0; i < 16 * 16; ++i)
            icon[2 + i] = 0xff000000UL | unsigned(iconColor);
        XChangeProperty(display, window, XInternAtom(display, "_NET_WM_ICON", False), XA_CARDINAL, 32,
                        PropModeReplace, reinterpret_cast<const unsigned char *>(icon), 2 + 16 * 16);
    }
    XSizeHints hints {};
    hints.flags = USPosition | USSize;
    hints.x = x;
    hints.y = y;
    hints.width = width;
    hints.height = height;
    XSetWMNormalHints(display, window, &hints);
    XStoreName(display, window, "zinnet test window");
    XSelectInput(display, window, StructureNotifyMask | (whiteOnPress ? ButtonPressMask : 0));
    // A window manager that has only just started may drop the request: ask again until it is mapped.
    for (bool mapped = false; !mapped;) {
        XMapWindow(display, window);
        XFlush(display);
        fd_set readable;
        FD_ZERO(&readable);
        FD_SET(ConnectionNumber(display), &readable);
        timeval wait {0, 300000};
        select(ConnectionNumber(display) + 1, &readable, nullptr, nullptr, &wait);
        while (XPending(display)) {
            XEvent event;
            XNextEvent(display, &event);
            mapped = mapped || event.type == MapNotify;
        }
    }
    std::printf("%lu\n", window);
    std::fflush(stdout);
    for (XEvent event;;) {
        XNextEvent(display, &event);
        if (event.type == ButtonPress && whiteOnPress) {
            XSetWindowBackground(display, window, WhitePixel(display, DefaultScreen(display)));
            XClearWindow(display, window);
            XFlush(display);
        }
    }
}
