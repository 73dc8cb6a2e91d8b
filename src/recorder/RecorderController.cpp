// RecorderController.cpp: the recorder's flow from the bar through the countdown to the pill, and its panels.
#include "recorder/RecorderController.h"

#include "base/CaseNames.h"
#include "base/Log.h"
#include "base/Scheduler.h"
#include "platform/UserDefaults.h"
#include "platform/WindowStack.h"
#include "recorder/AreaOverlay.h"
#include "recorder/AreaView.h"
#include "recorder/CountdownView.h"
#include "recorder/RecorderBarView.h"
#include "recorder/RecorderPanel.h"
#include "recorder/RecorderSources.h"
#include "recorder/RecordingPillView.h"
#include "theme/AnimatedValue.h"

#include <QCursor>
#include <QGuiApplication>
#include <QMenu>
#include <QRegularExpression>
#include <QScreen>

#include <cmath>
#include <utility>

namespace {

// A guarded pointer, so shared() gives null once the installed controller is destroyed.
QPointer<RecorderController> s_shared;

constexpr double kPillAreaMargin = 8;
constexpr double kPillAreaGap = 16;
constexpr double kPillFloor = 8;

// std::round rounds halves away from zero: 2.5 gives 3 and −2.5 gives −3.
int roundHalfAway(double value)
{
    return int(std::round(value));
}

// Without a screen the frame is an empty rectangle at the origin.
QRect visibleFrame(QScreen *screen)
{
    return screen ? screen->availableGeometry() : QRect();
}

} // namespace

RecorderController::RecorderController(ScreenRecorder &recorder, Scheduler &scheduler, UserDefaults &defaults, QObject *parent)
    : QObject(parent)
    , m_recorder(recorder)
    , m_scheduler(scheduler)
    , m_defaults(defaults)
    , m_pillModel(scheduler.clock())
{
    // Only the stored text "area" picks Area mode; a missing or other value picks Full Screen.
    const std::optional<QString> mode = m_defaults.stringValue(QLatin1String(kModeKey));
    m_barModel.setMode(mode == QStringLiteral("area") ? RecorderBarModel::Mode::Area : RecorderBarModel::Mode::FullScreen);
    m_barModel.setSystemAudio(storedSystemAudio(m_defaults.object(QLatin1String(kSystemAudioKey))));
    m_barModel.setMicrophoneID(m_defaults.stringValue(QLatin1String(kMicrophoneKey)));

    // Every callback holds a guarded pointer, so one that fires after the controller is gone does
    // nothing.
    QPointer<RecorderController> self(this);
    m_barModel.onClose = [self] {
        if (self)
            self->closeBar();
    };
    m_barModel.onRecord = [self] {
        if (self)
            self->record();
    };
    m_barModel.onMode = [self](RecorderBarModel::Mode mode) {
        if (self)
            self->setMode(mode);
    };
    m_barModel.onMicrophoneMenu = [self] {
        if (self)
            self->showMicrophoneMenu();
    };
    m_countdownModel.onSkip = [self] {
        if (self)
            self->finishCountdown();
    };
    m_countdownModel.onCancel = [self] {
        if (self)
            self->cancelCountdown();
    };
    m_pillModel.onStop = [self] {
        if (self)
            self->stopRecording(false);
    };
    m_pillModel.onDiscard = [self] {
        if (self)
            self->stopRecording(true);
    };
    // Recorder state changes show the pill once recording runs and tear everything down when it is
    // idle again.
    connect(&m_recorder, &ScreenRecorder::stateChanged, this, &RecorderController::recorderChanged);
    m_recorder.onSaved = [self](const ScreenRecorder::Saved &saved) {
        if (self)
            self->saved(saved);
    };
}

RecorderController::~RecorderController()
{
    // Pending tasks are cancelled first, so none runs against a half-destroyed controller; each
    // panel is then deleted if it still exists.
    m_scheduler.cancel(m_stepTask);
    m_scheduler.cancel(m_goneTask);
    m_scheduler.cancel(m_riseTask);
    delete m_bar.data();
    delete m_countdown.data();
    delete m_pill.data();
    delete m_area.data();
    if (s_shared == this)
        s_shared = nullptr;
}

