// HoverPreviewFilter.cpp: which events count as hovering.
#include "settings-ui/HoverPreviewFilter.h"

#include "settings-ui/HoverPreviewer.h"

#include <QEvent>
#include <QGuiApplication>
#include <QWidget>

HoverPreviewFilter *HoverPreviewFilter::attach(
    QWidget *target, HoverPreviewer *previewer, const QString &key, std::function<void()> play)
{
    if (!target || !previewer)
        return nullptr;
    return new HoverPreviewFilter(target, previewer, key, std::move(play));
}

HoverPreviewFilter::HoverPreviewFilter(
    QWidget *target, HoverPreviewer *previewer, const QString &key, std::function<void()> play)
    : QObject(target)
    , m_previewer(previewer)
    , m_key(key)
    , m_play(std::move(play))
{
    target->setMouseTracking(true);
    target->installEventFilter(this);
}

HoverPreviewFilter::~HoverPreviewFilter()
{
    // A widget that goes away under the pointer (a family change replaces the cards) ends its visit.
    if (m_previewer)
        m_previewer->cancel(m_key);
}

bool HoverPreviewFilter::eventFilter(QObject *watched, QEvent *event)
{
    if (!m_previewer)
        return false;
    switch (event->type()) {
    // Mouse tracking brings every move as MouseMove; a target that also wants hover events (a chip that
    // paints its hover) gets each move a second time as HoverMove, which is left out so that one move
    // restarts the rest once.
    case QEvent::Enter:
    case QEvent::MouseMove:
        // Dragging across elements plays nothing; a sample already waiting still plays. An element that
        // takes no input (a group resting while its feature is off) plays nothing either.
        if (QGuiApplication::mouseButtons() == Qt::NoButton && static_cast<QWidget *>(watched)->isEnabled())
            m_previewer->moved(m_key, m_play);
        break;
    case QEvent::Leave:
        m_previewer->cancel(m_key);
        break;
    default:
        break;
    }
    return QObject::eventFilter(watched, event);
}
