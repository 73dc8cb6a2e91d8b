// ActiveWindowWatcher.h: tells when the window manager's active window changes (_NET_ACTIVE_WINDOW on the
// root window), over an X connection of its own. The statistics credit clicks to the application in front
// with it; the recorder's look automation can reuse it. Without a display or a window manager it never
// fires. Main thread only.
#pragma once

#include <QByteArray>
#include <QObject>

#include <memory>

class ActiveWindowWatcher : public QObject
{
    Q_OBJECT

public:
    // Watches `displayName` (empty: the environment's DISPLAY).
    explicit ActiveWindowWatcher(const QByteArray &displayName = {}, QObject *parent = nullptr);
    ~ActiveWindowWatcher() override;

    bool isWatching() const;

Q_SIGNALS:
    void activeWindowChanged();

private:
    struct Private;
    void drain();

    std::unique_ptr<Private> d;
};
