// Appearance.cpp: reads org.freedesktop.portal.Settings asynchronously (the first paint may use the palette's
// answer for the few milliseconds until the portal replies) and follows its SettingChanged signal and the
// application palette.
#include "platform/Appearance.h"

#include "base/Log.h"

#include <QCoreApplication>
#include <QDBusConnection>
#include <QDBusError>
#include <QDBusMessage>
#include <QDBusPendingCallWatcher>
#include <QDBusPendingReply>
#include <QDBusVariant>
#include <QEvent>
#include <QGuiApplication>
#include <QPalette>
#include <QPointer>

namespace {

// The portal's bus name, object path and interface, and the two settings groups read from it.
constexpr auto kPortalService = "org.freedesktop.portal.Desktop";
constexpr auto kPortalPath = "/org/freedesktop/portal/desktop";
constexpr auto kSettingsInterface = "org.freedesktop.portal.Settings";
constexpr auto kAppearanceGroup = "org.freedesktop.appearance";
constexpr auto kGnomeInterfaceGroup = "org.gnome.desktop.interface";

// The portal's Read answers a variant that, depending on its version, holds the value or another variant
// holding it.
QVariant unwrap(QVariant value)
{
    // Loops so that any depth of nesting is removed: a variant holding a variant holding uint 1
    // ends as uint 1.
    while (value.canConvert<QDBusVariant>() && value.userType() == qMetaTypeId<QDBusVariant>())
        value = qvariant_cast<QDBusVariant>(value).variant();
    return value;
}

std::optional<ColorScheme> schemeFromEnvironment()
{
    // Trimmed and lowercased, so " Dark" selects Dark; unset or any other text leaves the scheme
    // to the desktop.
    const QByteArray text = qgetenv("ZINNET_COLOR_SCHEME").trimmed().toLower();
    if (text == "dark")
        return ColorScheme::Dark;
    if (text == "light")
        return ColorScheme::Light;
    return std::nullopt;
}

std::optional<bool> reduceMotionFromEnvironment()
{
    // Only the exact text "1" or "0" counts; "true" or "yes" sets no override.
    const QByteArray text = qgetenv("ZINNET_REDUCE_MOTION").trimmed();
    if (text == "1")
        return true;
    if (text == "0")
        return false;
    return std::nullopt;
}

} // namespace

Appearance &Appearance::shared()
{
    // The instance is a child of the application. If it is deleted, the QPointer turns null and
    // the next call makes a fresh instance.
    static QPointer<Appearance> s_shared;
    if (!s_shared)
        s_shared = new Appearance(QCoreApplication::instance());
    return *s_shared;
}

Appearance::Appearance(QObject *parent)
    : QObject(parent)
    , m_schemeOverride(schemeFromEnvironment())
    , m_reduceMotionOverride(reduceMotionFromEnvironment())
{
    // The palette is read only under a QGuiApplication; otherwise m_paletteScheme keeps its Light
    // default.
    if (qobject_cast<QGuiApplication *>(QCoreApplication::instance()))
        m_paletteScheme = schemeFromWindowColor(QGuiApplication::palette().color(QPalette::Window));
    if (QCoreApplication::instance())
        QCoreApplication::instance()->installEventFilter(this);

    QDBusConnection bus = QDBusConnection::sessionBus();
    // Without a session bus the portal is neither followed nor read, so the scheme comes from the
    // palette and the overrides alone.
    if (bus.isConnected()) {
        // The bus matches the slot's parameters by type name, which needs the type registered by then.
        qRegisterMetaType<QDBusVariant>();
        // An empty service name matches SettingChanged from any sender on this path and interface.
        const bool ok
            = bus.connect(QString(), QString::fromLatin1(kPortalPath), QString::fromLatin1(kSettingsInterface),
                QStringLiteral("SettingChanged"), this, SLOT(onPortalSettingChanged(QString, QString, QDBusVariant)));
        if (!ok)
            qCWarning(lcApp).noquote() << "Cannot follow the desktop's appearance settings:"
                                       << bus.lastError().message();
        readPortal();
    }
    // Sets the scheme and motion state from the overrides and the palette before any portal reply
    // arrives; signals emitted here reach no one yet.
    updateState();
}

ColorScheme Appearance::colorScheme() const
{
    return m_scheme;
}

ColorScheme Appearance::panelColorScheme() const
{
    // An override is returned as it is. Otherwise, for example, Light on "ubuntu:GNOME" gives
    // Dark.
    return m_schemeOverride ? m_scheme : panelSchemeFor(m_scheme, qgetenv("XDG_CURRENT_DESKTOP"));
}

ColorScheme Appearance::panelSchemeFor(ColorScheme desktopScheme, const QByteArray &currentDesktop)
{
    // GNOME Classic and GNOME Flashback keep light panels of their own; they name GNOME too.
    bool gnomeShell = false;
    // Compared case-insensitively. A Classic or Flashback entry returns the desktop's scheme at
    // once, whatever its position: "GNOME-Flashback:GNOME" keeps desktopScheme.
    for (const QByteArray &name : currentDesktop.split(':')) {
        if (name.compare("GNOME-Classic", Qt::CaseInsensitive) == 0
            || name.compare("GNOME-Flashback", Qt::CaseInsensitive) == 0)
            return desktopScheme;
        gnomeShell = gnomeShell || name.compare("GNOME", Qt::CaseInsensitive) == 0;
    }
    return gnomeShell ? ColorScheme::Dark : desktopScheme;
}

