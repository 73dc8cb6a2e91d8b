// Settings.cpp: read rules, write-through and change reporting of the preferences.
#include "model/Settings.h"

#include "model/Preset.h"
#include "model/Runtime.h"
#include "platform/UserDefaults.h"

#include <algorithm>
#include <cmath>

namespace {

// The 34 registered defaults: used whenever a key holds nothing, never written.
QVariantMap registeredDefaults()
{
    // Types matter here: holdsDefault compares stored values in the type of these entries, so
    // Booleans, numbers and texts must stay in their forms; "scrollEvery" is the one integer.
    return {
        {QStringLiteral("enabled"), true},
        {QStringLiteral("profile"), QStringLiteral("crisp")},
        {QStringLiteral("volume"), 0.7},
        {QStringLiteral("ripples"), true},
        {QStringLiteral("scrollTicks"), true},
        {QStringLiteral("releaseSounds"), true},
        {QStringLiteral("tone"), 0.0},
        {QStringLiteral("variation"), 0.5},
        {QStringLiteral("pressLevel"), 1.0},
        {QStringLiteral("releaseLevel"), 1.0},
        {QStringLiteral("scrollLevel"), 1.0},
        {QStringLiteral("rippleStyle"), QStringLiteral("ring")},
        {QStringLiteral("rippleColorLeft"), QString::fromLatin1(Settings::kDefaultLeftColor)},
        {QStringLiteral("rippleColorRight"), QString::fromLatin1(Settings::kDefaultRightColor)},
        {QStringLiteral("rippleColorOther"), QString::fromLatin1(Settings::kDefaultOtherColor)},
        {QStringLiteral("rippleSpeed"), QStringLiteral("normal")},
        {QStringLiteral("rippleEcho"), true},
        {QStringLiteral("rippleThickness"), QStringLiteral("regular")},
        {QStringLiteral("rippleOpacity"), 1.0},
        {QStringLiteral("scrollSound"), QStringLiteral("match")},
        {QStringLiteral("scrollEvery"), 1},
        {QStringLiteral("trackpadPoints"), 70.0},
        {QStringLiteral("scrollSpeedPitch"), false},
        {QStringLiteral("hoverPreview"), true},
        {QStringLiteral("stereo"), QStringLiteral("subtle")},
        {QStringLiteral("momentDouble"), true},
        {QStringLiteral("momentHold"), true},
        {QStringLiteral("dragStyle"), QStringLiteral("off")},
        {QStringLiteral("toggleShortcut"), QStringLiteral("none")},
        {QStringLiteral("quietDuringCalls"), true},
        {QStringLiteral("quietRipplesDuringCalls"), false},
        {QStringLiteral("recordingPresetAuto"), false},
        {QStringLiteral("menuBarCount"), false},
        {QStringLiteral("seasonalLooks"), true},
    };
}

// A number read with the defaults' floating-point reading, clamped; a stored value that is not a number
// at all (NaN) reads as the key's default rather than poisoning the sound or the ripples.
double clampedNumber(const UserDefaults &d, const char *key, double low, double high, double fallback)
{
    const double value = d.doubleValue(QLatin1String(key));
    // Example: a stored NaN volume reads as 0.7, while a stored 1.4 is clamped to 1 and -0.2 to 0.
    if (std::isnan(value))
        return fallback;
    return std::clamp(value, low, high);
}

template <class E, std::size_t N>
E enumValue(const UserDefaults &d, const char *key, const std::array<CaseName<E>, N> &names, E fallback)
{
    // A value that is not text reads as missing here, and an unknown name below also falls back,
    // so a stale or hand-edited entry reads as the given fallback.
    const std::optional<QString> text = d.stringValue(QLatin1String(key));
    if (!text)
        return fallback;
    return caseFromName(names, *text).value_or(fallback);
}

QString colorValue(const UserDefaults &d, const char *key, const char *fallback)
{
    const std::optional<QString> text = d.stringValue(QLatin1String(key));
    // Parsing and then formatting again gives each color one spelling, whatever way the stored
    // text wrote it; unparsable text takes the fallback.
    if (text)
        if (const auto rgb = HexColor::parse(*text))
            return HexColor::format(*rgb);
    return QString::fromLatin1(fallback);
}

// Whether a stored value reads as `fallback`, compared in the fallback's type (the file keeps text).
bool holdsDefault(const QVariant &stored, const QVariant &fallback)
{
    // The switch is on the default's type because the stored value may be text for any key, so a
    // Boolean or number default is compared after UserDefaults converts the stored value.
    switch (fallback.typeId()) {
    case QMetaType::Bool:
        return UserDefaults::toBool(stored) == fallback.toBool();
    case QMetaType::Int:
    case QMetaType::Double:
        // Integer defaults like "scrollEvery" are compared as doubles, so a stored 1 and 1.0 both
        // count as the default.
        return UserDefaults::toDouble(stored) == fallback.toDouble();
    default:
        // Text defaults match only a stored text equal to them; any other stored type counts as a
        // changed value and is kept.
        return stored.typeId() == QMetaType::QString && stored.toString() == fallback.toString();
    }
}

QByteArray quietAppsData(const QVariant &stored)
{
    // Both byte data and text are accepted because setQuietApps writes the JSON as text; any other
    // stored type gives empty data.
    if (stored.typeId() == QMetaType::QByteArray)
        return stored.toByteArray();
    if (stored.typeId() == QMetaType::QString)
        return stored.toString().toUtf8();
    return {};
}

} // namespace

