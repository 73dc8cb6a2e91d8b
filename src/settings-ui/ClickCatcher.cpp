// ClickCatcher.cpp: presses to raw button numbers. X11 hands a click on an inactive window to the window as
// any other click, so the first press on a settings window in the background is recorded too.
#include "settings-ui/ClickCatcher.h"

#include <QContextMenuEvent>
#include <QMouseEvent>

#include <bit>

ClickCatcher::ClickCatcher(QWidget *parent)
    : QWidget(parent)
{
    setContextMenuPolicy(Qt::PreventContextMenu);
    setAttribute(Qt::WA_NoSystemBackground);
}

int ClickCatcher::rawButton(Qt::MouseButton button)
{
    const auto bits = static_cast<unsigned>(button);
    if (bits == 0)
        return -1;
    return std::countr_zero(bits);
}

void ClickCatcher::mousePressEvent(QMouseEvent *event)
{
    event->accept();
    const int button = rawButton(event->button());
    if (button >= 0 && onClick)
        onClick(button);
}

void ClickCatcher::mouseDoubleClickEvent(QMouseEvent *event)
{
    // Qt hands a widget a quick second press as this event in place of the press itself.
    mousePressEvent(event);
}

void ClickCatcher::contextMenuEvent(QContextMenuEvent *event)
{
    event->accept();
}
