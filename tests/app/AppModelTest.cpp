// The application model: status from the switch and the permission, heard counts, the timing of the
// previews in virtual time, presets in one change, and sound cards.
#include "app/AppModel.h"
#include "app/LaunchAtLogin.h"
#include "app/Settings.h"
#include "platform/Scheduler.h"
#include "support/TempDefaults.h"

#include <QSignalSpy>

#include <gtest/gtest.h>

#include <vector>

namespace {

// One recorded sound: when it played, relative to `start`, its kind, and its sound id (empty for
// ticks).
struct Played {
    double at;
    char what; // 'p' press, 'r' release, 't' tick
    QString sound;
};

class AppModelTest : public ::testing::Test
{
protected:
    AppModelTest()
    {
        // The three play hooks record instead of playing, stamping each sound with the virtual
        // scheduler's time.
        model.playPress = [this](const SoundChoice &c) { played.push_back({scheduler.now() - start, 'p', c.id()}); };
        model.playRelease = [this](const SoundChoice &c) { played.push_back({scheduler.now() - start, 'r', c.id()}); };
        model.playTick = [this] { played.push_back({scheduler.now() - start, 't', QString()}); };
    }

    // Times of one kind, in the order they played.
    std::vector<double> times(char what) const
    {
        std::vector<double> out;
        for (const Played &p : played)
            if (p.what == what)
                out.push_back(p.at);
        return out;
    }

    // Members initialise in declaration order: settings needs temp, the model needs settings,
    // login and scheduler, and start is read only after the scheduler exists.
    TempDefaults temp;
    Settings settings {temp.defaults()};
    LaunchAtLogin login {QStringLiteral("/usr/bin/zinnet")};
    VirtualScheduler scheduler;
    AppModel model {settings, login, scheduler};
    std::vector<Played> played;
    double start = scheduler.now();
};

// The sizes are asserted first so the loop never indexes past either list. The 1e-9 tolerance
// absorbs floating-point sums of the intervals.
void expectTimes(const std::vector<double> &actual, const std::vector<double> &expected)
{
    ASSERT_EQ(actual.size(), expected.size());
    for (std::size_t i = 0; i < actual.size(); ++i)
        EXPECT_NEAR(actual[i], expected[i], 1e-9) << "entry " << i;
}

} // namespace

TEST_F(AppModelTest, StatusFollowsSwitchAndPermission)
{
    EXPECT_EQ(model.status(), AppModel::Status::Listening);
    model.setPermissionMissing(true);
    EXPECT_EQ(model.status(), AppModel::Status::NeedsPermission);
    // The spy starts after the permission change, so the one signal it counts comes from the
    // switch.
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

TEST_F(AppModelTest, PreviewTimings)
{
    model.previewTicks();
    scheduler.advance(1);
    // Three ticks 0.07 s apart.
    expectTimes(times('t'), {0, 0.07, 0.14});

    played.clear();
    start = scheduler.now();
    model.previewVariation();
    scheduler.advance(1);
    // Presses are 0.16 s apart, and each release comes 0.07 s after its press.
    expectTimes(times('p'), {0, 0.16, 0.32, 0.48});
    expectTimes(times('r'), {0.07, 0.23, 0.39, 0.55});

    played.clear();
    start = scheduler.now();
    settings.setReleaseSoundsEnabled(false);
    model.previewVariation();
    scheduler.advance(0.2);
    // The release setting is read as each press plays. The presses at 0 and 0.16 come while it is
    // off, so even the release due at 0.23, after it is back on, is skipped.
    settings.setReleaseSoundsEnabled(true); // the remaining presses get their releases
    scheduler.advance(1);
    expectTimes(times('p'), {0, 0.16, 0.32, 0.48});
    expectTimes(times('r'), {0.39, 0.55});

    played.clear();
    start = scheduler.now();
    settings.setReleaseSoundsEnabled(false);
    model.previewClick(SoundChoice::builtin(SoundProfile::ID::Zap), true);
    scheduler.advance(1);
    ASSERT_EQ(played.size(), 2u);
    EXPECT_EQ(played[0].sound, QStringLiteral("zap"));
    // With release sounds off, the click still yields two sounds: the zap, and a second one 0.08 s
    // later.
    EXPECT_NEAR(played[1].at, 0.08, 1e-9);
}

TEST_F(AppModelTest, PresetIsOneChangeWithAReplayAndAClick)
{
    QSignalSpy spy(&settings, &Settings::changed);
    model.applyPreset(Preset::Playful);
    EXPECT_EQ(spy.count(), 1);
    EXPECT_EQ(model.rippleSample(), 1);
    ASSERT_FALSE(played.empty());
    EXPECT_EQ(played[0].sound, QStringLiteral("bubble"));
    // Applying the same preset again still counts as a change and bumps the ripple sample.
    model.applyPreset(Preset::Playful);
    EXPECT_EQ(spy.count(), 2);
    EXPECT_EQ(model.rippleSample(), 2);

    // Lets the preset's previews finish before the reset is checked.
    scheduler.advance(1);
    played.clear();
    model.resetToDefaults();
    EXPECT_EQ(model.rippleSample(), 3);
    scheduler.advance(1);
    EXPECT_TRUE(played.empty()) << "a reset plays nothing";
}

TEST_F(AppModelTest, CardPressedClaimsWhileListeningElsePlays)
{
    int claims = 0;
    model.claimOwnPress = [&] { ++claims; };
    QSignalSpy spy(&settings, &Settings::changed);
    // With the switch on, pressing the card already chosen is only claimed: no settings change and
    // no sound.
    model.cardPressed(SoundChoice::builtin(SoundProfile::ID::Crisp)); // already chosen
    EXPECT_EQ(spy.count(), 0);
    EXPECT_EQ(claims, 1);
    EXPECT_TRUE(played.empty());

    // With the switch off, pressing a card chooses it and plays it, and nothing is claimed.
    settings.setEnabled(false);
    model.cardPressed(SoundChoice::builtin(SoundProfile::ID::Tink));
    EXPECT_EQ(settings.sound().id(), QStringLiteral("tink"));
    EXPECT_EQ(claims, 1);
    ASSERT_EQ(played.size(), 1u);
    EXPECT_EQ(played[0].sound, QStringLiteral("tink"));
}
