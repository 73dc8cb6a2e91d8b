// PetView.h: the pet window: shows the tile surface and takes the mouse on the tile only (its X input shape
// is the tile's outline, so presses and hovering on the transparent margin reach the window below). Hover,
// double clicks, dragging the pet (past 3 pixels; both windows move with the pointer) and the right-click
// menu go to the desktop pet. Made and owned by the desktop pet for one build; main thread only.
#pragma once

#include "motion/OverlayWindow.h"

#include <QPainterPath>
#include <QPointF>
#include <QPointer>

class DesktopPet;

class PetView : public OverlayWindow
{
public:
    // `hitPath`: the tile's outline in the window's coordinates (y down).
    PetView(DesktopPet &pet, Animator &animator, const QRect &frame, Kind kind, const QPainterPath &hitPath);

    // Whether a point of the window (y down) lies on the tile.
    bool hits(QPointF point) const;
    bool isDragging() const { return m_dragging; }

protected:
    void showEvent(QShowEvent *event) override;
    void enterEvent(QEnterEvent *event) override;
    void leaveEvent(QEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseDoubleClickEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;

private:
    void pressed(QMouseEvent *event, int clickCount);
    void applyInputShape();

    QPointer<DesktopPet> m_pet;
    QPainterPath m_hitPath;
    QPointF m_downMouse;
    QPointF m_downOrigin;
    bool m_down = false;
    bool m_dragging = false;
};
