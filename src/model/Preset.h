// Preset.h: the five one-tap looks and the look record behind them. A look is a partial snapshot of the
// settings: the sound part (sounds, volume, release sounds, tone, variation, levels) and the ripple part.
// Looks are plain values; applying one is wrapped in Settings::batch by the caller.
#pragma once

#include "model/Settings.h"

#include <QString>
#include <QVariantMap>

#include <array>
#include <optional>

enum class Preset { Standard, Recording, Quiet, Playful, Subtle };

inline constexpr std::array<Preset, 5> kAllPresets {
    Preset::Standard, Preset::Recording, Preset::Quiet, Preset::Playful, Preset::Subtle};

inline constexpr std::array<CaseName<Preset>, 5> kPresetNames {{
    {Preset::Standard, "standard"},
    {Preset::Recording, "recording"},
    {Preset::Quiet, "quiet"},
    {Preset::Playful, "playful"},
    {Preset::Subtle, "subtle"},
}};

struct PresetLook {
    // Sound part (ignored when rippleOnly).
    std::optional<SoundChoice> sound; // none leaves both sound choices alone
    std::optional<SoundChoice> rightSound; // used only with `sound`; none then clears the right sound
    std::optional<double> volume; // none leaves the volume alone
    bool releaseSounds = true;
    double tone = 0;
    double variation = 0.5;
    double pressLevel = 1;
    double releaseLevel = 1;
    double scrollLevel = 1;
    // Ripple part.
    bool ripples = true;
    Settings::RippleStyle style = Settings::RippleStyle::Ring;
    double diameter = 72;
    std::array<QString, 3> colors {QString::fromLatin1(Settings::kDefaultLeftColor),
        QString::fromLatin1(Settings::kDefaultRightColor), QString::fromLatin1(Settings::kDefaultOtherColor)};
    Settings::RippleSpeed speed = Settings::RippleSpeed::Normal;
    bool echo = true;
    Settings::RippleThickness thickness = Settings::RippleThickness::Regular;
    double opacity = 1;
    bool rippleOnly = false;

    // Writes the look into the settings, unvalidated, in the settings' field order.
    void apply(Settings &settings) const;
    // Whether the settings show this look (numbers within 0.005, the diameter within 0.5, strictly).
    bool matches(const Settings &settings) const;
    // The complete current look of the settings.
    static PresetLook capture(const Settings &settings);

    // The stored form (kept under "recordingRestore"): 14 keys always, "sound", "rightSound" and
    // "volume" when set; "rippleOnly" never.
    QVariantMap propertyList() const;
    // None unless "releaseSounds" holds a Boolean; other keys fall back one by one.
    static std::optional<PresetLook> fromPropertyList(const QVariantMap &plist);

    friend bool operator==(const PresetLook &, const PresetLook &) = default;
};

PresetLook presetLook(Preset preset);
QString presetTitle(Preset preset); // "Default", "Recording", ...
QString presetTagline(Preset preset); // "The classic", ...
