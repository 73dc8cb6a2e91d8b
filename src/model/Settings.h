// Settings.h: the single store of every user preference. Each preference is kept in memory and written
// through to the user defaults under its own key on every assignment; `changed` fires once per
// assignment outside a batch (even when the value did not change) and once at the end of the outermost
// batch in which something was assigned. Stored values are validated when the store is created, never
// on assignment. Created once by the application; main thread only.
#pragma once

#include "model/Button.h"
#include "model/DragStyle.h"
#include "model/HapticStrength.h"
#include "model/HexColor.h"
#include "model/HotKeyChoice.h"
#include "model/QuietApp.h"
#include "model/ScrollSound.h"
#include "model/SoundChoice.h"
#include "model/StereoMode.h"

#include <QList>
#include <QObject>
#include <QString>

#include <functional>
#include <optional>

class UserDefaults;
enum class Preset;

class Settings : public QObject
{
    Q_OBJECT

public:
    enum class RippleStyle { Ring, DoubleRing, Glow, Dot };
    enum class RippleSpeed { Snappy, Normal, Relaxed };
    enum class RippleThickness { Hairline, Thin, Regular, Bold };

    static constexpr const char *kDefaultLeftColor = "#2F6BFF";
    static constexpr const char *kDefaultRightColor = "#FF7A45";
    static constexpr const char *kDefaultOtherColor = "#D4F53C";
    static constexpr double kDefaultRippleDiameter = 72;

    // Reads every key with its read rule (writing nothing) and becomes Runtime::settings().
    explicit Settings(UserDefaults &defaults, QObject *parent = nullptr);
    ~Settings() override;

    UserDefaults &defaults() const { return m_defaults; }

    bool isEnabled() const { return m_isEnabled; }
    SoundChoice sound() const { return m_sound; }
    std::optional<SoundChoice> rightSound() const { return m_rightSound; }
    double volume() const { return m_volume; }
    bool ripplesEnabled() const { return m_ripplesEnabled; }
    bool scrollTicksEnabled() const { return m_scrollTicksEnabled; }
    bool releaseSoundsEnabled() const { return m_releaseSoundsEnabled; }
    double tone() const { return m_tone; }
    double variation() const { return m_variation; }
    double pressLevel() const { return m_pressLevel; }
    double releaseLevel() const { return m_releaseLevel; }
    double scrollLevel() const { return m_scrollLevel; }
    RippleStyle rippleStyle() const { return m_rippleStyle; }
    double rippleDiameter() const { return m_rippleDiameter; }
    QString leftColor() const { return m_leftColor; }
    QString rightColor() const { return m_rightColor; }
    QString otherColor() const { return m_otherColor; }
    RippleSpeed rippleSpeed() const { return m_rippleSpeed; }
    bool rippleEcho() const { return m_rippleEcho; }
    RippleThickness rippleThickness() const { return m_rippleThickness; }
    double rippleOpacity() const { return m_rippleOpacity; }
    ScrollSound scrollSound() const { return m_scrollSound; }
    int scrollEvery() const { return m_scrollEvery; }
    double trackpadPoints() const { return m_trackpadPoints; }
    bool scrollSpeedPitch() const { return m_scrollSpeedPitch; }
    bool hoverPreview() const { return m_hoverPreview; }
    StereoMode stereo() const { return m_stereo; }
    bool doubleClickSound() const { return m_doubleClickSound; }
    bool holdSound() const { return m_holdSound; }
    DragStyle dragStyle() const { return m_dragStyle; }
    QList<QuietApp> quietApps() const { return m_quietApps; }
    HotKeyChoice toggleShortcut() const { return m_toggleShortcut; }
    bool quietDuringCalls() const { return m_quietDuringCalls; }
    bool quietRipplesDuringCalls() const { return m_quietRipplesDuringCalls; }
    bool recordingPresetAuto() const { return m_recordingPresetAuto; }
    bool showMenuBarCount() const { return m_showMenuBarCount; }
    HapticStrength hapticClicks() const { return m_hapticClicks; }
    bool hapticScroll() const { return m_hapticScroll; }
    bool seasonalLooks() const { return m_seasonalLooks; }

    // The sound of a button: for the right button its own sound when set, otherwise the main one.
    SoundChoice sound(Button button) const;
    // The ripple colour of a button; the default blue when its text does not parse.
    HexColor::Rgb rippleColor(Button button) const;
    // The first preset whose look the settings show, or none; worked out on every call.
    std::optional<Preset> activePreset() const;

