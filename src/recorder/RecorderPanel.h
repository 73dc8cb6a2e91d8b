// RecorderPanel.h: the floating window of the recorder's bar, countdown and pill: frameless, above other
// windows, on every desktop, out of the taskbar and the pager, without a shadow, never focused while it ignores
// the mouse; Esc runs onCancel. Under a compositing manager it is translucent and fades; without one it is cut
// to the outline its content draws (never a black box) and shows and hides at once. Panels are made anew for
// each showing and never reused: fadeOut() ends one for good. Main thread only.
#pragma once

#include "platform/FloatingPanel.h"

#include <QList>
#include <QPainterPath>
#include <QPointF>
#include <QRectF>

#include <functional>

class AnimatedValue;
class QScreen;

class RecorderPanel : public FloatingPanel
{
    Q_OBJECT

public:
    // `composited`: whether a compositing manager draws translucent windows now.
    explicit RecorderPanel(bool composited, QWidget *parent = nullptr);
    ~RecorderPanel() override;

    bool isComposited() const { return m_composited; }
    QWidget *content() const { return m_content; }
    // Whether the dark material shows the desktop through: with a compositing manager, and, for a panel that
    // asked for it to be frosted, only where the compositing manager blurs behind it (it is asked to); elsewhere
    // the material is opaque, its own tone.
    bool isSeeThrough() const;
    // Call before host().
    void setFrosted(bool frosted) { m_frosted = frosted; }

    // Puts `content` in the panel, drawn dark, and sizes the panel to what it asks for. `outline` gives the
    // shape of what the content draws (content coordinates), which is the window's shape without a
    // compositing manager.
    void host(QWidget *content, std::function<QPainterPath()> outline);
    // Shows the panel (fading in over `fadeIn` seconds when translucent). With `focus`, it also takes the
    // keyboard, so that Esc and Return reach it; X11 hands the first click to an inactive panel anyway.
    void present(double fadeIn, bool focus);
    // Makes the panel click-through at once, fades it out over `duration` seconds (at once without a
    // compositing manager), then hides and deletes it. Nothing cancels it.
    static void fadeOut(RecorderPanel *panel, double duration);

    // The screen under the pointer: the first in Qt's list whose frame holds it (a point on a frame's right or
    // bottom edge is outside), else the primary screen, else the first.
    static QScreen *pointerScreen();
    // The same over frames in global logical pixels: an index into `frames`, or -1 when there are none.
    static int pointerScreenIndex(QPointF pointer, const QList<QRectF> &frames, int primary);
    // Cuts the window to the content's outline again, for content whose drawing changed its outline (only
    // without a compositing manager).
    void refreshShape() { applyShape(); }

    std::function<void()> onCancel; // Esc; none: Esc does nothing

protected:
    void keyPressEvent(QKeyEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    void applyShape();

    bool m_composited;
    bool m_frosted = false;
    bool m_blurred = false;
    QWidget *m_content = nullptr;
    std::function<QPainterPath()> m_outline;
    AnimatedValue *m_opacity;
};
