// The rhythm recorder with real widgets on the offscreen platform, in virtual time: presses on the pad through
// Qt's mouse events become strictly timed rhythms with measured gaps; the message under the pad for usable,
// unusable and conflicting rhythms, and its colour; the end of a capture 0.9 s after the last press or 0.15 s
// after a sixth; Clear and the buttons' enabled states; the tick of each button and playback with its
// playhead; the matcher suspended from the moment the recorder shows until 0.3 s after it is dismissed.
// Sound itself is not here: the ticks are the onTick calls that stand for the engine.
#include "ClickShortcutsTestSupport.h"

#include "settings-ui/PatternDots.h"
#include "theme/CapsuleButton.h"
#include "theme/TextLabel.h"
#include "theme/Theme.h"

#include <memory>

namespace {

using Action = ClickShortcutAction;

struct Recorded
{
    std::vector<std::optional<ClickPattern>> done;
    std::vector<QString> ticks; // the scroll styles' ids
};

std::unique_ptr<PatternRecorder> makeRecorder(Scheduler &scheduler, Recorded &recorded,
    const ClickPattern &initial = strict({}, {}), PatternRecorder::Conflict conflict = {})
{
    if (!conflict)
        conflict = [](const ClickPattern &) { return std::nullopt; };
    auto recorder = std::make_unique<PatternRecorder>(
        initial, conflict, [&recorded](const std::optional<ClickPattern> &p) { recorded.done.push_back(p); },
        scheduler);
    recorder->onTick = [&recorded](const ScrollSound &style) { recorded.ticks.push_back(style.id()); };
    recorder->resize(420, recorder->sizeHint().height());
    recorder->show();
    return recorder;
}

void expectNear(const std::vector<double> &actual, const std::vector<double> &expected)
{
    ASSERT_EQ(actual.size(), expected.size());
    for (size_t i = 0; i < actual.size(); ++i)
        EXPECT_NEAR(actual[i], expected[i], 1e-9) << "gap " << i;
}

} // namespace

class PatternRecorderTest : public ShortcutsFixture
{
};

TEST_F(PatternRecorderTest, SaysWhatTheRhythmIsAndWhetherItCanBeUsed)
{
    struct Case
    {
        std::vector<int> buttons;
        std::vector<double> gaps;
        const char *message;
        bool problem;
    };
    const Case cases[] = {
        {{1, 1, 1}, {0.21, 0.19}, "Right, right, right in 0.4 s. Matched with a little leeway in timing.", false},
        {{1, 1}, {0.2}, "Use at least three clicks, or the middle or a side button.", true},
        {{0, 0, 0}, {0.2, 0.2}, "Left clicks alone need at least four (a triple-click selects text).", true},
        {{2}, {}, "Middle in 0.0 s. Matched with a little leeway in timing.", false},
        {{3, 0, 5}, {0.3, 0.3}, "Back, left, button 6 in 0.6 s. Matched with a little leeway in timing.", false},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.message);
        Recorded recorded;
        auto recorder = makeRecorder(scheduler, recorded);
        EXPECT_EQ(
            recorder->message(), "Tip: include a right, middle or side button so everyday clicking never sets it off.");
        pressRhythm(*recorder, c.buttons, c.gaps);

        // While capturing the text asks for more, but its colour already follows the problem.
        EXPECT_TRUE(recorder->isCapturing());
        EXPECT_EQ(recorder->messageLabel()->text(), "Keep going, or wait a moment to finish.");
        EXPECT_EQ(recorder->messageLabel()->color() == Theme::orange(), c.problem);
        EXPECT_FALSE(recorder->useButton()->isEnabled());
        EXPECT_FALSE(recorder->playButton()->isEnabled());

        advance(PatternRecorder::kFinishDelay);
        EXPECT_FALSE(recorder->isCapturing());
        EXPECT_EQ(recorder->messageLabel()->text(), QString::fromUtf8(c.message));
        EXPECT_EQ(recorder->messageLabel()->color() == Theme::orange(), c.problem);
        EXPECT_EQ(recorder->useButton()->isEnabled(), !c.problem);
        EXPECT_TRUE(recorder->playButton()->isEnabled());

        const ClickPattern &p = recorder->pattern();
        EXPECT_EQ(p.kind, ClickPattern::Kind::Sequence);
        EXPECT_FALSE(p.loose);
        EXPECT_EQ(p.buttons, c.buttons);
        expectNear(p.gaps, c.gaps);
        EXPECT_EQ(recorder->dots()->dotCount(), int(c.buttons.size()));
    }
}

