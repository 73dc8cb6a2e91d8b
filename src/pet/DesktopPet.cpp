// DesktopPet.cpp: building, placing and removing the pet, its layers among the windows, its menus and its
// liveness.
#include "pet/DesktopPet.h"

#include <QPointer>

#include "base/Log.h"
#include "base/Scheduler.h"
#include "motion/Animator.h"
#include "pet/NibboRig.h"
#include "pet/PetPlacement.h"
#include "pet/PetView.h"
#include "platform/Appearance.h"
#include "platform/CompositingWatcher.h"
#include "platform/ScreenSaverWatcher.h"
#include "platform/StickyWindow.h"
#include "platform/WindowVisibilityWatcher.h"

#include <QAction>
#include <QCursor>
#include <QActionGroup>
#include <QDateTime>
#include <QGuiApplication>
#include <QMenu>
#include <QScreen>
#include <QWindow>

#include <cmath>

namespace {

// More than this many seconds after the last click, the pet dozes.
constexpr double kDozeAfter = 120.0;
// Presses closer together than this count into a streak; this many make the pet giddy for that long.
constexpr double kQuickGap = 0.42;
constexpr int kGiddyStreak = 5;
constexpr double kGiddySeconds = 1.5;
// Depth handed to press() for an ordinary press; a double click presses the full 1.
constexpr double kClickDepth = 0.55;
// Seconds after a release before the face goes back to Open, checked again when it runs so an
// excited spell keeps its face.
constexpr double kFaceRestore = 0.09;
// Velocity handed to springCap() when the cap is sprung back to rest after a release or a double
// click.
constexpr double kSpringVelocity = 8;
// Compared with one nextRandom() draw when the pointer starts hovering; under it, a wink follows
// 0.14 s later.
constexpr double kHoverWinkChance = 0.35;
// Idle delay is kIdleMin + (kIdleMax - kIdleMin) * r, so a draw of r = 0.5 waits 2.2 + 3.6 * 0.5 =
// 4.0 s.
constexpr double kIdleMin = 2.2;
constexpr double kIdleMax = 5.8;
// idleTick compares one draw r with both thresholds: r < 0.14 glances (with motion and rich),
// otherwise r < 0.32 twinkles (with rich), otherwise it blinks.
constexpr double kGlanceChance = 0.14;
constexpr double kTwinkleChance = 0.32;
// Taken from a second, separate draw after a plain blink; under it a second blink follows 0.24 s
// later.
constexpr double kDoubleBlinkChance = 0.22;
// Following the pointer, in body sizes: its reach, the distance of a full gaze, the band it fades out over.
constexpr double kReach = 4.0;
constexpr double kFullGaze = 0.8;
constexpr double kFadeBand = 1.4;
// The follow loop runs every 0.05 s, so 61 still ticks are about 3.05 s of an unmoved pointer and
// 21 away ticks about 1.05 s beyond reach.
constexpr double kFollowTick = 0.05;
constexpr int kStillTicks = 61;
constexpr int kAwayTicks = 21;

// Rounds each side up so the whole fractional stage fits, e.g. a stage of 10.2 by 7.0 gives a
// window of 11 by 7.
QSize windowSize(QSizeF stage)
{
    return {int(std::ceil(stage.width())), int(std::ceil(stage.height()))};
}

// Windows sit on whole pixels; moveTo hands the fraction this drops from the effects window to its
// shift layer.
QPointF rounded(QPointF p)
{
    return {std::round(p.x()), std::round(p.y())};
}

// Each screen's full frame and its available area (without panels), kept in Qt's order so the
// front entry is the primary screen.
std::vector<DesktopPet::ScreenArea> qtScreens()
{
    std::vector<DesktopPet::ScreenArea> out;
    // Qt lists the primary screen first.
    for (const QScreen *screen : QGuiApplication::screens())
        out.push_back({QRectF(screen->geometry()), QRectF(screen->availableGeometry())});
    return out;
}

// The primary screen's device pixel ratio, or 2.0 when Qt reports no screen at all.
double qtBackingScale()
{
    const QList<QScreen *> screens = QGuiApplication::screens();
    return screens.isEmpty() ? 2.0 : screens.first()->devicePixelRatio();
}

} // namespace

// m_lastClick starts at the scheduler's present time, so the 120 s before dozing count from
// construction rather than from zero.
DesktopPet::DesktopPet(UserDefaults &defaults, Scheduler &scheduler, Animator &animator, QObject *parent)
    : QObject(parent)
    , m_scheduler(scheduler)
    , m_animator(animator)
    , m_settings(std::make_unique<PetSettings>(defaults))
    , m_lastClick(scheduler.now())
{
    // Default hooks read Qt; they are plain members, so other code can put its own screen list or
    // scale in their place.
    screens = qtScreens;
    backingScale = qtBackingScale;
}