RecorderController *RecorderController::shared()
{
    return s_shared.data();
}

void RecorderController::setShared(RecorderController *controller)
{
    s_shared = controller;
}

RecorderPanel *RecorderController::bar() const
{
    return m_bar;
}

RecorderPanel *RecorderController::countdown() const
{
    return m_countdown;
}

RecorderPanel *RecorderController::pill() const
{
    return m_pill;
}

AreaOverlay *RecorderController::area() const
{
    return m_area;
}

// The entry points.

void RecorderController::menuAction()
{
    // While recording or starting this stops and keeps the recording; otherwise an open bar is
    // presented again, or a new bar is shown.
    const ScreenRecorder::State state = m_recorder.state();
    if (state == ScreenRecorder::State::Recording || state == ScreenRecorder::State::Starting) {
        stopRecording(false);
    } else if (m_bar) {
        m_bar->present(0, true);
    } else {
        showBar();
    }
}

// Returns whether the shortcut did something. Recording or starting stops it; a countdown is
// skipped to its end; other non-idle states do nothing. When idle, the bar is shown if needed, and
// Record is pressed at once where possible.
bool RecorderController::toggleFromShortcut()
{
    const ScreenRecorder::State state = m_recorder.state();
    if (state == ScreenRecorder::State::Recording || state == ScreenRecorder::State::Starting) {
        menuAction();
        return true;
    }
    if (m_countdown) {
        finishCountdown();
        return true;
    }
    if (state != ScreenRecorder::State::Idle)
        return false;
    if (!m_bar)
        showBar();
    // A readiness check is pending, so the wish to record is kept and honoured when the answer
    // arrives.
    if (m_checking) {
        m_recordWhenShown = true;
        return true;
    }
    if (!m_bar)
        return false;
    // In Area mode with no area drawn, the bar only shows and the shortcut still counts as
    // handled.
    if (m_barModel.canRecord())
        record();
    return true;
}

// Esc-like shortcut: cancels a countdown, or stops and discards a recording; false when neither is
// under way.
bool RecorderController::discardFromShortcut()
{
    if (m_countdown) {
        cancelCountdown();
        return true;
    }
    const ScreenRecorder::State state = m_recorder.state();
    if (state == ScreenRecorder::State::Recording || state == ScreenRecorder::State::Starting) {
        stopRecording(true);
        return true;
    }
    return false;
}

void RecorderController::stopRecording(bool discard)
{
    // The pill shows that it is stopping before the recorder is told, so the state is visible at
    // once.
    m_pillModel.setStopping(true);
    m_recorder.stop(discard);
}

// The bar.

RecorderPanel *RecorderController::makePanel()
{
    return new RecorderPanel(isComposited());
}

QScreen *RecorderController::pointerScreen() const
{
    // Without a replacement pointer source, the panel helper picks the screen; an index of −1
    // gives no screen.
    if (!pointer)
        return RecorderPanel::pointerScreen();
    const QList<QScreen *> screens = QGuiApplication::screens();
    QList<QRectF> frames;
    for (QScreen *screen : screens)
        frames.append(QRectF(screen->geometry()));
    const int index = RecorderPanel::pointerScreenIndex(pointer(), frames, int(screens.indexOf(QGuiApplication::primaryScreen())));
    return index >= 0 ? screens[index] : nullptr;
}

void RecorderController::showBar()
{
    // One bar at a time, and none during a countdown, a recording or a pending check.
    if (m_recorder.state() != ScreenRecorder::State::Idle || m_countdown || m_bar || m_checking)
        return;
    if (!readyToRecord) {
        presentBar();
        return;
    }
    // The answer may come later (the first check loads the media libraries away from the main thread), when
    // a shortcut may have asked to record meanwhile.
    m_checking = true;
    m_recordWhenShown = false;
    QPointer<RecorderController> self(this);
    readyToRecord([self](bool ready) {
        // A check answered after m_checking was cleared is ignored.
        if (!self || !self->m_checking)
            return;
        self->m_checking = false;
        // Reads and clears the wish in one step, so a refused check leaves no record request
        // behind.
        const bool record = std::exchange(self->m_recordWhenShown, false);
        if (!ready)
            return;
        self->presentBar();
        if (record && self->m_bar && self->m_barModel.canRecord())
            self->record();
    });
}

