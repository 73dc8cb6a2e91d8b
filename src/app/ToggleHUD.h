// ToggleHUD.h: the on/off indicator. When the global hot key switches the program on or off, a capsule
// reading "Zinnet On" or "Zinnet Off" beside a speaker shows near the bottom centre of the screen under the
// pointer for 1.1 s and fades out; a quick series of toggles keeps one capsule up with the latest state. It
// takes no clicks and never activates the program. Owned by the application; main thread only.
#pragma once

#include "app/HudPanel.h"
#include "platform/Screens.h"

#include <QList>
#include <QPointF>

#include <functional>
#include <optional>

class Animator;
class Scheduler;

class ToggleHUD
{
public:
    static constexpr double kHold = 1.1; // then HudPanel::kFadeOut
    static constexpr double kWidth = 190;
    static constexpr double kHeight = 48;
    static constexpr double kRise = 90; // above the bottom of the screen's visible area

    ToggleHUD(Scheduler &scheduler, Animator &animator);

    // The capsule for a state of the master switch.
    static HudPanel::Look look(bool isOn);
    // The capsule's top-left corner: centred at the bottom of the visible area of the first screen whose frame
    // contains the pointer, else of the first (primary) screen; none without screens.
    static std::optional<QPointF> origin(QPointF pointer, const QList<Screens::Area> &screens);

    HudPanel &panel() { return m_panel; }

    // Shows the indicator for the new state of the master switch.
    void show(bool isOn);

    // Where the pointer is (global logical pixels) and the screens; tests replace them. Default: the desktop's.
    std::function<QPointF()> pointer;
    std::function<QList<Screens::Area>()> screens;

private:
    HudPanel m_panel;
};
