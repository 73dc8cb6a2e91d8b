// AppModel.h: the observable state every window's views share besides the settings: whether clicks are
// heard, what was heard while a window is open, the sound previews, presets and reset, the settings tab
// the menu asks for, and the version. It holds no engine: the application fills its play closures.
// Owned by the application; main thread only.
#pragma once

#include "model/DragStyle.h"
#include "model/Moment.h"
#include "model/Preset.h"
#include "model/ScrollSound.h"
#include "model/SoundChoice.h"

#include <QObject>
#include <QString>

#include <functional>
#include <future>
#include <map>
#include <optional>
#include <vector>

class ClickStats;
class LaunchAtLogin;
class Scheduler;
class Settings;

class AppModel : public QObject
{
    Q_OBJECT

public:
    enum class Heard { Left, Right, Scroll };
    enum class Status { Listening, Off, NeedsPermission };
    // The settings window's tabs, in order.
    enum class Tab { Basics, Customize, Stats };
    // The bars of each built-in sound's press, as the sound cards draw them.
    using Waveforms = std::map<SoundProfile::ID, std::vector<float>>;
    // A tab's stored name ("basics", "customize", "stats"), and the tab stored under a name: none for any
    // other text, a differently capitalised one included.
    static QString tabName(Tab tab);
    static std::optional<Tab> tabFromName(QStringView name);

    AppModel(Settings &settings, LaunchAtLogin &launchAtLogin, Scheduler &scheduler, QObject *parent = nullptr);

    Settings &settings() const { return m_settings; }
    LaunchAtLogin &launchAtLogin() const { return m_launchAtLogin; }
    Scheduler &scheduler() const { return m_scheduler; }
    // The click statistics the application installed (the same object as ClickStats::shared()), or none.
    ClickStats *stats() const { return m_stats; }
    void setStats(ClickStats *stats) { m_stats = stats; }
    // Whether the screen recorder can record on this system; false until the recorder's check says so.
    bool recorderAvailable() const { return m_recorderAvailable; }
    void setRecorderAvailable(bool available);

    Status status() const;
    bool permissionMissing() const { return m_permissionMissing; }
    int count(Heard kind) const;
    int rippleSample() const { return m_rippleSample; }
    std::optional<Tab> requestedTab() const { return m_requestedTab; }
    // 22 levels (0...1) per built-in sound, from the work prepareWaveforms started (waiting for it only when
    // asked before it is done) or from setWaveforms; empty while neither gave any.
    const Waveforms &waveforms();
    void setWaveforms(Waveforms waveforms) { m_waveforms = std::move(waveforms); }
    // Starts `work` on the background pool now, so that the sound cards find their bars ready when first shown
    // (rendering every built-in press takes too long for the main thread). `work` must share nothing the main
    // thread changes meanwhile.
    void prepareWaveforms(std::function<Waveforms()> work);
    // The program's version, "1.0" when none was built in.
    static QString version();

    // Set only by the application, from its listening state.
    void setPermissionMissing(bool missing);
    void noteHeard(Heard kind);
    // The tour clears the counts when it reaches its try-it page.
    void clearHeard();
    void setRequestedTab(std::optional<Tab> tab);

    // Press now, release 0.08 s later when release sounds are on or `forceRelease`; none means the left sound.
    void previewClick(std::optional<SoundChoice> choice = std::nullopt, bool forceRelease = false);
    // Three ticks, 0.07 s apart.
    void previewTicks();
    // Four presses of the left sound 0.16 s apart, each with its release 0.07 s later when release sounds are
    // on at the moment of that press.
    void previewVariation();
    // A sound card was clicked: make it the left sound, and sound it once.
    void cardPressed(const SoundChoice &choice);
    // The press on a card ended: its release sounds when release sounds are on, unless clicks are being
    // heard (the desktop's own release over the window sounds it then).
    void cardReleased(const SoundChoice &choice);

    // What the settings window plays before the user chooses. Each plays its first step now and the rest
    // through after(); none cancels another, so a second one started meanwhile overlaps the first.
    // A sound card's hover sample: the press now, its release 0.08 s later when release sounds are on;
    // silent unless hover previews and the master switch are both on.
    void hoverPreview(const SoundChoice &choice);
    // Three ticks of a scroll sound 0, 0.075 and 0.15 s from now, at natural pitch, each in the left sound
    // as it is when the tick plays. A hover sample (`hover`) is gated like hoverPreview; a press always plays.
    void previewScroll(const ScrollSound &sound, bool hover);
    // Ten scroll notches as the desktop delivers them, closer and closer (0.110 ... 0.695 s), so that the
    // density and speed-pitch settings are heard.
    void previewScrollFeel();
    // A double-click or a long press in the left sound as it is now; the moment sounds play whatever their
    // switches say.
    void previewMoment(Moment moment);
    // A drag that speeds up and slows down for 0.63 s; nothing for Off.
    void previewDrag(DragStyle style);

    void applyPreset(Preset preset);
    void resetToDefaults();
    // Runs `action` with the model `seconds` from now, unless the model is gone by then.
    void after(double seconds, std::function<void(AppModel &)> action);

    // Filled by the application at start-up; no-ops until then.
    std::function<void(const SoundChoice &)> playPress;
    std::function<void(const SoundChoice &)> playRelease;
    std::function<void()> playTick;
    std::function<void()> showPermissionHelp;
    std::function<void()> showAbout;
    std::function<void()> claimOwnPress;
    // One scroll tick of a style at a pitch factor; the choice gives the "match" style its tick.
    std::function<void(const std::optional<SoundChoice> &, const ScrollSound &, double)> playStyledTick;
    std::function<void(Moment)> playMoment;
    std::function<void(DragStyle)> startDrag;
    // The pointer's speed in points per second.
    std::function<void(double)> updateDrag;
    std::function<void()> endDrag;

Q_SIGNALS:
    // Any of the model's observable state, or the status derived from the settings, changed.
    void changed();
    void recorderAvailableChanged(bool available);

private:
    void call(const std::function<void()> &fn) const;

    Settings &m_settings;
    LaunchAtLogin &m_launchAtLogin;
    Scheduler &m_scheduler;
    bool m_permissionMissing = false;
    std::map<Heard, int> m_heard;
    int m_rippleSample = 0;
    std::optional<Tab> m_requestedTab;
    bool m_lastEnabled = true;
    ClickStats *m_stats = nullptr;
    bool m_recorderAvailable = false;
    std::optional<Waveforms> m_waveforms;
    std::future<Waveforms> m_pendingWaveforms; // the work prepareWaveforms started, until waveforms() takes it
};
