// DisabledFade.cpp: the opacity effect is switched off at full opacity, so an enabled row draws directly.
#include "theme/DisabledFade.h"

#include "theme/AnimatedValue.h"

#include <QGraphicsOpacityEffect>
#include <QWidget>

namespace {

const Motion &fade()
{
    static const Motion m = Motion::easeOut(0.15);
    return m;
}

} // namespace

DisabledFade::DisabledFade(QWidget *widget)
    : QObject(widget)
    , m_widget(widget)
    , m_effect(new QGraphicsOpacityEffect(widget))
    , m_value(new AnimatedValue(1, this))
{
    m_effect->setOpacity(1);
    m_effect->setEnabled(false);
    widget->setGraphicsEffect(m_effect);
    // Keeps the effect's opacity in step with the eased value, and turns the effect on only below
    // 1.
    m_value->onChange = [this] {
        m_effect->setOpacity(m_value->value());
        m_effect->setEnabled(m_value->value() < 1);
    };
}

void DisabledFade::setEnabled(bool enabled, bool animated)
{
    // Input stops or resumes at once, whatever the fade is still doing.
    m_widget->setEnabled(enabled);
    const double opacity = enabled ? 1 : kOpacity;
    // Without animation the value jumps. With it, an easing starts only when the value is not
    // already there and not already heading there, so repeated calls in the same state do not
    // restart it.
    if (!animated)
        m_value->setValue(opacity);
    else if (m_value->value() != opacity && (!m_value->isRunning() || m_value->target() != opacity))
        m_value->animateTo(opacity, fade());
}

double DisabledFade::opacity() const
{
    return m_value->value();
}
