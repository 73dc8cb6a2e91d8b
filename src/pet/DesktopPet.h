// DesktopPet.h: Nibbo on the desktop. Owns the pet's settings, the mascot rig and its two windows (the pet
// window with the tile, which takes the mouse on the tile only, and the larger effects window above it, which
// lets every click through), and decides when the pet exists, where it sits, in which window-manager layer,
// and whether it is live (its loops and idle life run). Follows the recorder (the badge, hiding while
// recording when asked), the screens, Reduce Motion, power saving, the session and the compositing manager.
// Owned by the application, started once after the first application of the settings; main thread only.
//
// Screen positions are X11's: global logical pixels, y down, the same units as the event tap's inputs.
#pragma once

#include "input/Input.h"
#include "pet/NibboSkin.h"
#include "pet/PetSettings.h"

#include <QList>
#include <QObject>
#include <QPointF>
#include <QPointer>
#include <QRectF>

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

class Animator;
class Layer;
class CompositingWatcher;
class NibboRig;
class OverlayWindow;
class PetView;
class QAction;
class QMenu;
class Scheduler;
class ScreenSaverWatcher;
class UserDefaults;
class WindowVisibilityWatcher;

class DesktopPet : public QObject
{
    Q_OBJECT

public:
    DesktopPet(UserDefaults &defaults, Scheduler &scheduler, Animator &animator, QObject *parent = nullptr);
    ~DesktopPet() override;

    PetSettings &settings() { return *m_settings; }

    // What the pet reads of the rest of the program; set before start(). Unset: the normal skin, power
    // saving off, a fixed sequence of random numbers.
    std::function<NibboSkin()> currentSkin;
    std::function<bool()> powerSaving;
    std::function<double()> random;
    // The pointer's place on screen now (QCursor::pos() unless replaced).
    std::function<QPointF()> pointer;
    // The user's click sound, press take (down) or release take; and whether it may sound now (master switch on,
    // no call quieting sounds). Unset: no sound.
    std::function<void(bool down)> playClick;
    std::function<bool()> soundAllowed;

    // Shows the pet when it is enabled and from then on follows its settings; a second call does nothing. The
    // desktop (compositing, screen saver, the pet window's visibility) is watched only while the pet is on.
    void start();
    bool isStarted() const { return m_started; }
    bool isWatchingDesktop() const { return m_screenSaver != nullptr; }

    // The recorder: the badge shows exactly while it records; while the program's own capture is prepared or
    // runs, the pet is hidden when its settings say so (X11 cannot leave a window out of a capture).
    void setRecording(bool recording);
    void setCaptureRunning(bool running);

    // The system: each condition stops the pet's life while it holds.
    void setScreensAsleep(bool asleep);
    void setSessionInactive(bool inactive);
    void setScreenLocked(bool locked);
    // Reduce Motion or power saving changed.
    void motionPrefsChanged();
    // The pet window was mapped or unmapped, or became fully covered or uncovered.
    void occlusionChanged();
    // Screens were added, removed, moved or changed their scale.
    void screensChanged();
    // A compositing manager came or went: the windows are remade as the kind that shows without or with one.
    void compositingChanged();
    // The local day changed or the displays woke: the seasonal skin may have changed.
    void skinMayHaveChanged();

    // The tray item "Nibbo on Desktop", made afresh each time; its check follows the settings while it exists.
    QAction *makeMenuItem(QObject *parent);
    // The pet's right-click menu, made afresh each time; the caller owns it.
    std::unique_ptr<QMenu> contextMenu();

    // One press, release or scroll notch anywhere on the desktop, before any sound or ripple answers it.
    void input(const Input &input);

    // Hover over the tile, a double click on it, the end of a drag (PetView).
    void hoverChanged(bool hovering);
    void doubleClicked();
    void pressedOnPet();
    void dragStarted();
    void dragEnded();

