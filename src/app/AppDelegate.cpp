// AppDelegate.cpp: start-up, wiring, input routing, applying settings, listening and the menu actions.
#include "app/AppDelegate.h"

#include "app/AboutPanel.h"
#include "platform/Alerts.h"
#include "model/AppModel.h"
#include "theme/BrandImages.h"
#include "app/GestureHUD.h"
#include "model/LaunchAtLogin.h"
#include "app/MainMenu.h"
#include "app/MenuBarController.h"
#include "model/Runtime.h"
#include "theme/Seasonal.h"
#include "model/Settings.h"
#include "app/SettingsWindowController.h"
#include "app/ToggleHUD.h"
#include "model/WindowCoordinator.h"
#include "feedback/CustomAudio.h"
#include "feedback/CustomSounds.h"
#include "feedback/LiveSoundOutput.h"
#include "feedback/SoundEngine.h"
#include "feedback/Haptics.h"
#include "feedback/ProfileCatalog.h"
#include "feedback/RippleOverlay.h"
#include "input/ClickShortcutStore.h"
#include "input/ClickShortcuts.h"
#include "input/EventTap.h"
#include "input/GlobalHotKey.h"
#include "input/MicWatcher.h"
#include "input/Moments.h"
#include "input/OwnWindowClicks.h"
#include "pet/DesktopPet.h"
#include "pet/NibboPetSection.h"
#include "platform/ActiveWindowWatcher.h"
#include "platform/AudioSources.h"
#include "platform/CompositingWatcher.h"
#include "motion/Animator.h"
#include "platform/DesktopApps.h"
#include "motion/FrameTimer.h"
#include "base/Log.h"
#include "platform/Paths.h"
#include "platform/PowerSaverWatcher.h"
#include "base/Scheduler.h"
#include "platform/Screens.h"
#include "platform/SessionEvents.h"
#include "platform/SleepInhibitor.h"
#include "platform/SystemClockWatcher.h"
#include "platform/UserDefaults.h"
#include "platform/X11DesktopWindows.h"
#include "recorder/RecorderAutomation.h"
#include "recorder/RecorderStyle.h"
#include "recorder/RecorderController.h"
#include "recorder/RecorderSources.h"
#include "recorder/RecordingTrackRecorder.h"
#include "recorder/ScreenCapturePermission.h"
#include "recorder/ScreenRecorder.h"
#include "recordings/RecordingLibrary.h"
#include "recordings/RecordingsSection.h"
#include "recordings/RecordingsWindowController.h"
#include "recordings/RecordingPreviewController.h"
#include "settings-ui/HoverPreviewer.h"
#include "settings-ui/SettingsView.h"
#include "stats-ui/StatsApps.h"
#include "stats-ui/StatsShareCard.h"
#include "stats-ui/ShareStatsSheet.h"
#include "stats-ui/StatsPane.h"
#include "stats/ClickStats.h"
#include "stats/StatsFile.h"
#include "stats/StatsStore.h"
#include "tour/OnboardingController.h"
#include "tour/Updater.h"
#include "tour/UpdatesRow.h"
#include "tour/WhatsNew.h"

#include <QApplication>
#include <QCursor>
#include <QElapsedTimer>
#include <QMenu>
#include <QPointer>
#include <QRandomGenerator>

#include <algorithm>
#include <cmath>
#include <cstdlib>

namespace {

// Seconds between checks for input access while it is missing; startPermissionTimer arms the next
// check only while the model still reports access missing.
constexpr double kPermissionPollInterval = 1.0;
// At launch with input access missing and no tour due, the tour's input-access page opens this much later.
constexpr double kPermissionCheckDelay = 1.5;

// Only the right button is told apart; the middle button and any other button are noted as Left.
AppModel::Heard heardKind(Button button)
{
    return button == Button::Right ? AppModel::Heard::Right : AppModel::Heard::Left;
}

} // namespace

// The scheduler is built from m_clock in the initialiser list, so m_clock has to be declared
// before m_scheduler. Everything else waits for start().
AppDelegate::AppDelegate(std::unique_ptr<UserDefaults> defaults, QObject *parent)
    : QObject(parent)
    , m_scheduler(std::make_unique<QtScheduler>(m_clock))
    , m_defaults(std::move(defaults))
{
    // terminate is guarded by m_terminated, so the later call from the destructor adds nothing
    // after this one has run.
    connect(qApp, &QCoreApplication::aboutToQuit, this, &AppDelegate::terminate);
    // The session manager asks before a logout ends the program without aboutToQuit.
    connect(qApp, &QGuiApplication::commitDataRequest, this, [this] { flushStats(); });
}

// Each shared registration is cleared only while it still points at this delegate's object, so one
// set by another owner stays. The runtime providers are emptied here, in the destructor's body,
// before the members they capture are destroyed.
AppDelegate::~AppDelegate()
{
    terminate();
    delete m_onboarding.data(); // before the model and the windows it uses
    if (ClickShortcuts::shared() == m_shortcuts.get())
        ClickShortcuts::setShared(nullptr);
    if (ClickShortcutStore::shared() == m_shortcutStore.get())
        ClickShortcutStore::setShared(nullptr);
    if (Moments::shared() == m_moments.get())
        Moments::setShared(nullptr);
    if (RecorderAutomation::shared() == m_recorderAutomation.get())
        RecorderAutomation::setShared(nullptr);
    if (RecorderController::shared() == m_recorderController.get())
        RecorderController::setShared(nullptr);
    if (RecordingsWindowController::shared() == m_recordingsWindow.get())
        RecordingsWindowController::setShared(nullptr);
    if (RecordingPreviewController::shared() == m_previewController.get())
        RecordingPreviewController::setShared(nullptr);
    if (ScreenRecorder::shared() == m_screenRecorder.get())
        ScreenRecorder::setShared(nullptr);
    // These providers capture raw pointers to the recorder, the microphone watcher and the desktop
    // apps. Emptying them keeps callers elsewhere from reaching into those objects after they are
    // gone.
    Runtime::setOwnRecordingUsesMicrophoneProvider({});
    StatsApps::install(nullptr);
    Runtime::setMicrophoneInUseProvider({});
    Runtime::setScreenFramesProvider({});
    if (ClickStats::shared() == m_stats.get())
        ClickStats::setShared(nullptr);
}

