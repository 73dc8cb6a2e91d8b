// WindowVisibilityWatcher.h: whether one of the program's windows can be seen: it is mapped, and the X server
// does not report it fully covered by other windows. Watches on an X connection of its own, so Qt's event
// handling is untouched. Under a compositing manager the server reports redirected windows as uncovered
// whatever lies over them, so only mapping says anything there. Off X11 every window counts as seen. Main
// thread only.
#pragma once

#include <QObject>

#include <memory>

class WindowVisibilityWatcher : public QObject
{
    Q_OBJECT

public:
    explicit WindowVisibilityWatcher(QObject *parent = nullptr);
    ~WindowVisibilityWatcher() override;

    // Follows `window` (an X window id; 0 for none) from now on, in place of the one before. A new window
    // counts as mapped and uncovered until the server reports otherwise.
    void watch(quint64 window);
    quint64 window() const { return m_window; }
    bool isMapped() const { return m_mapped; }
    bool isFullyCovered() const { return m_covered; }

Q_SIGNALS:
    // Mapping or covering changed.
    void changed();

private:
    struct X11;

    void readEvents();

    std::unique_ptr<X11> m_x11;
    quint64 m_window = 0;
    bool m_mapped = true;
    bool m_covered = false;
};
