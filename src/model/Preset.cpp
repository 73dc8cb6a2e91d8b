// Preset.cpp: the presets' looks, applying and matching them, and their stored form.
#include "model/Preset.h"

#include <QStringList>

#include <algorithm>
#include <cmath>

namespace {

SoundChoice profile(SoundProfile::ID id)
{
    return SoundChoice::builtin(id);
}

bool near(double a, double b, double tolerance)
{
    // Strictly less: a difference equal to the tolerance does not match.
    return std::abs(a - b) < tolerance;
}

// Values as a property list would hold them: a Boolean is only a Boolean, a number only a number.
// The INI file keeps maps in Qt's binary variant form, so the types survive a round trip.
std::optional<bool> plistBool(const QVariantMap &plist, const char *key)
{
    const QVariant v = plist.value(QLatin1String(key));
    if (v.typeId() == QMetaType::Bool)
        return v.toBool();
    return std::nullopt;
}

std::optional<double> plistNumber(const QVariantMap &plist, const char *key)
{
    // Any integer or floating type reads as a number; text such as "0.5" or a Boolean gives none,
    // so the caller's default is used.
    const QVariant v = plist.value(QLatin1String(key));
    switch (v.typeId()) {
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
    case QMetaType::Double:
    case QMetaType::Float:
        return v.toDouble();
    default:
        return std::nullopt;
    }
}

std::optional<QString> plistText(const QVariantMap &plist, const char *key)
{
    const QVariant v = plist.value(QLatin1String(key));
    if (v.typeId() == QMetaType::QString)
        return v.toString();
    return std::nullopt;
}

std::optional<SoundChoice> plistSound(const QVariantMap &plist, const char *key)
{
    // None when the key is missing or not text; otherwise whatever SoundChoice::fromId makes of
    // the id.
    const auto text = plistText(plist, key);
    return text ? SoundChoice::fromId(*text) : std::nullopt;
}

} // namespace

PresetLook presetLook(Preset preset)
{
    using ID = SoundProfile::ID;
    // Each case sets only the fields it lists; the rest keep PresetLook's defaults, so Standard
    // differs from them only in its sound.
    PresetLook look;
    switch (preset) {
    case Preset::Standard:
        look.sound = profile(ID::Crisp);
        break;
    case Preset::Recording:
        look.sound = profile(ID::Tap);
        look.style = Settings::RippleStyle::DoubleRing;
        look.diameter = 112;
        look.thickness = Settings::RippleThickness::Bold;
        break;
    case Preset::Quiet:
        look.sound = profile(ID::Soft);
        look.volume = 0.35;
        look.releaseSounds = false;
        look.diameter = 52;
        look.echo = false;
        break;
    case Preset::Playful:
        look.sound = profile(ID::Bubble);
        look.rightSound = profile(ID::Pop);
        look.variation = 0.8;
        look.style = Settings::RippleStyle::Glow;
        look.diameter = 92;
        look.colors = {QStringLiteral("#FF4FA3"), QStringLiteral("#8B5CF6"), QStringLiteral("#FFC53D")};
        break;
    case Preset::Subtle:
        // Subtle sets rippleOnly and no sound, so applying it leaves every sound setting as the
        // user had it.
        look.diameter = 24;
        look.echo = false;
        look.thickness = Settings::RippleThickness::Thin;
        look.opacity = 0.6;
        look.rippleOnly = true;
        break;
    }
    return look;
}

QString presetTitle(Preset preset)
{
    switch (preset) {
    case Preset::Standard:
        return QStringLiteral("Default");
    case Preset::Recording:
        return QStringLiteral("Recording");
    case Preset::Quiet:
        return QStringLiteral("Quiet");
    case Preset::Playful:
        return QStringLiteral("Playful");
    case Preset::Subtle:
        return QStringLiteral("Subtle");
    }
    return {};
}

QString presetTagline(Preset preset)
{
    switch (preset) {
    case Preset::Standard:
        return QStringLiteral("The classic");
    case Preset::Recording:
        return QStringLiteral("Bold, for video");
    case Preset::Quiet:
        return QStringLiteral("Soft and small");
    case Preset::Playful:
        return QStringLiteral("Toys and colour");
    case Preset::Subtle:
        return QStringLiteral("A tiny thin ring");
    }
    return {};
}