void RecorderController::presentBar()
{
    if (m_recorder.state() != ScreenRecorder::State::Idle || m_countdown || m_bar)
        return;
    if (closePreview)
        closePreview();
    // Refreshing first drops a chosen microphone that is no longer listed before the tile shows.
    refreshMicrophones();

    RecorderPanel *panel = makePanel();
    QPointer<RecorderController> self(this);
    panel->onCancel = [self] {
        if (self)
            self->closeBar();
    };
    auto *view = new RecorderBarView(m_barModel);
    panel->host(view, [view] { return view->shapePath(); });
    QScreen *screen = pointerScreen();
    const QRect visible = visibleFrame(screen);
    // Starts kBarStart above the bottom of the visible frame; in a 0,0 1920×1040 frame a 600×64
    // bar at 40 above lands at (660, 936).
    panel->move(barOrigin(visible, panel->size(), kBarStart));
    m_bar = panel;
    // In Area mode the overlay opens with the bar, and showArea keeps the bar above it.
    if (m_barModel.mode() == RecorderBarModel::Mode::Area)
        showArea();
    panel->present(kBarRise, true);
    // The bar rises while it fades in (only where it fades: without a compositing manager it shows at once).
    if (panel->isComposited()) {
        auto *rise = new AnimatedValue(kBarStart, panel);
        QPointer<RecorderPanel> guard(panel);
        // The rise keeps the visible frame it started with, and the guard stops moves once the
        // panel is gone; the animation is parented to the panel, so it ends with it.
        rise->onChange = [guard, rise, visible] {
            if (guard)
                guard->move(barOrigin(visible, guard->size(), rise->value()));
        };
        rise->animateTo(kBarRest, Motion::curve(CubicBezier {0.16, 1.0, 0.3, 1.0}, kBarRise));
    } else {
        panel->move(barOrigin(visible, panel->size(), kBarRest));
    }
}

void RecorderController::closeBar()
{
    // The bar fades out on its own; the pointer is cleared at once so a new bar can open
    // meanwhile.
    RecorderPanel::fadeOut(m_bar, kBarFadeOut);
    m_bar = nullptr;
    closeArea();
}

void RecorderController::setMode(RecorderBarModel::Mode mode)
{
    m_barModel.setMode(mode);
    // Stored under its case name, "fullScreen" or "area", which the constructor reads back.
    m_defaults.setValue(QLatin1String(kModeKey), caseName(kRecorderModeNames, mode));
    if (mode == RecorderBarModel::Mode::FullScreen)
        closeArea();
    else
        showArea();
}

void RecorderController::showArea()
{
    if (m_area)
        return;
    auto *overlay = new AreaOverlay(isComposited(), this);
    QPointer<RecorderController> self(this);
    overlay->onCancel = [self] {
        if (self)
            self->closeBar();
    };
    // A cleared selection marks the model as having no area but leaves the stored area, which the
    // next overlay shows again.
    overlay->onChange = [self](const std::optional<QRectF> &area) {
        if (!self)
            return;
        self->m_barModel.setHasArea(area.has_value());
        if (area)
            self->m_defaults.setValue(QLatin1String(kAreaKey), areaText(*area));
    };
    m_area = overlay;
    const std::optional<QString> stored = m_defaults.stringValue(QLatin1String(kAreaKey));
    // A missing or unreadable stored area opens the overlay with no selection.
    overlay->show(stored ? parseArea(*stored) : std::nullopt);
    // The bar lies above the overlay, and stays there when a click on the overlay raises it.
    if (m_bar) {
        // winId creates the native window, so windowHandle is not null when the stacking is set.
        m_bar->winId();
        const QPoint middle = m_bar->geometry().center();
        RecorderPanel *below = nullptr;
        // Takes the first overlay panel, replaced by any later one that contains the bar's middle.
        for (RecorderPanel *panel : overlay->panels())
            if (panel && (!below || panel->geometry().contains(middle)))
                below = panel;
        WindowStack::keepAbove(m_bar->windowHandle(), below ? below->windowHandle() : nullptr);
        m_bar->present(0, true);
    }
}

