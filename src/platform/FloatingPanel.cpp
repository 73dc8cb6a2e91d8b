// FloatingPanel.cpp: window flags of the floating panel.
#include "platform/FloatingPanel.h"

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

void FloatingPanel::applyFlags()
{
    Qt::WindowFlags flags = Qt::Tool | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint | Qt::NoDropShadowWindowHint;
    if (m_ignoresMouse)
        flags |= Qt::WindowTransparentForInput | Qt::WindowDoesNotAcceptFocus;
    setWindowFlags(flags);
    setFocusPolicy(m_ignoresMouse ? Qt::NoFocus : Qt::StrongFocus);
}
