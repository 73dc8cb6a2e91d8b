// GlobalHotKey.cpp: registering the chosen combination.
#include "input/GlobalHotKey.h"

#include "platform/KeyGrabber.h"

GlobalHotKey::GlobalHotKey(QObject *parent)
    : QObject(parent)
    , m_grabber(new KeyGrabber(this))
{
    connect(m_grabber, &KeyGrabber::pressed, this, [this] {
        // The grabber's signal is forwarded only while onPress is set.
        if (onPress)
            onPress();
    });
}

GlobalHotKey::~GlobalHotKey() = default;

bool GlobalHotKey::isRegistered() const
{
    return m_grabber->isGrabbed();
}

GlobalHotKey::Registration GlobalHotKey::registerChoice(HotKeyChoice choice)
{
    // A choice that is stored but not grabbed, as after a refusal, falls through and is grabbed
    // again.
    if (choice == m_current && m_grabber->isGrabbed())
        return Registration::Registered;
    m_grabber->release();
    // The choice is stored before the grab, so current() reports it even when the grab fails.
    m_current = choice;
    const HotKeys::Combination combination = HotKeys::combination(choice);
    // A combination with no key grabs nothing yet counts as registered.
    if (!combination.key)
        return Registration::Registered;
    unsigned modifiers = 0;
    if (combination.modifiers & HotKeys::Ctrl)
        modifiers |= KeyGrabber::Ctrl;
    if (combination.modifiers & HotKeys::Alt)
        modifiers |= KeyGrabber::Alt;
    if (combination.modifiers & HotKeys::Shift)
        modifiers |= KeyGrabber::Shift;
    if (combination.modifiers & HotKeys::Super)
        modifiers |= KeyGrabber::Super;
    switch (m_grabber->grab(combination.key, modifiers)) {
    case KeyGrabber::Result::Grabbed:
        return Registration::Registered;
    case KeyGrabber::Result::Taken:
        return Registration::Taken;
    case KeyGrabber::Result::Refused:
        return Registration::Refused;
    case KeyGrabber::Result::Unavailable:
        // Unavailable leaves the switch and is answered by the return below.
        break;
    }
    return Registration::Unavailable;
}
