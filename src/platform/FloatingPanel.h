// FloatingPanel.h: the borderless panel of the small floating indicators and the tour's side panels.
// It floats above other windows, never appears in the taskbar, never becomes a main window, and can
// take keyboard focus only while it accepts mouse events; while it ignores them, clicks pass through
// it to whatever lies below. Each user sets its size, position and content.
#pragma once

#include <QWidget>

class FloatingPanel : public QWidget
{
    Q_OBJECT

public:
    explicit FloatingPanel(QWidget *parent = nullptr);

    bool ignoresMouseEvents() const { return m_ignoresMouse; }
    // Click-through and never focused when true; clickable and focusable (never main) when false.
    void setIgnoresMouseEvents(bool ignore);
    // Whether it may take keyboard focus now: exactly when it does not ignore mouse events.
    bool canBecomeKey() const { return !m_ignoresMouse; }

protected:
    bool nativeEvent(const QByteArray &eventType, void *message, qintptr *result) override;

private:
    void applyFlags();
    void takeRealPosition();

    bool m_ignoresMouse = true;
};
