// SlideReveal.cpp: height, slide and fade from one progress value.
#include "theme/SlideReveal.h"

#include "theme/AnimatedValue.h"
#include "theme/Theme.h"

#include <QEvent>
#include <QGraphicsOpacityEffect>

#include <algorithm>
#include <cmath>

// Reparents `content` into the holder and hands it the opacity effect. Progress starts at 0, so
// the closing call to follow() places the content fully above the top edge while the holder
// reports a height of 0.
SlideReveal::SlideReveal(QWidget *content, QWidget *parent)
    : QWidget(parent)
    , m_content(content)
    , m_progress(new AnimatedValue(0, this))
    , m_fade(new QGraphicsOpacityEffect) // owned by the content once set on it
{
    m_content->setParent(this);
    m_content->setGraphicsEffect(m_fade);
    // Each step of the progress reruns follow(). Resizes and the content's own layout requests do
    // the same, so geometry, fade and the height hint stay in step.
    m_progress->onChange = [this] { follow(); };
    m_content->installEventFilter(this); // its height may change while shown (a message wraps)
    // Fixed vertical policy plus height-for-width: the layout takes its height from
    // heightForWidth(), which scales with progress.
    QSizePolicy policy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    policy.setHeightForWidth(true);
    setSizePolicy(policy);
    follow();
}

double SlideReveal::progress() const
{
    return m_progress->value();
}

bool SlideReveal::isOpen() const
{
    // A holder told to close reports closed at once, even while it is still sliding out.
    return !m_closing && m_progress->target() > 0;
}

void SlideReveal::open(const Motion &motion)
{
    m_closing = false;
    // Reopening during a close drops the pending callback, so the hide queued by setOpen(false)
    // never runs.
    m_closed = nullptr;
    if (Theme::reduceMotion())
        m_progress->setValue(1);
    else
        m_progress->animateTo(1, motion);
}

void SlideReveal::close(const Motion &motion, std::function<void()> closed)
{
    m_closing = true;
    m_closed = std::move(closed);
    if (Theme::reduceMotion() || m_progress->value() <= 0)
        m_progress->setValue(0);
    else
        m_progress->animateTo(0, motion);
    if (m_progress->value() <= 0 && !m_progress->isRunning())
        follow(); // setValue(0) on a closed holder reports no change
}

void SlideReveal::setOpen(bool open, const Motion &motion)
{
    if (open) {
        // Shown before it grows, so the layout makes room for it while it opens.
        show();
        this->open(motion);
    } else {
        close(motion, [this] { hide(); });
    }
}

int SlideReveal::contentHeight(int width) const
{
    if (m_content->hasHeightForWidth())
        return m_content->heightForWidth(width);
    return m_content->sizeHint().height();
}

int SlideReveal::heightForWidth(int width) const
{
    // Content 40 px tall at progress 0.5 gives a height of 20.
    const double p = std::clamp(progress(), 0.0, 1.0);
    return int(std::lround(contentHeight(width) * p));
}

QSize SlideReveal::sizeHint() const
{
    const int width = m_content->sizeHint().width();
    return QSize(width, heightForWidth(width));
}

QSize SlideReveal::minimumSizeHint() const
{
    // Minimum height 0 so a closed holder can collapse completely.
    return QSize(m_content->minimumSizeHint().width(), 0);
}

void SlideReveal::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    follow();
}

bool SlideReveal::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_content && event->type() == QEvent::LayoutRequest)
        follow();
    return QWidget::eventFilter(watched, event);
}

void SlideReveal::follow()
{
    const double p = std::clamp(progress(), 0.0, 1.0);
    const int height = contentHeight(width());
    // The content keeps its full height and is moved up by the part not yet revealed. At height 40
    // and p 0.25 it sits at y = -30, and only its bottom 10 px fall inside the 10 px holder.
    m_content->setGeometry(0, -int(std::lround((1 - p) * height)), width(), height);
    m_fade->setOpacity(p);
    // Drawing through the effect costs an offscreen pass; it is only needed while partly faded.
    m_fade->setEnabled(p < 1);
    // Makes the parent layout ask heightForWidth() again at the new progress.
    updateGeometry();
    if (m_closing && p <= 0 && !m_progress->isRunning() && m_closed) {
        // Moved out and cleared before the call, so a follow() reached from inside the callback
        // cannot run it a second time.
        std::function<void()> closed = std::move(m_closed);
        m_closed = nullptr;
        closed();
    }
}
