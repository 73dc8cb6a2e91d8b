// BreathingDot.cpp: the breath's curve and its frame stepping on the animation scheduler.
#include "settings-ui/BreathingDot.h"

#include "base/Scheduler.h"
#include "motion/CubicBezier.h"
#include "theme/AnimatedValue.h"

#include <QPainter>

#include <cmath>

BreathingDot::BreathingDot(qreal diameter, QWidget *parent)
    : QWidget(parent)
    , m_diameter(diameter)
    , m_color(Qt::transparent)
{
    // The side is the diameter rounded up: 7 gives 7, and 7.5 gives 8.
    setFixedSize(sizeHint());
}

BreathingDot::~BreathingDot()
{
    // Any pending frame is cancelled before the dot is destroyed.
    cancelFrame();
}

QSize BreathingDot::sizeHint() const
{
    const int side = int(std::ceil(m_diameter));
    return {side, side};
}

void BreathingDot::setColor(const DynamicColor &color)
{
    if (color == m_color)
        return;
    m_color = color;
    update();
}

void BreathingDot::setBreathing(bool breathing)
{
    if (breathing == m_breathing)
        return;
    m_breathing = breathing;
    if (breathing) {
        // Each time breathing is switched on, it restarts from opacity 1.
        m_start = AnimatedValue::scheduler().now();
        if (isVisible())
            scheduleFrame();
    } else {
        cancelFrame();
    }
    update();
}

double BreathingDot::opacityAt(double elapsed)
{
    // The phase within one 2.4 s breath; a negative elapsed time counts as 0.
    const double phase = std::fmod(std::max(0.0, elapsed), 2 * kHalfBreath);
    // A triangle rising from 0 to 1 and falling back: elapsed 1.8 gives phase 1.8 and out = (2.4 −
    // 1.8) / 1.2 = 0.5.
    const double out = phase <= kHalfBreath ? phase / kHalfBreath : (2 * kHalfBreath - phase) / kHalfBreath;
    // An out of 0 gives 1 and an out of 1 gives 0.4, eased in between.
    return 1.0 - (1.0 - kLowest) * CubicBezier::easeInOut()(out);
}

double BreathingDot::currentOpacity() const
{
    return m_breathing ? opacityAt(AnimatedValue::scheduler().now() - m_start) : 1.0;
}

void BreathingDot::scheduleFrame()
{
    // At most one frame is ever pending.
    if (m_frame != 0)
        return;
    // The scheduler is remembered so cancelFrame() cancels on the same one that scheduled the
    // frame.
    m_frameScheduler = &AnimatedValue::scheduler();
    m_frame = m_frameScheduler->after(kFrameInterval, this, [this] {
        // The frame id is cleared first, or scheduleFrame()'s guard would stop the chain.
        m_frame = 0;
        update();
        if (m_breathing && isVisible())
            scheduleFrame();
    });
}

void BreathingDot::cancelFrame()
{
    if (m_frame != 0)
        m_frameScheduler->cancel(m_frame);
    m_frame = 0;
}

void BreathingDot::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    // Stepping resumes from m_start, so the breath keeps its phase across a hide and show.
    if (m_breathing)
        scheduleFrame();
}

void BreathingDot::hideEvent(QHideEvent *event)
{
    // A hidden dot schedules no frames.
    cancelFrame();
    QWidget::hideEvent(event);
}

void BreathingDot::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setOpacity(currentOpacity());
    painter.setPen(Qt::NoPen);
    painter.setBrush(m_color.resolve(this));
    const QRectF box(QPointF(0, 0), QSizeF(size()));
    // The circle is centred in the widget, whose side may be up to one pixel larger than the
    // diameter.
    painter.drawEllipse(QRectF(box.center() - QPointF(m_diameter / 2, m_diameter / 2), QSizeF(m_diameter, m_diameter)));
}
