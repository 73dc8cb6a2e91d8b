// PetView.cpp: hit testing, the input shape, hover, presses and dragging.
#include "pet/PetView.h"

#include "pet/DesktopPet.h"
#include "platform/WindowShape.h"

#include <QEnterEvent>
#include <QMenu>
#include <QMouseEvent>
#include <QPolygonF>
#include <QWindow>

#include <cmath>

namespace {

// A press becomes a drag once the pointer has moved farther than this (pixels).
constexpr double kDragThreshold = 3.0;

} // namespace

PetView::PetView(DesktopPet &pet, Animator &animator, const QRect &frame, Kind kind, const QPainterPath &hitPath)
    : OverlayWindow(animator, frame, kind, false, Stacking::Managed)
    , m_pet(&pet)
    , m_hitPath(hitPath)
{
    setWindowTitle(QStringLiteral("Nibbo"));
    setAccessibleName(QStringLiteral("Nibbo, Zinnet's desktop pet"));
    setMouseTracking(false);
}

bool PetView::hits(QPointF point) const
{
    return m_hitPath.contains(point);
}

void PetView::showEvent(QShowEvent *event)
{
    OverlayWindow::showEvent(event);
    applyInputShape();
}

void PetView::hideEvent(QHideEvent *event)
{
    OverlayWindow::hideEvent(event);
    // A hidden window hears no release: a drag under way ends here (hiding for a recording, say), and the pet
    // stays where it was dragged. A rebuild has ended the pet's drag already.
    const bool wasDragging = m_dragging;
    m_down = false;
    m_dragging = false;
    if (wasDragging && m_pet && m_pet->isDragging())
        m_pet->dragEnded();
}

void PetView::applyInputShape()
{
    const qreal dpr = devicePixelRatioF();
    const QPolygonF outline = QTransform::fromScale(dpr, dpr).map(m_hitPath).toFillPolygon();
    WindowShape::setInput(windowHandle(), QRegion(outline.toPolygon(), Qt::WindingFill));
}

void PetView::enterEvent(QEnterEvent *event)
{
    OverlayWindow::enterEvent(event);
    if (m_pet)
        m_pet->hoverChanged(true);
}

void PetView::leaveEvent(QEvent *event)
{
    OverlayWindow::leaveEvent(event);
    if (m_pet)
        m_pet->hoverChanged(false);
}

void PetView::mousePressEvent(QMouseEvent *event)
{
    pressed(event, 1);
}

// Qt reports the second press of a quick pair as a double click instead of a press.
void PetView::mouseDoubleClickEvent(QMouseEvent *event)
{
    pressed(event, 2);
}

void PetView::pressed(QMouseEvent *event, int clickCount)
{
    if (!hits(event->position())) {
        event->ignore();
        return;
    }
    event->accept();
    if (m_pet)
        m_pet->pressedOnPet();
    if (event->button() == Qt::RightButton) {
        if (!m_pet)
            return;
        QMenu *menu = m_pet->contextMenu().release();
        menu->setAttribute(Qt::WA_DeleteOnClose);
        menu->popup(event->globalPosition().toPoint());
        return;
    }
    if (event->button() != Qt::LeftButton)
        return;
    m_down = true;
    m_dragging = false;
    m_downMouse = event->globalPosition();
    m_downOrigin = m_pet ? QPointF(pos()) : QPointF();
    if (clickCount == 2 && m_pet)
        m_pet->doubleClicked();
}

void PetView::mouseMoveEvent(QMouseEvent *event)
{
    if (!m_down || !(event->buttons() & Qt::LeftButton))
        return;
    const QPointF delta = event->globalPosition() - m_downMouse;
    if (!m_dragging) {
        if (std::hypot(delta.x(), delta.y()) <= kDragThreshold)
            return;
        m_dragging = true;
        if (m_pet)
            m_pet->dragStarted();
    }
    if (m_pet)
        m_pet->moveTo(m_downOrigin + delta);
}

void PetView::mouseReleaseEvent(QMouseEvent *event)
{
    if (event->button() != Qt::LeftButton)
        return;
    const bool wasDragging = m_dragging;
    m_down = false;
    m_dragging = false;
    if (wasDragging && m_pet)
        m_pet->dragEnded();
}
