// PatternRecorder.h: the panel under a click-shortcut row where the user clicks a rhythm with any mouse
// buttons on a pad. It turns the presses into a strictly timed ClickPattern, shows it as dots, plays it back
// as ticks, says whether it is usable and whose shortcut it would replace, and hands the result to `done`
// ("Use Rhythm") or none ("Cancel"); it never writes the store itself. From the moment it is made until 0.3 s
// after it is dismissed the click-shortcut matcher is suspended, so clicking on the pad never runs a
// shortcut. Timers and press times come from the injected Scheduler. Main thread only.
#pragma once

#include "base/Scheduler.h"
#include "input/ClickPattern.h"
#include "input/ClickShortcutAction.h"
#include "model/ScrollSound.h"

#include <QWidget>

#include <functional>
#include <optional>
#include <vector>

class AnimatedValue;
class CapsuleButton;
class ClickCatcher;
class PatternDots;
class TextLabel;

class PatternRecorder : public QWidget
{
    Q_OBJECT

public:
    // The other action whose shortcut `pattern` would replace, or none.
    using Conflict = std::function<std::optional<ClickShortcutAction>(const ClickPattern &pattern)>;
    // The rhythm to bind, or none when the user cancels.
    using Done = std::function<void(const std::optional<ClickPattern> &pattern)>;

    static constexpr double kFinishDelay = 0.9; // a capture ends this long after its last press...
    static constexpr double kFullFinishDelay = 0.15; // ...or this long after its sixth
    static constexpr double kContinueWindow = ClickPattern::kLongestGap; // longest pause within one capture
    static constexpr int kMaxButtons = 6;
    static constexpr double kResumeDelay = 0.3; // the matcher works again this long after dismissal
    static constexpr double kPlaybackLead = 0.05; // playback's first tick comes this long after "Play"
    static constexpr int kPadHeight = 84;

    // Suspends the shared matcher (ClickShortcuts::shared()) at once. `scheduler` must outlive the recorder or
    // belong to the same owner as the matcher and outlive that.
    PatternRecorder(
        const ClickPattern &initial, Conflict conflict, Done done, Scheduler &scheduler, QWidget *parent = nullptr);
    ~PatternRecorder() override;

    // Plays one tick of a scroll style at pitch 1.0 without a sound choice; stands for
    // Runtime::engine()->playTick(std::nullopt, style, 1.0). Nothing sounds while unset.
    std::function<void(const ScrollSound &style)> onTick;

    const ClickPattern &pattern() const { return m_pattern; }
    // A capture is under way: the pad took a press and the rhythm has not been finished yet.
    bool isCapturing() const { return !m_times.empty(); }
    // The text under the pad, and whether it shows a problem (in orange).
    QString message() const;
    bool showsProblem() const;
    // The playback progress from 0 to 1, none when not playing.
    std::optional<double> playhead() const;
    // Raised by one for every captured press; the pad pulses while it is odd.
    int flash() const { return m_flash; }
    bool isDismissed() const { return m_dismissed; }

    ClickCatcher *catcher() const { return m_catcher; }
    PatternDots *dots() const { return m_dots; }
    TextLabel *messageLabel() const { return m_message; }
    CapsuleButton *playButton() const { return m_play; }
    CapsuleButton *clearButton() const { return m_clear; }
    CapsuleButton *cancelButton() const { return m_cancel; }
    CapsuleButton *useButton() const { return m_use; }

    // The pad's press of raw button `button`, at the scheduler's current time.
    void capture(int button);
    // Plays the rhythm back as ticks with a moving playhead.
    void play();
    // Ends a capture under way; the rhythm stays.
    void stopListening();
    // The panel leaves (its row closes it or the section goes away): ends a capture, stops taking presses and
    // lets the matcher work again kResumeDelay later, unless another recorder is open by then. Once only.
    void dismiss();

    // The tick that sounds for a button: fine for left, detent for right, bubble for every other one.
    static ScrollSound tickSound(int button);
    // The text under the pad for this state (see message()).
    static QString messageFor(const ClickPattern &pattern, bool capturing, std::optional<ClickShortcutAction> conflict);

private:
    class Pad;

    void setPattern(const ClickPattern &pattern, bool animated);
    void clearPattern();
    void tick(int button);
    void refresh();

    Conflict m_conflict;
    Done m_done;
    Scheduler &m_scheduler;
    ClickPattern m_pattern;
    std::vector<double> m_times;
    Scheduler::TaskId m_finishWork = 0;
    bool m_playing = false;
    int m_flash = 0;
    bool m_dismissed = false;

    AnimatedValue *m_playhead;
    AnimatedValue *m_pulse;
    Pad *m_pad;
    PatternDots *m_dots;
    ClickCatcher *m_catcher;
    TextLabel *m_message;
    CapsuleButton *m_play;
    CapsuleButton *m_clear;
    CapsuleButton *m_cancel;
    CapsuleButton *m_use;
};
