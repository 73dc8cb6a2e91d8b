// PreviewActionSlot.cpp: both rows placed, faded and the height worked out from one mix value.
#include "recordings/PreviewActionSlot.h"

#include "recorder/RecorderStyle.h"
#include "recordings/ExportProgress.h"
#include "theme/AnimatedValue.h"
#include "theme/Theme.h"

#include <QGraphicsOpacityEffect>

#include <algorithm>
#include <cmath>

PreviewActionSlot::PreviewActionSlot(QWidget *actions, QWidget *parent)
    : QWidget(parent)
    , m_actions(actions)
    , m_actionsFade(new QGraphicsOpacityEffect) // owned by the actions once set on them
    , m_mix(new AnimatedValue(0, this))
{
    m_actions->setParent(this);
    m_actions->setGraphicsEffect(m_actionsFade);
    m_mix->onChange = [this] { follow(); };
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    follow();
}

double PreviewActionSlot::mix() const
{
    return m_mix->value();
}

void PreviewActionSlot::showProgress(ExportProgress *progress)
{
    if (m_progress != progress) {
        if (m_progress) {
            m_progress->hide();
            m_progress->deleteLater();
        }
        m_progress = progress;
        m_progressFade = new QGraphicsOpacityEffect; // owned by the row once set on it
        progress->setParent(this);
        progress->setGraphicsEffect(m_progressFade);
    }
    m_showsProgress = true;
    swapTo(1);
}

void PreviewActionSlot::showActions()
{
    m_showsProgress = false;
    swapTo(0);
}

void PreviewActionSlot::swapTo(double mix)
{
    if (!isVisible() || Theme::reduceMotion())
        m_mix->setValue(mix);
    else
        m_mix->animateTo(mix, RecorderStyle::spring());
    follow(); // a jump to the value it already has reports no change
}

int PreviewActionSlot::actionsHeight() const
{
    return m_actions->sizeHint().height();
}

int PreviewActionSlot::progressHeight() const
{
    return m_progress ? m_progress->sizeHint().height() : actionsHeight();
}

QSize PreviewActionSlot::sizeHint() const
{
    const double p = std::clamp(mix(), 0.0, 1.0);
    const int width = std::max(m_actions->sizeHint().width(), m_progress ? m_progress->sizeHint().width() : 0);
    return QSize(width, int(std::lround(actionsHeight() + (progressHeight() - actionsHeight()) * p)));
}

QSize PreviewActionSlot::minimumSizeHint() const
{
    const int width =
        std::max(m_actions->minimumSizeHint().width(), m_progress ? m_progress->minimumSizeHint().width() : 0);
    return QSize(width, sizeHint().height());
}

void PreviewActionSlot::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    follow();
}

void PreviewActionSlot::follow()
{
    // The spring may pass its end for a moment; the rows stay within the slot.
    const double p = std::clamp(mix(), 0.0, 1.0);
    m_actions->setGeometry(0, 0, width(), actionsHeight());
    m_actionsFade->setOpacity(1 - p);
    // Drawing through an effect costs an offscreen pass; it is only needed while partly faded.
    m_actionsFade->setEnabled(p > 0);
    m_actions->setVisible(!m_showsProgress || p < 1);
    if (m_progress) {
        const int height = progressHeight();
        m_progress->setGeometry(0, int(std::lround((1 - p) * height)), width(), height);
        m_progressFade->setOpacity(p);
        m_progressFade->setEnabled(p < 1);
        m_progress->setVisible(m_showsProgress || p > 0);
        if (!m_showsProgress && p <= 0 && !m_mix->isRunning()) {
            // Gone from sight. Later, since this may run inside the row's own Cancel click.
            m_progress->deleteLater();
            m_progress = nullptr;
            m_progressFade = nullptr;
        }
    }
    updateGeometry();
}