Settings::Settings(UserDefaults &defaults, QObject *parent)
    : QObject(parent)
    , m_defaults(defaults)
{
    // Registering first lets readAll and every later read of a missing key see these defaults.
    m_defaults.registerDefaults(registeredDefaults());
    readAll();
    // Linked last, after the members hold the stored values, so a reader reaching the settings
    // through Runtime finds them already read.
    Runtime::setSettings(this);
}

Settings::~Settings() = default;

void Settings::readAll()
{
    const UserDefaults &d = m_defaults;
    m_isEnabled = d.boolValue(QStringLiteral("enabled"));
    // An absent or unknown profile id falls back to the built-in Crisp sound.
    m_sound = SoundChoice::fromId(d.stringValue(QStringLiteral("profile")).value_or(QString()))
                  .value_or(SoundChoice::builtin(SoundProfile::ID::Crisp));
    // No fallback here: an id that does not parse leaves the right button on the main sound.
    m_rightSound = SoundChoice::fromId(d.stringValue(QStringLiteral("rightProfile")).value_or(QString()));
    m_volume = clampedNumber(d, "volume", 0, 1, 0.7);
    m_ripplesEnabled = d.boolValue(QStringLiteral("ripples"));
    m_scrollTicksEnabled = d.boolValue(QStringLiteral("scrollTicks"));
    m_releaseSoundsEnabled = d.boolValue(QStringLiteral("releaseSounds"));
    m_tone = clampedNumber(d, "tone", -1, 1, 0);
    m_variation = clampedNumber(d, "variation", 0, 1, 0.5);
    m_pressLevel = clampedNumber(d, "pressLevel", 0, 1, 1);
    m_releaseLevel = clampedNumber(d, "releaseLevel", 0, 1, 1);
    m_scrollLevel = clampedNumber(d, "scrollLevel", 0, 1, 1);
    m_rippleStyle = enumValue(d, "rippleStyle", kRippleStyleNames, RippleStyle::Ring);

    // "rippleDiameter" takes over once written; before that the older "rippleSize" decides.
    if (d.object(QStringLiteral("rippleDiameter")).isValid()) {
        // Written diameters are clamped to 12 through 140, and NaN reads as 72.
        m_rippleDiameter = clampedNumber(d, "rippleDiameter", 12, 140, 72);
    } else {
        const QString size = d.stringValue(QStringLiteral("rippleSize")).value_or(QString());
        // Example: an older store holding "small" reads as 56 and "large" as 96; any other or
        // missing size takes kDefaultRippleDiameter.
        m_rippleDiameter = size == QLatin1String("small") ? 56 : size == QLatin1String("large") ? 96 : kDefaultRippleDiameter;
    }

    m_leftColor = colorValue(d, "rippleColorLeft", kDefaultLeftColor);
    m_rightColor = colorValue(d, "rippleColorRight", kDefaultRightColor);
    m_otherColor = colorValue(d, "rippleColorOther", kDefaultOtherColor);
    m_rippleSpeed = enumValue(d, "rippleSpeed", kRippleSpeedNames, RippleSpeed::Normal);
    m_rippleEcho = d.boolValue(QStringLiteral("rippleEcho"));
    m_rippleThickness = enumValue(d, "rippleThickness", kRippleThicknessNames, RippleThickness::Regular);
    m_rippleOpacity = clampedNumber(d, "rippleOpacity", 0.3, 1, 1);
    m_scrollSound = ScrollSound::fromId(d.stringValue(QStringLiteral("scrollSound")).value_or(QString()))
                        .value_or(ScrollSound::match());

    const qint64 every = d.integerValue(QStringLiteral("scrollEvery"));
    // Only 1, 2 or 3 are kept; 0, 5 or a negative number reads as 1.
    m_scrollEvery = (every >= 1 && every <= 3) ? int(every) : 1;

    const double points = d.doubleValue(QStringLiteral("trackpadPoints"));
    // Non-finite or non-positive values read as 70; others are clamped, so 10 reads as 30 and 200
    // as 150.
    m_trackpadPoints = (std::isfinite(points) && points > 0) ? std::clamp(points, 30.0, 150.0) : 70.0;

    m_scrollSpeedPitch = d.boolValue(QStringLiteral("scrollSpeedPitch"));
    m_hoverPreview = d.boolValue(QStringLiteral("hoverPreview"));
    m_stereo = enumValue(d, "stereo", kStereoModeNames, StereoMode::Subtle);
    m_doubleClickSound = d.boolValue(QStringLiteral("momentDouble"));
    m_holdSound = d.boolValue(QStringLiteral("momentHold"));
    m_dragStyle = enumValue(d, "dragStyle", kDragStyleNames, DragStyle::Off);
    // A list that does not decode as a whole reads as empty rather than partly.
    m_quietApps = QuietApp::decodeList(quietAppsData(d.object(QStringLiteral("quietApps")))).value_or(QList<QuietApp>());
    m_toggleShortcut = enumValue(d, "toggleShortcut", kHotKeyChoiceNames, HotKeyChoice::None);
    m_quietDuringCalls = d.boolValue(QStringLiteral("quietDuringCalls"));
    m_quietRipplesDuringCalls = d.boolValue(QStringLiteral("quietRipplesDuringCalls"));
    m_recordingPresetAuto = d.boolValue(QStringLiteral("recordingPresetAuto"));
    m_showMenuBarCount = d.boolValue(QStringLiteral("menuBarCount"));
    // hapticClicks and hapticScroll have no registered default; a missing or unknown hapticClicks
    // reads as Off through enumValue's fallback.
    m_hapticClicks = enumValue(d, "hapticClicks", kHapticStrengthNames, HapticStrength::Off);
    m_hapticScroll = d.boolValue(QStringLiteral("hapticScroll"));
    m_seasonalLooks = d.boolValue(QStringLiteral("seasonalLooks"));
}

