// CompositingWatcher.h: whether a compositing manager runs on the X display (someone owns the selection
// _NET_WM_CM_S<screen>), and when that changes. Translucent overlays need one; without it they fall back
// to shaped windows. Watches on a connection of its own so Qt's event handling is untouched. Main thread.
#pragma once

#include <QObject>
#include <QString>

#include <memory>

class CompositingWatcher : public QObject
{
    Q_OBJECT

public:
    // Watches `displayName` (for example ":5"), or with an empty name the X display the application shows
    // on. An application that does not show on X11 (offscreen, Wayland) always counts as composited.
    explicit CompositingWatcher(const QString &displayName = {}, QObject *parent = nullptr);
    ~CompositingWatcher() override;

    bool isActive() const { return m_active; }

Q_SIGNALS:
    void activeChanged(bool active);

private:
    struct X11;

    void readEvents();
    bool queryOwner() const;

    std::unique_ptr<X11> m_x11;
    bool m_active = true;
};
