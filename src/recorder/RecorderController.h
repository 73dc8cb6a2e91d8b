// RecorderController.h: the user's side of the screen recorder. Owns the recorder bar, the countdown, the
// recording pill and the area overlay; turns the bar's choices into the options of one recording, drives the
// engine through preparation, start and stop, follows the engine's state to show and hide its panels, and
// hands each saved recording on. Remembers the bar's choices in the user defaults.
//
// X11 can't leave a window out of a capture, so the capture starts only once the countdown has faded out and
// its window is gone, the pill appears only when the recording runs and stays off the filmed area where it
// can, and the area's outline lies outside the area. What it asks of the recordings side (the preview, the
// library) and of the sound engine are stored callbacks that AppDelegate wires.
// Owned by AppDelegate and installed as shared(); main thread only.
#pragma once

#include "recorder/CountdownModel.h"
#include "recorder/PillModel.h"
#include "recorder/RecorderBarModel.h"
#include "recorder/ScreenRecorder.h"

#include <QObject>
#include <QPointer>
#include <QRect>
#include <QRectF>
#include <QVariant>

#include <functional>
#include <optional>

class AreaOverlay;
class QScreen;
class RecorderPanel;
class Scheduler;
class UserDefaults;

class RecorderController : public QObject
{
    Q_OBJECT

public:
    static constexpr const char *kModeKey = "recorder.mode";
    static constexpr const char *kSystemAudioKey = "recorder.systemAudio";
    static constexpr const char *kMicrophoneKey = "recorder.microphone";
    static constexpr const char *kAreaKey = "recorder.area";

    static constexpr double kBarStart = 82; // above the visible bottom, rising to kBarRest while it fades in
    static constexpr double kBarRest = 96;
    static constexpr double kBarRise = 0.28;
    static constexpr double kBarFadeOut = 0.2;
    static constexpr double kCountdownFadeIn = 0.18;
    static constexpr double kCountdownFadeOut = 0.12;
    static constexpr double kCountdownStep = 1.0;
    static constexpr double kRingFill = 0.98;
    // After the countdown's fade, how long the window system gets to take its window off the screen.
    static constexpr double kUnmapMargin = 0.06;
    static constexpr double kPillGap = 24; // above the visible bottom
    static constexpr double kPillFadeIn = 0.25;
    static constexpr double kPillFadeOut = 0.2;

    RecorderController(ScreenRecorder &recorder, Scheduler &scheduler, UserDefaults &defaults, QObject *parent = nullptr);
    ~RecorderController() override;

    static RecorderController *shared();
    static void setShared(RecorderController *controller);

    ScreenRecorder &recorder() const { return m_recorder; }
    RecorderBarModel &barModel() { return m_barModel; }
    CountdownModel &countdownModel() { return m_countdownModel; }
    PillModel &pillModel() { return m_pillModel; }
    RecorderPanel *bar() const;
    RecorderPanel *countdown() const;
    RecorderPanel *pill() const;
    AreaOverlay *area() const;

    // The tray's "Record Screen…": stops a starting or running recording (keeping it); otherwise brings the
    // bar forward or shows it.
    void menuAction();
    // The click shortcut: stops a recording, skips the countdown, or shows the bar and records at once (once
    // the bar shows, when it waits for the check). Whether something happened.
    bool toggleFromShortcut();
    // The discard click shortcut: throws a recording away or cancels the countdown. Whether something happened.
    bool discardFromShortcut();
    // Shows the recorder bar on the screen under the pointer, when idle and nothing is shown yet, once
    // readyToRecord has answered yes.
    void showBar();

    // Placements, in global logical pixels (top-left origin) over a screen's visible frame.
    // The bar's top-left corner, `above` pixels above the visible bottom, centred.
    static QPoint barOrigin(const QRect &visible, const QSize &size, double above);
    // The countdown's top-left corner, centred on `around`.
    static QPoint countdownOrigin(const QRectF &around, const QSize &size);
    // The pill's top-left corner on `visible`: centred, kPillGap above the bottom; near `area` 16 above its top,
    // else 16 below its bottom but at least 8 above the visible bottom. Sets `clear` to whether the pill stays
    // off the area (and its 8-pixel margin).
    static QPoint pillOrigin(const QRect &visible, const QSize &size, const std::optional<QRectF> &area, bool *clear = nullptr);
    // Where the pill goes for a recording of `filmed` on screen `screen` of `visibleFrames`: off the filmed
    // area where it can, on another screen when this one leaves no room.
    static QPoint pillPlacement(const QList<QRect> &visibleFrames, int screen, const QSize &size,
        const std::optional<QRectF> &area);

    // The stored forms: "recorder.area" as "{{x, y}, {w, h}}"; reading gives none for text that doesn't parse.
    static QString areaText(const QRectF &area);
    static std::optional<QRectF> parseArea(const QString &text);
    // "recorder.systemAudio": true or false when it reads exactly so, on otherwise.
    static bool storedSystemAudio(const QVariant &value);

    // What the controller asks of others; AppDelegate wires them, tests replace them.
    // Whether the screen can be filmed (otherwise it explains why and answers false), told to the callback it
    // is given, at once or later on the main thread.
    std::function<void(std::function<void(bool ready)>)> readyToRecord;
    std::function<QList<RecorderBarModel::Microphone>()> microphones; // the inputs a recording can take
    std::function<void()> onTick; // one countdown tick
    std::function<void()> closePreview;
    std::function<void(const ScreenRecorder::Saved &, QScreen *)> showSaved; // the preview of a saved recording
    std::function<void()> refreshLibrary;
    std::function<bool()> composited; // whether translucent windows show now; unset: yes
    std::function<QPointF()> pointer = nullptr; // the pointer in global logical pixels; unset: QCursor

private:
    void presentBar();
    void closeBar();
    void stopRecording(bool discard);
    void setMode(RecorderBarModel::Mode mode);
    void refreshMicrophones();
    void showMicrophoneMenu();
    void showArea();
    void closeArea();
    void record();
    void prepared(const std::optional<Error> &error);
    void showCountdown(const QRectF &around);
    void tick();
    void countdownStep();
    void finishCountdown();
    void countdownGone();
    void cancelCountdown();
    void preparePill(QScreen *screen, const std::optional<QRectF> &area);
    void recorderChanged();
    void saved(const ScreenRecorder::Saved &saved);
    void teardown();
    RecorderPanel *makePanel();
    QScreen *pointerScreen() const;
    bool isComposited() const { return !composited || composited(); }

    ScreenRecorder &m_recorder;
    Scheduler &m_scheduler;
    UserDefaults &m_defaults;
    RecorderBarModel m_barModel;
    CountdownModel m_countdownModel;
    PillModel m_pillModel;
    QPointer<RecorderPanel> m_bar;
    QPointer<AreaOverlay> m_area;
    QPointer<RecorderPanel> m_countdown;
    QPointer<RecorderPanel> m_pill;
    QPointer<QScreen> m_recordedScreen;
    std::uint64_t m_stepTask = 0; // the next countdown step
    std::uint64_t m_goneTask = 0; // the end of the countdown's fade
    std::uint64_t m_riseTask = 0;
    bool m_countdownDone = false; // the countdown has ended and its window is off the screen
    bool m_checking = false; // readyToRecord has not answered yet
    bool m_recordWhenShown = false; // the click shortcut came while the check ran: record once the bar shows
};
