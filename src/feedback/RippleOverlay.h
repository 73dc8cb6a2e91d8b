// RippleOverlay.h: puts the program's ripples on the desktop. While enabled it keeps one transparent,
// click-through, never-focused overlay window over each screen, and hands each press to its
// RippleRenderer with the root layer of the panel under the pointer. Its only rule of its own: no ripple
// while a call quiets the sounds and the user asked for quiet ripples during calls. Owned by the
// application; main thread only.
#pragma once

#include "feedback/RippleRenderer.h"
#include "model/Button.h"

#include <QList>
#include <QObject>
#include <QRectF>

#include <functional>
#include <memory>
#include <optional>
#include <vector>

class Animator;
class CompositingWatcher;
class Layer;
class OverlayWindow;
class QScreen;
class Scheduler;

class RippleOverlay : public QObject
{
public:
    // A panel's layer and a point in it.
    struct Target
    {
        Layer *layer = nullptr;
        QPointF point;
    };

    RippleOverlay(Scheduler &scheduler, Animator &animator, QObject *parent = nullptr);
    ~RippleOverlay() override;

    bool isEnabled() const { return m_enabled; }
    // Turning on makes one panel per screen, turning off removes them (cutting off every ripple);
    // setting the value it already has does nothing.
    void setEnabled(bool enabled);
    // Draws the ripples; the application configures its look, the input routing releases through it.
    RippleRenderer &renderer() { return m_renderer; }

    // Draws a press ripple at a global location (logical pixels, top-left origin of the desktop).
    void press(QPointF location, Button button);
    // Ends the button's held ripple: with the panel under `location` when there is one (which allows the
    // echo ring), otherwise without an echo. Does nothing while disabled.
    void release(QPointF location, Button button);
    // The root layer of the first panel whose screen, grown by 1 point on every side, contains the
    // location, and the location in that panel's coordinates; none without screens or outside them all.
    std::optional<Target> target(QPointF location) const;

    // The panels, one per screen in the order of the screen list (the primary screen first).
    std::size_t panelCount() const { return m_panels.size(); }
    OverlayWindow *panel(std::size_t index) const;

    // The screens' frames in global logical pixels, primary first. Tests may replace it (then call
    // screensChanged()).
    std::function<QList<QRectF>()> screenFrames;
    // Whether the desktop asks for reduced motion; read at every press. Default: the desktop's Reduce
    // Motion wish (Appearance).
    std::function<bool()> reduceMotion;

    // The screens (or the compositing manager) changed: while enabled, every panel is made again (running
    // ripples are cut off).
    void screensChanged();

private:
    void rebuildPanels();
    void removePanels();
    void watchScreen(QScreen *screen);

    Animator &m_animator;
    RippleRenderer m_renderer;
    bool m_enabled = false;
    std::vector<std::unique_ptr<OverlayWindow>> m_panels;
    std::vector<QRectF> m_frames;
    std::unique_ptr<CompositingWatcher> m_compositing;
};
