// The application model: status from the switch and the permission, heard counts, the timing of the
// previews in virtual time, presets in one change, sound cards and their waveforms worked out once, off the
// main thread.
#include "base/Scheduler.h"
#include "model/AppModel.h"
#include "model/LaunchAtLogin.h"
#include "model/Settings.h"
#include "support/TempDefaults.h"

#include <QSignalSpy>

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <future>
#include <thread>
#include <vector>

namespace {

// One engine call as the fixture logs it: the seconds since `start` in virtual time, the kind of
// call, and the sound's id, which stays empty for ticks.
struct Played
{
    double at;
    char what; // 'p' press, 'r' release, 't' tick
    QString sound;
};

class AppModelTest : public ::testing::Test
{
protected:
    // Replaces the model's three engine hooks so that each press, release and tick is logged
    // against the virtual clock. Tests that run several previews clear `played` and reset `start`
    // between them, so each schedule's times count from zero.
    AppModelTest()
    {
        model.playPress = [this](const SoundChoice &c) { played.push_back({scheduler.now() - start, 'p', c.id()}); };
        model.playRelease = [this](const SoundChoice &c) { played.push_back({scheduler.now() - start, 'r', c.id()}); };
        model.playTick = [this] { played.push_back({scheduler.now() - start, 't', QString()}); };
    }

    // Keeps the play order, because expectTimes compares entries index by index.
    std::vector<double> times(char what) const
    {
        std::vector<double> out;
        for (const Played &p : played)
            if (p.what == what)
                out.push_back(p.at);
        return out;
    }

    // Members are built in the order they are declared. Settings reads temp's defaults, the model
    // binds settings, login and scheduler, and `start` can only read the clock once the scheduler
    // exists.
    TempDefaults temp;
    Settings settings {temp.defaults()};
    LaunchAtLogin login {QStringLiteral("/usr/bin/zinnet")};
    VirtualScheduler scheduler;
    AppModel model {settings, login, scheduler};
    std::vector<Played> played;
    double start = scheduler.now();
};

// A failed size ASSERT returns from this helper only, and the test goes on. The 1e-9 tolerance
// absorbs sums such as 0.07 * 2 that are not exact in binary.
void expectTimes(const std::vector<double> &actual, const std::vector<double> &expected)
{
    ASSERT_EQ(actual.size(), expected.size());
    for (std::size_t i = 0; i < actual.size(); ++i)
        EXPECT_NEAR(actual[i], expected[i], 1e-9) << "entry " << i;
}

} // namespace

// The missing permission gives NeedsPermission, and the switch turned off gives Off even while the
// permission is still missing. The spy sees one change for the switch and none for the volume.
TEST_F(AppModelTest, StatusFollowsSwitchAndPermission)
{
    EXPECT_EQ(model.status(), AppModel::Status::Listening);
    model.setPermissionMissing(true);
    EXPECT_EQ(model.status(), AppModel::Status::NeedsPermission);
    QSignalSpy spy(&model, &AppModel::changed);
    settings.setEnabled(false);
    EXPECT_EQ(model.status(), AppModel::Status::Off);
    EXPECT_EQ(spy.count(), 1) << "the model announces the switch";
    settings.setVolume(0.3);
    EXPECT_EQ(spy.count(), 1) << "but not other settings";
    settings.setEnabled(true);
    model.setPermissionMissing(false);
    EXPECT_EQ(model.status(), AppModel::Status::Listening);
}

TEST_F(AppModelTest, HeardCounts)
{
    EXPECT_EQ(model.count(AppModel::Heard::Scroll), 0);
    model.noteHeard(AppModel::Heard::Left);
    model.noteHeard(AppModel::Heard::Left);
    model.noteHeard(AppModel::Heard::Right);
    EXPECT_EQ(model.count(AppModel::Heard::Left), 2);
    EXPECT_EQ(model.count(AppModel::Heard::Right), 1);
    model.clearHeard();
    EXPECT_EQ(model.count(AppModel::Heard::Left), 0);
}