// Runs once. The order is one of dependencies: each object is made before anything that takes a
// reference to it or sets its callbacks. For example, the stats come before the model, the menu
// bar before the recorder controller, and the recorder before its controller.
void AppDelegate::start()
{
    if (m_started)
        return;
    m_started = true;

    // Settings reads from and writes to the defaults the delegate owns, so the defaults must
    // outlive it.
    m_settings = std::make_unique<Settings>(*m_defaults);
    m_updater = std::make_unique<Updater>();
    m_updater->start();
    Runtime::setScreenFramesProvider(&Screens::frames);
    // The engine is only built here; wireEngine and applySettings give it its callbacks and levels
    // later.
    m_engine = std::make_unique<SoundEngine>(*m_scheduler, LiveSoundOutput::engineConfig());
    startRecorderAutomation();
    m_micWatcher = std::make_unique<MicWatcher>(*m_scheduler);
    // The provider holds a raw pointer to the watcher; the destructor empties it before the
    // watcher is destroyed.
    Runtime::setMicrophoneInUseProvider([watcher = m_micWatcher.get()] { return watcher->isInUse(); });
    m_micWatcher->start();
    m_customSounds = std::make_unique<CustomSounds>();
    m_haptics = std::make_unique<Haptics>(*m_defaults, *m_scheduler);

    m_frameTimer = std::make_unique<QtFrameTimer>(QtFrameTimer::displayRate());
    m_animator = std::make_unique<Animator>(m_clock, *m_frameTimer);
    m_ripples = std::make_unique<RippleOverlay>(*m_scheduler, *m_animator);
    m_sessionEvents = std::make_unique<SessionEvents>();
    // startStats has to come before startRecorder, which captures m_stats, and before
    // m_model->setStats.
    startStats();
    m_desktopApps = std::make_unique<DesktopApps>();
    StatsApps::install(m_desktopApps.get());
    m_desktopWindows = std::make_unique<X11DesktopWindows>(*m_desktopApps);
    // The pointer track of a recording: the pointer from Qt (global logical pixels, the tap's units).
    m_trackRecorder = std::make_unique<RecordingTrackRecorder>(
        *m_scheduler, [] { return QPointF(QCursor::pos()); }, [] { return QDateTime::currentDateTimeUtc(); });
    RecordingTrackRecorder::setShared(m_trackRecorder.get());
    m_recordingLibrary = std::make_unique<RecordingLibrary>(*m_defaults);
    RecordingLibrary::setShared(m_recordingLibrary.get());
    // The tap gets the session events it may react to. wireTap, wireStats and wireEngine set its
    // callbacks later, and startListening creates the tap itself.
    m_eventTap = std::make_unique<EventTap>(*m_scheduler, m_sessionEvents.get());
    m_quietApps = std::make_unique<QuietAppWatcher>(*m_desktopWindows, QCoreApplication::applicationPid());
    m_launchAtLogin = std::make_unique<LaunchAtLogin>(QCoreApplication::applicationFilePath());
    m_launchAtLogin->refresh();
    m_coordinator = std::make_unique<WindowCoordinator>();
    const QString version = QCoreApplication::applicationVersion();
    // An empty application version is passed as no version at all, not as an empty string.
    m_whatsNew = std::make_unique<WhatsNew>(*m_defaults, *m_scheduler, *m_coordinator,
        version.isEmpty() ? std::nullopt : std::optional<QString>(version), Paths::resource(QStringLiteral("WhatsNew.json")));
    // startRecorder uses the recording library, the coordinator and the stats, all made above.
    startRecorder();
    m_ownClicks = std::make_unique<OwnWindowClicks>(*m_scheduler, m_desktopWindows.get());
    m_model = std::make_unique<AppModel>(*m_settings, *m_launchAtLogin, *m_scheduler);
    m_model->setStats(m_stats.get());
    m_hoverPreviewer = std::make_unique<HoverPreviewer>(*m_scheduler);
    // The menu bar is built from the settings, launch-at-login and custom sounds, so those have to
    // exist first. The recorder controller, the recordings window and wireTour then set its
    // callbacks.
    startMenuBar();

    m_shortcutStore = std::make_unique<ClickShortcutStore>(*m_defaults);
    ClickShortcutStore::setShared(m_shortcutStore.get());
    m_shortcuts = std::make_unique<ClickShortcuts>(*m_scheduler);
    ClickShortcuts::setShared(m_shortcuts.get());
    m_moments = std::make_unique<Moments>(*m_scheduler);
    Moments::setShared(m_moments.get());
    m_hotKey = std::make_unique<GlobalHotKey>();
    // The on-screen indicators of the hot key and the click shortcuts. The recorder does not exist yet, so
    // the gesture indicator has no recorder state to read (recorderState stays unset).
    m_toggleHud = std::make_unique<ToggleHUD>(*m_scheduler, *m_animator);
    m_gestureHud = std::make_unique<GestureHUD>(*m_scheduler, *m_animator);
    // This comes after the menu bar and the gesture indicator, because it sets their recorder
    // callbacks, and after the model, which it tells whether recording is available.
    startRecorderController();
    // The recordings window captures the recorder controller and the preview controller, so it is
    // made after both.
    startRecordingsWindow();

    // Each window the coordinator starts tracking gets the same two menu actions attached.
    m_windowActions = MainMenu::build(this, {[this] { showSettings(); }, [this] { quit(); }});
    m_coordinator->onTrack = [this](QWidget *window) { MainMenu::attach(window, m_windowActions); };

    wireModel();
    wireOwnClicks();
    // The first load needs the engine and the settings. Later loads follow each change to the
    // custom sounds, through the guarded callback below.
    loadCustomSounds();
    QPointer<AppDelegate> self(this);
    m_customSounds->onChange = [self] {
        if (self)
            self->loadCustomSounds();
    };
    wireTap();
    wireStats();
    wireEngine();
    wireClickShortcuts();
    wireTour();
    m_menuBar->onShowWhatsNew = [self] {
        if (self)
            self->m_whatsNew->show();
    };
    m_menuBar->onCheckForUpdates = [self] {
        if (self)
            self->m_updater->checkForUpdates();
    };
    m_menuBar->onQuit = [self] {
        if (self)
            self->quit();
    };
    m_hotKey->onPress = [self] {
        if (self)
            self->toggleFromShortcut();
    };
    // Connecting the signal and then calling applySettings once gives the engine, ripples, hot key
    // and tap their state from the stored settings before any change arrives.
    connect(m_settings.get(), &Settings::changed, this, &AppDelegate::applySettings);
    applySettings();
    // The cards' bars: every built-in press not built yet is rendered once, on the background pool from
    // start-up on, so that the sound cards find them ready when first shown.
    m_model->prepareWaveforms([work = m_engine->waveformWork(22)] {
        // Times the background work and logs it in milliseconds: 12,345,678 ns divided by 1e6 is
        // shown as "12.3".
        QElapsedTimer timer;
        timer.start();
        AppModel::Waveforms waveforms = work();
        qCInfo(lcSound).noquote() << QStringLiteral("Worked out the sound cards' waveforms in %1 ms in the background")
                                         .arg(timer.nsecsElapsed() / 1e6, 0, 'f', 1);
        return waveforms;
    });
    startPet();

    // Linux never leaves input access undetermined: a display with XInput 2 is there or it is not, so
    // listening starts at once; the tour (when it exists) explains a missing one.
    startListening();
    // A first install: the tour was never completed and no step waits to be resumed.
    const bool firstInstall = m_defaults->integerValue(QStringLiteral("onboardingVersion")) <= 0 && !resumeStep();
    showOnboardingIfNeeded();

    // The haptics self-test names the application in front at each pulse, and in its foreground form
    // brings the program forward first.
    m_haptics->frontAppName = [self = QPointer(this)]() -> QString {
        if (!self)
            return {};
        const std::optional<QString> id = self->frontAppID();
        if (!id)
            return {};
        return self->m_desktopApps->displayName(*id);
    };
    m_haptics->activate = [self = QPointer(this)] {
        if (self)
            self->showSettings();
    };
    // Runs after both callbacks are set, since the self-test may use them at once.
    m_haptics->runTestIfRequested(*m_defaults);
    // The release notes come last; they wait while a tour is open.
    m_whatsNew->showAfterUpdateIfNeeded(firstInstall, [self] { return self && self->m_onboarding; });
    // The window-cost benchmark waits for this exact text before measuring; a changed wording
    // makes it report that the program did not start.
    qCInfo(lcApp) << "Zinnet started";
}

// The recording look follows the recorders from the moment the live sound engine exists. The front application
// is read from the desktop's windows once they exist (no known recorder needs it yet); the recorder engine sets
// zinnetRecording through its own wiring.
void AppDelegate::startRecorderAutomation()
{
    // The front-app callback is guarded, so it yields no app once the delegate is gone.
    m_recorderAutomation = std::make_unique<RecorderAutomation>(*m_scheduler);
    RecorderAutomation::setShared(m_recorderAutomation.get());
    m_recorderAutomation->frontAppID
        = [self = QPointer(this)]() -> std::optional<QString> { return self ? self->frontAppID() : std::nullopt; };
    m_recorderAutomation->start();
}