void RecorderController::closeArea()
{
    if (!m_area)
        return;
    // The bar's stacking is released before the overlay it was kept above goes away.
    if (m_bar)
        WindowStack::keepAbove(m_bar->windowHandle(), nullptr);
    m_area->close();
    // Deleted later because the overlay may be the caller: its onCancel leads here through
    // closeBar.
    m_area->deleteLater();
    m_area = nullptr;
}

void RecorderController::refreshMicrophones()
{
    // With no source set the list is empty, which also clears any chosen microphone.
    const QList<RecorderBarModel::Microphone> list = microphones ? microphones() : QList<RecorderBarModel::Microphone>();
    m_barModel.setMicrophones(list);
    const std::optional<QString> chosen = m_barModel.microphoneID();
    // Only the model's choice is cleared; the stored id stays in the defaults.
    if (chosen && std::none_of(list.begin(), list.end(), [&](const auto &microphone) { return microphone.id == *chosen; }))
        m_barModel.setMicrophoneID(std::nullopt);
}

void RecorderController::showMicrophoneMenu()
{
    refreshMicrophones();
    auto *menu = new QMenu;
    // The menu has no parent and deletes itself once closed.
    menu->setAttribute(Qt::WA_DeleteOnClose);
    QPointer<RecorderController> self(this);
    QAction *none = menu->addAction(QStringLiteral("No Microphone"));
    none->setCheckable(true);
    // "No Microphone" is checked exactly when no id is chosen.
    none->setChecked(!m_barModel.microphoneID());
    connect(none, &QAction::triggered, this, [self] {
        if (!self)
            return;
        self->m_barModel.setMicrophoneID(std::nullopt);
        self->m_defaults.remove(QLatin1String(kMicrophoneKey));
    });
    const QList<RecorderBarModel::Microphone> list = m_barModel.microphones();
    if (!list.isEmpty())
        menu->addSeparator();
    for (const RecorderBarModel::Microphone &microphone : list) {
        QAction *item = menu->addAction(microphone.name);
        item->setCheckable(true);
        item->setChecked(m_barModel.microphoneID() == microphone.id);
        const QString id = microphone.id;
        // Linux asks no permission for a microphone: the choice holds at once.
        connect(item, &QAction::triggered, this, [self, id] {
            if (!self)
                return;
            self->m_barModel.setMicrophoneID(id);
            self->m_defaults.setValue(QLatin1String(kMicrophoneKey), id);
            if (self->m_bar)
                self->m_bar->present(0, true);
        });
    }
    // Pops up at the replaced pointer position when one is set, otherwise at the cursor.
    menu->popup(pointer ? pointer().toPoint() : QCursor::pos());
}

// A recording.

void RecorderController::record()
{
    // Records only from an open bar while the recorder is idle.
    if (!m_bar || m_recorder.state() != ScreenRecorder::State::Idle)
        return;
    ScreenRecorder::Options options;
    QRectF around;
    QScreen *screen = nullptr;
    std::optional<QRectF> area;
    const QList<QScreen *> screens = QGuiApplication::screens();
    if (m_barModel.mode() == RecorderBarModel::Mode::Area) {
        if (!m_area || !m_area->selection())
            return;
        area = m_area->selection();
        // The area goes to the first screen in the list that it touches, so an area spanning two
        // screens targets the first of them.
        for (QScreen *candidate : screens) {
            if (QRectF(candidate->geometry()).intersects(*area)) {
                screen = candidate;
                break;
            }
        }
        if (!screen)
            return;
        around = *area;
    } else {
        // Full screen records the screen under the bar's centre, or else the pointer's screen.
        screen = QGuiApplication::screenAt(m_bar->geometry().center());
        if (!screen)
            screen = pointerScreen();
        if (!screen)
            return;
        around = QRectF(screen->geometry());
    }
    // The display id is built from the screen's name and its position in the list counting from 1.
    options.target.display = ScreenRecorder::displayID(screen->name(), int(screens.indexOf(screen)) + 1);
    options.target.area = area;
    options.systemAudio = m_barModel.systemAudio();
    options.microphoneID = m_barModel.microphoneID();

    // Computer audio is stored only when a recording begins, not on each toggle.
    m_defaults.setValue(QLatin1String(kSystemAudioKey), m_barModel.systemAudio());
    // Kept so the saved recording is shown on the screen that was filmed.
    m_recordedScreen = screen;
    RecorderPanel::fadeOut(m_bar, kBarFadeOut);
    m_bar = nullptr;
    if (m_area)
        m_area->setOutlineOnly();
    showCountdown(around);
    // The countdown runs while the recorder prepares; whichever of the two finishes last starts
    // the recording, through prepared or countdownGone.
    preparePill(screen, area);
    if (closePreview)
        closePreview();
    QPointer<RecorderController> self(this);
    m_recorder.prepare(options, [self](const std::optional<Error> &error) {
        if (self)
            self->prepared(error);
    });
}

