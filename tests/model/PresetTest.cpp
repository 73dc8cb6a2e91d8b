// Presets and looks: what each preset applies and leaves alone, matching tolerances, and the stored
// form of a captured look with its lenient reading.
#include "model/Preset.h"
#include "support/TempDefaults.h"

#include <QSignalSpy>

#include <gtest/gtest.h>

// apply() runs the look inside settings.batch, so applying a preset shows up as a single
// Settings::changed.
class PresetTest : public ::testing::Test
{
protected:
    void apply(Preset preset)
    {
        settings.batch([&] { presetLook(preset).apply(settings); });
    }

    TempDefaults temp;
    Settings settings {temp.defaults()};
};

// The five presets are applied in turn from one shared state. Each one takes one change and is
// reported as active afterwards.
TEST_F(PresetTest, EachPresetBecomesActiveInOneChange)
{
    for (Preset preset : {Preset::Recording, Preset::Quiet, Preset::Playful, Preset::Subtle, Preset::Standard}) {
        SCOPED_TRACE(presetTitle(preset).toStdString());
        QSignalSpy spy(&settings, &Settings::changed);
        apply(preset);
        EXPECT_EQ(spy.count(), 1);
        EXPECT_EQ(settings.activePreset(), preset);
    }
}

TEST_F(PresetTest, WhatPresetsLeaveAlone)
{
    apply(Preset::Quiet);
    EXPECT_DOUBLE_EQ(settings.volume(), 0.35);
    EXPECT_FALSE(settings.releaseSoundsEnabled());
    EXPECT_FALSE(settings.rippleEcho());
    // Standard leaves the volume of 0.35 that Quiet set, yet it still matches, because a look
    // without a volume does not compare it.
    apply(Preset::Standard);
    EXPECT_DOUBLE_EQ(settings.volume(), 0.35) << "the standard look has no volume";
    EXPECT_EQ(settings.activePreset(), Preset::Standard);

    apply(Preset::Playful);
    EXPECT_EQ(settings.rightSound()->id(), QStringLiteral("pop"));
    // Standard clears the right-button sound that Playful set.
    apply(Preset::Standard);
    EXPECT_FALSE(settings.rightSound().has_value());

    settings.setSound(SoundChoice::builtin(SoundProfile::ID::Zap));
    settings.setVolume(0.9);
    settings.setTone(0.7);
    // Subtle keeps the chosen sound, volume and tone and still counts as active, so these settings
    // are not part of its match.
    apply(Preset::Subtle);
    EXPECT_EQ(settings.sound().id(), QStringLiteral("zap"));
    EXPECT_DOUBLE_EQ(settings.volume(), 0.9);
    EXPECT_DOUBLE_EQ(settings.tone(), 0.7);
    EXPECT_EQ(settings.activePreset(), Preset::Subtle) << "whatever the sound settings";
}

TEST_F(PresetTest, MatchingTolerancesAreStrict)
{
    // A diameter of 72.4 still matches Standard, but 72.5 does not. A tone of 0.004 matches, but
    // 0.005 does not. A lowercase colour fails because colours compare exactly as text.
    settings.setRippleDiameter(72.4);
    EXPECT_EQ(settings.activePreset(), Preset::Standard);
    settings.setRippleDiameter(72.5);
    EXPECT_EQ(settings.activePreset(), std::nullopt);
    settings.setRippleDiameter(72);
    settings.setTone(0.004);
    EXPECT_EQ(settings.activePreset(), Preset::Standard);
    settings.setTone(0.005);
    EXPECT_EQ(settings.activePreset(), std::nullopt);
    settings.setTone(0);
    settings.setLeftColor(QStringLiteral("#2f6bff"));
    EXPECT_EQ(settings.activePreset(), std::nullopt) << "colours compare exactly";
}