// The screen recorder films through the real capture into the library's folder, hides the program's windows
// while it prepares and records, and tells the statistics of each kept recording. The library leaves out the
// movie it is writing until it is finished.
void AppDelegate::startRecorder()
{
    // The recorder is registered as shared before its sources are installed and its callbacks set.
    m_screenRecorder = std::make_unique<ScreenRecorder>(*m_scheduler);
    ScreenRecorder::setShared(m_screenRecorder.get());
    ScreenRecorder &recorder = *m_screenRecorder;
    RecorderSources::install(recorder);
    RecordingLibrary *library = m_recordingLibrary.get();
    // Asked each time, so the recorder always writes to the library's current folder.
    recorder.recordingsFolder = [library] { return library->folder(); };
    library->isBeingWritten
        = [guard = QPointer<ScreenRecorder>(&recorder)](const QString &path) { return guard && guard->isWriting(path); };
    WindowCoordinator *coordinator = m_coordinator.get();
    recorder.hideOwnWindows = [coordinator](bool hidden) { coordinator->setHiddenFromCapture(hidden); };
    recorder.alert = [](const QString &title, const QString &text) { Alerts::show(title, text); };
    ClickStats *stats = m_stats.get();
    // The stats pointer stays valid because the delegate owns both the stats and the recorder.
    recorder.onRecordingSaved
        = [stats](double seconds, bool area, bool microphone) { stats->recordingSaved(seconds, area, microphone); };
}

// The recorder's user side: the bar, the countdown, the pill and the area overlay, reached from the tray and the
// click shortcuts, and everything that follows the recorder's state.
void AppDelegate::startRecorderController()
{
    // Permission problems surface as plain alerts with no parent window.
    m_capturePermission = std::make_unique<ScreenCapturePermission>();
    m_capturePermission->onAlert = [](const QString &title, const QString &text) { Alerts::show(title, text); };
    m_compositing = std::make_unique<CompositingWatcher>();
    m_recorderController = std::make_unique<RecorderController>(*m_screenRecorder, *m_scheduler, *m_defaults);
    RecorderController::setShared(m_recorderController.get());
    RecorderController &controller = *m_recorderController;
    ScreenCapturePermission *permission = m_capturePermission.get();
    controller.readyToRecord
        = [permission](std::function<void(bool)> answer) { permission->readyToRecord(std::move(answer)); };
    CompositingWatcher *compositing = m_compositing.get();
    controller.composited = [compositing] { return compositing->isActive(); };
    // If the input list cannot be read, the bar gets an empty microphone list rather than an
    // error.
    controller.microphones = [] {
        QList<RecorderBarModel::Microphone> list;
        if (const Expected<QList<AudioSource>> inputs = AudioSources::inputs()) {
            for (const AudioSource &source : *inputs)
                list.append({source.id, source.name});
        }
        return list;
    };
    // Goes through the runtime's engine, so nothing plays while there is none.
    controller.onTick = [] {
        if (SoundEngine *engine = Runtime::engine())
            engine->playTick();
    };
    RecordingLibrary *library = m_recordingLibrary.get();
    controller.refreshLibrary = [library] { library->refresh(); };

    // The preview of each saved recording; the bar and a new recording close it.
    m_previewController = std::make_unique<RecordingPreviewController>(*m_scheduler, *m_defaults);
    RecordingPreviewController::setShared(m_previewController.get());
    RecordingPreviewController *preview = m_previewController.get();
    preview->composited = [compositing] { return compositing->isActive(); };
    // Over the floating panel, which would otherwise cover it.
    preview->alert = [preview](const QString &title, const QString &text) { Alerts::show(title, text, preview->panel()); };
    preview->refreshLibrary = [library] { library->refresh(); };
    preview->webAddress = StatsShareCard::webAddress();
    controller.closePreview = [preview] { preview->close(); };
    controller.showSaved = [preview](const ScreenRecorder::Saved &saved, QScreen *screen) { preview->show(saved, screen); };

    QPointer<AppDelegate> self(this);
    m_menuBar->onRecordScreen = [self] {
        if (self)
            self->m_recorderController->menuAction();
    };
    ScreenRecorder *recorder = m_screenRecorder.get();
    // The state is converted through its integer value, so both enums must list their states in
    // the same order.
    m_gestureHud->recorderState = [recorder]() -> std::optional<GestureHUD::RecorderState> {
        return GestureHUD::RecorderState(int(recorder->state()));
    };
    // Any state other than Idle, from Preparing to Stopping, counts as recording for the engine.
    m_engine->isRecording = [recorder] { return recorder->state() != ScreenRecorder::State::Idle; };
    Runtime::setOwnRecordingUsesMicrophoneProvider([recorder] { return recorder->usesMicrophone(); });
    connect(recorder, &ScreenRecorder::stateChanged, this, &AppDelegate::recorderStateChanged);
    // The statistics' Recording section: recording works unless the session is Wayland (read quietly here;
    // the warning is the recorder's, when someone tries).
    m_model->setRecorderAvailable(!ScreenCapturePermission::isWaylandSession());
    // Shows the record item for the recorder's present state from the start, before any state
    // change arrives.
    m_menuBar->refresh();
    updateRecordItem();
}

// Stats and the pet count as recording only in the Recording state; the pet's capture flag covers
// every state other than Idle.
void AppDelegate::recorderStateChanged()
{
    const bool recording = m_screenRecorder->state() == ScreenRecorder::State::Recording;
    m_stats->setRecording(recording);
    if (m_pet) {
        m_pet->setRecording(recording);
        m_pet->setCaptureRunning(m_screenRecorder->state() != ScreenRecorder::State::Idle);
    }
    // The pending once-a-second update is dropped first. updateRecordItem schedules a new one only
    // in the Recording state, so two chains never run at once.
    m_scheduler->cancelAndClear(m_recordingClock);
    updateRecordItem();
}

// The record item and the recording look, once a second while recording.
void AppDelegate::updateRecordItem()
{
    const ScreenRecorder &recorder = *m_screenRecorder;
    const QString record = QStringLiteral("record.circle");
    switch (recorder.state()) {
    case ScreenRecorder::State::Idle:
        m_menuBar->setRecordItem(QStringLiteral("Record Screen…"), record, true);
        break;
    case ScreenRecorder::State::Preparing:
    case ScreenRecorder::State::Ready:
        m_menuBar->setRecordItem(QStringLiteral("Starting Recording…"), record, false);
        break;
    case ScreenRecorder::State::Starting:
        m_menuBar->setRecordItem(QStringLiteral("Starting Recording…"), record, true);
        break;
    case ScreenRecorder::State::Stopping:
        m_menuBar->setRecordItem(QStringLiteral("Saving Recording…"), record, false);
        break;
    case ScreenRecorder::State::Recording: {
        // With no start time the elapsed time is measured from now, which shows zero.
        const double since = recorder.startedAt().value_or(m_scheduler->now());
        const double passed = m_scheduler->now() - since;
        const QString elapsed = ScreenRecorder::elapsedText(passed);
        m_menuBar->setRecordItem(
            QStringLiteral("Stop Recording · ") + elapsed, QStringLiteral("stop.circle.fill"), true, RecorderStyle::red());
        m_menuBar->setRecordingLook(elapsed);
        // The next whole second of the recording.
        const double next = std::floor(std::max(passed, 0.0)) + 1 - passed;
        m_recordingClock = m_scheduler->after(next, this, [this] {
            m_recordingClock = 0;
            updateRecordItem();
        });
        return;
    }
    }
    // Every state but Recording, which returned above, clears the recording look.
    m_menuBar->setRecordingLook(std::nullopt);
}

// Gives no app before the desktop windows exist, or when no window is active (id 0).
std::optional<QString> AppDelegate::frontAppID() const
{
    if (!m_desktopWindows)
        return std::nullopt;
    const DesktopWindows::WindowId window = m_desktopWindows->activeWindow();
    return window ? m_desktopWindows->appID(window) : std::nullopt;
}