    void setEnabled(bool value);
    void setSound(const SoundChoice &value);
    void setRightSound(const std::optional<SoundChoice> &value);
    void setVolume(double value);
    void setRipplesEnabled(bool value);
    void setScrollTicksEnabled(bool value);
    void setReleaseSoundsEnabled(bool value);
    void setTone(double value);
    void setVariation(double value);
    void setPressLevel(double value);
    void setReleaseLevel(double value);
    void setScrollLevel(double value);
    void setRippleStyle(RippleStyle value);
    void setRippleDiameter(double value);
    void setLeftColor(const QString &value);
    void setRightColor(const QString &value);
    void setOtherColor(const QString &value);
    void setRippleSpeed(RippleSpeed value);
    void setRippleEcho(bool value);
    void setRippleThickness(RippleThickness value);
    void setRippleOpacity(double value);
    void setScrollSound(const ScrollSound &value);
    void setScrollEvery(int value);
    void setTrackpadPoints(double value);
    void setScrollSpeedPitch(bool value);
    void setHoverPreview(bool value);
    void setStereo(StereoMode value);
    void setDoubleClickSound(bool value);
    void setHoldSound(bool value);
    void setDragStyle(DragStyle value);
    void setQuietApps(const QList<QuietApp> &value);
    void setToggleShortcut(HotKeyChoice value);
    void setQuietDuringCalls(bool value);
    void setQuietRipplesDuringCalls(bool value);
    void setRecordingPresetAuto(bool value);
    void setShowMenuBarCount(bool value);
    void setHapticClicks(HapticStrength value);
    void setHapticScroll(bool value);
    void setSeasonalLooks(bool value);

    // Runs `body`, which assigns properties, and reports everything it assigned as one change.
    void batch(const std::function<void()> &body);
    // Returns the look and behaviour preferences to their defaults in one batch; the master switch,
    // the count beside the icon, the haptics and the seasonal looks keep their values. Afterwards the file
    // holds no key whose value is its default: defaults are never written.
    void resetToDefaults();

Q_SIGNALS:
    void changed();

private:
    void readAll();
    // Removes every stored key that holds its default value.
    void forgetDefaultValues();
    template <class T>
    void assign(T &member, const T &value, const char *key, const QVariant &stored);

    UserDefaults &m_defaults;
    int m_batching = 0;
    bool m_changedInBatch = false;

    bool m_isEnabled = true;
    SoundChoice m_sound = SoundChoice::builtin(SoundProfile::ID::Crisp);
    std::optional<SoundChoice> m_rightSound;
    double m_volume = 0.7;
    bool m_ripplesEnabled = true;
    bool m_scrollTicksEnabled = true;
    bool m_releaseSoundsEnabled = true;
    double m_tone = 0;
    double m_variation = 0.5;
    double m_pressLevel = 1;
    double m_releaseLevel = 1;
    double m_scrollLevel = 1;
    RippleStyle m_rippleStyle = RippleStyle::Ring;
    double m_rippleDiameter = kDefaultRippleDiameter;
    QString m_leftColor = QString::fromLatin1(kDefaultLeftColor);
    QString m_rightColor = QString::fromLatin1(kDefaultRightColor);
    QString m_otherColor = QString::fromLatin1(kDefaultOtherColor);
    RippleSpeed m_rippleSpeed = RippleSpeed::Normal;
    bool m_rippleEcho = true;
    RippleThickness m_rippleThickness = RippleThickness::Regular;
    double m_rippleOpacity = 1;
    ScrollSound m_scrollSound = ScrollSound::match();
    int m_scrollEvery = 1;
    double m_trackpadPoints = 70;
    bool m_scrollSpeedPitch = false;
    bool m_hoverPreview = true;
    StereoMode m_stereo = StereoMode::Subtle;
    bool m_doubleClickSound = true;
    bool m_holdSound = true;
    DragStyle m_dragStyle = DragStyle::Off;
    QList<QuietApp> m_quietApps;
    HotKeyChoice m_toggleShortcut = HotKeyChoice::None;
    bool m_quietDuringCalls = true;
    bool m_quietRipplesDuringCalls = false;
    bool m_recordingPresetAuto = false;
    bool m_showMenuBarCount = false;
    HapticStrength m_hapticClicks = HapticStrength::Off;
    bool m_hapticScroll = false;
    bool m_seasonalLooks = true;
};

inline constexpr std::array<CaseName<Settings::RippleStyle>, 4> kRippleStyleNames {{
    {Settings::RippleStyle::Ring, "ring"},
    {Settings::RippleStyle::DoubleRing, "doubleRing"},
    {Settings::RippleStyle::Glow, "glow"},
    {Settings::RippleStyle::Dot, "dot"},
}};
inline constexpr std::array<CaseName<Settings::RippleSpeed>, 3> kRippleSpeedNames {{
    {Settings::RippleSpeed::Snappy, "snappy"},
    {Settings::RippleSpeed::Normal, "normal"},
    {Settings::RippleSpeed::Relaxed, "relaxed"},
}};
inline constexpr std::array<CaseName<Settings::RippleThickness>, 4> kRippleThicknessNames {{
    {Settings::RippleThickness::Hairline, "hairline"},
    {Settings::RippleThickness::Thin, "thin"},
    {Settings::RippleThickness::Regular, "regular"},
    {Settings::RippleThickness::Bold, "bold"},
}};