// QPointer turns null once Qt has deleted a retired object, and deleting a null pointer does
// nothing, so only objects still pending are deleted here.
DesktopPet::~DesktopPet()
{
    // A rebuild leaves the old windows to a later turn; going away, they go now: a window deleted later would
    // reach the animator, which may be gone by then.
    tearDown();
    for (const QPointer<OverlayWindow> &window : m_retired)
        delete window.data();
    for (const QPointer<QObject> &watcher : m_retiredWatchers)
        delete watcher.data();
}

// A second start() returns at once, so signals are connected and midnight is scheduled only once.
void DesktopPet::start()
{
    if (m_started)
        return;
    m_started = true;
    // m_applyPending coalesces: the first change in a turn schedules apply() for the next turn,
    // and later changes in that turn add nothing.
    connect(m_settings.get(), &PetSettings::changed, this, [this] {
        // The new value is in place by the next turn; several sets in one turn apply once.
        if (m_applyPending)
            return;
        m_applyPending = true;
        m_scheduler.after(0, this, [this] {
            m_applyPending = false;
            apply();
        });
    });
    // Without a QGuiApplication there are no screens or appearance to watch, and the pet still
    // applies its settings below.
    if (qGuiApp) {
        connect(&Appearance::shared(), &Appearance::reduceMotionChanged, this, &DesktopPet::motionPrefsChanged);
        // Kept as a lambda so screens added later get the same three connections as the ones
        // present now.
        const auto watchScreen = [this](QScreen *screen) {
            connect(screen, &QScreen::geometryChanged, this, &DesktopPet::screensChanged);
            connect(screen, &QScreen::availableGeometryChanged, this, &DesktopPet::screensChanged);
            connect(screen, &QScreen::physicalDotsPerInchChanged, this, &DesktopPet::screensChanged);
        };
        for (QScreen *screen : QGuiApplication::screens())
            watchScreen(screen);
        // A new screen is watched like the others and also treated as a screen change so the pet
        // is placed again.
        connect(qGuiApp, &QGuiApplication::screenAdded, this, [this, watchScreen](QScreen *screen) {
            watchScreen(screen);
            screensChanged();
        });
        connect(qGuiApp, &QGuiApplication::screenRemoved, this, &DesktopPet::screensChanged);
        connect(qGuiApp, &QGuiApplication::primaryScreenChanged, this, &DesktopPet::screensChanged);
    }
    // Midnight is scheduled before the first apply so the day's skin is re-checked from the first
    // day on.
    scheduleMidnight();
    apply();
}

// m_screenSaver stands for all three watchers: they are made together and retired together, so its
// presence tells whether watching is on.
void DesktopPet::watchDesktop(bool on)
{
    if (on == (m_screenSaver != nullptr))
        return;
    if (!on) {
        // A watcher may be inside its own signal here (the saver's end can rebuild the pet): it goes once
        // that has returned, and hears nothing more meanwhile.
        const auto retire = [this](auto &watcher) {
            // Ownership leaves the unique_ptr; disconnecting from this stops further signals while
            // deleteLater waits for the current one to return.
            QObject *gone = watcher.release();
            gone->disconnect(this);
            gone->deleteLater();
            // Dead entries are pruned before appending, so the list only grows with watchers still
            // awaiting deletion.
            m_retiredWatchers.removeIf([](const QPointer<QObject> &w) { return w.isNull(); });
            m_retiredWatchers.append(gone);
        };
        retire(m_compositing);
        retire(m_screenSaver);
        retire(m_visibility);
        // With no screen saver watcher the screens count as awake, so liveness does not stay
        // blocked by a stale value.
        m_screensAsleep = false;
        return;
    }
    m_compositing = std::make_unique<CompositingWatcher>();
    connect(m_compositing.get(), &CompositingWatcher::activeChanged, this, &DesktopPet::compositingChanged);
    // Blanked or asleep screens show nothing: the X screen saver tells.
    m_screenSaver = std::make_unique<ScreenSaverWatcher>();
    // The saver's state is read once at creation, since onChanged only reports later changes.
    m_screensAsleep = m_screenSaver->isOn();
    connect(m_screenSaver.get(), &ScreenSaverWatcher::onChanged, this, &DesktopPet::setScreensAsleep);
    // Out of sight: no life. Covered windows are reported by the X server only without a compositing manager.
    m_visibility = std::make_unique<WindowVisibilityWatcher>();
    connect(m_visibility.get(), &WindowVisibilityWatcher::changed, this, &DesktopPet::occlusionChanged);
}

// E.g. at 23:59:30 this waits 30 + 1 = 31 s; the one-second minimum keeps the wait positive
// however the clock reads.
void DesktopPet::scheduleMidnight()
{
    const QDateTime now = QDateTime::currentDateTime();
    const QDateTime midnight(now.date().addDays(1), QTime(0, 0));
    // A second past midnight, so the new day has surely begun; the monotonic clock stands still in sleep,
    // which the wake from sleep answers on its own (skinMayHaveChanged).
    const double seconds = std::max(1.0, double(now.msecsTo(midnight)) / 1000.0 + 1.0);
    // Each run checks the skin and books the next midnight, so the check repeats daily.
    m_scheduler.after(seconds, this, [this] {
        skinMayHaveChanged();
        scheduleMidnight();
    });
}