// The tick preview plays three ticks 0.07 s apart. The variation plays four presses 0.16 s apart,
// with each release 0.07 s after its press.
TEST_F(AppModelTest, PreviewTimings)
{
    model.previewTicks();
    scheduler.advance(1);
    expectTimes(times('t'), {0, 0.07, 0.14});

    played.clear();
    start = scheduler.now();
    model.previewVariation();
    scheduler.advance(1);
    expectTimes(times('p'), {0, 0.16, 0.32, 0.48});
    expectTimes(times('r'), {0.07, 0.23, 0.39, 0.55});

    played.clear();
    start = scheduler.now();
    // With releases off at the call and back on at 0.2 s, the presses at 0 and 0.16 s get no
    // release, not even the one due at 0.23 s. The presses at 0.32 and 0.48 s get theirs at 0.39
    // and 0.55 s, so the switch is read as each press plays.
    settings.setReleaseSoundsEnabled(false);
    model.previewVariation();
    scheduler.advance(0.2);
    settings.setReleaseSoundsEnabled(true); // the remaining presses get their releases
    scheduler.advance(1);
    expectTimes(times('p'), {0, 0.16, 0.32, 0.48});
    expectTimes(times('r'), {0.39, 0.55});

    played.clear();
    start = scheduler.now();
    settings.setReleaseSoundsEnabled(false);
    // With release sounds off, this call still logs two entries, and the second comes 0.08 s after
    // the first.
    model.previewClick(SoundChoice::builtin(SoundProfile::ID::Zap), true);
    scheduler.advance(1);
    ASSERT_EQ(played.size(), 2u);
    EXPECT_EQ(played[0].sound, QStringLiteral("zap"));
    EXPECT_NEAR(played[1].at, 0.08, 1e-9);
}

// Each applyPreset call bumps rippleSample by one, even when no setting changes, and the settings
// announce at most one change per call.
TEST_F(AppModelTest, PresetIsOneChangeWithAReplayAndAClick)
{
    QSignalSpy spy(&settings, &Settings::changed);
    model.applyPreset(Preset::Playful);
    EXPECT_EQ(spy.count(), 1);
    EXPECT_EQ(model.rippleSample(), 1);
    ASSERT_FALSE(played.empty());
    EXPECT_EQ(played[0].sound, QStringLiteral("bubble"));
    model.applyPreset(Preset::Playful);
    EXPECT_EQ(spy.count(), 1) << "the same preset again changes no setting, and says none changed";
    EXPECT_EQ(model.rippleSample(), 2);

    // Drains the preset's scheduled steps before the clear, so none of them land in the reset's
    // check.
    scheduler.advance(1);
    played.clear();
    model.resetToDefaults();
    EXPECT_EQ(model.rippleSample(), 3);
    scheduler.advance(1);
    EXPECT_TRUE(played.empty()) << "a reset plays nothing";
}

// While listening, pressing the card of the sound already chosen changes no setting, plays nothing
// and calls claimOwnPress once. With the switch off, pressing a card selects its sound and plays
// it once, without a claim.
TEST_F(AppModelTest, CardPressedClaimsWhileListeningElsePlays)
{
    int claims = 0;
    model.claimOwnPress = [&] { ++claims; };
    QSignalSpy spy(&settings, &Settings::changed);
    model.cardPressed(SoundChoice::builtin(SoundProfile::ID::Crisp)); // already chosen
    EXPECT_EQ(spy.count(), 0);
    EXPECT_EQ(claims, 1);
    EXPECT_TRUE(played.empty());

    settings.setEnabled(false);
    model.cardPressed(SoundChoice::builtin(SoundProfile::ID::Tink));
    EXPECT_EQ(settings.sound().id(), QStringLiteral("tink"));
    EXPECT_EQ(claims, 1);
    ASSERT_EQ(played.size(), 1u);
    EXPECT_EQ(played[0].sound, QStringLiteral("tink"));
}

// Rendering every built-in press is slow: it runs once, on another thread from when it is started, and a view
// that asks for the bars takes its result (waiting for it when asked too early).
TEST_F(AppModelTest, WaveformsAreWorkedOutOnceOffTheMainThread)
{
    EXPECT_TRUE(model.waveforms().empty()) << "none before any work";
    // Atomics, because the work lambda writes them on another thread while this thread reads them.
    std::atomic<int> made = 0;
    std::atomic<bool> onMain = true;
    std::promise<void> release;
    // Captured by value in the work so that it waits on its own copy. The promise is only
    // fulfilled 50 ms later by letGo, which keeps the work busy when the view first asks.
    std::shared_future<void> released = release.get_future().share();
    const std::thread::id main = std::this_thread::get_id();
    model.prepareWaveforms([&, released] {
        onMain = std::this_thread::get_id() == main;
        released.wait(); // still at work when the view first asks
        ++made;
        return AppModel::Waveforms {{SoundProfile::ID::Crisp, std::vector<float>(22, 0.5f)}};
    });
    std::thread letGo([&release] {
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
        release.set_value();
    });
    // Asked while the work is still blocked, so this call has to wait for the result rather than
    // return the empty map.
    EXPECT_EQ(model.waveforms().at(SoundProfile::ID::Crisp).size(), 22u);
    letGo.join();
    EXPECT_EQ(model.waveforms().size(), 1u);
    // The second waveforms() call reuses the result, and the work ran exactly once.
    EXPECT_EQ(made, 1);
    EXPECT_FALSE(onMain);
}

