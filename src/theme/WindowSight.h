// WindowSight.h: whether a window can be seen now (shown, not minimised, mapped by the X server and, without a
// compositing manager, not fully covered by other windows) and when that changes. Qt calls a widget visible
// while its window is minimised or on another desktop; the animations that only decorate a window run while
// this says it can be seen, so such a window costs nothing. One per top-level window, shared by every widget
// in it, made on first use and gone with the window. Main thread only.
#pragma once

#include <QObject>
#include <QPointer>
#include <QWindow>

#include <memory>

class QWidget;
class WindowVisibilityWatcher;

class WindowSight : public QObject
{
    Q_OBJECT

public:
    ~WindowSight() override;

    // The sight of the window `widget` is in now.
    static WindowSight *of(QWidget *widget);
    // Whether `widget` shows in a window that can be seen.
    static bool canSee(QWidget *widget);

    bool canBeSeen() const { return m_seen; }

Q_SIGNALS:
    // Whether the window can be seen changed; told one turn after the change.
    void changed();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    explicit WindowSight(QWidget *window);
    void watchHandle();
    void update();

    QWidget *m_window;
    QPointer<QWindow> m_handle; // a window may make a new native window, and drop this one
    std::unique_ptr<WindowVisibilityWatcher> m_x11;
    bool m_seen = false;
    bool m_notifying = false;
};