// The recorder and the system.

void DesktopPet::setRecording(bool recording)
{
    // The rig hears the value now if it exists; apply() hands it to any rig built later.
    if (m_recording == recording)
        return;
    m_recording = recording;
    if (m_rig)
        m_rig->setRecording(recording);
}

// Capture hiding depends on this value together with the settings, so it is recomputed on each
// change.
void DesktopPet::setCaptureRunning(bool running)
{
    if (m_captureRunning == running)
        return;
    m_captureRunning = running;
    applyCaptureHiding();
}

// Screens waking may follow a long sleep, so the skin is checked again before liveness is updated.
void DesktopPet::setScreensAsleep(bool asleep)
{
    m_screensAsleep = asleep;
    if (!asleep)
        skinMayHaveChanged();
    updateLive();
}

void DesktopPet::setSessionInactive(bool inactive)
{
    m_sessionInactive = inactive;
    updateLive();
}

void DesktopPet::setScreenLocked(bool locked)
{
    m_screenLocked = locked;
    updateLive();
}

// Following needs both motion and rich, so losing either stops it; loops are restarted only while
// the pet is live.
void DesktopPet::motionPrefsChanged()
{
    if (!m_rig)
        return;
    m_rig->setMotion(motionAllowed());
    m_rig->setRich(richAllowed());
    if (!(m_rig->motion() && m_rig->rich()))
        stopFollowing();
    if (m_isLive)
        m_rig->setLoops(true);
}

// Out of sight means unmapped, or fully covered while not composited; with no compositing watcher
// the desktop counts as composited.
void DesktopPet::occlusionChanged()
{
    if (!m_panel || !m_visibility)
        return;
    const bool composited = !m_compositing || m_compositing->isActive();
    const bool occluded = !m_visibility->isMapped() || (m_visibility->isFullyCovered() && !composited);
    // Only a real change logs and touches liveness, so repeated reports of the same state do
    // nothing.
    if (occluded == m_occluded)
        return;
    m_occluded = occluded;
    qCInfo(lcApp) << (occluded ? "Nibbo is out of sight" : "Nibbo is in sight");
    updateLive();
}

void DesktopPet::compositingChanged()
{
    // The window kind is fixed when a window is made: the windows are remade for the new state, and get
    // everything a new pet gets (layer, capture hiding, badge, life).
    if (m_rig)
        apply(true);
}

// A new backing scale needs a rebuild at the new resolution; otherwise the pet is re-placed at its
// saved centre, or else where it stands, clamped into the new screens.
void DesktopPet::screensChanged()
{
    if (!m_panel)
        return;
    if (backingScale() != m_builtScale) {
        apply();
        return;
    }
    const std::optional<QPointF> saved = m_settings->center();
    place(saved ? saved : nibboCenter());
}

// Only a built pet whose skin differs is rebuilt; a disabled pet is left alone.
void DesktopPet::skinMayHaveChanged()
{
    if (m_rig && m_builtSkin != skinNow())
        apply();
}

// Building and placing.

void DesktopPet::apply(bool remake)
{
    // The menu item, once made, mirrors the setting on each apply.
    if (m_menuItem)
        m_menuItem->setChecked(m_settings->enabled());
    // Disabling tears down the windows and stops the desktop watchers, which are only needed while
    // the pet is shown.
    if (!m_settings->enabled()) {
        tearDown();
        watchDesktop(false);
        return;
    }
    watchDesktop(true);
    const NibboSkin skin = skinNow();
    const double size = bodySize();
    const double scale = backingScale();
    // A rebuild happens when asked or when size, skin or scale differ from what the rig was built
    // with; otherwise the windows are kept.
    if (remake || !m_rig || m_builtSize != size || m_builtSkin != skin || m_builtScale != scale)
        build(size, skin, scale);
    // These run after any build so a new rig and new windows get the layer, capture hiding,
    // recording state and life.
    applyLayer();
    applyCaptureHiding();
    if (m_rig)
        m_rig->setRecording(m_recording);
    updateLive();
}

