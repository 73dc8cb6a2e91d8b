// HotKeyChoice.h: the fixed key combinations offered for the global on/off shortcut, stored as the case
// name. Keys are named by letter; the hot key finds the physical key of that letter's position on a US
// layout, so the combination stays where the user expects whatever the keyboard layout.
#pragma once

#include "base/CaseNames.h"

#include <QString>

#include <array>

enum class HotKeyChoice { None, ControlOptionCommandC, ControlOptionC, OptionShiftCommandC, ControlOptionCommandK };

inline constexpr std::array<CaseName<HotKeyChoice>, 5> kHotKeyChoiceNames {{
    {HotKeyChoice::None, "none"},
    {HotKeyChoice::ControlOptionCommandC, "controlOptionCommandC"},
    {HotKeyChoice::ControlOptionC, "controlOptionC"},
    {HotKeyChoice::OptionShiftCommandC, "optionShiftCommandC"},
    {HotKeyChoice::ControlOptionCommandK, "controlOptionCommandK"},
}};

namespace HotKeys {

enum Modifier : unsigned { Ctrl = 1, Alt = 2, Shift = 4, Super = 8 };

struct Combination {
    char key; // upper-case letter, '\0' for none
    unsigned modifiers; // Modifier flags
};

constexpr Combination combination(HotKeyChoice choice)
{
    switch (choice) {
    case HotKeyChoice::None:
        return {'\0', 0};
    case HotKeyChoice::ControlOptionCommandC:
        return {'C', Ctrl | Alt | Super};
    case HotKeyChoice::ControlOptionC:
        return {'C', Ctrl | Alt};
    case HotKeyChoice::OptionShiftCommandC:
        return {'C', Alt | Shift | Super};
    case HotKeyChoice::ControlOptionCommandK:
        return {'K', Ctrl | Alt | Super};
    }
    return {'\0', 0};
}

// The display text: "None", "Ctrl+Alt+Super+C", "Ctrl+Alt+C", "Alt+Shift+Super+C", "Ctrl+Alt+Super+K".
inline QString label(HotKeyChoice choice)
{
    const Combination c = combination(choice);
    if (!c.key)
        return QStringLiteral("None");
    QString text;
    if (c.modifiers & Ctrl)
        text += QStringLiteral("Ctrl+");
    if (c.modifiers & Alt)
        text += QStringLiteral("Alt+");
    if (c.modifiers & Shift)
        text += QStringLiteral("Shift+");
    if (c.modifiers & Super)
        text += QStringLiteral("Super+");
    return text + QLatin1Char(c.key);
}

} // namespace HotKeys
