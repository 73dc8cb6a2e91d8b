// GlobalHotKey.h: the one keyboard shortcut the program listens to: the chosen on/off combination, held
// from any application. Registering follows the setting: the application calls registerChoice() only
// when the choice differs from current(). Owned by the application; main thread only.
#pragma once

#include "model/HotKeyChoice.h"

#include <QObject>

#include <functional>

class KeyGrabber;

class GlobalHotKey : public QObject
{
    Q_OBJECT

public:
    enum class Registration {
        Registered, // or nothing to register (none)
        Taken, // another program holds the combination
        Unavailable, // no X display to grab it on
        Refused, // the X server refused it (no such key, or another error than its being taken)
    };

    explicit GlobalHotKey(QObject *parent = nullptr);
    ~GlobalHotKey() override;

    // The choice most recently asked for, whether or not its registration succeeded.
    HotKeyChoice current() const { return m_current; }
    bool isRegistered() const;

    // Makes `choice` the registered shortcut, releasing the previous one at once. The same choice while
    // registered changes nothing; a refused choice is tried again when asked again.
    Registration registerChoice(HotKeyChoice choice);

    // Every press of the registered combination.
    std::function<void()> onPress;

private:
    KeyGrabber *m_grabber;
    HotKeyChoice m_current = HotKeyChoice::None;
};