template <class T>
void Settings::assign(T &member, const T &value, const char *key, const QVariant &stored)
{
    // The member is set before the store is written and before any signal, so a listener that
    // reads the getter in changed() sees the new value.
    member = value;
    // Every setter writes through at once, even a value equal to the current one, and without
    // range checks; readAll's clamps apply only on the next read.
    m_defaults.setValue(QLatin1String(key), stored);
    // Outside any batch each setter emits changed() at once; inside one it only marks that a
    // change happened.
    if (m_batching < 1)
        Q_EMIT changed();
    else
        m_changedInBatch = true;
}

void Settings::batch(const std::function<void()> &body)
{
    // A counter rather than a flag, so batches nest: only the outermost one, on returning to zero,
    // emits.
    ++m_batching;
    body();
    --m_batching;
    // Emits at most once per outermost batch, and not at all if the body set nothing.
    if (m_batching == 0 && m_changedInBatch) {
        m_changedInBatch = false;
        Q_EMIT changed();
    }
}

void Settings::resetToDefaults()
{
    batch([this] {
        // The Standard look goes first; the setters after it cover the settings outside a look and
        // set the volume to 0.7 explicitly.
        presetLook(Preset::Standard).apply(*this);
        setVolume(0.7);
        setRipplesEnabled(true);
        setScrollTicksEnabled(true);
        setQuietApps({});
        setToggleShortcut(HotKeyChoice::None);
        setScrollSound(ScrollSound::match());
        setScrollEvery(1);
        setTrackpadPoints(70);
        setScrollSpeedPitch(false);
        setHoverPreview(true);
        setStereo(StereoMode::Subtle);
        setDoubleClickSound(true);
        setHoldSound(true);
        setDragStyle(DragStyle::Off);
        setQuietDuringCalls(true);
        setQuietRipplesDuringCalls(false);
        setRecordingPresetAuto(false);
    });
    // Runs after the batch so every value just written is compared with the registered defaults
    // and dropped from the store where it matches, leaving those keys to read through the
    // defaults.
    forgetDefaultValues();
}

