// HudButton.cpp: the button's three animated quantities, read back after every event it handles.
#include "recorder/HudButton.h"

#include "recorder/ButtonMotion.h"
#include "recorder/RecorderStyle.h"
#include "theme/AnimatedValue.h"
#include "theme/Theme.h"

#include <QPainter>
#include <QPainterPath>

HudButton::HudButton(const QSize &size, qreal cornerRadius, QWidget *parent)
    : QAbstractButton(parent)
    , m_size(size)
    , m_cornerRadius(cornerRadius)
    , m_select(new AnimatedValue(0, this))
{
    // Made in the body: adding its values as children sends this button events, which read m_motion.
    m_motion = std::make_unique<ButtonMotion>(*this, Theme::press());
    // Fixed to the given size, which sizeHint also reports.
    setFixedSize(size);
    setFocusPolicy(Qt::NoFocus);
    // Hover enter and leave events reach event(), where ButtonMotion reads underMouse() after each
    // one.
    setAttribute(Qt::WA_Hover);
    m_select->onChange = [this] { update(); };
}

HudButton::~HudButton() = default;

void HudButton::setSelected(bool selected)
{
    if (selected == m_selected)
        return;
    m_selected = selected;
    // Under reduced motion selection switches at once, otherwise it glides with the recorder's
    // spring.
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
    // Disabled wins over selection and hover alike.
    if (!isEnabled())
        return 0.35;
    // The brighter of selection and hover lights the content: 0.82 at rest, 0.91 at half hover, 1
    // when selected.
    const double lit = std::clamp(std::max(m_select->value(), m_motion->hover()), 0.0, 1.0);
    return 0.82 + 0.18 * lit;
}

double HudButton::plateOpacity() const
{
    // Clamped to 0..1 so the plate stays between 0 and 0.17 whatever the animated value does.
    const double selected = std::clamp(m_select->value(), 0.0, 1.0);
    const double hover = m_motion->hover();
    // Hover fades out as selection comes in, so a selected button under the pointer shows 0.17,
    // not 0.26; half selected and hovered gives 0.085 + 0.045 = 0.13.
    return 0.17 * selected + 0.09 * hover * (1 - selected);
}

double HudButton::currentScale() const
{
    // Press 0 to 1 maps to scale 1 to 0.94; half pressed gives 0.97.
    return 1.0 - (1.0 - kPressedScale) * m_motion->press();
}

void HudButton::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QRectF box(rect());
    // The scale applies to the plate and the label together.
    ButtonMotion::scaleAbout(painter, box, currentScale());
    // At rest, neither selected nor hovered, no plate is drawn.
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
    // The base class handles the event first, so isDown and underMouse already reflect it when
    // follow() reads them.
    const bool handled = QAbstractButton::event(event);
    if (m_motion) // events arrive while the base class is still being built
        m_motion->follow();
    return handled;
}