void AppDelegate::wireEngine()
{
    QPointer<AppDelegate> self(this);
    SoundEngine &engine = *m_engine;
    engine.pointerX = [] { return double(QCursor::pos().x()); };
    // While suspended, microphone polling stops. If sounds are enabled, the tap also arms a wake,
    // so moving the pointer wakes the engine; resuming disarms it.
    engine.onSuspendChange = [self](bool suspended) {
        if (!self)
            return;
        self->m_micWatcher->setPolling(!suspended);
        if (!suspended) {
            self->m_eventTap->disarmWake();
        } else if (self->m_settings->isEnabled()) {
            self->m_eventTap->armWake([self] {
                if (self)
                    self->m_engine->wake(QStringLiteral("the pointer moved"));
            });
        }
    };
    // Gives no serial once the delegate or its engine is gone.
    m_eventTap->pressSerial = [self]() -> std::optional<quint64> {
        if (!self || !self->m_engine)
            return std::nullopt;
        return self->m_engine->pressSerial();
    };
    Moments &moments = *m_moments;
    // These capture the engine by reference; the delegate owns both it and the moments object.
    moments.onPlayMoment = [&engine](Moment moment) { engine.playMoment(moment); };
    moments.onStartDrag = [&engine](DragStyle style) { engine.startDrag(style); };
    moments.onUpdateDrag = [&engine](double speed) { engine.updateDrag(speed); };
    moments.onEndDrag = [&engine] { engine.endDrag(); };
}

void AppDelegate::wireModel()
{
    QPointer<AppDelegate> self(this);
    // Every model callback checks the guard, so a call arriving after the delegate is destroyed
    // does nothing.
    m_model->playPress = [self](const SoundChoice &choice) {
        if (self)
            self->m_engine->playClick(choice, SoundEngine::Phase::Down);
    };
    m_model->playRelease = [self](const SoundChoice &choice) {
        if (self)
            self->m_engine->playClick(choice, SoundEngine::Phase::Up);
    };
    m_model->playTick = [self] {
        if (self)
            self->m_engine->playTick();
    };
    m_model->playStyledTick = [self](const std::optional<SoundChoice> &choice, const ScrollSound &style, double pitch) {
        if (self)
            self->m_engine->playTick(choice, style, pitch);
    };
    m_model->playMoment = [self](Moment moment) {
        if (self)
            self->m_engine->playMoment(moment);
    };
    m_model->startDrag = [self](DragStyle style) {
        if (self)
            self->m_engine->startDrag(style);
    };
    m_model->updateDrag = [self](double speed) {
        if (self)
            self->m_engine->updateDrag(speed);
    };
    m_model->endDrag = [self] {
        if (self)
            self->m_engine->endDrag();
    };
    m_model->showPermissionHelp = [self] {
        if (self)
            self->showPermissionHelp();
    };
    m_model->showAbout = [self] {
        if (self)
            self->showAbout();
    };
    // The model claims a left-button press for the program's own window, so the press is not also
    // played as an outside click.
    m_model->claimOwnPress = [self] {
        if (self)
            self->m_ownClicks->claim(Button::Left);
    };
}

void AppDelegate::wireOwnClicks()
{
    QPointer<AppDelegate> self(this);
    // Presses in the program's own windows play only while sounds are enabled.
    m_ownClicks->playPress = [self](Button button) {
        if (self && self->m_settings->isEnabled())
            self->playPress(button);
    };
    m_ownClicks->trackedWindows = [self] { return self ? self->m_coordinator->windows() : QList<QWidget *>(); };
    // Own-window sounds need all three: sounds enabled, a tap, and input access not marked
    // missing.
    m_ownClicks->soundsActive = [self] {
        return self && self->m_settings->isEnabled() && self->m_eventTap->hasTap()
            && !self->m_model->permissionMissing();
    };
    // Started only after all of its callbacks are set.
    m_ownClicks->start();
}

void AppDelegate::wireTap()
{
    QPointer<AppDelegate> self(this);
    EventTap &tap = *m_eventTap;
    tap.onInput = [self](const Input &input) {
        if (self)
            self->handle(input);
    };
    // A first delivered event proves access even when the access check said no, so listening is
    // declared started. This happens only while access is marked missing.
    tap.onFirstDelivery = [self] {
        if (self && self->m_model->permissionMissing())
            self->listeningStarted();
    };
    // A lost tap starts listening again from the beginning, which marks access missing and polls
    // when it cannot be regained.
    tap.onTapLost = [self](const Error &) {
        if (self)
            self->startListening();
    };

    Moments &moments = *m_moments;
    // Moments gets the raw press data, including whether the press was heard, and the tap answers
    // which buttons are down.
    tap.onMomentsPressed
        = [&moments](Button b, QPointF at, int count, bool heard) { moments.pressed(b, at, count, heard); };
    tap.onMomentsDragged = [&moments](Button b, QPointF to) { moments.dragged(b, to); };
    tap.onMomentsCancel = [&moments](Button b) { moments.cancel(b); };
    moments.buttonsDown = [&tap] { return tap.buttonsDown(); };
    moments.isOverOwnWindow = [self](QPointF at) { return self && self->m_ownClicks->isOverOwnWindow(at); };

    RecordingTrackRecorder &track = *m_trackRecorder;
    tap.onTrackButton = [&track](int raw, bool down, QPointF at) { track.button(raw, down, at); };

    ClickShortcuts &shortcuts = *m_shortcuts;
    tap.onShortcutPressed = [&shortcuts](int raw, double time) { shortcuts.pressed(raw, time); };
    tap.onShortcutReleased = [&shortcuts](int raw) { shortcuts.released(raw); };
}

void AppDelegate::wireClickShortcuts()
{
    QPointer<AppDelegate> self(this);
    // A change to the shortcuts reapplies the settings, because needsTapWhilePaused decides
    // whether the tap stays active.
    m_shortcuts->onChange = [self] {
        if (self)
            self->applySettings();
    };
    // Reports failure once the delegate is gone.
    m_shortcuts->perform = [self](ClickShortcutAction action) { return self && self->performShortcut(action); };
    m_shortcuts->onConfirm = [self](ClickShortcutAction action) {
        if (self)
            self->m_gestureHud->confirm(action);
    };
    // Attached last, after every callback it may call is set.
    m_shortcuts->attach(m_shortcutStore.get());
}

// With sounds disabled nothing happens, not even for the pet. Otherwise the pet sees the input,
// then the sound, ripple, haptics and the heard note follow.
void AppDelegate::handle(const Input &input)
{
    if (!m_settings->isEnabled())
        return;
    // The pet sees every input first, before any sound or ripple answers it.
    if (m_pet)
        m_pet->input(input);
    const bool windowOpen = m_coordinator->hasWindows();
    switch (input.kind) {
    case Input::Kind::Press: {
        const Button b = input.button;
        QuietAppWatcher::Mute mute;
        // Presses over the program's own windows are left to OwnWindowClicks, skip the quiet-app
        // check and keep a default Mute.
        if (m_ownClicks->isOverOwnWindow(input.location)) {
            m_ownClicks->tapPress(b);
        } else {
            mute = m_quietApps->mute(input.location);
            if (!mute.sounds)
                playPress(b);
        }
        // The press's mute is kept per button, so the release follows the press's decision even if
        // the pointer has moved into or out of a quiet app.
        m_pressMute[b] = mute;
        if (!mute.ripples)
            m_ripples->press(input.location, b);
        // Haptics follow the sound mute: a press muted for sound gives no pulse either.
        if (m_settings->hapticClicks() != HapticStrength::Off && !mute.sounds)
            m_haptics->pulse(m_settings->hapticClicks());
        // Heard notes only matter while a window shows them, so they are skipped otherwise.
        if (windowOpen)
            m_model->noteHeard(heardKind(b));
        break;
    }
    case Input::Kind::Release: {
        const Button b = input.button;
        QuietAppWatcher::Mute mute;
        // A release without a recorded press asks the quiet-app watcher at the release point
        // instead.
        if (const auto it = m_pressMute.find(b); it != m_pressMute.end()) {
            mute = it->second;
            m_pressMute.erase(it);
        } else {
            mute = m_quietApps->mute(input.location);
        }
        if (m_settings->releaseSoundsEnabled() && !mute.sounds)
            playRelease(b);
        if (m_ripples->isEnabled())
            m_ripples->release(input.location, b);
        break;
    }
    case Input::Kind::ScrollNotch: {
        const QuietAppWatcher::Mute mute = m_quietApps->mute(input.location);
        if (m_settings->scrollTicksEnabled() && !mute.sounds)
            playTick();
        // Scroll haptics need both the scroll switch and a click strength other than Off, and they
        // use the click strength.
        if (m_settings->hapticScroll() && m_settings->hapticClicks() != HapticStrength::Off && !mute.sounds)
            m_haptics->scrollTick(m_settings->hapticClicks());
        if (windowOpen)
            m_model->noteHeard(AppModel::Heard::Scroll);
        break;
    }
    }
}

