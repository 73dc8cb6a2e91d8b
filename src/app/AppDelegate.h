// AppDelegate.h: the one place that creates the program's long-lived parts in start-up order, wires them
// together with stored callbacks, routes every mouse input, re-applies the settings on every change,
// follows whether clicks can be heard, and answers the menu actions. Created by main(); main thread only.
#pragma once

#include "app/MenuBarActions.h"
#include "base/Clock.h"
#include "input/ClickShortcutAction.h"
#include "input/Input.h"
#include "input/QuietAppWatcher.h"
#include "model/Button.h"
#include "tour/OnboardingModel.h"

#include <QObject>
#include <QPointer>

#include <cstdint>
#include <map>
#include <memory>
#include <optional>

class AboutPanel;
class ActiveWindowWatcher;
class ClickStats;
class Animator;
class AppModel;
class QtFrameTimer;
class RippleOverlay;
class ClickShortcutStore;
class ClickShortcuts;
class CustomSounds;
class DesktopApps;
class DesktopPet;
class EventTap;
class GestureHUD;
class GlobalHotKey;
class HoverPreviewer;
class Haptics;
class LaunchAtLogin;
class MenuBarController;
class MicWatcher;
class OnboardingController;
class Moments;
class OwnWindowClicks;
class PowerSaverWatcher;
class QAction;
class QtScheduler;
class RecorderAutomation;
class RecordingLibrary;
class RecordingsWindowController;
class RecordingTrackRecorder;
class CompositingWatcher;
class RecorderController;
class RecordingPreviewController;
class ScreenCapturePermission;
class ScreenRecorder;
class Seasonal;
class SessionEvents;
class SleepInhibitor;
class SoundEngine;
class Settings;
class SettingsWindowController;
class Updater;
class UserDefaults;
class WhatsNew;
class WindowCoordinator;
class X11DesktopWindows;
class SoundChoice;
class SystemClockWatcher;
struct SettingsContext;
class ToggleHUD;

class AppDelegate : public QObject, public MenuBarActions
{
    Q_OBJECT

public:
    explicit AppDelegate(std::unique_ptr<UserDefaults> defaults, QObject *parent = nullptr);
    ~AppDelegate() override;

    // Runs the start-up sequence; called once the event loop runs.
    void start();

    Settings &settings() const { return *m_settings; }
    AppModel &model() const override { return *m_model; }
    WindowCoordinator &coordinator() const { return *m_coordinator; }

    // Menu actions.
    void showSettings() override;
    void showAbout() override;
    void quit();
    // Saves whatever the statistics hold unsaved and waits for the save (every way out of the program).
    void flushStats();

    // Routing of one mouse input.
    void handle(const Input &input);
    // The global on/off shortcut.
    void toggleFromShortcut();
    // What a click rhythm does; whether something happened.
    bool performShortcut(ClickShortcutAction action);
    // Re-applies every setting to the parts that act on it.
    void applySettings();

    // The first-run tour: opens it in `mode`, or brings the open one forward (to its input-access page when
    // that is what is asked for).
    void showOnboarding(OnboardingModel::Mode mode);
    // The program was opened again (a second copy started): the open tour, else the settings window.
    void reopen();

    // What the tray menu asks of the application (MenuBarActions).
    void showPermissionHelp() override;
    void previewClick() override;

private:
    void startMenuBar();
    // What the settings window's views are given, made afresh for each window.
    SettingsContext settingsContext() const;
    void wireModel();
    void wireOwnClicks();
    void wireTap();
    void startRecorderAutomation();
    void startRecorder();
    void startRecorderController();
    void startRecordingsWindow();
    // The tray's record item, the recording look and everything else that follows the recorder's state.
    void recorderStateChanged();
    void updateRecordItem();
    // The application of the active window, as quiet rules name applications.
    std::optional<QString> frontAppID() const;
    void startStats();
    void wireStats();
    void updateFrontmostApp();
    void wireEngine();
    void wireClickShortcuts();
    void loadCustomSounds();
    bool stepToNextSound();

