// WindowCoordinator.h: presents the program's regular windows (settings, tour, recordings, what's new),
// keeps the list of those open in the order they were first presented, and hides them while a recording
// is prepared or running (X11 cannot keep a window out of a screen capture, so they are hidden and
// brought back after). Also keeps the "regular application" bookkeeping that the input routing reads.
// One instance, owned by the application; main thread only.
#pragma once

#include <QList>
#include <QObject>
#include <QPointer>
#include <QSet>
#include <QWidget>

#include <functional>

class WindowCoordinator : public QObject
{
    Q_OBJECT

public:
    explicit WindowCoordinator(QObject *parent = nullptr);
    ~WindowCoordinator() override;

    // The tracked open windows; not empty means some window of the program is open.
    QList<QWidget *> windows() const;
    bool hasWindows() const { return !windows().isEmpty(); }
    // True while any tracked window is open (and for one turn of the event loop after the last closed).
    bool isRegular() const { return m_regular; }
    bool hiddenFromCapture() const { return m_hiddenFromCapture; }

    // Shows the window in front, tracked; a window presented while hidden from capture stays hidden
    // until the recording ends.
    void present(QWidget *window);
    void setHiddenFromCapture(bool hidden);

    // Called for every window when it is first tracked, so the application can give it its shortcuts.
    std::function<void(QWidget *)> onTrack;

Q_SIGNALS:
    void windowsChanged();
    void regularChanged(bool regular);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void track(QWidget *window);
    void untrack(QWidget *window);
    void applyCaptureVisibility(QWidget *window);
    void setRegular(bool regular);

    QList<QPointer<QWidget>> m_windows;
    QSet<QWidget *> m_hiddenByUs;
    bool m_hiddenFromCapture = false;
    bool m_closing = false; // handing a hidden window its close (eventFilter)
    bool m_regular = false;
};