// The indicator shows the new state. A confirming press plays only when sounds were just turned on
// and a tap exists.
void AppDelegate::toggleFromShortcut()
{
    m_settings->setEnabled(!m_settings->isEnabled());
    m_toggleHud->show(m_settings->isEnabled());
    if (m_settings->isEnabled() && m_eventTap->hasTap())
        playPress(Button::Left);
}

bool AppDelegate::performShortcut(ClickShortcutAction action)
{
    switch (action) {
    case ClickShortcutAction::ToggleRecording:
        return m_recorderController->toggleFromShortcut();
    case ClickShortcutAction::DiscardRecording:
        return m_recorderController->discardFromShortcut();
    case ClickShortcutAction::ToggleZinnet:
        // Unlike the hot key, this toggle shows no indicator and plays no press.
        m_settings->setEnabled(!m_settings->isEnabled());
        return true;
    case ClickShortcutAction::NextSound:
        return stepToNextSound();
    }
    // Reached only for a value the switch does not list.
    return false;
}

// The cycle follows the catalogue's family order, with the custom sound last when it has a press.
// A current choice not in the cycle steps to the first entry.
bool AppDelegate::stepToNextSound()
{
    std::vector<SoundChoice> cycle;
    for (const ProfileCatalog::Family &family : ProfileCatalog::families())
        for (SoundProfile::ID id : family.profiles)
            cycle.push_back(SoundChoice::builtin(id));
    if (m_customSounds->hasPress())
        cycle.push_back(SoundChoice::custom());
    if (cycle.empty())
        return false;
    const SoundChoice current = m_settings->sound();
    std::size_t next = 0;
    // Wraps at the end: with 3 entries and the current one at index 2, next is (2 + 1) % 3 = 0. If
    // the current choice appeared twice, the last match would decide.
    for (std::size_t i = 0; i < cycle.size(); ++i)
        if (cycle[i] == current)
            next = (i + 1) % cycle.size();
    m_settings->setSound(cycle[next]);
    // The new sound is heard at once, but only while sounds are enabled.
    if (m_settings->isEnabled())
        playPress(Button::Left);
    return true;
}

void AppDelegate::loadCustomSounds()
{
    // The store read each file once when it last reloaded; the engine plays what it read.
    using Slot = CustomSounds::Slot;
    // The engine receives all three slots each time, including empty ones, so a removed file stops
    // playing.
    m_engine->loadCustom(m_customSounds->samples(Slot::Press), m_customSounds->samples(Slot::Release),
        m_customSounds->samples(Slot::Tick));
    if (!m_customSounds->hasPress()) {
        // A custom choice needs a press sound: without one the choice falls back, and the user learns why.
        QStringList consequences;
        // A custom left sound without a press falls back to Crisp.
        if (m_settings->sound().isCustom()) {
            const SoundChoice crisp = SoundChoice::builtin(SoundProfile::ID::Crisp);
            m_settings->setSound(crisp);
            consequences << QStringLiteral("the left sound is now %1").arg(SoundProfile::profile(crisp.profile()).name);
        }
        if (m_settings->rightSound() && m_settings->rightSound()->isCustom()) {
            // A custom right sound without a press is cleared, so the right button follows the
            // left.
            m_settings->setRightSound(std::nullopt);
            consequences << QStringLiteral("the right sound is now the same as the left");
        }
        const QString file = m_customSounds->filePath(Slot::Press);
        // Only a reset choice is logged: as critical when the file exists but can't be read, as a
        // warning when there is none. Nothing is logged when no setting changed.
        if (!consequences.isEmpty()) {
            if (const std::optional<QString> why = m_customSounds->readError(Slot::Press))
                qCCritical(lcCustomSounds).noquote()
                    << QStringLiteral("The custom press sound %1 can't be read (%2): %3")
                           .arg(file, *why, consequences.join(QStringLiteral(", and ")));
            else
                qCWarning(lcCustomSounds).noquote() << QStringLiteral("There is no custom press sound (%1): %2")
                                                           .arg(file, consequences.join(QStringLiteral(", and ")));
        }
    }
    if (m_menuBar)
        m_menuBar->refresh();
}

// Does nothing until start has made the settings. After that it runs on every settings change,
// every shortcut change, and from the listening paths.
void AppDelegate::applySettings()
{
    if (!m_settings)
        return;
    if (m_stats) {
        // The stats record the ids of the sounds in use; a right sound that follows the left is
        // recorded as absent.
        m_stats->soundID = m_settings->sound().id();
        const std::optional<SoundChoice> right = m_settings->rightSound();
        m_stats->rightSoundID = right ? std::optional<QString>(right->id()) : std::nullopt;
    }
    m_engine->prepare(m_settings.get());
    m_engine->setVolume(m_settings->volume());
    m_engine->setTone(m_settings->tone());
    m_engine->setVariation(m_settings->variation());
    m_engine->setPressLevel(m_settings->pressLevel());
    m_engine->setReleaseLevel(m_settings->releaseLevel());
    m_engine->setScrollLevel(m_settings->scrollLevel());
    m_ripples->renderer().configure(*m_settings);
    m_quietApps->setApps(m_settings->quietApps());
    m_seasonal->update(m_settings->seasonalLooks());
    // The hot key is registered again only when the chosen shortcut differs from the current one.
    // Each failure is logged as a warning under the shortcut's label.
    if (m_hotKey->current() != m_settings->toggleShortcut()) {
        const HotKeyChoice choice = m_settings->toggleShortcut();
        switch (m_hotKey->registerChoice(choice)) {
        case GlobalHotKey::Registration::Registered:
            break;
        case GlobalHotKey::Registration::Taken:
            qCWarning(lcApp).noquote()
                << QStringLiteral("Shortcut %1 is taken by another app").arg(HotKeys::label(choice));
            break;
        case GlobalHotKey::Registration::Unavailable:
            qCWarning(lcApp).noquote() << QStringLiteral("Shortcut %1 can't work: there is no X display to listen on")
                                              .arg(HotKeys::label(choice));
            break;
        case GlobalHotKey::Registration::Refused:
            qCWarning(lcApp).noquote()
                << QStringLiteral("Shortcut %1 can't work: the X server refused it").arg(HotKeys::label(choice));
            break;
        }
    }
    // Ripples need sounds enabled, ripples switched on and a working tap. With access missing they
    // stay off until listening starts.
    m_ripples->setEnabled(m_settings->isEnabled() && m_settings->ripplesEnabled() && m_eventTap->hasTap());
    // The tap stays active while sounds are paused if a click shortcut needs it, so a shortcut can
    // still turn things back on.
    const bool tapWanted = m_settings->isEnabled() || m_shortcuts->needsTapWhilePaused();
    m_eventTap->setActive(tapWanted);
    m_menuBar->refresh();
}

