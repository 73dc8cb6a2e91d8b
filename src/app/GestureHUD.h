// GestureHUD.h: the click-shortcut indicator. When a click rhythm has done something, a small dark capsule
// with a symbol and a few words ("Recording", "Zinnet Off", the new sound's name) shows just below and right
// of the pointer for 1.2 s, fading in and out, while a soft rotary tick sounds. confirmation() works out what
// it says from the action and the state the action left behind. X11 cannot keep a window out of screen
// captures, so unlike elsewhere the capsule shows in recordings. Owned by the application; main thread only.
#pragma once

#include "app/HudPanel.h"
#include "input/ClickShortcutAction.h"
#include "platform/Screens.h"

#include <QColor>
#include <QList>
#include <QPointF>
#include <QSizeF>
#include <QString>

#include <functional>
#include <optional>

class Animator;
class Scheduler;

class GestureHUD
{
public:
    // What the capsule says: a symbol of the program's set in a tint, and a few words.
    struct Message
    {
        QString symbol;
        QString text;
        QColor tint;

        friend bool operator==(const Message &, const Message &) = default;
    };

    // The screen recorder's states, as far as the confirmation of a recording shortcut reads them.
    enum class RecorderState { Idle, Preparing, Ready, Starting, Recording, Stopping };

    static constexpr double kFadeIn = 0.12;
    static constexpr double kHold = 1.2; // from the show, then HudPanel::kFadeOut
    static constexpr double kHeight = 30;

    GestureHUD(Scheduler &scheduler, Animator &animator);

    // The message for `action`, read after it ran so that it tells the new state: the live settings'
    // switch and sound (Runtime::settings()), and the recorder's state (none: no recorder).
    static Message confirmation(ClickShortcutAction action, std::optional<RecorderState> recorder);
    // The capsule for a message.
    static HudPanel::Look look(const Message &message);
    // The capsule's top-left corner for a capsule of `size` and the pointer at `mouse`: below and right of the
    // pointer, kept 4 points inside the visible area of the screen under the pointer, and above the pointer
    // when there is no room below. Outside every screen it stays below and right.
    static QPointF origin(QPointF mouse, QSizeF size, const QList<Screens::Area> &screens);

    HudPanel &panel() { return m_panel; }

    // Plays the tick and shows `message` next to the pointer.
    void show(const Message &message);
    // Shows the confirmation of a performed action.
    void confirm(ClickShortcutAction action);

    // The recorder's state for the recording shortcuts' confirmations; unset until a recorder exists.
    std::function<std::optional<RecorderState>()> recorderState;
    // The tick played at each show. Default: one rotary scroll tick at pitch 1 through the live sound engine,
    // when there is one.
    std::function<void()> playTick;
    // Where the pointer is (global logical pixels) and the screens; tests replace them. Default: the desktop's.
    std::function<QPointF()> pointer;
    std::function<QList<Screens::Area>()> screens;

private:
    HudPanel m_panel;
};