// The centre is read before tearDown because nibboCenter() needs the panel and rig that tearDown
// removes.
void DesktopPet::build(double size, NibboSkin skin, double scale)
{
    const std::optional<QPointF> before = nibboCenter();
    // A drag cannot outlive its window: it ends here, and the pet stays where it was dragged.
    const bool wasDragging = m_dragging;
    m_dragging = false;
    tearDown();
    m_builtSize = size;
    m_builtSkin = skin;
    m_builtScale = scale;
    m_rig = std::make_unique<NibboRig>(size, skin, scale, m_scheduler, [this] { return nextRandom(); });
    m_rig->setMotion(motionAllowed());
    m_rig->setRich(richAllowed());
    makeWindows();
    if (m_visibility)
        m_visibility->watch(m_panel->winId());
    // The old pet's position wins over the saved one, so a rebuild does not jump the pet.
    place(before ? before : m_settings->center());
    // An interrupted drag is saved here, since dragEnded() will not come for the window that was
    // dropped.
    if (wasDragging && before)
        m_settings->setCenter(nibboCenter());
    // While hidden for capture the windows stay unmapped; applyCaptureHiding() shows them when
    // hiding ends.
    if (!m_hiddenForCapture) {
        for (QWidget *window : {static_cast<QWidget *>(m_panel), static_cast<QWidget *>(m_fxPanel)}) {
            StickyWindow::apply(window->windowHandle());
            window->show();
        }
    }
    Q_EMIT windowsChanged();
}

void DesktopPet::makeWindows()
{
    // Shaped windows only when a compositing watcher reports compositing off; with no watcher, or
    // compositing on, they are translucent.
    const auto kind = m_compositing && !m_compositing->isActive() ? OverlayWindow::Kind::Shaped
                                                                   : OverlayWindow::Kind::Translucent;
    const NibboGeometry &geo = m_rig->geo();
    const NibboGeometry &fxGeo = m_rig->fxGeo();

    // The tile outline, turned to the window's y-down coordinates.
    const QTransform down(1, 0, 0, -1, 0, geo.stage.height());
    // The transform maps y to stage height minus y, e.g. with a stage 80 high a point at y = 10
    // lands at y = 70.
    m_panel = new PetView(*this, m_animator, QRect(QPoint(), windowSize(geo.stage)), kind, down.map(m_rig->tilePath()));
    m_panel->rootLayer().addSublayer(&m_rig->tileSurface());

    m_fxPanel = new OverlayWindow(m_animator, QRect(QPoint(), windowSize(fxGeo.stage)), kind, true,
        OverlayWindow::Stacking::Managed);
    m_fxPanel->setWindowTitle(QStringLiteral("Nibbo"));
    // An extra layer between the effects window's root and the rig's effects surface, so moveTo
    // can shift the effects by a fraction of a pixel.
    m_fxShift = std::make_unique<Layer>();
    m_fxShift->addSublayer(&m_rig->fxSurface());
    m_fxPanel->rootLayer().addSublayer(m_fxShift.get());

    // winId() creates the native windows now, which the transient parent and the visibility
    // watcher need before anything is shown.
    for (OverlayWindow *window : {static_cast<OverlayWindow *>(m_panel), m_fxPanel}) {
        window->winId(); // the native windows exist from here on, not yet mapped
        // The loops change a few pixels many times a second: only those go to the X server.
        window->setRetainsFrame(true);
    }
    // The window manager keeps a transient window above the window it belongs to and raises both together.
    m_fxPanel->windowHandle()->setTransientParent(m_panel->windowHandle());
}

// Teardown hides and retires the effects window before the pet window, then drops the rig and
// shift layer they showed.
void DesktopPet::tearDown()
{
    stopLife();
    for (OverlayWindow *window : {static_cast<OverlayWindow *>(m_fxPanel), static_cast<OverlayWindow *>(m_panel)}) {
        if (!window)
            continue;
        window->hide();
        // The pet window may be inside its own event (a menu of its own, a release): deleted once it is done,
        // or when the pet goes, whichever comes first.
        window->deleteLater();
        // Dead entries are pruned before appending so the list holds only windows still awaiting
        // deletion.
        m_retired.removeIf([](const QPointer<OverlayWindow> &gone) { return gone.isNull(); });
        m_retired.append(window);
    }
    // Remembered so windowsChanged is emitted only when there were windows to remove.
    const bool had = m_panel != nullptr;
    m_panel = nullptr;
    m_fxPanel = nullptr;
    if (m_rig)
        m_rig->stopAll();
    m_rig.reset();
    m_fxShift.reset();
    m_isLive = false;
    m_occluded = false;
    // A window id of 0 is handed to the visibility watcher when the pet window is gone.
    if (m_visibility)
        m_visibility->watch(0);
    if (had)
        Q_EMIT windowsChanged();
}

// The first screen's available area (the primary, as qtScreens lists it), or a fallback frame when
// there is no screen.
QPointF DesktopPet::defaultCenter() const
{
    const std::vector<ScreenArea> all = screens();
    const QRectF frame = all.empty() ? PetPlacement::fallbackFrame() : all.front().available;
    return PetPlacement::defaultCenter(frame, bodySize());
}