namespace {

// Every engine step of a preview, as "<seconds> <what>", so whole schedules compare as one table.
class PreviewScheduleTest : public AppModelTest
{
protected:
    // Each hook logs "<seconds> <what>", with the time to three decimals, so whole schedules
    // compare as string lists. A styled tick with no sound choice logs "-", and a pitch of 1
    // prints as "1".
    PreviewScheduleTest()
    {
        const auto log = [this](const QString &what) {
            steps.push_back(QStringLiteral("%1 %2").arg(scheduler.now() - start, 0, 'f', 3).arg(what));
        };
        model.playPress = [log](const SoundChoice &c) { log(QStringLiteral("press ") + c.id()); };
        model.playRelease = [log](const SoundChoice &c) { log(QStringLiteral("release ") + c.id()); };
        model.playTick = [log] { log(QStringLiteral("notch")); };
        model.playStyledTick = [log](const std::optional<SoundChoice> &c, const ScrollSound &s, double pitch) {
            log(QStringLiteral("tick %1 %2 %3").arg(c ? c->id() : QStringLiteral("-"), s.id()).arg(pitch));
        };
        model.playMoment = [log](Moment m) { log(QStringLiteral("moment ") + caseName(kMomentNames, m)); };
        model.startDrag = [log](DragStyle s) { log(QStringLiteral("start ") + caseName(kDragStyleNames, s)); };
        model.updateDrag = [log](double speed) { log(QStringLiteral("speed %1").arg(speed)); };
        model.endDrag = [log] { log(QStringLiteral("end")); };
    }

    // Runs `preview` from a fresh start and returns its steps once everything has played.
    QStringList run(const std::function<void()> &preview)
    {
        // Two seconds of virtual time cover every schedule checked here; the longest ends at
        // 0.900.
        steps.clear();
        start = scheduler.now();
        preview();
        scheduler.advance(2);
        return steps;
    }

    QStringList steps;
};

} // namespace

// A hover sample plays a press and, with releases on, a release 0.08 s later. With releases off it
// plays the press alone.
TEST_F(PreviewScheduleTest, HoverSampleIsGatedByItsSwitchAndTheMasterSwitch)
{
    const SoundChoice zap = SoundChoice::builtin(SoundProfile::ID::Zap);
    EXPECT_EQ(run([&] { model.hoverPreview(zap); }), QStringList({"0.000 press zap", "0.080 release zap"}));
    settings.setReleaseSoundsEnabled(false);
    EXPECT_EQ(run([&] { model.hoverPreview(zap); }), QStringList({"0.000 press zap"}));
    settings.setReleaseSoundsEnabled(true);

    // Off either way: the hover samples are silent, the presses of a chip still play.
    for (const bool hoverSwitch : {false, true}) {
        SCOPED_TRACE(hoverSwitch);
        settings.setHoverPreview(hoverSwitch);
        // Pairs each switch turned off with the other one on, so each switch alone is shown to
        // silence hover samples, while previewScroll with false still logs its three ticks.
        settings.setEnabled(!hoverSwitch);
        EXPECT_TRUE(run([&] { model.hoverPreview(zap); }).isEmpty());
        EXPECT_TRUE(run([&] { model.previewScroll(ScrollSound::match(), true); }).isEmpty());
        EXPECT_EQ(run([&] { model.previewScroll(ScrollSound::match(), false); }).size(), 3);
    }
}

