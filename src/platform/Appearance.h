// Appearance.h: whether the desktop looks light or dark and whether it asks for less motion, read from the
// desktop portal's settings (with the palette's window lightness as the fallback for the colour scheme) and
// announced when they change. One per process, made on first use; main thread only.
#pragma once

#include <QDBusVariant> // complete, so the bus can match the slot below
#include <QObject>
#include <QVariant>

#include <optional>

// The appearance a colour is resolved for. Unknown is an appearance that is neither light nor dark (the
// desktop stated no preference and nothing else could tell); colours that follow the appearance draw their
// light form for it.
enum class ColorScheme {
    Unknown,
    Light,
    Dark,
};

class Appearance : public QObject
{
    Q_OBJECT

public:
    // The process's instance; needs a QGuiApplication. [main]
    static Appearance &shared();
    // A separate instance reading the desktop afresh (tests); the program uses shared().
    explicit Appearance(QObject *parent = nullptr);

    // An override when one is set, else the portal's colour-scheme when it states one, else the lightness of
    // the palette's window colour (so Light or Dark unless an override says Unknown).
    ColorScheme colorScheme() const;
    bool isDark() const { return colorScheme() == ColorScheme::Dark; }
    // The scheme of the panel that holds tray icons: GNOME Shell's top bar is dark in either appearance;
    // other desktops' panels follow the desktop's scheme. An override wins, as for colorScheme().
    ColorScheme panelColorScheme() const;
    // True when the desktop has switched animations off (GNOME "enable-animations" false, or the portal's
    // "reduced-motion"), or an override says so.
    bool reduceMotion() const;

    // Force a value for tests, the gallery and screenshots; nullopt follows the desktop again. The
    // environment variables ZINNET_COLOR_SCHEME ("light" or "dark") and ZINNET_REDUCE_MOTION ("1" or "0")
    // set the same overrides when the instance is made.
    void overrideColorScheme(std::optional<ColorScheme> scheme);
    void overrideReduceMotion(std::optional<bool> reduce);

    // The portal's colour-scheme value (0 no preference, 1 prefer dark, 2 prefer light) as a scheme.
    static ColorScheme schemeFromPortal(uint value);
    // The panel's scheme on a desktop ($XDG_CURRENT_DESKTOP, e.g. "ubuntu:GNOME") of the given scheme.
    static ColorScheme panelSchemeFor(ColorScheme desktopScheme, const QByteArray &currentDesktop);
    // The scheme a palette window colour suggests: dark below half lightness.
    static ColorScheme schemeFromWindowColor(const QColor &window);

Q_SIGNALS:
    void colorSchemeChanged(ColorScheme scheme);
    void reduceMotionChanged(bool reduce);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private Q_SLOTS:
    // Connected by name: QtDBus offers no pointer-to-member connect for bus signals.
    void onPortalSettingChanged(const QString &group, const QString &key, const QDBusVariant &value);

private:
    void readPortal();
    void applyPortalValue(const QString &group, const QString &key, const QVariant &value);
    void updateState();

    std::optional<ColorScheme> m_schemeOverride;
    std::optional<bool> m_reduceMotionOverride;
    ColorScheme m_portalScheme = ColorScheme::Unknown;
    bool m_portalReducedMotion = false;
    bool m_gnomeAnimations = true;
    ColorScheme m_paletteScheme = ColorScheme::Light;
    ColorScheme m_scheme = ColorScheme::Light;
    bool m_reduceMotion = false;
};