// The target centre is clamped into the screens' areas, then turned into a window origin by
// subtracting the body centre's offset, geo.origin plus half the body size.
void DesktopPet::place(std::optional<QPointF> center)
{
    if (!m_panel || !m_fxPanel || !m_rig)
        return;
    const QPointF target = center ? *center : defaultCenter();
    std::vector<PetPlacement::Screen> areas;
    for (const ScreenArea &area : screens())
        areas.push_back({area.frame, area.available});
    const QPointF clamped = PetPlacement::clampedCenter(target, areas, m_rig->geo().size);
    const NibboGeometry &geo = m_rig->geo();
    moveTo(PetPlacement::windowOrigin(clamped, geo.origin + QPointF(geo.size / 2, geo.size / 2)));
}

// Origin of the effects window that puts its geometry origin on the pet's, so both trees line up
// on screen.
QPointF DesktopPet::effectsOrigin(QPointF origin) const
{
    if (!m_rig)
        return origin;
    return origin + m_rig->geo().origin - m_rig->fxGeo().origin;
}

// E.g. origin (100.4, 50) gives the pet window (100, 50); with an origin difference of (20.3,
// 20.3) the effects land at (120.3, 70.3), the window at (120, 70) and the shift at (0.3, 0.3).
void DesktopPet::moveTo(QPointF origin)
{
    if (!m_panel || !m_fxPanel)
        return;
    const QPointF petOrigin = rounded(origin);
    const QPointF exact = effectsOrigin(petOrigin);
    const QPointF fxOrigin = rounded(exact);
    // The effects tree takes the part of the offset that whole pixels cannot.
    m_fxShift->setPosition(exact - fxOrigin);
    m_panel->move(petOrigin.toPoint());
    m_fxPanel->move(fxOrigin.toPoint());
}

// The inverse of place(): the window's position plus the body centre's offset within it.
std::optional<QPointF> DesktopPet::nibboCenter() const
{
    if (!m_panel || !m_rig)
        return std::nullopt;
    const NibboGeometry &geo = m_rig->geo();
    return QPointF(m_panel->pos()) + geo.origin + QPointF(geo.size / 2, geo.size / 2);
}

// Raised only while visible, so a window hidden for capture is not raised.
void DesktopPet::keepEffectsAbove()
{
    // Only X11 has window managers that raise a window on a click.
    if (m_fxPanel && m_fxPanel->isVisible() && QGuiApplication::platformName() == QLatin1String("xcb"))
        m_fxPanel->raise();
}

// Each window gets exactly one of the top and bottom hints; flags are set only when they differ,
// since setting them makes the window manager move the window.
void DesktopPet::applyLayer()
{
    const bool onTop = m_settings->alwaysOnTop();
    for (QWidget *window : {static_cast<QWidget *>(m_panel), static_cast<QWidget *>(m_fxPanel)}) {
        if (!window)
            continue;
        QWindow *handle = window->windowHandle();
        Qt::WindowFlags flags = handle->flags() & ~(Qt::WindowStaysOnTopHint | Qt::WindowStaysOnBottomHint);
        flags |= onTop ? Qt::WindowStaysOnTopHint : Qt::WindowStaysOnBottomHint;
        if (flags != handle->flags())
            handle->setFlags(flags); // on the same native window: the window manager moves it to the new layer
    }
    keepEffectsAbove();
}

// The early return keeps shows and hides to real changes; hiding also applies only while the pet
// is enabled.
void DesktopPet::applyCaptureHiding()
{
    const bool hide = m_captureRunning && m_settings->hideInRecordings() && m_settings->enabled();
    if (hide == m_hiddenForCapture)
        return;
    m_hiddenForCapture = hide;
    for (QWidget *window : {static_cast<QWidget *>(m_panel), static_cast<QWidget *>(m_fxPanel)}) {
        if (!window)
            continue;
        if (hide) {
            window->hide();
        } else {
            StickyWindow::apply(window->windowHandle());
            window->show();
        }
    }
    if (!hide)
        keepEffectsAbove();
    updateLive();
}

// Life.

void DesktopPet::updateLive()
{
    // Alive only with a rig, in sight, with the screen unlocked and awake, the session active and
    // no capture hiding.
    const bool live = m_rig && !m_occluded && !m_screenLocked && !m_screensAsleep && !m_hiddenForCapture
        && !m_sessionInactive;
    if (live == m_isLive)
        return;
    m_isLive = live;
    qCInfo(lcApp) << (live ? "Nibbo comes alive" : "Nibbo rests: nothing of it moves");
    if (!live) {
        stopLife();
        return;
    }
    m_rig->setMotion(motionAllowed());
    m_rig->setRich(richAllowed());
    // A pet coming alive after more than 120 s without a click starts out dozing.
    if (!m_rig->dozing() && m_scheduler.now() - m_lastClick > kDozeAfter)
        m_rig->setDozing(true);
    m_rig->setLoops(true);
    scheduleIdle();
}

// Idle work, following and the rig's running animations all stop together, so nothing of the pet
// keeps moving.
void DesktopPet::stopLife()
{
    m_scheduler.cancelAndClear(m_idleWork);
    stopFollowing();
    if (m_rig)
        m_rig->stopAll();
}

