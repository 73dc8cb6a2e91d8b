// ClickPattern.h: one click rhythm that a shortcut can be bound to: a sequence of presses in time, or a
// chord of left and right pressed together. Buttons are raw numbers (0 left, 1 right, 2 middle, 3 back,
// 4 forward, higher for further buttons). A plain value; its JSON object is what the shortcut store keeps.
#pragma once

#include "base/CaseNames.h"

#include <QJsonObject>
#include <QJsonValue>
#include <QString>

#include <array>
#include <optional>
#include <vector>

struct ClickPattern
{
    enum class Kind { Sequence, Chord };

    // The longest gap the pattern recorder makes: a capture goes on across a pause up to this long.
    static constexpr double kLongestGap = 1.5;

    Kind kind = Kind::Sequence;
    std::vector<int> buttons; // raw button numbers of the presses, in order
    std::vector<double> gaps; // seconds between consecutive presses; empty for a chord
    bool loose = false; // any quick succession matches instead of the recorded gaps

    friend bool operator==(const ClickPattern &, const ClickPattern &) = default;

    // Why the rhythm can't be used as a shortcut, as the user reads it; none when it can.
    std::optional<QString> problem() const;
    // The preset's title when the rhythm is one of the presets, else "Custom rhythm (n clicks)".
    QString title() const;
    // Press times from the rhythm's start: 0, then the running sums of the gaps.
    std::vector<double> offsets() const;
    // "Left", "Right", "Middle", "Back", "Forward", else "Button " and the number plus one.
    static QString buttonName(int button);

    // The object with exactly the keys "kind", "buttons", "gaps" and "loose".
    QJsonObject toJson() const;
    // The rhythm, or none when a key is missing, any value has the wrong type (buttons must be whole
    // numbers, gaps numbers, kind "sequence" or "chord") or a gap is one the pattern recorder can't make
    // (below 0 or above kLongestGap). Other keys are ignored.
    static std::optional<ClickPattern> fromJson(const QJsonValue &value);

    // The seven ready-made rhythms the settings offer, in their order.
    static const std::array<ClickPattern, 7> &presets();
    static const ClickPattern &leftRight(); // preset 3
    static const ClickPattern &middleSingle(); // preset 5
};

size_t qHash(const ClickPattern &pattern, size_t seed = 0) noexcept;

inline constexpr std::array<CaseName<ClickPattern::Kind>, 2> kClickPatternKindNames {{
    {ClickPattern::Kind::Sequence, "sequence"},
    {ClickPattern::Kind::Chord, "chord"},
}};
