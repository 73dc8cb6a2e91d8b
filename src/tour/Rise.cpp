// Rise.cpp: the delayed reveal, its placement and its opacity.
#include "tour/Rise.h"

#include "base/Scheduler.h"
#include "theme/AnimatedValue.h"
#include "theme/Theme.h"

#include <QGraphicsOpacityEffect>
#include <QSizePolicy>

namespace {

// Runs the reveal. The constructor reparents the content, copies its size limits and puts it
// behind an opacity effect at 0. The first showEvent schedules start() after delay(), and start()
// animates a progress value to 1. Each change of that value sets the opacity and, through place(),
// moves the content down by offset(). riseMotion is one shared 0.42 s curve; under Reduce Motion a
// 0.15 s ease-out is used and the offset stays 0.
const Motion &riseMotion()
{
    static const Motion motion = Motion::curve(CubicBezier {0.22, 1, 0.36, 1}, 0.42);
    return motion;
}

} // namespace

Rise::Rise(QWidget *content, int order, QWidget *parent)
    : QWidget(parent)
    , m_content(content)
    , m_order(order)
    , m_reduceMotion(Theme::reduceMotion())
    , m_progress(new AnimatedValue(0, this))
    , m_opacity(new QGraphicsOpacityEffect(this))
{
    m_content->setParent(this);
    setSizePolicy(m_content->sizePolicy());
    // A content of fixed width or height keeps it when wrapped.
    setMinimumSize(m_content->minimumSize());
    setMaximumSize(m_content->maximumSize());
    m_opacity->setOpacity(0);
    m_content->setGraphicsEffect(m_opacity);
    m_progress->onChange = [this] {
        m_opacity->setOpacity(progress());
        // Once revealed the content draws directly, without the effect's offscreen copy.
        m_opacity->setEnabled(progress() < 1);
        place();
    };
}

Rise::~Rise()
{
    AnimatedValue::scheduler().cancel(m_delayTask);
}

double Rise::delay(int order, bool reduceMotion)
{
    // Example: order 2 waits 0.08 + 0.12 = 0.20 s; order 0 waits 0.08 s.
    return reduceMotion ? 0.0 : 0.08 + 0.06 * order;
}

double Rise::progress() const
{
    return m_progress->value();
}

double Rise::offset() const
{
    // Example: progress 0.5 draws the content 6 px low.
    return m_reduceMotion ? 0.0 : kDistance * (1 - progress());
}

QSize Rise::sizeHint() const
{
    return m_content->sizeHint();
}

QSize Rise::minimumSizeHint() const
{
    return m_content->minimumSizeHint();
}

bool Rise::hasHeightForWidth() const
{
    return m_content->hasHeightForWidth();
}

int Rise::heightForWidth(int width) const
{
    return m_content->heightForWidth(width);
}

void Rise::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    if (m_started)
        return;
    m_started = true;
    // The task id is kept so the destructor can cancel a reveal that hasn't started yet. m_started
    // makes this happen once, whatever number of shows follow.
    m_delayTask = AnimatedValue::scheduler().after(delay(m_order, m_reduceMotion), this, [this] { start(); });
}

void Rise::start()
{
    // Cleared so the destructor doesn't cancel a task that has already run.
    m_delayTask = 0;
    m_progress->animateTo(1, m_reduceMotion ? Motion::easeOut(0.15) : riseMotion());
}

void Rise::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    place();
}

void Rise::place()
{
    // The content keeps the Rise's size and slides down inside it, so its lower part is clipped by
    // the Rise until it has risen.
    m_content->setGeometry(0, int(std::lround(offset())), width(), height());
}

Rise *rise(QWidget *content, int order)
{
    return new Rise(content, order);
}