    // State for views and tests.
    NibboRig *rig() const { return m_rig.get(); }
    PetView *petWindow() const { return m_panel; }
    OverlayWindow *effectsWindow() const { return m_fxPanel; }
    bool isLive() const { return m_isLive; }
    // The pet window can't be seen: unmapped, or (without a compositing manager) fully covered.
    bool isOccluded() const { return m_occluded; }
    bool isHovering() const { return m_hovering; }
    bool isDragging() const { return m_dragging; }
    bool isHiddenForCapture() const { return m_hiddenForCapture; }
    bool isFollowing() const { return m_followTimer != 0; }
    int streak() const { return m_streak; }
    double excitedUntil() const { return m_excitedUntil; }
    // The tile's centre on screen, or none without a pet window.
    std::optional<QPointF> nibboCenter() const;
    // Moves both windows so that the pet window's origin is `origin` (global pixels).
    void moveTo(QPointF origin);
    // The effects window's origin for a pet window at `origin`.
    QPointF effectsOrigin(QPointF origin) const;

    // The screens as placement sees them, the first (primary) screen first; replaceable by tests.
    struct ScreenArea
    {
        QRectF frame;
        QRectF available;
    };
    std::function<std::vector<ScreenArea>()> screens;
    // The first screen's device pixel ratio; 2 with no screen.
    std::function<double()> backingScale;

Q_SIGNALS:
    // The pet's windows were made, remade or removed.
    void windowsChanged();

private:
    // Brings the pet in line with its settings; `remake` builds new windows even when nothing they are built
    // from changed.
    void apply(bool remake = false);
    void build(double size, NibboSkin skin, double scale);
    void makeWindows();
    void tearDown();
    void place(std::optional<QPointF> center);
    QPointF defaultCenter() const;
    void applyLayer();
    void keepEffectsAbove();
    void watchDesktop(bool on);
    void scheduleMidnight();
    void applyCaptureHiding();
    void updateLive();
    void stopLife();
    void springBack();
    void wake();
    void nibboSound();
    void scheduleIdle();
    void idleTick();
    bool nearNibbo(QPointF point) const;
    void startFollowing();
    void followTick();
    void stopFollowing();
    void scheduleFollowTick();
    bool motionAllowed() const;
    bool richAllowed() const;
    NibboSkin skinNow() const;
    double bodySize() const;
    double nextRandom();

    Scheduler &m_scheduler;
    Animator &m_animator;
    std::unique_ptr<PetSettings> m_settings;
    std::unique_ptr<CompositingWatcher> m_compositing;
    std::unique_ptr<ScreenSaverWatcher> m_screenSaver;
    std::unique_ptr<WindowVisibilityWatcher> m_visibility;
    std::unique_ptr<NibboRig> m_rig;
    PetView *m_panel = nullptr; // owned; deleted with deleteLater when it may be inside its own event
    OverlayWindow *m_fxPanel = nullptr;
    QList<QPointer<OverlayWindow>> m_retired; // windows left to a later turn; gone with the pet at the latest
    QList<QPointer<QObject>> m_retiredWatchers; // likewise, watchers of a pet turned off
    std::unique_ptr<Layer> m_fxShift; // the effects tree's sub-pixel part of its offset
    double m_builtSize = 0;
    NibboSkin m_builtSkin = NibboSkin::Normal;
    double m_builtScale = 0;
    QPointer<QAction> m_menuItem;
    bool m_started = false;
    bool m_recording = false;
    bool m_captureRunning = false;
    bool m_hiddenForCapture = false;
    double m_lastClick = 0;
    int m_streak = 0;
    double m_lastPress = 0;
    double m_excitedUntil = 0;
    std::uint64_t m_faceRestore = 0;
    std::uint64_t m_idleWork = 0;
    std::uint64_t m_followTimer = 0;
    int m_followStill = 0;
    int m_followAway = 0;
    QPointF m_lastMouse {-1, -1};
    bool m_hovering = false;
    bool m_dragging = false;
    bool m_screenLocked = false;
    bool m_screensAsleep = false;
    bool m_sessionInactive = false;
    bool m_occluded = false;
    bool m_isLive = false;
    bool m_applyPending = false;
    unsigned m_randomStep = 0;
};
