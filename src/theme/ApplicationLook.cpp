// ApplicationLook.cpp: the palette's roles from the theme's colours, and following the appearance.
#include "theme/ApplicationLook.h"

#include "platform/Alerts.h"
#include "theme/AlertBox.h"
#include "theme/Theme.h"
#include "theme/ThemeStyle.h"

#include <QApplication>
#include <QToolTip>

namespace {

// Builds a palette for a colour scheme from the theme's resolved colours. It installs that palette
// on the QApplication together with ThemeStyle, the tooltip font and an alert presenter, and
// applies the palette again whenever Appearance reports a colour scheme change. opaque flattens a
// translucent theme colour onto the window colour by mixing it with `under` in the proportion of
// its alpha, so every palette role gets a solid colour. apply reads the current scheme each time
// it runs, so the first install and every later scheme change take the same path.
QColor opaque(const QColor &colour, const QColor &under)
{
    return Theme::mix(under, QColor(colour.red(), colour.green(), colour.blue()), colour.alphaF());
}

void apply()
{
    const QPalette palette = ApplicationLook::palette(Appearance::shared().colorScheme());
    QApplication::setPalette(palette);
    // Tooltips keep the palette they were given first; they follow too.
    QToolTip::setPalette(palette);
}

} // namespace

namespace ApplicationLook {

QPalette palette(ColorScheme scheme)
{
    const bool dark = scheme == ColorScheme::Dark;
    const QColor window = Theme::paneBackground().resolve(scheme);
    // In dark, the text field base is the box colour flattened onto the window and made 12%
    // lighter; in light, it is plain white.
    const QColor base = dark ? opaque(Theme::box().resolve(scheme), window).lighter(112) : QColor(255, 255, 255);
    const QColor button = dark ? QColor(58, 58, 62) : QColor(252, 252, 252);
    const QColor text = opaque(Theme::primary().resolve(scheme), window);
    const QColor secondary = opaque(Theme::text(Theme::TextRole::Secondary).resolve(scheme), window);
    const QColor faint = opaque(Theme::text(Theme::TextRole::Tertiary).resolve(scheme), window);
    const QColor tip = dark ? QColor(46, 46, 50) : QColor(255, 255, 255);

    // The two-colour constructor derives every role from button and window; the loop then sets
    // each role explicitly in all three groups, so none of the derived colours remain.
    QPalette p(button, window);
    for (const QPalette::ColorGroup group : {QPalette::Active, QPalette::Inactive, QPalette::Disabled}) {
        // The disabled group differs only in its text-like roles, which take the tertiary colour,
        // and in its highlight, which takes the secondary colour.
        const bool disabled = group == QPalette::Disabled;
        p.setColor(group, QPalette::Window, window);
        p.setColor(group, QPalette::WindowText, disabled ? faint : text);
        p.setColor(group, QPalette::Base, base);
        // Alternate rows sit halfway between the base and the window colour.
        p.setColor(group, QPalette::AlternateBase, Theme::mix(base, window, 0.5));
        p.setColor(group, QPalette::Text, disabled ? faint : text);
        p.setColor(group, QPalette::PlaceholderText, faint);
        p.setColor(group, QPalette::Button, button);
        p.setColor(group, QPalette::ButtonText, disabled ? faint : text);
        p.setColor(group, QPalette::BrightText, Theme::system(Theme::SystemColor::Red).resolve(scheme));
        p.setColor(group, QPalette::Light, dark ? button.lighter(130) : QColor(255, 255, 255));
        p.setColor(group, QPalette::Midlight, dark ? button.lighter(115) : button.darker(104));
        p.setColor(group, QPalette::Mid, dark ? button.darker(125) : button.darker(125));
        p.setColor(group, QPalette::Dark, dark ? button.darker(160) : button.darker(150));
        p.setColor(group, QPalette::Shadow, dark ? QColor(0, 0, 0) : QColor(0, 0, 0, 90));
        p.setColor(group, QPalette::Highlight, disabled ? secondary : Theme::accentNS());
        p.setColor(group, QPalette::HighlightedText, QColor(255, 255, 255));
        p.setColor(group, QPalette::Link, Theme::accentNS());
        p.setColor(group, QPalette::LinkVisited, Theme::system(Theme::SystemColor::Purple).resolve(scheme));
        p.setColor(group, QPalette::ToolTipBase, tip);
        p.setColor(group, QPalette::ToolTipText, text);
    }
    return p;
}

void install()
{
    static bool installed = false;
    // Without a QApplication (a bare QCoreApplication, say) this returns before setting the flag,
    // so a later call made under a QApplication still installs.
    if (installed || !qobject_cast<QApplication *>(QCoreApplication::instance()))
        return;
    installed = true;
    // The application takes ownership of the style object.
    QApplication::setStyle(new ThemeStyle);
    QToolTip::setFont(Theme::font(12));
    apply();
    // Each alert becomes a modal AlertBox with a single OK button; exec blocks until the user
    // dismisses it.
    Alerts::setPresenter([](const QString &title, const QString &text) {
        AlertBox box(title, text);
        box.addButton(QMessageBox::Ok);
        box.exec();
    });
    // qApp is the connection's context, so the connection ends when the application object is
    // destroyed.
    QObject::connect(&Appearance::shared(), &Appearance::colorSchemeChanged, qApp, [] { apply(); });
}

} // namespace ApplicationLook
