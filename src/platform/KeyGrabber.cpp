// KeyGrabber.cpp: XGrabKey under every lock state, read through a socket notifier.
#include "platform/KeyGrabber.h"

#include "base/Log.h"
#include "platform/X11Connection.h"

#include <QSocketNotifier>

#include <array>
#include <optional>

#include <X11/XKBlib.h>
#include <X11/Xlib.h>
#include <X11/keysym.h>

namespace {

// Where the letters sit on a US keyboard, as evdev key codes (the X key code is 8 more). Naming keys by
// place keeps a combination on the same keys on every layout.
constexpr std::array<unsigned char, 26> kLetterKeys = {
    30, 48, 46, 32, 18, 33, 34, 35, 23, 36, 37, 38, 50, // A ... M
    49, 24, 25, 16, 19, 31, 20, 22, 47, 17, 45, 21, 44, // N ... Z
};

} // namespace

class KeyGrabber::Private
{
public:
    std::unique_ptr<X11Connection> connection;
    std::unique_ptr<QSocketNotifier> notifier;
    // Set only after all four lock variants were grabbed; cleared by ungrab and whenever a new
    // connection replaces a broken one.
    std::optional<std::pair<KeyCode, unsigned>> grabbed; // key code and X modifier mask
    unsigned numLockMask = Mod2Mask;
    // Whether a press was reported and its release not yet seen, so a key held down emits pressed
    // once.
    bool down = false;

    bool ensureConnection(KeyGrabber *owner)
    {
        if (connection && !connection->isBroken())
            return true;
        // The grab and the notifier belong to the old connection; the notifier goes first, before
        // the connection whose descriptor it watches.
        notifier.reset();
        connection.reset();
        grabbed.reset();
        auto opened = X11Connection::open({}, lcApp());
        if (!opened)
            return false;
        connection = std::move(*opened);
        Display *dpy = connection->display();
        Bool supported = False;
        XkbSetDetectableAutoRepeat(dpy, True, &supported); // held keys give no release/press pairs
        numLockMask = findNumLockMask(dpy);
        notifier = std::make_unique<QSocketNotifier>(connection->fd(), QSocketNotifier::Read);
        // Runs each time the connection's socket has something to read.
        QObject::connect(notifier.get(), &QSocketNotifier::activated, owner, [this, owner] { drain(owner); });
        return true;
    }

    static unsigned findNumLockMask(Display *dpy)
    {
        const KeyCode numLock = XKeysymToKeycode(dpy, XK_Num_Lock);
        XModifierKeymap *map = XGetModifierMapping(dpy);
        if (!map)
            return Mod2Mask;
        unsigned mask = Mod2Mask;
        // Looks through every key of all eight modifiers for the Num Lock key; the last modifier
        // holding it wins. If Num Lock has no key code or no modifier, Mod2Mask stays. For
        // example, Num Lock under modifier index 4 gives 1 << 4, which is Mod2Mask.
        for (int modifier = 0; modifier < 8; ++modifier)
            for (int k = 0; k < map->max_keypermod; ++k)
                if (numLock && map->modifiermap[modifier * map->max_keypermod + k] == numLock)
                    mask = 1u << modifier;
        XFreeModifiermap(map);
        return mask;
    }

    // A grab matches the modifier state exactly, so the combination is grabbed once for each state
    // of Caps Lock and Num Lock.
    std::array<unsigned, 4> lockVariants() const { return {0u, LockMask, numLockMask, LockMask | numLockMask}; }

    void drain(KeyGrabber *owner)
    {
        if (!connection)
            return;
        Display *dpy = connection->display();
        if (connection->isBroken()) {
            // Stops the notifier so it does not keep firing; the next grab opens a new connection.
            notifier->setEnabled(false);
            return;
        }
        // One activation handles every queued event, not just the first.
        while (XPending(dpy) > 0) {
            XEvent event;
            XNextEvent(dpy, &event);
            if (!grabbed || (event.type != KeyPress && event.type != KeyRelease))
                continue;
            if (event.xkey.keycode != grabbed->first)
                continue;
            // The lock bits are dropped and only Ctrl, Alt, Shift and Super are compared. For
            // example, Ctrl+Shift pressed with Num Lock on still matches a Ctrl+Shift grab.
            const unsigned state = event.xkey.state & ~(LockMask | numLockMask);
            if (event.type == KeyRelease) {
                // Any release of the key clears the held state, whatever modifiers are down at the
                // time.
                down = false;
            } else if ((state & (ControlMask | Mod1Mask | ShiftMask | Mod4Mask)) == grabbed->second && !down) {
                down = true;
                Q_EMIT owner->pressed();
            }
        }
    }

    void ungrab()
    {
        if (grabbed && connection && !connection->isBroken()) {
            Display *dpy = connection->display();
            for (unsigned locks : lockVariants())
                XUngrabKey(dpy, grabbed->first, grabbed->second | locks, Window(connection->root()));
            XFlush(dpy);
        }
        grabbed.reset();
        down = false;
    }
};

KeyGrabber::KeyGrabber(QObject *parent)
    : QObject(parent)
    , d(std::make_unique<Private>())
{
}

KeyGrabber::~KeyGrabber()
{
    d->ungrab();
}

bool KeyGrabber::isGrabbed() const
{
    return d->grabbed.has_value();
}

void KeyGrabber::release()
{
    d->ungrab();
}

KeyGrabber::Result KeyGrabber::grab(char letter, unsigned modifiers)
{
    // At most one combination is grabbed: a new grab first drops the old one, and a failed grab
    // leaves none.
    d->ungrab();
    if (letter < 'A' || letter > 'Z' || !d->ensureConnection(this))
        return Result::Unavailable;
    Display *dpy = d->connection->display();
    int minCode = 0, maxCode = 0;
    XDisplayKeycodes(dpy, &minCode, &maxCode);
    // For example, 'C' is index 2, evdev code 46, X key code 54.
    KeyCode code = KeyCode(kLetterKeys[std::size_t(letter - 'A')] + 8);
    if (code < minCode || code > maxCode || !XkbKeycodeToKeysym(dpy, code, 0, 0))
        code = XKeysymToKeycode(dpy, XK_a + (letter - 'A')); // a server without evdev key codes
    if (!code)
        return Result::Refused;
    unsigned mask = 0;
    if (modifiers & Ctrl)
        mask |= ControlMask;
    if (modifiers & Alt)
        mask |= Mod1Mask;
    if (modifiers & Shift)
        mask |= ShiftMask;
    if (modifiers & Super)
        mask |= Mod4Mask;

    const Window root = Window(d->connection->root());
    const int error = d->connection->trapErrors([&] {
        for (unsigned locks : d->lockVariants())
            XGrabKey(dpy, code, mask | locks, root, False, GrabModeAsync, GrabModeAsync);
    });
    if (error) {
        // Undo the variants that did go through, so nothing half-grabbed stays behind.
        d->connection->trapErrors([&] {
            for (unsigned locks : d->lockVariants())
                XUngrabKey(dpy, code, mask | locks, root);
        });
        // BadAccess means another client already grabbed the combination.
        return error == BadAccess ? Result::Taken : Result::Refused;
    }
    // Recorded only when all four grabs went through without an error.
    d->grabbed = std::make_pair(code, mask);
    return Result::Grabbed;
}