TEST_F(PatternRecorderTest, EndsACaptureAfterAPauseOrSoonAfterTheSixthPress)
{
    Recorded recorded;
    auto recorder = makeRecorder(scheduler, recorded);

    // Six quick presses: the capture ends 0.15 s after the sixth, not 0.9 s.
    pressRhythm(*recorder, {1, 1, 2, 2, 3, 3}, {0.1, 0.1, 0.1, 0.1, 0.1});
    advance(0.14);
    EXPECT_TRUE(recorder->isCapturing());
    advance(0.02);
    EXPECT_FALSE(recorder->isCapturing());
    EXPECT_EQ(recorder->pattern().buttons.size(), 6u);

    // A seventh press within those 0.15 s begins a new rhythm holding only that press.
    Recorded again;
    auto second = makeRecorder(scheduler, again);
    pressRhythm(*second, {1, 1, 1, 1, 1, 1, 2}, {0.1, 0.1, 0.1, 0.1, 0.1, 0.1});
    EXPECT_EQ(second->pattern().buttons, std::vector<int>({2}));
    EXPECT_TRUE(second->pattern().gaps.empty());
    EXPECT_TRUE(second->isCapturing());
    EXPECT_EQ(second->dots()->dotCount(), 1);

    // A pause of 0.9 s ends the capture; the next press begins a new rhythm in place of the shown one.
    advance(0.89);
    EXPECT_TRUE(second->isCapturing());
    advance(0.01);
    EXPECT_FALSE(second->isCapturing());
    pressRhythm(*second, {1, 1, 1});
    EXPECT_EQ(second->pattern().buttons, std::vector<int>({1, 1, 1}));
    expectNear(second->pattern().gaps, {0.2, 0.2});

    // Clear empties the pad and ends the capture; the prompt comes back.
    EXPECT_TRUE(second->clearButton()->isEnabled());
    second->clearButton()->click();
    EXPECT_FALSE(second->isCapturing());
    EXPECT_TRUE(second->pattern().buttons.empty());
    EXPECT_FALSE(second->clearButton()->isEnabled());
    EXPECT_FALSE(second->playButton()->isEnabled());
    EXPECT_FALSE(second->dots()->isVisible());
}