// With no QGuiApplication there is no appearance to ask, and motion is allowed.
bool DesktopPet::motionAllowed() const
{
    return !(qGuiApp && Appearance::shared().reduceMotion());
}

// With no powerSaving hook, rich effects are allowed.
bool DesktopPet::richAllowed() const
{
    return !(powerSaving && powerSaving());
}

NibboSkin DesktopPet::skinNow() const
{
    return currentSkin ? currentSkin() : NibboSkin::Normal;
}

double DesktopPet::bodySize() const
{
    return PetSettings::bodySize(m_settings->size());
}

// Step 1 gives 0.5 + 0.618... = 1.118..., so 0.118...; step 2 gives 1.736..., so 0.736...; values
// stay in [0, 1).
double DesktopPet::nextRandom()
{
    if (random)
        return random();
    // A fixed, evenly spread sequence (the golden ratio's steps) when nothing better is given.
    const double r = std::fmod(0.5 + 0.6180339887498949 * double(++m_randomStep), 1.0);
    return r;
}

// Reactions to the desktop's clicks.

void DesktopPet::input(const Input &input)
{
    // Scroll notches never react; every other input needs a built rig.
    if (!m_rig || input.kind == Input::Kind::ScrollNotch)
        return;
    const double now = m_scheduler.now();
    // A release only springs back and restores the face, and does nothing while the pet is not
    // live.
    if (input.kind == Input::Kind::Release) {
        if (!m_isLive)
            return;
        springBack();
        // During a giddy spell the face is left to the giddy callback.
        if (m_excitedUntil < now) {
            // The previous restore is replaced, not cancelled: it re-checks when it runs.
            m_faceRestore = m_scheduler.after(kFaceRestore, this, [this] {
                if (m_rig && !(m_excitedUntil > m_scheduler.now()))
                    m_rig->setFaceState(NibboFace::Open);
            });
        }
        return;
    }
    // Any press counts as activity and wakes a dozing pet, even when the pet is not live and the
    // rest is skipped.
    m_lastClick = now;
    if (m_rig->dozing())
        wake();
    if (!m_isLive)
        return;
    // E.g. presses at 0, 0.3, 0.6, 0.9 and 1.2 s each come within 0.42 s of the last, so the fifth
    // brings the streak to 5.
    m_streak = now - m_lastPress < kQuickGap ? m_streak + 1 : 1;
    m_lastPress = now;
    m_scheduler.cancelAndClear(m_faceRestore);
    const double excitedUntil = m_excitedUntil;
    // Read from the value before this press, so the press that starts a giddy spell still gets its
    // wink or squeeze.
    const bool calm = !(now < excitedUntil);
    if (calm) {
        if (input.button == Button::Right)
            m_rig->wink();
        else
            m_rig->setFaceState(NibboFace::Squeeze);
    }
    m_rig->press(kClickDepth);
    // Giddiness starts only from calm and resets the streak, so presses during the spell cannot
    // stack another.
    if (m_streak >= kGiddyStreak && calm) {
        m_excitedUntil = now + kGiddySeconds;
        m_streak = 0;
        // The giddy callback may run after the pet is gone; the QPointer turns null then and the
        // callback does nothing.
        QPointer<DesktopPet> self(this);
        m_rig->giddy(kGiddySeconds, [self] {
            if (!self)
                return;
            self->m_excitedUntil = 0;
            if (self->m_rig)
                self->m_rig->setFaceState(NibboFace::Open);
        });
    }
    // Locations are X11's, y down, like the tile centre: used as they come.
    if (nearNibbo(input.location))
        startFollowing();
}

// The cap springs back only with motion allowed; the pressed depth goes to 0 in either case.
void DesktopPet::springBack()
{
    m_rig->setPressed(0);
    if (m_rig->motion())
        m_rig->springCap(m_rig->capTransform(0, m_rig->lift()), kSpringVelocity);
}

// Happy lids first; 1.2 s later they open if nothing else changed them meanwhile, and a blink
// follows 0.3 s after that.
void DesktopPet::wake()
{
    m_rig->setDozing(false);
    m_rig->setLids(NibboLids::Happy, 0.26);
    m_scheduler.after(1.2, this, [this] {
        if (!m_rig || m_rig->dozing() || m_hovering || m_rig->lids() != NibboLids::Happy)
            return;
        m_rig->setLids(NibboLids::Open, 0.26);
        m_scheduler.after(0.3, this, [this] {
            if (m_rig)
                m_rig->blink(0);
        });
    });
    scheduleIdle();
}

// A missing soundAllowed hook allows sound; the click is played as a pair, true now and false 70
// ms later.
void DesktopPet::nibboSound()
{
    if (!playClick || (soundAllowed && !soundAllowed()))
        return;
    playClick(true);
    m_scheduler.after(0.07, this, [this] {
        if (playClick)
            playClick(false);
    });
}