void RecorderController::prepared(const std::optional<Error> &error)
{
    if (!error) {
        // Preparation finished after the countdown was gone, so the recording starts here; if it
        // finished first, countdownGone starts it.
        if (m_countdownDone && m_recorder.state() == ScreenRecorder::State::Ready)
            m_recorder.start();
        return;
    }
    // Any failure closes every panel; a cancel or a missing display ends quietly, matched by
    // message, and other errors are shown.
    teardown();
    const Error cancelled = ScreenRecorder::error(ScreenRecorder::RecorderError::Cancelled);
    const Error noDisplay = ScreenRecorder::error(ScreenRecorder::RecorderError::NoDisplay);
    if (error->message == cancelled.message || error->message == noDisplay.message)
        return;
    ScreenRecorder::showError(QString::fromLatin1(ScreenRecorder::kStartFailed), error);
}

void RecorderController::showCountdown(const QRectF &around)
{
    // Each countdown starts at 3 with an empty ring.
    m_countdownDone = false;
    m_countdownModel.setNumber(3);
    m_countdownModel.setProgress(0);
    RecorderPanel *panel = makePanel();
    QPointer<RecorderController> self(this);
    panel->onCancel = [self] {
        if (self)
            self->cancelCountdown();
    };
    auto *view = new CountdownView(m_countdownModel);
    panel->host(view, [view] { return view->outline(); });
    panel->move(countdownOrigin(around, panel->size()));
    m_countdown = panel;
    panel->present(kCountdownFadeIn, true);
    // The first tick shows 3 at once; each later step shows the next number a full step later.
    tick();
    m_stepTask = m_scheduler.after(kCountdownStep, this, [this] { countdownStep(); });
}

void RecorderController::tick()
{
    if (onTick)
        onTick();
    // Progress runs (4 − 3) / 3 = 1/3 at 3, 2/3 at 2 and 1 at 1, so the ring is full as the last
    // number shows.
    m_countdownModel.setProgress((4 - m_countdownModel.number()) / 3.0, kRingFill);
}

void RecorderController::countdownStep()
{
    m_stepTask = 0;
    // After 1 has been shown for a full step, the countdown ends.
    if (m_countdownModel.number() < 2) {
        finishCountdown();
        return;
    }
    m_countdownModel.setNumber(m_countdownModel.number() - 1, true);
    tick();
    m_stepTask = m_scheduler.after(kCountdownStep, this, [this] { countdownStep(); });
}

void RecorderController::finishCountdown()
{
    // Cancelling the pending step lets skipping end the countdown early; a second call finds no
    // countdown and stops there.
    m_scheduler.cancelAndClear(m_stepTask);
    if (!m_countdown)
        return;
    RecorderPanel::fadeOut(m_countdown, kCountdownFadeOut);
    QPointer<RecorderPanel> fading = m_countdown;
    m_countdown = nullptr;
    // The capture would film the countdown until its window is gone: the recording starts once it is.
    m_goneTask = m_scheduler.after(kCountdownFadeOut + kUnmapMargin, this, [this, fading] {
        m_goneTask = 0;
        // The window is hidden outright in case its fade has not finished.
        if (fading)
            fading->hide();
        countdownGone();
    });
}

void RecorderController::countdownGone()
{
    // Marks the countdown done, so a recorder still preparing starts once prepared reports
    // success.
    m_countdownDone = true;
    if (m_recorder.state() == ScreenRecorder::State::Ready)
        m_recorder.start();
}