TEST_F(PatternRecorderTest, TicksForEachButtonAndPlaysTheRhythmBack)
{
    Recorded recorded;
    auto recorder = makeRecorder(scheduler, recorded);
    pressRhythm(*recorder, {0, 1, 2, 4}, {0.2, 0.3, 0.1});
    EXPECT_EQ(recorded.ticks, std::vector<QString>({"fine", "detent", "bubble", "bubble"}));
    EXPECT_EQ(recorder->flash(), 4);
    advance(1.0);

    // Play: each press ticks 0.05 s after its offset; the playhead lives until 0.5 s after the last offset.
    recorded.ticks.clear();
    const double start = scheduler.now();
    std::vector<double> tickTimes;
    recorder->onTick = [&](const ScrollSound &style) {
        recorded.ticks.push_back(style.id());
        tickTimes.push_back(scheduler.now() - start);
    };
    recorder->playButton()->click();
    ASSERT_TRUE(recorder->playhead().has_value());
    EXPECT_EQ(*recorder->playhead(), 0.0);
    EXPECT_FALSE(recorder->dots()->isReached(1));
    advance(0.3); // halfway through the 0.6 + 0.1 s sweep
    ASSERT_TRUE(recorder->playhead().has_value());
    EXPECT_NEAR(*recorder->playhead(), 0.3 / 0.7, 0.03); // stepped at 60 frames a second
    EXPECT_TRUE(recorder->dots()->isReached(1)); // offset 0.2 of the pad's 1 s line
    EXPECT_FALSE(recorder->dots()->isReached(2)); // offset 0.5
    advance(0.79);
    EXPECT_TRUE(recorder->playhead().has_value());
    EXPECT_TRUE(recorder->dots()->isReached(3));
    advance(0.02);
    EXPECT_FALSE(recorder->playhead().has_value());
    EXPECT_FALSE(recorder->dots()->isReached(3));
    EXPECT_EQ(recorded.ticks, std::vector<QString>({"fine", "detent", "bubble", "bubble"}));
    expectNear(tickTimes, {0.05, 0.25, 0.55, 0.65});
}

TEST_F(PatternRecorderTest, NamesTheActionWhoseShortcutTheRhythmWouldReplace)
{
    Recorded recorded;
    auto recorder = makeRecorder(scheduler, recorded, strict({}, {}), [](const ClickPattern &p) {
        return p == strict({2}, {}) ? std::optional<Action>(Action::DiscardRecording) : std::nullopt;
    });
    pressRhythm(*recorder, {2});
    advance(PatternRecorder::kFinishDelay);
    EXPECT_EQ(recorder->message(), "Middle in 0.0 s. Replaces the shortcut for discard recording.");
    EXPECT_TRUE(recorder->useButton()->isEnabled());
    recorder->useButton()->click();
    ASSERT_EQ(recorded.done.size(), 1u);
    EXPECT_EQ(recorded.done[0], strict({2}, {}));

    // Cancel hands back nothing, even with a usable rhythm on the pad.
    pressRhythm(*recorder, {2, 2});
    recorder->cancelButton()->click();
    ASSERT_EQ(recorded.done.size(), 2u);
    EXPECT_EQ(recorded.done[1], std::nullopt);
    EXPECT_FALSE(recorder->isCapturing());
}

TEST_F(PatternRecorderTest, SuspendsTheMatcherWhileShownAndForAMomentAfter)
{
    store.setEnabled(true); // the default binding: three right-clicks start or stop a recording
    scheduler.runDue();
    {
        Recorded recorded;
        auto recorder = makeRecorder(scheduler, recorded);
        EXPECT_TRUE(matcher.isSuspended());
        // Three right presses on the pad, which the event tap hands to the matcher as well.
        for (int i = 0; i < 3; ++i) {
            if (i > 0)
                advance(0.2);
            pressPad(*recorder, 1);
            matcher.pressed(1, scheduler.now());
            matcher.released(1);
        }
        advance(PatternRecorder::kFinishDelay);
        EXPECT_TRUE(fired.empty()) << "the rhythm on the pad started a recording";
        EXPECT_EQ(recorder->pattern().buttons, std::vector<int>({1, 1, 1}));
        recorder->cancelButton()->click();
        recorder->dismiss();
        advance(0.29);
        EXPECT_TRUE(matcher.isSuspended());
        advance(0.02);
        EXPECT_FALSE(matcher.isSuspended());
    }
    tripleRightToMatcher();
    EXPECT_EQ(fired, std::vector<Action>({Action::ToggleRecording}));

    // A recorder that goes away with its window, without being dismissed first, still lets the matcher resume.
    {
        Recorded recorded;
        auto recorder = makeRecorder(scheduler, recorded);
        EXPECT_TRUE(matcher.isSuspended());
    }
    advance(0.31);
    EXPECT_FALSE(matcher.isSuspended());
}