void PresetLook::apply(Settings &settings) const
{
    if (!rippleOnly) {
        if (sound) {
            // The right sound is set only together with the left one, and then always, so a look
            // with a sound but no right sound, such as Standard, clears the user's right sound.
            settings.setSound(*sound);
            settings.setRightSound(rightSound);
        }
        // A look with no volume keeps the current one.
        if (volume)
            settings.setVolume(*volume);
        settings.setReleaseSoundsEnabled(releaseSounds);
        settings.setTone(tone);
        settings.setVariation(variation);
        settings.setPressLevel(pressLevel);
        settings.setReleaseLevel(releaseLevel);
        settings.setScrollLevel(scrollLevel);
    }
    // Ripple settings are always written, whether or not the look is ripple-only.
    settings.setRipplesEnabled(ripples);
    settings.setRippleStyle(style);
    settings.setRippleDiameter(diameter);
    settings.setLeftColor(colors[0]);
    settings.setRightColor(colors[1]);
    settings.setOtherColor(colors[2]);
    settings.setRippleSpeed(speed);
    settings.setRippleEcho(echo);
    settings.setRippleThickness(thickness);
    settings.setRippleOpacity(opacity);
}

bool PresetLook::matches(const Settings &s) const
{
    constexpr double kTolerance = 0.005;
    // Follows apply field for field: what apply would skip (sounds for a ripple-only look, sounds
    // and volume when unset) is not compared.
    if (!rippleOnly) {
        if (sound && (!(s.sound() == *sound) || !(s.rightSound() == rightSound)))
            return false;
        // Numbers match within 0.005: a volume of 0.353 still counts as Quiet's 0.35, one of 0.356
        // does not.
        if (volume && !near(s.volume(), *volume, kTolerance))
            return false;
        if (s.releaseSoundsEnabled() != releaseSounds)
            return false;
        if (!near(s.tone(), tone, kTolerance) || !near(s.variation(), variation, kTolerance)
            || !near(s.pressLevel(), pressLevel, kTolerance) || !near(s.releaseLevel(), releaseLevel, kTolerance)
            || !near(s.scrollLevel(), scrollLevel, kTolerance))
            return false;
    }
    // The diameter matches within half a point (72.4 counts as 72); colours compare as exact text,
    // so a lower-case "#ff4fa3" doesn't match "#FF4FA3".
    return s.ripplesEnabled() == ripples && s.rippleStyle() == style && near(s.rippleDiameter(), diameter, 0.5)
        && s.leftColor() == colors[0] && s.rightColor() == colors[1] && s.otherColor() == colors[2]
        && s.rippleSpeed() == speed && s.rippleEcho() == echo && s.rippleThickness() == thickness
        && near(s.rippleOpacity(), opacity, kTolerance);
}

PresetLook PresetLook::capture(const Settings &s)
{
    // Every field comes from the settings and rippleOnly is cleared, so applying the captured look
    // restores the sounds as well as the ripples.
    PresetLook look;
    look.sound = s.sound();
    look.rightSound = s.rightSound();
    look.volume = s.volume();
    look.releaseSounds = s.releaseSoundsEnabled();
    look.tone = s.tone();
    look.variation = s.variation();
    look.pressLevel = s.pressLevel();
    look.releaseLevel = s.releaseLevel();
    look.scrollLevel = s.scrollLevel();
    look.ripples = s.ripplesEnabled();
    look.style = s.rippleStyle();
    look.diameter = s.rippleDiameter();
    look.colors = {s.leftColor(), s.rightColor(), s.otherColor()};
    look.speed = s.rippleSpeed();
    look.echo = s.rippleEcho();
    look.thickness = s.rippleThickness();
    look.opacity = s.rippleOpacity();
    look.rippleOnly = false;
    return look;
}