// Any pending idle work is cancelled first, so there is at most one; none is booked while dozing,
// and wake() books it again.
void DesktopPet::scheduleIdle()
{
    m_scheduler.cancelAndClear(m_idleWork);
    if (!m_isLive || !m_rig || m_rig->dozing())
        return;
    const double delay = kIdleMin + (kIdleMax - kIdleMin) * nextRandom();
    m_idleWork = m_scheduler.after(delay, this, [this] {
        m_idleWork = 0;
        idleTick();
    });
}

// Dozing ends the idle chain here, since it returns before rescheduling; hovering holds dozing
// off.
void DesktopPet::idleTick()
{
    if (!m_isLive || !m_rig)
        return;
    if (m_scheduler.now() - m_lastClick > kDozeAfter && !m_hovering) {
        m_rig->setDozing(true);
        return;
    }
    const double r = nextRandom();
    if (m_rig->motion() && m_rig->rich() && r < kGlanceChance) {
        if (isFollowing())
            m_rig->twinkle();
        else
            m_rig->lookAround();
    } else if (m_rig->rich() && r < kTwinkleChance) {
        m_rig->twinkle();
    } else {
        m_rig->blink(0);
        if (nextRandom() < kDoubleBlinkChance)
            m_scheduler.after(0.24, this, [this] {
                if (m_rig)
                    m_rig->blink(0);
            });
    }
    scheduleIdle();
}

// Near means within four body sizes of the centre, the same reach that followTick uses.
bool DesktopPet::nearNibbo(QPointF point) const
{
    const std::optional<QPointF> c = nibboCenter();
    if (!c)
        return false;
    return std::hypot(point.x() - c->x(), point.y() - c->y()) < kReach * bodySize();
}

// The next tick is booked before the first runs, so a stopFollowing() inside that tick cancels it.
void DesktopPet::startFollowing()
{
    if (m_followTimer || !m_isLive || !m_rig || !m_rig->motion() || !m_rig->rich() || m_rig->dozing())
        return;
    m_followStill = 0;
    m_followAway = 0;
    scheduleFollowTick();
    followTick();
}

// Rescheduling before followTick() lets a stop inside the tick cancel the tick just booked.
void DesktopPet::scheduleFollowTick()
{
    m_followTimer = m_scheduler.after(kFollowTick, this, [this] {
        m_followTimer = 0;
        scheduleFollowTick();
        followTick();
    });
}

void DesktopPet::stopFollowing()
{
    m_scheduler.cancelAndClear(m_followTimer);
}

// E.g. body 100: reach 400, full gaze at 80, fade band 140. At d = 40, k = 0.5 and t > 1 keeps it;
// at d = 330, k = 1 and t = 0.5 makes it 0.5.
void DesktopPet::followTick()
{
    const std::optional<QPointF> c = nibboCenter();
    if (!m_rig || !c) {
        stopFollowing();
        return;
    }
    const QPointF m = pointer ? pointer() : QPointF(QCursor::pos());
    // An unmoved pointer counts as still; after 61 such ticks following stops unless the pointer
    // hovers the pet.
    if (m == m_lastMouse) {
        if (++m_followStill >= kStillTicks && !m_hovering)
            stopFollowing();
        return;
    }
    m_followStill = 0;
    m_lastMouse = m;
    // Both y down: positive dy when the pointer is below the centre, as the gaze takes it.
    const double dx = m.x() - c->x();
    const double dy = m.y() - c->y();
    const double d = std::hypot(dx, dy);
    const double b = bodySize();
    // Beyond reach the gaze returns to the centre; 21 such ticks in a row stop following.
    if (d > kReach * b) {
        m_rig->look(0, 0, 0.32);
        if (++m_followAway >= kAwayTicks)
            stopFollowing();
        return;
    }
    m_followAway = 0;
    double k = std::min(d / (kFullGaze * b), 1.0);
    const double t = (kReach * b - d) / (kFadeBand * b);
    if (t < 1)
        k *= t;
    // max(d, 1) keeps the direction finite when the pointer sits on the centre, where k is 0
    // anyway.
    m_rig->look(dx / std::max(d, 1.0) * k, dy / std::max(d, 1.0) * k, 0.25);
}

// The pet view's reports.

void DesktopPet::hoverChanged(bool hovering)
{
    // Hovering is recorded even when nothing reacts, since followTick and idleTick read it later.
    m_hovering = hovering;
    if (!m_rig || !m_isLive || m_dragging)
        return;
    if (!hovering) {
        m_rig->setLift(0);
        return;
    }
    // Hovering counts as activity, like a click, and wakes a dozing pet.
    m_lastClick = m_scheduler.now();
    if (m_rig->dozing())
        wake();
    m_rig->setLift(1);
    if (nextRandom() < kHoverWinkChance)
        m_scheduler.after(0.14, this, [this] {
            if (m_rig)
                m_rig->wink();
        });
    startFollowing();
}