bool Appearance::reduceMotion() const
{
    return m_reduceMotion;
}

void Appearance::overrideColorScheme(std::optional<ColorScheme> scheme)
{
    m_schemeOverride = scheme;
    updateState();
}

void Appearance::overrideReduceMotion(std::optional<bool> reduce)
{
    m_reduceMotionOverride = reduce;
    updateState();
}

ColorScheme Appearance::schemeFromPortal(uint value)
{
    switch (value) {
    case 1:
        return ColorScheme::Dark;
    case 2:
        return ColorScheme::Light;
    default:
        return ColorScheme::Unknown; // no preference, and values the portal may add later
    }
}

ColorScheme Appearance::schemeFromWindowColor(const QColor &window)
{
    // lightnessF runs from 0 to 1; a window colour of #303030 has lightness of about 0.19, so it
    // reads as Dark.
    return window.lightnessF() < 0.5 ? ColorScheme::Dark : ColorScheme::Light;
}

bool Appearance::eventFilter(QObject *watched, QEvent *event)
{
    // Only the application's palette changes re-derive the fallback; the event is still passed on
    // unchanged.
    if (watched == QCoreApplication::instance() && event->type() == QEvent::ApplicationPaletteChange) {
        m_paletteScheme = schemeFromWindowColor(QGuiApplication::palette().color(QPalette::Window));
        updateState();
    }
    return QObject::eventFilter(watched, event);
}

void Appearance::readPortal()
{
    // Three independent asynchronous reads. The replies may come in any order and each is applied
    // on its own.
    const std::pair<const char *, const char *> keys[] = {
        {kAppearanceGroup, "color-scheme"},
        {kAppearanceGroup, "reduced-motion"},
        {kGnomeInterfaceGroup, "enable-animations"},
    };
    for (const auto &[group, key] : keys) {
        QDBusMessage call = QDBusMessage::createMethodCall(QString::fromLatin1(kPortalService),
            QString::fromLatin1(kPortalPath), QString::fromLatin1(kSettingsInterface), QStringLiteral("Read"));
        call << QString::fromLatin1(group) << QString::fromLatin1(key);
        auto *watcher = new QDBusPendingCallWatcher(QDBusConnection::sessionBus().asyncCall(call), this);
        connect(watcher, &QDBusPendingCallWatcher::finished, this,
            [this, group = QString::fromLatin1(group), key = QString::fromLatin1(key)](QDBusPendingCallWatcher *w) {
                // Deleted later because the watcher is the object emitting this signal.
                w->deleteLater();
                const QDBusPendingReply<QDBusVariant> reply = *w;
                // A desktop without the portal, or a portal without this key, leaves the fallback in place.
                if (reply.isError())
                    return;
                applyPortalValue(group, key, reply.value().variant());
            });
    }
}

void Appearance::onPortalSettingChanged(const QString &group, const QString &key, const QDBusVariant &value)
{
    applyPortalValue(group, key, value.variant());
}

void Appearance::applyPortalValue(const QString &group, const QString &key, const QVariant &wrapped)
{
    const QVariant value = unwrap(wrapped);
    if (group == QLatin1String(kAppearanceGroup) && key == QLatin1String("color-scheme")) {
        m_portalScheme = schemeFromPortal(value.toUInt());
    } else if (group == QLatin1String(kAppearanceGroup) && key == QLatin1String("reduced-motion")) {
        // Any value other than 1, including an unreadable one, counts as motion not reduced.
        m_portalReducedMotion = value.toUInt() == 1; // newer portals say it directly
    } else if (group == QLatin1String(kGnomeInterfaceGroup) && key == QLatin1String("enable-animations")) {
        m_gnomeAnimations = value.toBool();
    } else {
        // Other settings announced by SettingChanged change nothing and trigger no update.
        return;
    }
    updateState();
}

void Appearance::updateState()
{
    // Precedence: override, then the portal's stated scheme, then the palette. A portal answer of
    // no preference (Unknown) falls back to the palette.
    ColorScheme scheme = m_portalScheme != ColorScheme::Unknown ? m_portalScheme : m_paletteScheme;
    if (m_schemeOverride)
        scheme = *m_schemeOverride;
    // Without an override, either source can ask for less motion: a portal reduced-motion of 0
    // with enable-animations false still gives true.
    const bool reduce = m_reduceMotionOverride.value_or(m_portalReducedMotion || !m_gnomeAnimations);

    // Signals are emitted only on a real change, so a repeated identical portal value stays
    // silent. The log names Unknown "light".
    if (scheme != m_scheme) {
        m_scheme = scheme;
        qCInfo(lcApp) << "Appearance is now" << (scheme == ColorScheme::Dark ? "dark" : "light");
        Q_EMIT colorSchemeChanged(scheme);
    }
    if (reduce != m_reduceMotion) {
        m_reduceMotion = reduce;
        qCInfo(lcApp) << "Reduce Motion is now" << (reduce ? "on" : "off");
        Q_EMIT reduceMotionChanged(reduce);
    }
}