void RecorderController::cancelCountdown()
{
    const ScreenRecorder::State state = m_recorder.state();
    // The recorder is reset only before it started; teardown then closes every panel.
    if (state == ScreenRecorder::State::Preparing || state == ScreenRecorder::State::Ready)
        m_recorder.reset();
    teardown();
}

void RecorderController::preparePill(QScreen *screen, const std::optional<QRectF> &area)
{
    // A new recording's pill starts out of its stopping state.
    m_pillModel.setStopping(false);
    RecorderPanel *panel = makePanel();
    auto *view = new RecordingPillView(m_pillModel, m_scheduler);
    panel->host(view, [view] { return view->shapePath(); });
    const QList<QScreen *> screens = QGuiApplication::screens();
    QList<QRect> visible;
    for (QScreen *each : screens)
        visible.append(each->availableGeometry());
    // An unknown screen gives index −1, which pillPlacement turns into the first screen.
    panel->move(pillPlacement(visible, int(screens.indexOf(screen)), panel->size(), area));
    // Ignores the mouse until the recording runs; recorderChanged then lets clicks through.
    panel->setIgnoresMouseEvents(true);
    // It takes clicks (stop, discard) but no keys: the focus stays with what is being recorded.
    panel->setTakesKeys(false);
    panel->setNotification(true);
    // Not shown until the recording runs: on X11 anything on the screen before then would be filmed.
    m_pill = panel;
}

void RecorderController::recorderChanged()
{
    switch (m_recorder.state()) {
    case ScreenRecorder::State::Recording:
        // The pill's clock counts from the recorder's start time when it has one.
        if (const std::optional<double> since = m_recorder.startedAt())
            m_pillModel.setStartedAt(*since);
        if (m_pill) {
            m_pill->setIgnoresMouseEvents(false);
            m_pill->present(kPillFadeIn, false);
        }
        qCInfo(lcScreenRecording, "Recording");
        break;
    case ScreenRecorder::State::Idle:
        // Idle after stopping, discarding or failing closes every panel the recording opened.
        teardown();
        break;
    default:
        break;
    }
}

void RecorderController::saved(const ScreenRecorder::Saved &saved)
{
    // Falls back to the pointer's screen when the recorded screen has gone.
    if (showSaved)
        showSaved(saved, m_recordedScreen ? m_recordedScreen.data() : pointerScreen());
    if (refreshLibrary)
        refreshLibrary();
}

void RecorderController::teardown()
{
    // Both timers are cancelled, so no step and no late start runs once the panels are gone.
    m_scheduler.cancelAndClear(m_stepTask);
    m_scheduler.cancelAndClear(m_goneTask);
    RecorderPanel::fadeOut(m_countdown, kCountdownFadeOut);
    m_countdown = nullptr;
    RecorderPanel::fadeOut(m_pill, kPillFadeOut);
    m_pill = nullptr;
    closeArea();
    RecorderPanel::fadeOut(m_bar, kBarFadeOut);
    m_bar = nullptr;
}

// Placements and stored forms.

QPoint RecorderController::barOrigin(const QRect &visible, const QSize &size, double above)
{
    const double bottom = visible.y() + visible.height();
    // Centred horizontally and `above` points over the frame's bottom edge, rounded half away from
    // zero.
    return {roundHalfAway(visible.x() + visible.width() / 2.0 - size.width() / 2.0),
        roundHalfAway(bottom - above - size.height())};
}

QPoint RecorderController::countdownOrigin(const QRectF &around, const QSize &size)
{
    return {roundHalfAway(around.center().x() - size.width() / 2.0), roundHalfAway(around.center().y() - size.height() / 2.0)};
}

