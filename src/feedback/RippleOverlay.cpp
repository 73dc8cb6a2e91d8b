// RippleOverlay.cpp: the panels over the screens, target lookup and the press rule.
#include "feedback/RippleOverlay.h"

#include "model/Runtime.h"
#include "model/Settings.h"
#include "motion/OverlayWindow.h"
#include "platform/Appearance.h"
#include "platform/CompositingWatcher.h"
#include "platform/Screens.h"

#include <QGuiApplication>
#include <QScreen>

namespace {

// The panels' window title, so they can be told apart in the X window tree.
const QString kPanelTitle = QStringLiteral("Zinnet ripples");

} // namespace

RippleOverlay::RippleOverlay(Scheduler &scheduler, Animator &animator, QObject *parent)
    : QObject(parent)
    , m_animator(animator)
    , m_renderer(scheduler)
{
    // Defaults that need no GUI: frames come from Screens::frames and reduced motion is off. An
    // overlay made without a QGuiApplication keeps these and never asks Appearance.
    screenFrames = &Screens::frames;
    reduceMotion = [] { return false; };
    if (auto *app = qobject_cast<QGuiApplication *>(QCoreApplication::instance())) {
        Appearance::shared(); // starts reading the desktop's wish now, before the first press asks
        reduceMotion = [] { return Appearance::shared().reduceMotion(); };
        // A new screen gets its geometry and DPI signals watched before the panels are rebuilt, so
        // later changes to it also rebuild them.
        connect(app, &QGuiApplication::screenAdded, this, [this](QScreen *screen) {
            watchScreen(screen);
            screensChanged();
        });
        connect(app, &QGuiApplication::screenRemoved, this, &RippleOverlay::screensChanged);
        connect(app, &QGuiApplication::primaryScreenChanged, this, &RippleOverlay::screensChanged);
        // Screens present now are watched here; later ones are watched through screenAdded.
        for (QScreen *screen : QGuiApplication::screens())
            watchScreen(screen);
    }
}

RippleOverlay::~RippleOverlay()
{
    // Recycling the units first takes their layers out of the panels before the windows themselves
    // are destroyed.
    removePanels();
}

void RippleOverlay::watchScreen(QScreen *screen)
{
    connect(screen, &QScreen::geometryChanged, this, &RippleOverlay::screensChanged);
    connect(screen, &QScreen::logicalDotsPerInchChanged, this, &RippleOverlay::screensChanged);
}

void RippleOverlay::setEnabled(bool enabled)
{
    // Returning early keeps a repeated enable from rebuilding the panels, which would cut off
    // running ripples.
    if (enabled == m_enabled)
        return;
    m_enabled = enabled;
    if (enabled)
        rebuildPanels();
    else
        removePanels();
}

void RippleOverlay::screensChanged()
{
    if (m_enabled)
        rebuildPanels();
}

OverlayWindow *RippleOverlay::panel(std::size_t index) const
{
    return index < m_panels.size() ? m_panels[index].get() : nullptr;
}

void RippleOverlay::press(QPointF location, Button button)
{
    if (!m_enabled)
        return;
    // With no settings object, ripples still show during a call.
    if (Runtime::callQuietsSounds()) {
        const Settings *settings = Runtime::settings();
        if (settings && settings->quietRipplesDuringCalls())
            return;
    }
    const std::optional<Target> t = target(location);
    if (!t)
        return;
    // Raises the panel that will draw the ripple. Target holds only the layer, so the panel is
    // found by comparing root layer addresses.
    for (std::size_t i = 0; i < m_panels.size(); ++i)
        if (&m_panels[i]->rootLayer() == t->layer)
            m_panels[i]->bringToFront();
    // An empty reduceMotion function counts as no reduced motion.
    m_renderer.setReduceMotion(reduceMotion && reduceMotion());
    m_renderer.press(button, t->point, t->layer);
}

void RippleOverlay::release(QPointF location, Button button)
{
    if (!m_enabled)
        return;
    // Without a target the release is still passed on, with no point or layer, so the held ripple
    // ends without an echo.
    const std::optional<Target> t = target(location);
    if (t)
        m_renderer.release(button, t->point, t->layer);
    else
        m_renderer.release(button, std::nullopt, nullptr);
}

std::optional<RippleOverlay::Target> RippleOverlay::target(QPointF location) const
{
    // An empty frame list or unset function gives no target, even while panels exist.
    if (!screenFrames || screenFrames().isEmpty())
        return std::nullopt;
    for (std::size_t i = 0; i < m_panels.size(); ++i) {
        // rebuildPanels pushes m_frames and m_panels together, so index i names the same screen in
        // both.
        const QRectF &frame = m_frames[i];
        // Growing by 1 point accepts locations just past a screen's edge, e.g. x = 1920.5 on a
        // frame 1920 wide; where grown frames overlap, the earlier screen wins.
        if (frame.adjusted(-1, -1, 1, 1).contains(location))
            return Target {&m_panels[i]->rootLayer(), location - frame.topLeft()};
    }
    return std::nullopt;
}

void RippleOverlay::rebuildPanels()
{
    removePanels();
    // The watcher is made on the first rebuild only and then kept across rebuilds and disables.
    if (!m_compositing) {
        m_compositing = std::make_unique<CompositingWatcher>();
        // The kind of window depends on it: make them again (cutting off running ripples, as a screen
        // change does).
        connect(m_compositing.get(), &CompositingWatcher::activeChanged, this, &RippleOverlay::screensChanged);
    }
    const QList<QRectF> frames = screenFrames ? screenFrames() : QList<QRectF>();
    // The window kind is fixed when a panel is made, which is why a change in compositing rebuilds
    // every panel.
    const auto kind = m_compositing->isActive() ? OverlayWindow::Kind::Translucent : OverlayWindow::Kind::Shaped;
    for (const QRectF &frame : frames) {
        // The window uses the frame rounded to whole pixels, while m_frames keeps the exact frame
        // for hit testing.
        auto panel = std::make_unique<OverlayWindow>(m_animator, frame.toAlignedRect(), kind);
        panel->setWindowTitle(kPanelTitle);
        panel->show();
        panel->bringToFront();
        m_panels.push_back(std::move(panel));
        m_frames.push_back(frame);
    }
}

void RippleOverlay::removePanels()
{
    m_renderer.recycleAll();
    m_panels.clear();
    m_frames.clear();
}