// Listening counts as started when a tap exists and either the access check passes or the tap has
// already delivered input. Otherwise access is marked missing, the settings are reapplied so
// ripples turn off, and polling begins.
void AppDelegate::startListening()
{
    const Expected<void> started = m_eventTap->start();
    if (m_eventTap->hasTap() && (EventTap::checkAccess() || m_eventTap->hasDelivered())) {
        listeningStarted();
        return;
    }
    // A tap can exist without access, so start's error is logged only when creating the tap
    // failed.
    if (!started)
        qCWarning(lcApp).noquote() << started.error().message;
    qCWarning(lcApp).noquote() << QStringLiteral("Waiting for input access (tap created: %1)")
                                      .arg(m_eventTap->hasTap() ? QStringLiteral("true") : QStringLiteral("false"));
    setPermissionMissing(true);
    applySettings();
    startPermissionTimer();
}

void AppDelegate::listeningStarted()
{
    // Clearing the timer id as well lets startPermissionTimer arm again if access is lost later.
    m_scheduler->cancel(m_permissionTimer);
    m_permissionTimer = 0;
    const bool wasMissing = m_model->permissionMissing();
    setPermissionMissing(false);
    applySettings();
    // The tour hears of the grant only when access had been marked missing before.
    if (wasMissing && m_onboarding)
        m_onboarding->permissionGranted();
    qCInfo(lcApp) << "Listening for mouse clicks and scrolling";
}

void AppDelegate::setPermissionMissing(bool missing)
{
    m_menuBar->setPermissionMissing(missing);
    // The menu bar is always told; the model only on a change, so it is not notified again for the
    // same state.
    if (m_model->permissionMissing() != missing)
        m_model->setPermissionMissing(missing);
}

void AppDelegate::startPermissionTimer()
{
    // A second call while a check is pending does nothing. The timer's own callback clears the id
    // before polling, so its re-arm is not refused.
    if (m_permissionTimer)
        return;
    m_permissionTimer = m_scheduler->after(kPermissionPollInterval, this, [this] {
        m_permissionTimer = 0;
        pollPermission();
        if (m_model->permissionMissing())
            startPermissionTimer();
    });
}

void AppDelegate::pollPermission()
{
    // While the tap is deferred, polling does nothing; the tour's permission request or its
    // closing starts listening instead.
    if (m_tapDeferred)
        return;
    if (EventTap::checkAccess()) {
        // A tap made without access is torn down and its delivery record cleared, so the new tap's
        // first delivery can be told from the old one's.
        m_eventTap->disarmWake();
        m_eventTap->teardown();
        m_eventTap->clearDelivered();
        if (m_eventTap->start()) {
            listeningStarted();
            return;
        }
    } else if (!m_eventTap->hasTap()) {
        // Without access, a tap is still tried when there is none; if it starts delivering,
        // onFirstDelivery declares listening started.
        [[maybe_unused]] const Expected<void> tried = m_eventTap->start();
    }
    // The tour is told of each poll that did not end in listening.
    if (m_onboarding)
        m_onboarding->permissionPoll();
}

void AppDelegate::playPress(Button button)
{
    // The settings pick the sound for the given button, so left and right presses can differ.
    m_engine->playClick(m_settings->sound(button), SoundEngine::Phase::Down);
}

void AppDelegate::playRelease(Button button)
{
    m_engine->playClick(m_settings->sound(button), SoundEngine::Phase::Up);
}

// The recordings window, opened from the tray and the settings' recordings section.
void AppDelegate::startRecordingsWindow()
{
    m_recordingsWindow = std::make_unique<RecordingsWindowController>(*m_recordingLibrary, *m_defaults, *m_scheduler);
    RecordingsWindowController::setShared(m_recordingsWindow.get());
    RecordingsWindowController &window = *m_recordingsWindow;
    WindowCoordinator *coordinator = m_coordinator.get();
    // The window is shown through the coordinator, like the other windows.
    window.present = [coordinator](QWidget *w) { coordinator->present(w); };
    RecorderController *recorder = m_recorderController.get();
    window.actions.record = [recorder] { recorder->menuAction(); };
    window.actions.alert = [](const QString &title, const QString &text) { Alerts::show(title, text); };
    RecordingPreviewController *preview = m_previewController.get();
    window.actions.open = [preview](const QString &path, QWidget *near) { preview->show(path, near); };
    window.actions.postToX = [preview](const QString &path) { preview->postToX(path); };
    QPointer<AppDelegate> self(this);
    m_menuBar->onShowRecordings = [self] {
        if (self)
            self->m_recordingsWindow->show();
    };
    m_menuBar->refresh();
}

void AppDelegate::playTick()
{
    m_engine->playTick();
}

void AppDelegate::showSettings()
{
    // The controller is built on first use and deletes itself later when its window closes.
    if (!m_settingsWindow) {
        auto *controller = new SettingsWindowController(
            *m_model, *m_defaults, [this](QWidget *window) { return new SettingsView(settingsContext(), window); },
            this);
        controller->onClose = [controller] { controller->deleteLater(); };
        m_settingsWindow = controller;
    }
    // Launch-at-login is read again each time the window is shown.
    m_launchAtLogin->refresh();
    m_coordinator->present(m_settingsWindow->window());
}

// The context carries raw pointers to objects the delegate owns. The pet and recordings sections
// are offered only when those parts exist.
SettingsContext AppDelegate::settingsContext() const
{
    SettingsContext context(*m_model);
    context.customSounds = m_customSounds.get();
    context.micWatcher = m_micWatcher.get();
    context.animator = m_animator.get();
    context.haptics = m_haptics.get();
    context.shortcutStore = m_shortcutStore.get();
    context.desktopApps = m_desktopApps.get();
    context.desktopWindows = m_desktopWindows.get();
    context.hoverPreviewer = m_hoverPreviewer.get();
    context.statsPane = [](const SettingsContext &c) -> QWidget * {
        ClickStats *stats = c.model.stats();
        // Without stats there is no pane, so this returns null.
        if (!stats)
            return nullptr;
        auto *pane = new StatsPane(c);
        // Each share request opens a new sheet for the section's kind. The sheet is parented to
        // the pane's window and deletes itself when closed.
        pane->setShareAction([pane, stats](StatsPane::Section section) {
            auto *sheet = new ShareStatsSheet(*stats,
                section == StatsPane::Section::Recording ? ShareKind::Recording : ShareKind::Clicks, pane->window());
            sheet->setAttribute(Qt::WA_DeleteOnClose);
            sheet->show();
        });
        return pane;
    };
    context.updatesRow = [updater = m_updater.get()](const SettingsContext &) { return new UpdatesRow(*updater); };
    if (m_pet)
        context.petSection = [pet = m_pet.get()](const SettingsContext &) { return new NibboPetSection(pet->settings()); };
    if (m_recordingsWindow) {
        context.recordingsSection = [library = m_recordingLibrary.get(), window = m_recordingsWindow.get()](
                                        const SettingsContext &) {
            return new RecordingsSection(*library, [window] { window->show(); });
        };
    }
    return context;
}

void AppDelegate::showAbout()
{
    // One panel: asking again brings it forward.
    if (!m_aboutPanel)
        m_aboutPanel = new AboutPanel();
    // Raising and activating bring a panel that is already open above other windows and give it
    // focus.
    m_aboutPanel->show();
    m_aboutPanel->raise();
    m_aboutPanel->activateWindow();
}