void Settings::forgetDefaultValues()
{
    const auto forget = [this](const QString &key) {
        if (m_defaults.hasValue(key))
            m_defaults.remove(key);
    };
    const QVariantMap defaults = registeredDefaults();
    for (auto it = defaults.cbegin(); it != defaults.cend(); ++it) {
        // Example: a stored "volume" of 0.7 is removed, while 0.5 stays.
        if (m_defaults.hasValue(it.key()) && holdsDefault(m_defaults.object(it.key()), it.value()))
            forget(it.key());
    }
    // Keys without a registered default, whose absence reads as their default.
    if (!m_rightSound)
        forget(QStringLiteral("rightProfile"));
    // An empty list otherwise stays stored as the text of an empty JSON array.
    if (m_quietApps.isEmpty())
        forget(QStringLiteral("quietApps"));
    if (m_rippleDiameter == kDefaultRippleDiameter) {
        // Without either key the diameter reads as the default; the older size alone would decide otherwise.
        forget(QStringLiteral("rippleDiameter"));
        forget(QStringLiteral("rippleSize"));
    }
}

SoundChoice Settings::sound(Button button) const
{
    // Only the right button can have its own sound; left and other buttons, and a right button
    // with none set, use the main sound.
    if (button == Button::Right && m_rightSound)
        return *m_rightSound;
    return m_sound;
}

HexColor::Rgb Settings::rippleColor(Button button) const
{
    // Left is the case for any button that is neither Right nor Other.
    const QString &text = button == Button::Right ? m_rightColor : button == Button::Other ? m_otherColor : m_leftColor;
    const auto rgb = HexColor::parse(text);
    // A color text that does not parse falls back to a fixed color instead of failing.
    return HexColor::toRgb(rgb.value_or(0x2F6BFF));
}

std::optional<Preset> Settings::activePreset() const
{
    // Checked in kAllPresets order, so if the settings match two looks the earlier one, Standard
    // first, is reported.
    for (Preset preset : kAllPresets)
        if (presetLook(preset).matches(*this))
            return preset;
    return std::nullopt;
}

