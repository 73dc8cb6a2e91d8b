// OwnWindowClicks.h: makes every press inside the program's own regular windows sound exactly once.
// Such a press reaches the program twice (the event tap and Qt's own event dispatch) and some controls
// play their press themselves (a claim); whichever path comes first plays it and the others are
// dropped: a tap report waits 0.08 s for the local path, and a local play or claim swallows the other
// paths' reports for 0.25 s. Owned by the application; main thread only.
#pragma once

#include "base/Scheduler.h"
#include "model/Button.h"

#include <QList>
#include <QObject>
#include <QPointF>

#include <functional>
#include <map>

class DesktopWindows;
class QWidget;

class OwnWindowClicks : public QObject
{
    Q_OBJECT

public:
    static constexpr double kTapDelay = 0.08;
    static constexpr double kWindow = 0.25;

    // `windows` (may be null: then nothing is over an own window) answers the window walk; both must
    // outlive this.
    OwnWindowClicks(Scheduler &scheduler, DesktopWindows *windows, QObject *parent = nullptr);

    // Watches the application's own mouse presses; a second call does nothing.
    void start();

    // A press the event tap reported over a regular window.
    void tapPress(Button button);
    // An in-app control played this press itself.
    void claim(Button button);
    // A press Qt delivered to one of the regular windows (normally called from the event filter, one
    // turn after the press).
    void localPress(Button button);

    // Whether a global point lies over one of the regular windows, looking through the program's own
    // click-through windows above them (at most eight windows deep).
    bool isOverOwnWindow(QPointF point) const;

    // Plays the press sound of a button.
    std::function<void(Button)> playPress;
    // Whether presses should sound at all now (master switch on, the tap exists, input access granted).
    std::function<bool()> soundsActive;
    // The regular windows that are open now.
    std::function<QList<QWidget *>()> trackedWindows;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    bool isTracked(const QWidget *window) const;
    // Removes a remembered time and says whether it was less than 0.25 s old.
    bool takeRecent(std::map<Button, double> &table, Button button);

    Scheduler &m_scheduler;
    DesktopWindows *m_windows;
    std::map<Button, Scheduler::TaskId> m_pending;
    std::map<Button, double> m_playedLocally;
    std::map<Button, double> m_claimed;
    bool m_started = false;
};