QVariantMap PresetLook::propertyList() const
{
    // Required fields always go in, enums as their case names.
    QVariantMap plist {
        {QStringLiteral("releaseSounds"), releaseSounds},
        {QStringLiteral("tone"), tone},
        {QStringLiteral("variation"), variation},
        {QStringLiteral("pressLevel"), pressLevel},
        {QStringLiteral("releaseLevel"), releaseLevel},
        {QStringLiteral("scrollLevel"), scrollLevel},
        {QStringLiteral("ripples"), ripples},
        {QStringLiteral("style"), caseName(kRippleStyleNames, style)},
        {QStringLiteral("diameter"), diameter},
        {QStringLiteral("colors"), QStringList {colors[0], colors[1], colors[2]}},
        {QStringLiteral("speed"), caseName(kRippleSpeedNames, speed)},
        {QStringLiteral("echo"), echo},
        {QStringLiteral("thickness"), caseName(kRippleThicknessNames, thickness)},
        {QStringLiteral("opacity"), opacity},
    };
    // Optional fields are written only when set, so fromPropertyList reads a missing key back as
    // none.
    if (sound)
        plist.insert(QStringLiteral("sound"), sound->id());
    if (rightSound)
        plist.insert(QStringLiteral("rightSound"), rightSound->id());
    if (volume)
        plist.insert(QStringLiteral("volume"), *volume);
    return plist;
}

std::optional<PresetLook> PresetLook::fromPropertyList(const QVariantMap &plist)
{
    const auto releaseSounds = plistBool(plist, "releaseSounds");
    // releaseSounds must be present as a Boolean; without it the whole map is rejected, while
    // every other missing or mistyped field falls back to a default.
    if (plist.isEmpty() || !releaseSounds)
        return std::nullopt;
    PresetLook look;
    look.releaseSounds = *releaseSounds;
    look.tone = plistNumber(plist, "tone").value_or(0);
    look.variation = plistNumber(plist, "variation").value_or(0.5);
    look.pressLevel = plistNumber(plist, "pressLevel").value_or(1);
    look.releaseLevel = plistNumber(plist, "releaseLevel").value_or(1);
    look.scrollLevel = plistNumber(plist, "scrollLevel").value_or(1);
    look.ripples = plistBool(plist, "ripples").value_or(true);
    // An unknown or missing style name falls back to Ring; speed and thickness below do likewise
    // to Normal and Regular.
    look.style = caseFromName(kRippleStyleNames, plistText(plist, "style").value_or(QString()))
                     .value_or(Settings::RippleStyle::Ring);
    // A stored diameter is clamped into 12...140, so 200 reads as 140 and a missing one as 72.
    look.diameter = std::clamp(plistNumber(plist, "diameter").value_or(72), 12.0, 140.0);

    const QVariant colors = plist.value(QStringLiteral("colors"));
    const QVariantList list = colors.toList();
    // Either list type is accepted, but only with exactly three strings; otherwise PresetLook's
    // default colours stay. The texts themselves are not checked as colours.
    const bool threeTexts = (colors.typeId() == QMetaType::QStringList || colors.typeId() == QMetaType::QVariantList)
        && list.size() == 3
        && std::all_of(list.begin(), list.end(), [](const QVariant &v) { return v.typeId() == QMetaType::QString; });
    if (threeTexts)
        look.colors = {list[0].toString(), list[1].toString(), list[2].toString()};

    look.speed = caseFromName(kRippleSpeedNames, plistText(plist, "speed").value_or(QString()))
                     .value_or(Settings::RippleSpeed::Normal);
    look.echo = plistBool(plist, "echo").value_or(true);
    look.thickness = caseFromName(kRippleThicknessNames, plistText(plist, "thickness").value_or(QString()))
                         .value_or(Settings::RippleThickness::Regular);
    look.opacity = plistNumber(plist, "opacity").value_or(1);
    look.sound = plistSound(plist, "sound");
    look.rightSound = plistSound(plist, "rightSound");
    // A missing volume stays none, so applying the read look leaves the volume as it is.
    look.volume = plistNumber(plist, "volume");
    // rippleOnly is never stored, so a read look always carries its sound settings.
    look.rippleOnly = false;
    return look;
}