TEST_F(PresetTest, CapturedLookRoundTripsThroughTheStoredForm)
{
    apply(Preset::Playful);
    settings.setVolume(0.42);
    const PresetLook look = PresetLook::capture(settings);
    // Playful's look has a right-button sound and stores 17 keys; Standard has none and stores 16.
    const QVariantMap plist = look.propertyList();
    EXPECT_EQ(plist.size(), 17);

    temp.defaults().setValue(QStringLiteral("recordingRestore"), plist);
    temp.defaults().sync();
    // A new reader of the same path shows the map surviving a write to disk, not just an in-memory
    // cache.
    const UserDefaults fresh(temp.path()); // as the next start reads it
    const auto stored = fresh.mapValue(QStringLiteral("recordingRestore"));
    ASSERT_TRUE(stored.has_value());
    const auto back = PresetLook::fromPropertyList(*stored);
    ASSERT_TRUE(back.has_value());
    EXPECT_EQ(*back, look);

    apply(Preset::Standard);
    EXPECT_EQ(PresetLook::capture(settings).propertyList().size(), 16) << "no right-button sound";
}

TEST(PresetLook, LenientReading)
{
    // Looks are rejected when releaseSounds is missing or not a boolean, even if other keys are
    // present.
    EXPECT_FALSE(PresetLook::fromPropertyList({}));
    EXPECT_FALSE(PresetLook::fromPropertyList({{QStringLiteral("releaseSounds"), 1}}));
    EXPECT_FALSE(PresetLook::fromPropertyList({{QStringLiteral("tone"), 0.3}}));

    // A look with only releaseSounds reads as the default look, with no sound, right-button sound
    // or volume.
    const auto minimal = PresetLook::fromPropertyList({{QStringLiteral("releaseSounds"), false}});
    ASSERT_TRUE(minimal);
    PresetLook expected;
    expected.releaseSounds = false;
    EXPECT_EQ(*minimal, expected);
    EXPECT_FALSE(minimal->sound || minimal->rightSound || minimal->volume);

    // Odd values are read leniently. A two-entry colour list gives the default colours, a diameter
    // of 300 reads as 140, an unknown sound is dropped, "custom" reads as a custom right-button
    // sound, a text volume is dropped and the text "no" reads as echo on.
    const auto odd = PresetLook::fromPropertyList({
        {QStringLiteral("releaseSounds"), true},
        {QStringLiteral("colors"), QStringList {QStringLiteral("#000000"), QStringLiteral("#111111")}},
        {QStringLiteral("diameter"), 300},
        {QStringLiteral("opacity"), 5},
        {QStringLiteral("sound"), QStringLiteral("nosuch")},
        {QStringLiteral("rightSound"), QStringLiteral("custom")},
        {QStringLiteral("volume"), QStringLiteral("0.5")},
        {QStringLiteral("echo"), QStringLiteral("no")},
    });
    ASSERT_TRUE(odd);
    EXPECT_EQ(odd->colors, expected.colors);
    EXPECT_DOUBLE_EQ(odd->diameter, 140);
    EXPECT_DOUBLE_EQ(odd->opacity, 5) << "opacity is taken as it is";
    EXPECT_FALSE(odd->sound);
    EXPECT_TRUE(odd->rightSound && odd->rightSound->isCustom());
    EXPECT_FALSE(odd->volume) << "a text is not a number";
    EXPECT_TRUE(odd->echo);

    // The colour strings are not checked as hex, so "red" is kept as it stands.
    const auto unvalidated = PresetLook::fromPropertyList({{QStringLiteral("releaseSounds"), true},
        {QStringLiteral("colors"), QStringList {QStringLiteral("red"), QStringLiteral("x"), QStringLiteral("")}}});
    ASSERT_TRUE(unvalidated);
    EXPECT_EQ(unvalidated->colors[0], QStringLiteral("red"));
}

TEST(Preset, TitlesAndTaglines)
{
    EXPECT_EQ(presetTitle(Preset::Standard), QStringLiteral("Default"));
    EXPECT_EQ(presetTagline(Preset::Subtle), QStringLiteral("A tiny thin ring"));
    EXPECT_EQ(caseName(kPresetNames, Preset::Playful), QStringLiteral("playful"));
}
