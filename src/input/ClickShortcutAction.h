// ClickShortcutAction.h: the four things a click rhythm can do, stored by their case names, with the title
// and detail line that the settings and the pattern recorder show for each.
#pragma once

#include "base/CaseNames.h"

#include <QString>

#include <array>

enum class ClickShortcutAction { ToggleRecording, DiscardRecording, ToggleZinnet, NextSound };

// In the order every list of actions follows (settings rows, arming, stored objects).
inline constexpr std::array<ClickShortcutAction, 4> kAllClickShortcutActions {ClickShortcutAction::ToggleRecording,
    ClickShortcutAction::DiscardRecording, ClickShortcutAction::ToggleZinnet, ClickShortcutAction::NextSound};

inline constexpr std::array<CaseName<ClickShortcutAction>, 4> kClickShortcutActionNames {{
    {ClickShortcutAction::ToggleRecording, "toggleRecording"},
    {ClickShortcutAction::DiscardRecording, "discardRecording"},
    {ClickShortcutAction::ToggleZinnet, "toggleZinnet"},
    {ClickShortcutAction::NextSound, "nextSound"},
}};

namespace ClickShortcutActions {

inline QString storedText(ClickShortcutAction action)
{
    return caseName(kClickShortcutActionNames, action);
}

inline QString title(ClickShortcutAction action)
{
    switch (action) {
    case ClickShortcutAction::ToggleRecording:
        return QStringLiteral("Start or stop recording");
    case ClickShortcutAction::DiscardRecording:
        return QStringLiteral("Discard recording");
    case ClickShortcutAction::ToggleZinnet:
        return QStringLiteral("Zinnet on or off");
    case ClickShortcutAction::NextSound:
        return QStringLiteral("Next sound");
    }
    return {};
}

inline QString detail(ClickShortcutAction action)
{
    switch (action) {
    case ClickShortcutAction::ToggleRecording:
        return QStringLiteral("Straight to the countdown");
    case ClickShortcutAction::DiscardRecording:
        return QStringLiteral("Stops and throws the recording away");
    case ClickShortcutAction::ToggleZinnet:
        return QStringLiteral("Like the switch in the menu");
    case ClickShortcutAction::NextSound:
        return QStringLiteral("Steps through the sounds in order");
    }
    return {};
}

} // namespace ClickShortcutActions
