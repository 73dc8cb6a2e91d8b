// FloatingPanel.cpp: window flags of the floating panel, and its position as the X server has it.
#include "platform/FloatingPanel.h"

#include "platform/QtXDisplay.h"
#include "platform/StickyWindow.h"
#include "platform/WindowShape.h"

#include <QWindow>

#include <xcb/xcb.h>

// X11 last: its macros collide with Qt names.
#include <X11/Xlib.h>

FloatingPanel::FloatingPanel(QWidget *parent)
    : QWidget(parent)
{
    setAttribute(Qt::WA_TranslucentBackground);
    setAttribute(Qt::WA_ShowWithoutActivating);
    applyFlags();
}

void FloatingPanel::setIgnoresMouseEvents(bool ignore)
{
    if (ignore == m_ignoresMouse)
        return;
    m_ignoresMouse = ignore;
    const bool wasVisible = isVisible();
    applyFlags(); // changing window flags hides the window
    if (wasVisible)
        show();
}

void FloatingPanel::setTakesKeys(bool takes)
{
    if (takes == m_takesKeys)
        return;
    m_takesKeys = takes;
    const bool wasVisible = isVisible();
    applyFlags();
    if (wasVisible)
        show();
}

void FloatingPanel::setNotification(bool notification)
{
    setAttribute(Qt::WA_X11NetWmWindowTypeNotification, notification);
}

void FloatingPanel::applyFlags()
{
    // Frameless writes the Motif hints without decorations; Tool makes it a utility panel, never in the taskbar.
    Qt::WindowFlags flags = Qt::Tool | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint | Qt::NoDropShadowWindowHint;
    if (m_ignoresMouse)
        flags |= Qt::WindowTransparentForInput;
    if (!canBecomeKey())
        flags |= Qt::WindowDoesNotAcceptFocus;
    setWindowFlags(flags);
    setFocusPolicy(canBecomeKey() ? Qt::StrongFocus : Qt::NoFocus);
}

void FloatingPanel::showEvent(QShowEvent *event)
{
    // Shown on every desktop and left out of the taskbar and the pager, written before the window is mapped.
    StickyWindow::apply(windowHandle());
    QWidget::showEvent(event);
}

bool FloatingPanel::nativeEvent(const QByteArray &eventType, void *message, qintptr *result)
{
    // A window manager frames the panel as it maps it. Qt works out where a framed window lies when the
    // configure event that preceded the framing arrives; if the frame was still at the screen's corner then
    // and the window manager moves it to the asked place without a word, Qt keeps the corner for good, and
    // menus, drags and placements would start from there. Once mapped, the panel asks the X server.
    if (eventType == "xcb_generic_event_t") {
        const auto type = static_cast<const xcb_generic_event_t *>(message)->response_type & 0x7f;
        if (type == XCB_MAP_NOTIFY) {
            // Framed now, if a window manager runs: it has to learn what of the panel lets clicks through.
            WindowShape::renewInput(windowHandle());
            m_placing = true;
            m_mappedAt = pos();
            QMetaObject::invokeMethod(this, [this] { takeRealPosition(); }, Qt::QueuedConnection);
        } else if (type == XCB_EXPOSE && m_placing) {
            // Shown at last: the frame is where the window manager put it.
            QMetaObject::invokeMethod(this, [this] { takeRealPosition(); }, Qt::QueuedConnection);
        }
    }
    return QWidget::nativeEvent(eventType, message, result);
}

void FloatingPanel::hideEvent(QHideEvent *event)
{
    m_placing = false;
    QWidget::hideEvent(event);
}

void FloatingPanel::takeRealPosition()
{
    // A move asked for since the panel was mapped (a panel rising into place), or the window manager's word
    // on where it put the frame, is newer than anything read here.
    if (!m_placing || pos() != m_mappedAt) {
        m_placing = false;
        return;
    }
    Display *display = QtXDisplay::get();
    if (!display || !isVisible() || !windowHandle()) {
        m_placing = false;
        return;
    }
    // A window manager maps the panel inside its frame before it has placed the frame, and shows the frame
    // once it has: until the panel is viewable, the frame's place is not yet the panel's. Its first expose
    // then asks again.
    XWindowAttributes attributes;
    if (!XGetWindowAttributes(display, ::Window(winId()), &attributes) || attributes.map_state != IsViewable)
        return;
    m_placing = false;
    int x = 0;
    int y = 0;
    ::Window child = 0;
    if (!XTranslateCoordinates(display, ::Window(winId()), DefaultRootWindow(display), 0, 0, &x, &y, &child))
        return;
    const qreal ratio = windowHandle()->devicePixelRatio();
    const QPoint real(qRound(x / ratio), qRound(y / ratio));
    if (real != pos())
        move(real);
}