// Stored forms: Booleans as Booleans, numbers as floating point ("scrollEvery" as an integer),
// enumerations as their case names, sounds as their ids, the quiet apps as JSON text.
void Settings::setEnabled(bool v) { assign(m_isEnabled, v, "enabled", v); }
void Settings::setSound(const SoundChoice &v) { assign(m_sound, v, "profile", v.id()); }
void Settings::setRightSound(const std::optional<SoundChoice> &v)
{
    // With no right sound an empty text is stored rather than the key being removed;
    // forgetDefaultValues removes it later if the right sound is still none.
    assign(m_rightSound, v, "rightProfile", v ? v->id() : QString(QLatin1String("")));
}
void Settings::setVolume(double v) { assign(m_volume, v, "volume", v); }
void Settings::setRipplesEnabled(bool v) { assign(m_ripplesEnabled, v, "ripples", v); }
void Settings::setScrollTicksEnabled(bool v) { assign(m_scrollTicksEnabled, v, "scrollTicks", v); }
void Settings::setReleaseSoundsEnabled(bool v) { assign(m_releaseSoundsEnabled, v, "releaseSounds", v); }
void Settings::setTone(double v) { assign(m_tone, v, "tone", v); }
void Settings::setVariation(double v) { assign(m_variation, v, "variation", v); }
void Settings::setPressLevel(double v) { assign(m_pressLevel, v, "pressLevel", v); }
void Settings::setReleaseLevel(double v) { assign(m_releaseLevel, v, "releaseLevel", v); }
void Settings::setScrollLevel(double v) { assign(m_scrollLevel, v, "scrollLevel", v); }
void Settings::setRippleStyle(RippleStyle v) { assign(m_rippleStyle, v, "rippleStyle", caseName(kRippleStyleNames, v)); }
// Writing the new key makes readAll ignore the older "rippleSize" from then on.
void Settings::setRippleDiameter(double v) { assign(m_rippleDiameter, v, "rippleDiameter", v); }
void Settings::setLeftColor(const QString &v) { assign(m_leftColor, v, "rippleColorLeft", v); }
void Settings::setRightColor(const QString &v) { assign(m_rightColor, v, "rippleColorRight", v); }
void Settings::setOtherColor(const QString &v) { assign(m_otherColor, v, "rippleColorOther", v); }
void Settings::setRippleSpeed(RippleSpeed v) { assign(m_rippleSpeed, v, "rippleSpeed", caseName(kRippleSpeedNames, v)); }
void Settings::setRippleEcho(bool v) { assign(m_rippleEcho, v, "rippleEcho", v); }
void Settings::setRippleThickness(RippleThickness v)
{
    assign(m_rippleThickness, v, "rippleThickness", caseName(kRippleThicknessNames, v));
}
void Settings::setRippleOpacity(double v) { assign(m_rippleOpacity, v, "rippleOpacity", v); }
void Settings::setScrollSound(const ScrollSound &v) { assign(m_scrollSound, v, "scrollSound", v.id()); }
// Stored as an integer, so readAll's integerValue reads it back; values outside 1 through 3 still
// read as 1.
void Settings::setScrollEvery(int v) { assign(m_scrollEvery, v, "scrollEvery", v); }
void Settings::setTrackpadPoints(double v) { assign(m_trackpadPoints, v, "trackpadPoints", v); }
void Settings::setScrollSpeedPitch(bool v) { assign(m_scrollSpeedPitch, v, "scrollSpeedPitch", v); }
void Settings::setHoverPreview(bool v) { assign(m_hoverPreview, v, "hoverPreview", v); }
void Settings::setStereo(StereoMode v) { assign(m_stereo, v, "stereo", caseName(kStereoModeNames, v)); }
void Settings::setDoubleClickSound(bool v) { assign(m_doubleClickSound, v, "momentDouble", v); }
void Settings::setHoldSound(bool v) { assign(m_holdSound, v, "momentHold", v); }
void Settings::setDragStyle(DragStyle v) { assign(m_dragStyle, v, "dragStyle", caseName(kDragStyleNames, v)); }
void Settings::setQuietApps(const QList<QuietApp> &v)
{
    // Stored as JSON text, which quietAppsData turns back into bytes for decodeList.
    assign(m_quietApps, v, "quietApps", QString::fromUtf8(QuietApp::encodeList(v)));
}
void Settings::setToggleShortcut(HotKeyChoice v)
{
    assign(m_toggleShortcut, v, "toggleShortcut", caseName(kHotKeyChoiceNames, v));
}
void Settings::setQuietDuringCalls(bool v) { assign(m_quietDuringCalls, v, "quietDuringCalls", v); }
void Settings::setQuietRipplesDuringCalls(bool v) { assign(m_quietRipplesDuringCalls, v, "quietRipplesDuringCalls", v); }
void Settings::setRecordingPresetAuto(bool v) { assign(m_recordingPresetAuto, v, "recordingPresetAuto", v); }
void Settings::setShowMenuBarCount(bool v) { assign(m_showMenuBarCount, v, "menuBarCount", v); }
void Settings::setHapticClicks(HapticStrength v)
{
    assign(m_hapticClicks, v, "hapticClicks", caseName(kHapticStrengthNames, v));
}
void Settings::setHapticScroll(bool v) { assign(m_hapticScroll, v, "hapticScroll", v); }
void Settings::setSeasonalLooks(bool v) { assign(m_seasonalLooks, v, "seasonalLooks", v); }
