// FloatingPanel.h: the borderless panel of the small floating indicators and the tour's side panels.
// It floats above other windows, never appears in the taskbar or the pager, shows on every desktop, never
// becomes a main window, and can take keyboard focus only while it accepts mouse events and takes keys;
// while it ignores the mouse, clicks pass through it to whatever lies below, its window manager's frame
// included. Each user sets its size, position and content.
#pragma once

#include <QWidget>

class FloatingPanel : public QWidget
{
    Q_OBJECT

public:
    explicit FloatingPanel(QWidget *parent = nullptr);

    bool ignoresMouseEvents() const { return m_ignoresMouse; }
    // Click-through and never focused when true; clickable (and focusable when it takes keys) when false.
    void setIgnoresMouseEvents(bool ignore);
    // Whether it wants the keyboard when it takes clicks (true unless set): a panel that only takes clicks
    // leaves the focus where it is, and the window manager gives it none.
    bool takesKeys() const { return m_takesKeys; }
    void setTakesKeys(bool takes);
    // Whether it may take keyboard focus now: it takes the mouse and keys.
    bool canBecomeKey() const { return !m_ignoresMouse && m_takesKeys; }
    // Tells the window manager that the panel is a notification (a passing indicator that managers keep
    // above other windows) rather than a utility panel. Before it is first shown.
    void setNotification(bool notification);

protected:
    void showEvent(QShowEvent *event) override;
    void hideEvent(QHideEvent *event) override;
    bool nativeEvent(const QByteArray &eventType, void *message, qintptr *result) override;

private:
    void applyFlags();
    void takeRealPosition();

    bool m_ignoresMouse = true;
    bool m_takesKeys = true;
    // Between the panel's mapping and reading its place from the X server; where Qt had it when mapped.
    bool m_placing = false;
    QPoint m_mappedAt;
};