// Idle quits at once; a recording being prepared is dropped; one that runs is stopped and kept, and the
// quit follows its end. A movie that has ended but is still being checked or having its track written is
// waited for too: quitting then would keep an unreadable movie or lose the track.
void AppDelegate::quit()
{
    ScreenRecorder *recorder = m_screenRecorder.get();
    switch (recorder ? recorder->state() : ScreenRecorder::State::Idle) {
    case ScreenRecorder::State::Idle:
    case ScreenRecorder::State::Preparing:
    case ScreenRecorder::State::Ready:
        // With no recorder there is nothing to wait for, so the program quits at once.
        if (!recorder)
            break;
        // A recording being prepared or ready is dropped by resetting the recorder.
        if (recorder->state() != ScreenRecorder::State::Idle)
            recorder->reset();
        // Even when idle, an earlier recording may still be saving; the quit then waits for every
        // save to finish.
        if (recorder->isSaving()) {
            qCInfo(lcApp) << "Quitting once the recording is saved";
            recorder->afterSaves([] { QCoreApplication::quit(); });
            return;
        }
        break;
    case ScreenRecorder::State::Starting:
    case ScreenRecorder::State::Recording:
    case ScreenRecorder::State::Stopping:
        qCInfo(lcApp) << "Quitting once the recording is saved";
        // The quit is queued before stop is called, so it is in place whenever the stop ends.
        // Passing false to stop keeps the recording.
        recorder->whenStopped.push_back([] { QCoreApplication::quit(); });
        recorder->stop(false);
        return;
    }
    QCoreApplication::quit();
}

// Runs once, from aboutToQuit or from the destructor: the defaults are written to storage first,
// then the stats.
void AppDelegate::terminate()
{
    if (m_terminated)
        return;
    m_terminated = true;
    if (m_defaults)
        m_defaults->sync();
    flushStats();
}

void AppDelegate::flushStats()
{
    if (m_stats)
        m_stats->store().flush();
}

// The statistics: the store over the statistics file, the live counter, and what feeds it.

namespace {

// Qt ends the program through exit() when the X server goes away, without aboutToQuit; the save thread still
// runs then, so the counts of the last seconds are saved here.
void flushStatsAtExit()
{
    // Once the delegate's destructor has unregistered the stats, this does nothing.
    if (ClickStats *stats = ClickStats::shared())
        stats->store().flush();
}

} // namespace

void AppDelegate::startStats()
{
    // The store writes to the live statistics file and starts from the current calendar and time.
    auto store = std::make_unique<StatsStore>(std::make_unique<StatsFile>(ClickStats::liveFileURL()),
                                              StatsCalendar::current(), 10.0, QDateTime::currentDateTimeUtc());
    m_stats = std::make_unique<ClickStats>(std::move(store), *m_scheduler, [] { return QDateTime::currentDateTimeUtc(); });
    ClickStats::setShared(m_stats.get());
    QPointer<AppDelegate> self(this);
    // Clicks are counted only while sounds are enabled.
    m_stats->isCounting = [self] { return self && self->m_settings && self->m_settings->isEnabled(); };
    m_stats->start();
    // The static initialiser registers the exit hook once per process, however many times
    // startStats runs.
    static const bool s_exitHook = [] { return std::atexit(flushStatsAtExit) == 0; }();
    Q_UNUSED(s_exitHook);
}

void AppDelegate::wireStats()
{
    ClickStats *stats = m_stats.get();
    m_eventTap->onStatsPressed = [stats](Button button, QPointF at, int clickCount) {
        stats->pressed(button, at, clickCount);
    };
    m_eventTap->onStatsDragged = [stats](Button button, QPointF at) { stats->dragged(button, at); };
    m_eventTap->onStatsReleased = [stats](Button button) { stats->released(button); };
    // The stats' counting callback is checked for presence before it is called.
    m_eventTap->statsIsCounting = [stats] { return stats->isCounting && stats->isCounting(); };
    m_eventTap->onStatsScrollNotch = [stats] { stats->scrolled(); };

    m_activeWindows = std::make_unique<ActiveWindowWatcher>();
    connect(m_activeWindows.get(), &ActiveWindowWatcher::activeWindowChanged, this, &AppDelegate::updateFrontmostApp);
    // Recorders that count only while in front are looked at again whenever the front window changes.
    connect(m_activeWindows.get(), &ActiveWindowWatcher::activeWindowChanged, m_recorderAutomation.get(),
        &RecorderAutomation::evaluate);
    // Called once now, so the front app is known before the first change arrives.
    updateFrontmostApp();

    // Sleep waits for a save in progress or to come: logind's delay lock is held while one is, and the
    // announced sleep brings the save forward; its end lets go of the lock.
    m_sleepLock = std::make_unique<SleepInhibitor>(QDBusConnection::systemBus(), QStringLiteral("Saving click statistics"));
    // The lock is held exactly while a save is pending: updated on each change of the save state,
    // and once now for the present state.
    const auto holdWhileSaving = [stats, lock = m_sleepLock.get()] { lock->setHeld(stats->store().savePending()); };
    connect(stats, &ClickStats::saveStateChanged, m_sleepLock.get(), holdWhileSaving);
    holdWhileSaving();
    // Going to sleep and shutting down both bring the pending save forward.
    connect(m_sessionEvents.get(), &SessionEvents::goingToSleep, stats, [stats] { stats->store().saveSoon(); });
    connect(m_sessionEvents.get(), &SessionEvents::shuttingDown, stats, [stats] { stats->store().saveSoon(); });
    // The midnight timer runs on the monotonic clock, which stands still while the machine sleeps.
    connect(m_sessionEvents.get(), &SessionEvents::wokeFromSleep, stats, &ClickStats::calendarChanged);
    m_clockWatcher = std::make_unique<SystemClockWatcher>();
    // Setting the clock and changing the time zone both move the calendar day, so the stats
    // recompute it.
    connect(m_clockWatcher.get(), &SystemClockWatcher::clockSet, stats, &ClickStats::calendarChanged);
    connect(m_clockWatcher.get(), &SystemClockWatcher::timeZoneChanged, stats, &ClickStats::calendarChanged);

    connect(stats, &ClickStats::summaryChanged, this, [this](const StatsSummary &summary) {
        if (m_menuBar)
            m_menuBar->setToday(summary.today.clicks(), summary.streak);
    });
    // Shows today's clicks and the streak from the start, before the first summary change.
    m_menuBar->setToday(stats->summary().today.clicks(), stats->summary().streak);
}

void AppDelegate::updateFrontmostApp()
{
    // No active window leaves the front app empty.
    const DesktopWindows::WindowId window = m_desktopWindows->activeWindow();
    std::optional<QString> app;
    if (window) {
        // The client window is used when one exists; otherwise the active window itself.
        DesktopWindows::WindowId client = m_desktopWindows->clientWindow(window);
        if (!client)
            client = window;
        // Windows of this process are counted under the program's own app id.
        if (m_desktopWindows->ownerPID(client) == QCoreApplication::applicationPid())
            app = ClickStats::ownAppID();
        else
            app = m_desktopWindows->appID(client);
    }
    m_stats->setFrontmostApp(app);
}

// The tray: its icon and menu, the seasonal look it wears and what its menu asks of the application.

void AppDelegate::startMenuBar()
{
    // The icon is set before any window exists; alerts and the about panel take it from here.
    QApplication::setWindowIcon(BrandImages::appIcon());
    m_seasonal = std::make_unique<Seasonal>(*m_defaults, *m_scheduler);
    Seasonal::setShared(m_seasonal.get());
    m_menuBar = std::make_unique<MenuBarController>(*m_settings, *m_launchAtLogin, *m_customSounds, this, *m_scheduler);
    QPointer<AppDelegate> self(this);
    // A change of seasonal look redraws the tray glyph, once the menu bar exists.
    m_seasonal->onChange = [self] {
        if (self && self->m_menuBar)
            self->m_menuBar->redrawGlyph();
    };
}