    void startListening();
    void listeningStarted();
    void setPermissionMissing(bool missing);
    void startPermissionTimer();
    void pollPermission();

    void startPet();
    void wireTour();
    void showOnboardingIfNeeded();
    std::optional<QString> resumeStep() const;

    void playPress(Button button);
    void playRelease(Button button);
    void playTick();
    void terminate();

    // Declared in start-up order, so that destruction runs in reverse and nothing outlives what it uses.
    SystemClock m_clock;
    std::unique_ptr<QtScheduler> m_scheduler;
    std::unique_ptr<UserDefaults> m_defaults;
    std::unique_ptr<Settings> m_settings;
    std::unique_ptr<Updater> m_updater;
    std::unique_ptr<SoundEngine> m_engine;
    std::unique_ptr<RecorderAutomation> m_recorderAutomation;
    std::unique_ptr<MicWatcher> m_micWatcher;
    std::unique_ptr<CustomSounds> m_customSounds;
    std::unique_ptr<Haptics> m_haptics;
    std::unique_ptr<QtFrameTimer> m_frameTimer;
    std::unique_ptr<Animator> m_animator;
    std::unique_ptr<RippleOverlay> m_ripples;
    std::unique_ptr<SessionEvents> m_sessionEvents;
    std::unique_ptr<SleepInhibitor> m_sleepLock; // held while the statistics have a save to do
    std::unique_ptr<ClickStats> m_stats;
    std::unique_ptr<HoverPreviewer> m_hoverPreviewer;
    std::unique_ptr<DesktopApps> m_desktopApps;
    std::unique_ptr<X11DesktopWindows> m_desktopWindows;
    std::unique_ptr<RecordingTrackRecorder> m_trackRecorder;
    std::unique_ptr<RecordingLibrary> m_recordingLibrary;
    std::unique_ptr<ActiveWindowWatcher> m_activeWindows;
    std::unique_ptr<SystemClockWatcher> m_clockWatcher;
    std::unique_ptr<EventTap> m_eventTap;
    std::unique_ptr<QuietAppWatcher> m_quietApps;
    std::unique_ptr<LaunchAtLogin> m_launchAtLogin;
    std::unique_ptr<WindowCoordinator> m_coordinator;
    std::unique_ptr<WhatsNew> m_whatsNew;
    std::unique_ptr<ScreenRecorder> m_screenRecorder;
    std::unique_ptr<OwnWindowClicks> m_ownClicks;
    std::unique_ptr<AppModel> m_model;
    std::unique_ptr<Seasonal> m_seasonal;
    std::unique_ptr<MenuBarController> m_menuBar;
    std::unique_ptr<ClickShortcutStore> m_shortcutStore;
    std::unique_ptr<ClickShortcuts> m_shortcuts;
    std::unique_ptr<Moments> m_moments;
    std::unique_ptr<GlobalHotKey> m_hotKey;
    std::unique_ptr<ToggleHUD> m_toggleHud;
    std::unique_ptr<GestureHUD> m_gestureHud;
    std::unique_ptr<PowerSaverWatcher> m_powerSaver; // read by the pet: declared before it, so it outlives it
    std::unique_ptr<DesktopPet> m_pet;
    std::unique_ptr<ScreenCapturePermission> m_capturePermission;
    std::unique_ptr<CompositingWatcher> m_compositing;
    std::unique_ptr<RecordingPreviewController> m_previewController; // outlives the recorder side that calls it
    std::unique_ptr<RecorderController> m_recorderController;
    std::unique_ptr<RecordingsWindowController> m_recordingsWindow;
    std::uint64_t m_recordingClock = 0; // the tray's next clock tick while recording
    QList<QAction *> m_windowActions;
    QPointer<SettingsWindowController> m_settingsWindow;
    QPointer<AboutPanel> m_aboutPanel; // deletes itself when closed
    QPointer<OnboardingController> m_onboarding; // while the tour is open

    std::map<Button, QuietAppWatcher::Mute> m_pressMute;
    quint64 m_permissionTimer = 0;
    bool m_tapDeferred = false;
    bool m_started = false;
    bool m_terminated = false;
};
