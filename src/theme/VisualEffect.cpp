// VisualEffect.cpp: the materials' colours. Translucent forms keep some of what lies behind; the opaque forms
// are what the translucent ones look like over a plain window of the same appearance.
#include "theme/VisualEffect.h"

#include "theme/Theme.h"

#include <QEvent>
#include <QPainter>

namespace {

struct MaterialColors
{
    QColor lightActive, lightInactive, darkActive, darkInactive;
};

MaterialColors colorsOf(VisualEffect::Material material)
{
    switch (material) {
    case VisualEffect::Material::Sidebar:
        return {QColor(232, 232, 235, 214), QColor(242, 242, 242), QColor(40, 40, 44, 214), QColor(44, 44, 46)};
    case VisualEffect::Material::HudWindow:
        // Heads-up panels are dark in both appearances.
        return {QColor(28, 28, 30, 200), QColor(28, 28, 30, 200), QColor(28, 28, 30, 200), QColor(28, 28, 30, 200)};
    case VisualEffect::Material::Popover:
        return {
            QColor(250, 250, 250, 224), QColor(250, 250, 250, 235), QColor(46, 46, 50, 224), QColor(46, 46, 50, 235)};
    }
    return {};
}

} // namespace

VisualEffect::VisualEffect(Material material, Blending blending, QWidget *parent)
    : QWidget(parent)
    , m_material(material)
    , m_blending(blending)
{
    setAttribute(Qt::WA_TransparentForMouseEvents);
}

void VisualEffect::setMaterial(Material material)
{
    m_material = material;
    update();
}

void VisualEffect::setBlending(Blending blending)
{
    m_blending = blending;
    update();
}

QColor VisualEffect::fillColor() const
{
    const QWidget *top = window();
    const bool active = !top || !top->isVisible() || top->isActiveWindow();
    const bool seeThrough = top && top->testAttribute(Qt::WA_TranslucentBackground);
    return color(m_material, Theme::colorScheme(this), active, seeThrough || m_blending == Blending::WithinWindow);
}

QColor VisualEffect::color(Material material, ColorScheme scheme, bool active, bool seeThrough)
{
    const MaterialColors colors = colorsOf(material);
    const bool dark = scheme == ColorScheme::Dark;
    QColor color = dark ? (active ? colors.darkActive : colors.darkInactive)
                        : (active ? colors.lightActive : colors.lightInactive);
    if (!seeThrough)
        color.setAlpha(255); // nothing behind the window to show: the material's own tone
    return color;
}

void VisualEffect::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    if (m_blending == Blending::BehindWindow)
        painter.setCompositionMode(QPainter::CompositionMode_Source); // replaces, so the desktop shows through
    painter.fillRect(rect(), fillColor());
}

bool VisualEffect::event(QEvent *event)
{
    // The window's activation reaches its children as WindowActivate and WindowDeactivate (ActivationChange
    // goes to the window alone). The whole material repaints in the new tone: otherwise only the places under
    // children that repaint later would take it, and show as darker or lighter patches.
    if (event->type() == QEvent::WindowActivate || event->type() == QEvent::WindowDeactivate
        || (event->type() == QEvent::ActivationChange && isWindow()))
        update();
    return QWidget::event(event);
}