TEST_F(PreviewScheduleTest, Schedules)
{
    const ScrollSound fine = *ScrollSound::fromId(u"fine");
    EXPECT_EQ(run([&] { model.previewScroll(fine, true); }),
        QStringList({"0.000 tick crisp fine 1", "0.075 tick crisp fine 1", "0.150 tick crisp fine 1"}));

    // The left sound is read as each tick plays.
    steps.clear();
    // This preview is run by hand rather than through run(), because the sound is changed halfway
    // through. No tick is logged before the first advance.
    start = scheduler.now();
    model.previewScroll(ScrollSound::match(), false);
    EXPECT_EQ(steps, QStringList()) << "even the first tick is a scheduled step";
    // After 0.1 s the ticks at 0 and 0.075 s have played in crisp. The tick at 0.150 s plays after
    // the switch to tink and uses tink.
    scheduler.advance(0.1);
    settings.setSound(SoundChoice::builtin(SoundProfile::ID::Tink));
    scheduler.advance(1);
    EXPECT_EQ(steps, QStringList({"0.000 tick crisp match 1", "0.075 tick crisp match 1", "0.150 tick tink match 1"}));

    // The gaps between notches shrink by 9 ms each, from 0.101 s (0.110 to 0.211) down to 0.029 s
    // (0.666 to 0.695).
    EXPECT_EQ(run([&] { model.previewScrollFeel(); }),
        QStringList({"0.110 notch", "0.211 notch", "0.303 notch", "0.386 notch", "0.460 notch", "0.525 notch",
            "0.581 notch", "0.628 notch", "0.666 notch", "0.695 notch"}));

    // Moments play their sounds and releases whatever the switches say, in the sound chosen at the call.
    settings.setReleaseSoundsEnabled(false);
    settings.setDoubleClickSound(false);
    settings.setHoldSound(false);
    // Zap is chosen only after the call, yet the double moment plays tink throughout. The presses
    // come at 0 and 0.16 s, each release 0.07 s later, and the moment at the second press,
    // although the release and double-click switches are off.
    EXPECT_EQ(run([&] {
        model.previewMoment(Moment::Double);
        settings.setSound(SoundChoice::builtin(SoundProfile::ID::Zap));
    }),
        QStringList({"0.000 press tink", "0.070 release tink", "0.160 press tink", "0.160 moment double",
            "0.230 release tink"}));
    // Zap is chosen by now, so the hold plays in zap: the press, the moment at 0.45 s and the
    // release at 0.8 s.
    EXPECT_EQ(run([&] { model.previewMoment(Moment::Hold); }),
        QStringList({"0.000 press zap", "0.450 moment hold", "0.800 release zap"}));

    // The drag starts and reports its first speed at 0. Eight more speeds follow 0.07 s apart, and
    // the drag ends at 0.63 s.
    EXPECT_EQ(run([&] { model.previewDrag(DragStyle::Pencil); }),
        QStringList({"0.000 start pencil", "0.000 speed 300", "0.070 speed 700", "0.140 speed 1200", "0.210 speed 1600",
            "0.280 speed 1500", "0.350 speed 1100", "0.420 speed 700", "0.490 speed 400", "0.560 speed 200",
            "0.630 end"}));
    EXPECT_TRUE(run([&] { model.previewDrag(DragStyle::Off); }).isEmpty());
}

TEST_F(PreviewScheduleTest, PreviewsOverlapAndOutliveNothing)
{
    // A second preview started while one runs overlaps it; an unset engine step does nothing.
    model.playMoment = nullptr;
    // The inner advance starts the second hold 0.1 s into the first. Each hold's press and release
    // (0.8 s later) interleave, and the moment step is skipped because its hook was set to null.
    const QStringList both = run([&] {
        model.previewMoment(Moment::Hold);
        scheduler.advance(0.1);
        model.previewMoment(Moment::Hold);
    });
    EXPECT_EQ(
        both, QStringList({"0.000 press crisp", "0.100 press crisp", "0.800 release crisp", "0.900 release crisp"}));

    // Steps still waiting when the model goes do nothing.
    auto gone = std::make_unique<AppModel>(settings, login, scheduler);
    int presses = 0;
    gone->playPress = [&](const SoundChoice &) { ++presses; };
    gone->playRelease = [&](const SoundChoice &) { ++presses; };
    // Only the first press plays at the call. Releases also count here, yet the total stays at 1
    // once the model is gone and the clock moves on.
    gone->previewMoment(Moment::Double);
    gone.reset();
    scheduler.advance(1);
    EXPECT_EQ(presses, 1);
}
