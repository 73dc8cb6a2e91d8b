// ScreenSaverWatcher.h: whether the X screen saver is on (the screens blanked or asleep), from the
// MIT-SCREEN-SAVER extension, and when that changes (also `xset s activate` and `xset s reset`). Watches on
// a connection of its own so Qt's event handling is untouched. Off X11, or without the extension, the saver
// counts as off. Main thread only.
#pragma once

#include <QObject>
#include <QString>

#include <memory>

class ScreenSaverWatcher : public QObject
{
    Q_OBJECT

public:
    // Watches `displayName`, or with an empty name the X display the application shows on.
    explicit ScreenSaverWatcher(const QString &displayName = {}, QObject *parent = nullptr);
    ~ScreenSaverWatcher() override;

    bool isOn() const { return m_on; }

Q_SIGNALS:
    void onChanged(bool on);

private:
    struct X11;

    void readEvents();

    std::unique_ptr<X11> m_x11;
    bool m_on = false;
};
