// HudButton.cpp: the button's three animated quantities, read back after every event it handles.
#include "recorder/HudButton.h"

#include "recorder/RecorderStyle.h"
#include "settings-ui/AnimatedValue.h"
#include "settings-ui/Theme.h"

#include <QPainter>
#include <QPainterPath>

HudButton::HudButton(const QSize &size, qreal cornerRadius, QWidget *parent)
    : QAbstractButton(parent)
    , m_size(size)
    , m_cornerRadius(cornerRadius)
    , m_press(new AnimatedValue(0, this))
    , m_hover(new AnimatedValue(0, this))
    , m_select(new AnimatedValue(0, this))
{
    setFixedSize(size);
    setFocusPolicy(Qt::NoFocus);
    setAttribute(Qt::WA_Hover);
    for (AnimatedValue *value : {m_press, m_hover, m_select})
        value->onChange = [this] { update(); };
}

void HudButton::setSelected(bool selected)
{
    if (selected == m_selected)
        return;
    m_selected = selected;
    if (Theme::reduceMotion())
        m_select->setValue(selected ? 1 : 0);
    else
        m_select->animateTo(selected ? 1 : 0, RecorderStyle::spring());
}

void HudButton::setLabel(Label label)
{
    m_label = std::move(label);
    update();
}

double HudButton::contentOpacity() const
{
    if (!isEnabled())
        return 0.35;
    const double lit = std::clamp(std::max(m_select->value(), m_hover->value()), 0.0, 1.0);
    return 0.82 + 0.18 * lit;
}

double HudButton::plateOpacity() const
{
    const double selected = std::clamp(m_select->value(), 0.0, 1.0);
    const double hover = isEnabled() ? m_hover->value() : 0.0;
    return 0.17 * selected + 0.09 * hover * (1 - selected);
}

double HudButton::currentScale() const
{
    return 1.0 - (1.0 - kPressedScale) * m_press->value();
}

void HudButton::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QRectF box(rect());
    const double scale = currentScale();
    if (scale != 1.0) {
        painter.translate(box.center());
        painter.scale(scale, scale);
        painter.translate(-box.center());
    }
    if (const double plate = plateOpacity(); plate > 0) {
        QPainterPath path;
        path.addRoundedRect(box, m_cornerRadius, m_cornerRadius);
        QColor white(Qt::white);
        white.setAlphaF(float(plate));
        painter.fillPath(path, white);
    }
    if (m_label)
        m_label(painter, box, contentOpacity());
}

bool HudButton::event(QEvent *event)
{
    const bool handled = QAbstractButton::event(event);
    follow();
    return handled;
}

void HudButton::follow()
{
    if (!m_press) // events arrive while the base class is still being built
        return;
    const bool down = isDown();
    if (down != m_shownDown) {
        m_shownDown = down;
        m_press->animateTo(down ? 1 : 0, Theme::press());
    }
    const bool hover = underMouse() && isEnabled();
    if (hover != m_shownHover) {
        m_shownHover = hover;
        m_hover->animateTo(hover ? 1 : 0, Theme::hover());
    }
}