QPoint RecorderController::pillOrigin(const QRect &visible, const QSize &size, const std::optional<QRectF> &area, bool *clear)
{
    const double top = visible.y();
    const double bottom = visible.y() + visible.height();
    const double x = roundHalfAway(visible.x() + visible.width() / 2.0 - size.width() / 2.0);
    // The default spot is centred, kPillGap above the bottom of the visible frame.
    double y = bottom - kPillGap - size.height();
    const auto rectAt = [&](double at) { return QRectF(x, at, size.width(), size.height()); };
    if (area) {
        const QRectF grown = area->adjusted(-kPillAreaMargin, -kPillAreaMargin, kPillAreaMargin, kPillAreaMargin);
        // The area counts 8 larger on each side. If the bottom spot overlaps it, the pill moves 16
        // above the area: an area at top 600 puts a 44-high pill at 540. If that leaves the frame,
        // as with an area at top 20 giving −40, it goes 16 below the area, no lower than 8 above
        // the bottom.
        if (rectAt(y).intersects(grown)) {
            y = area->top() - kPillAreaGap - size.height();
            if (y < top)
                y = std::min(area->bottom() + kPillAreaGap, bottom - kPillFloor - size.height());
        }
    }
    // Clear when no area is filmed or the final spot misses the grown area.
    if (clear)
        *clear = !area || !rectAt(y).intersects(area->adjusted(-kPillAreaMargin, -kPillAreaMargin, kPillAreaMargin, kPillAreaMargin));
    return {int(x), roundHalfAway(y)};
}

QPoint RecorderController::pillPlacement(
    const QList<QRect> &visibleFrames, int screen, const QSize &size, const std::optional<QRectF> &area)
{
    // An unknown screen index falls back to the first screen.
    if (screen < 0 || screen >= visibleFrames.size())
        screen = 0;
    if (visibleFrames.isEmpty())
        return {};
    bool clear = false;
    // A whole screen filmed leaves no room on it.
    const std::optional<QRectF> filmed = area ? area : std::optional<QRectF>(QRectF(visibleFrames[screen]));
    const QPoint here = pillOrigin(visibleFrames[screen], size, filmed, &clear);
    if (clear)
        return here;
    for (int i = 0; i < visibleFrames.size(); ++i) {
        if (i == screen)
            continue;
        // Another screen gets the area only where it reaches that screen; elsewhere the default
        // spot is clear.
        const std::optional<QRectF> onOther = filmed && filmed->intersects(QRectF(visibleFrames[i])) ? filmed : std::nullopt;
        bool otherClear = false;
        const QPoint there = pillOrigin(visibleFrames[i], size, onOther, &otherClear);
        if (otherClear)
            return there;
    }
    // With nowhere clear, an area keeps its best spot on its own screen, and a full screen takes
    // the usual bottom spot.
    return area ? here : pillOrigin(visibleFrames[screen], size, std::nullopt);
}

QString RecorderController::areaText(const QRectF &area)
{
    // Up to 17 significant digits keep every double exact; QRectF(10.5, 20, 300, 200) becomes
    // "{{10.5, 20}, {300, 200}}".
    const auto number = [](double value) { return QString::number(value, 'g', 17); };
    return QStringLiteral("{{%1, %2}, {%3, %4}}")
        .arg(number(area.x()), number(area.y()), number(area.width()), number(area.height()));
}

std::optional<QRectF> RecorderController::parseArea(const QString &text)
{
    static const QRegularExpression form(QStringLiteral(
        R"(^\s*\{\s*\{\s*([^,{}\s]+)\s*,\s*([^,{}\s]+)\s*\}\s*,\s*\{\s*([^,{}\s]+)\s*,\s*([^,{}\s]+)\s*\}\s*\}\s*$)"));
    const QRegularExpressionMatch match = form.match(text);
    if (!match.hasMatch())
        return std::nullopt;
    double values[4];
    for (int i = 0; i < 4; ++i) {
        bool ok = false;
        values[i] = match.captured(i + 1).toDouble(&ok);
        // Text that is no number, infinity or NaN leaves no area.
        if (!ok || !std::isfinite(values[i]))
            return std::nullopt;
    }
    // Negative sizes are refused; a zero width or height is kept.
    if (values[2] < 0 || values[3] < 0)
        return std::nullopt;
    return QRectF(values[0], values[1], values[2], values[3]);
}

bool RecorderController::storedSystemAudio(const QVariant &value)
{
    // A stored bool is read as is; of text only "false" turns audio off, so a missing value, "0"
    // or "no" all give true.
    if (value.typeId() == QMetaType::Bool)
        return value.toBool();
    const QString text = value.toString();
    if (text == QStringLiteral("false"))
        return false;
    return true;
}