// Squeeze, a full press, a ring and marks at once; 0.14 s later the spring back, a white ring and
// the sound; 0.12 s after that the face opens unless giddy.
void DesktopPet::doubleClicked()
{
    if (!m_rig)
        return;
    m_lastClick = m_scheduler.now();
    if (m_rig->dozing())
        wake();
    m_scheduler.cancelAndClear(m_faceRestore);
    m_rig->setFaceState(NibboFace::Squeeze);
    m_rig->press(1);
    m_rig->ring(1.9, 16, 0.6);
    m_rig->popMarks(true);
    m_scheduler.after(0.14, this, [this] {
        if (!m_rig)
            return;
        springBack();
        m_rig->ring(1.3, 10, 0.38, QColor(255, 255, 255));
        nibboSound();
        m_scheduler.after(0.12, this, [this] {
            if (m_rig && !(m_excitedUntil > m_scheduler.now()))
                m_rig->setFaceState(NibboFace::Open);
        });
    });
}

// Called on a press that the window manager may answer by raising the pet window.
void DesktopPet::pressedOnPet()
{
    // The window manager raised the pet window on the press: the effects belong above it.
    keepEffectsAbove();
}

// While dragging, hover changes leave the lift alone.
void DesktopPet::dragStarted()
{
    m_dragging = true;
    if (m_rig)
        m_rig->setLift(1);
}

// The dropped position is clamped into the screens first, then the clamped centre is saved.
void DesktopPet::dragEnded()
{
    m_dragging = false;
    if (!m_panel)
        return;
    place(nibboCenter());
    m_settings->setCenter(nibboCenter());
    if (m_rig)
        m_rig->setLift(m_hovering ? 1 : 0);
}

// Menus.

QAction *DesktopPet::makeMenuItem(QObject *parent)
{
    // Kept in m_menuItem so apply() can keep its check mark in step with the setting.
    auto *item = new QAction(QStringLiteral("Nibbo on Desktop"), parent);
    item->setCheckable(true);
    item->setChecked(m_settings->enabled());
    item->setToolTip(QStringLiteral("A little Nibbo on your desktop that reacts to your clicks"));
    QPointer<DesktopPet> self(this);
    // Only the setting changes here; the settings' changed signal brings apply() on the next turn.
    connect(item, &QAction::triggered, this, [self] {
        if (self)
            self->m_settings->setEnabled(!self->m_settings->enabled());
    });
    m_menuItem = item;
    return item;
}

// The caller owns the returned menu; every action captures a QPointer, so one triggered after the
// pet is gone does nothing.
std::unique_ptr<QMenu> DesktopPet::contextMenu()
{
    auto menu = std::make_unique<QMenu>();
    QPointer<DesktopPet> self(this);
    QMenu *sizes = menu->addMenu(QStringLiteral("Size"));
    // A QActionGroup is exclusive by default, so only one size stays checked.
    auto *group = new QActionGroup(sizes);
    for (const auto &[title, size] : {std::pair {QStringLiteral("Small"), PetSettings::Size::Small},
             std::pair {QStringLiteral("Medium"), PetSettings::Size::Medium},
             std::pair {QStringLiteral("Large"), PetSettings::Size::Large}}) {
        QAction *item = sizes->addAction(title);
        item->setCheckable(true);
        item->setChecked(m_settings->size() == size);
        // The size name is stored on the action and turned back with sizeNamed() when it is
        // picked.
        item->setData(PetSettings::sizeName(size));
        group->addAction(item);
        connect(item, &QAction::triggered, this, [self, item] {
            if (!self)
                return;
            if (const std::optional<PetSettings::Size> picked = PetSettings::sizeNamed(item->data().toString()))
                self->m_settings->setSize(*picked);
        });
    }
    QAction *onTop = menu->addAction(QStringLiteral("Always on Top"));
    onTop->setCheckable(true);
    onTop->setChecked(m_settings->alwaysOnTop());
    connect(onTop, &QAction::triggered, this, [self] {
        if (self)
            self->m_settings->setAlwaysOnTop(!self->m_settings->alwaysOnTop());
    });
    QAction *hide = menu->addAction(QStringLiteral("Hide in Recordings"));
    hide->setCheckable(true);
    hide->setChecked(m_settings->hideInRecordings());
    connect(hide, &QAction::triggered, this, [self] {
        if (self)
            self->m_settings->setHideInRecordings(!self->m_settings->hideInRecordings());
    });
    menu->addSeparator();
    // Flips the enabled setting, as the main menu item does, and apply() then tears the pet down.
    QAction *away = menu->addAction(QStringLiteral("Put Nibbo Away"));
    connect(away, &QAction::triggered, this, [self] {
        if (self)
            self->m_settings->setEnabled(!self->m_settings->enabled());
    });
    return menu;
}