void AppDelegate::showPermissionHelp()
{
    // Uses the same test as startListening: when listening works, no tour page opens.
    if (m_eventTap->hasTap() && (EventTap::checkAccess() || m_eventTap->hasDelivered()))
        return;
    showOnboarding(OnboardingModel::Mode::PermissionCheck);
}

void AppDelegate::previewClick()
{
    m_model->previewClick();
}

// Nibbo on the desktop: made after the first application of the settings and before listening starts, with
// its tray item.

void AppDelegate::startPet()
{
    m_pet = std::make_unique<DesktopPet>(*m_defaults, *m_scheduler, *m_animator);
    // Gives a random number in [0, 1).
    m_pet->random = [] { return QRandomGenerator::global()->generateDouble(); };
    m_pet->currentSkin = [] {
        const Seasonal *seasonal = Seasonal::shared();
        return seasonal && seasonal->isHalloween() ? NibboSkin::Halloween : NibboSkin::Normal;
    };
    QPointer<AppDelegate> self(this);
    // The user's sound for a double click on the pet: never with the master switch off or a call quieting
    // sounds (checked once, before the press take).
    m_pet->soundAllowed = [self] { return self && self->m_settings->isEnabled() && !Runtime::callQuietsSounds(); };
    // The pet plays the left sound for both the press and the release.
    m_pet->playClick = [self](bool down) {
        if (self)
            self->m_engine->playClick(
                self->m_settings->sound(), down ? SoundEngine::Phase::Down : SoundEngine::Phase::Up);
    };
    // The pet's item is made from the tray menu and shown in it.
    m_menuBar->setPetItem(m_pet->makeMenuItem(m_menuBar->menu()), QStringLiteral("face.smiling"));
    DesktopPet *pet = m_pet.get();
    // Power saving leaves out the pet's rich effects: power-profiles-daemon's "power-saver" profile.
    m_powerSaver = std::make_unique<PowerSaverWatcher>();
    PowerSaverWatcher *power = m_powerSaver.get();
    m_pet->powerSaving = [power] { return power->isSaving(); };
    // Entering or leaving power saving makes the pet check its motion preferences again.
    connect(power, &PowerSaverWatcher::savingChanged, pet, &DesktopPet::motionPrefsChanged);
    connect(m_sessionEvents.get(), &SessionEvents::wokeFromSleep, pet, &DesktopPet::skinMayHaveChanged);
    connect(m_sessionEvents.get(), &SessionEvents::sessionActiveChanged, pet,
        [pet](bool active) { pet->setSessionInactive(!active); });
    connect(m_sessionEvents.get(), &SessionEvents::sessionLockedChanged, pet, &DesktopPet::setScreenLocked);
    m_pet->start();
}

// The first-run tour: when it opens at start-up, from the tray, and what its closing leaves behind.

namespace {

// Holds the version of the tour last completed; 0 or absent means it has never been completed.
const QString kOnboardingVersion = QStringLiteral("onboardingVersion");
// The step to resume after a relaunch. It is written when the tour asks for permission and removed
// when the tour closes, unless access is still awaited or needs a restart.
const QString kOnboardingPending = QStringLiteral("onboardingPending");
const QString kOnboardingResume = QStringLiteral("onboardingResume");

} // namespace

void AppDelegate::wireTour()
{
    QPointer<AppDelegate> self(this);
    // The tray can always start the full tour; if a tour is already open, it is simply shown.
    m_menuBar->onShowWelcomeTour = [self] {
        if (self)
            self->showOnboarding(OnboardingModel::Mode::Tour);
    };
}

// The resume argument wins over the stored pending step, and an empty value counts as none.
std::optional<QString> AppDelegate::resumeStep() const
{
    // The relaunch from the tour passes "-onboardingResume tryIt": an argument for this run, never stored.
    for (const QString &key : {kOnboardingResume, kOnboardingPending})
        if (const std::optional<QString> step = m_defaults->stringValue(key); step && !step->isEmpty())
            return step;
    return std::nullopt;
}

void AppDelegate::showOnboardingIfNeeded()
{
    // A step to resume reopens the tour at that step, as a resume if the tour was completed
    // before. A never-completed tour opens from the start. Otherwise a missing access opens the
    // permission page after a delay.
    const qint64 version = m_defaults->integerValue(kOnboardingVersion);
    if (resumeStep())
        showOnboarding(version > 0 ? OnboardingModel::Mode::Resume : OnboardingModel::Mode::ResumeTour);
    else if (version <= 0)
        showOnboarding(OnboardingModel::Mode::Tour);
    else if (m_model->permissionMissing())
        m_scheduler->after(kPermissionCheckDelay, this, [this] {
            // Checked again when the delay ends: if access arrived or a tour opened meanwhile,
            // nothing opens.
            if (m_model->permissionMissing() && !m_onboarding)
                showOnboarding(OnboardingModel::Mode::PermissionCheck);
        });
}

void AppDelegate::showOnboarding(OnboardingModel::Mode mode)
{
    // An open tour is shown again. Only a permission check moves it to the permission page; other
    // modes keep its current step.
    if (m_onboarding) {
        m_onboarding->show();
        if (mode == OnboardingModel::Mode::PermissionCheck)
            m_onboarding->model().go(OnboardingModel::Step::Permission);
        return;
    }
    QPointer<AppDelegate> self(this);
    auto *tour = new OnboardingController(
        mode, *m_model, *m_coordinator,
        [self]() -> std::optional<QRect> { return self ? self->m_menuBar->iconScreenFrame() : std::nullopt; },
        [self] {
            if (self)
                self->m_menuBar->flashIcon();
        },
        this);
    tour->playSuccess = [self] {
        if (self)
            self->m_engine->playClick(self->m_settings->sound(), SoundEngine::Phase::Down);
    };
    tour->onPermissionRequested = [self] {
        if (!self)
            return;
        // The try-it step is stored and written at once, so a relaunch from the tour resumes
        // there.
        self->m_defaults->setValue(kOnboardingPending, OnboardingModel::rawValue(OnboardingModel::Step::TryIt));
        self->m_defaults->sync();
        if (self->m_tapDeferred) {
            self->m_tapDeferred = false;
            self->startListening();
        } else if (self->m_model->permissionMissing()) {
            self->pollPermission(); // "Check Again": try at once rather than at the next poll
        }
    };
    tour->onClose = [self, tour] {
        if (!self)
            return;
        if (self->m_tapDeferred) {
            self->m_tapDeferred = false;
            self->startListening();
        }
        const OnboardingModel::PermissionPhase phase = tour->model().permissionPhase();
        // While access is still awaited or needs a restart, the pending step stays, so the next
        // launch resumes it.
        if (phase != OnboardingModel::PermissionPhase::Waiting
            && phase != OnboardingModel::PermissionPhase::NeedsRestart)
            self->m_defaults->remove(kOnboardingPending);
        // Raised to 1 only when lower, so a higher stored version is kept.
        if (self->m_defaults->integerValue(kOnboardingVersion) < 1)
            self->m_defaults->setValue(kOnboardingVersion, 1);
        self->m_defaults->sync();
        // Cleared before the delayed delete, so the release notes' check and the next
        // showOnboarding see no tour.
        self->m_onboarding = nullptr;
        tour->deleteLater();
        qCInfo(lcApp) << "Tour closed";
    };
    m_onboarding = tour;
    tour->show();
    qCInfo(lcApp).noquote()
        << QStringLiteral("Tour opened at %1").arg(OnboardingModel::rawValue(tour->model().current()));
}

// Brings an open tour forward in preference to the settings window.
void AppDelegate::reopen()
{
    if (m_onboarding)
        m_onboarding->show();
    else
        showSettings();
}
