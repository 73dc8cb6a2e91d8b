// The settings store: read rules for every kind of bad stored value, write-through in the stored
// form, the change-counting rules with batches, reset, and that a start never writes anything.
#include "model/Preset.h"
#include "model/Settings.h"
#include "support/TempDefaults.h"

#include <QFile>
#include <QSettings>
#include <QSignalSpy>

#include <gtest/gtest.h>

#include <functional>

namespace {

// One read rule under test. A raw value is written under key, check inspects the Settings built
// over it, and what labels the failure trace.
struct ReadCase {
    const char *key;
    QVariant stored;
    std::function<bool(const Settings &)> check;
    const char *what;
};

} // namespace

TEST(Settings, FirstStartUsesDefaultsAndWritesNothing)
{
    // TempDefaults provides an empty, isolated store, so every getter below shows a built-in
    // default.
    TempDefaults temp;
    Settings s(temp.defaults());
    EXPECT_TRUE(s.isEnabled());
    EXPECT_EQ(s.sound().id(), QStringLiteral("crisp"));
    EXPECT_FALSE(s.rightSound().has_value());
    EXPECT_DOUBLE_EQ(s.volume(), 0.7);
    EXPECT_DOUBLE_EQ(s.rippleDiameter(), 72);
    EXPECT_TRUE(s.quietApps().isEmpty());
    EXPECT_EQ(s.hapticClicks(), HapticStrength::Off);
    EXPECT_FALSE(s.hapticScroll());
    EXPECT_EQ(s.stereo(), StereoMode::Subtle);
    EXPECT_EQ(s.leftColor(), QStringLiteral("#2F6BFF"));
    EXPECT_EQ(s.activePreset(), Preset::Standard);
    // sync flushes any pending writes. The file still being absent afterwards shows that
    // construction and the getters stored nothing.
    temp.defaults().sync();
    EXPECT_FALSE(QFile::exists(temp.path()));
}

TEST(Settings, ReadRulesFallBackClampAndNormalise)
{
    // The cases cover each kind of bad input: legacy names, out-of-range numbers, colour
    // spellings, unknown or wrong-case ids and unparsable text. For example, rippleDiameter 200
    // clamps to 140 and 5 to 12. trackpadPoints clamps 10 to 30 and 500 to 150, but -5, inf and
    // nan fall back to 70 instead. scrollEvery 4 and 0 read as 1, while 3 stays 3.
    const ReadCase cases[] = {
        {"rippleSize", "large", [](const Settings &s) { return s.rippleDiameter() == 96; }, "large -> 96"},
        {"rippleSize", "small", [](const Settings &s) { return s.rippleDiameter() == 56; }, "small -> 56"},
        {"rippleSize", "medium", [](const Settings &s) { return s.rippleDiameter() == 72; }, "medium -> 72"},
        {"rippleDiameter", 200, [](const Settings &s) { return s.rippleDiameter() == 140; }, "200 -> 140"},
        {"rippleDiameter", 5, [](const Settings &s) { return s.rippleDiameter() == 12; }, "5 -> 12"},
        {"rippleColorLeft", " 2f6bff", [](const Settings &s) { return s.leftColor() == "#2F6BFF"; }, "normalised"},
        {"rippleColorRight", "ff7a4", [](const Settings &s) { return s.rightColor() == "#FF7A45"; }, "5 digits"},
        {"rippleColorRight", "#FF7A45AA", [](const Settings &s) { return s.rightColor() == "#FF7A45"; }, "8 digits"},
        {"rippleColorOther", "+D4F53C", [](const Settings &s) { return s.otherColor() == "#D4F53C"; }, "sign"},
        {"rippleColorOther", "#12345Z", [](const Settings &s) { return s.otherColor() == "#D4F53C"; }, "not hex"},
        {"rippleColorOther", "#123abc", [](const Settings &s) { return s.otherColor() == "#123ABC"; }, "lower case"},
        {"profile", "nosuch", [](const Settings &s) { return s.sound().id() == "crisp"; }, "unknown profile"},
        {"profile", "custom", [](const Settings &s) { return s.sound().isCustom(); }, "custom profile"},
        {"profile", "Blitz", [](const Settings &s) { return s.sound().id() == "crisp"; }, "ids are case-sensitive"},
        {"rightProfile", "", [](const Settings &s) { return !s.rightSound(); }, "empty right"},
        {"rightProfile", "nosuch", [](const Settings &s) { return !s.rightSound(); }, "unknown right"},
        {"rightProfile", "custom", [](const Settings &s) { return s.rightSound() && s.rightSound()->isCustom(); },
            "custom right"},
        {"rightProfile", "pop", [](const Settings &s) { return s.rightSound() && s.rightSound()->id() == "pop"; },
            "right pop"},
        {"scrollEvery", 4, [](const Settings &s) { return s.scrollEvery() == 1; }, "every 4"},
        {"scrollEvery", 0, [](const Settings &s) { return s.scrollEvery() == 1; }, "every 0"},
        {"scrollEvery", 3, [](const Settings &s) { return s.scrollEvery() == 3; }, "every 3"},
        {"trackpadPoints", -5, [](const Settings &s) { return s.trackpadPoints() == 70; }, "points -5"},
        {"trackpadPoints", 10, [](const Settings &s) { return s.trackpadPoints() == 30; }, "points 10"},
        {"trackpadPoints", 500, [](const Settings &s) { return s.trackpadPoints() == 150; }, "points 500"},
        {"trackpadPoints", "inf", [](const Settings &s) { return s.trackpadPoints() == 70; }, "points inf"},
        {"trackpadPoints", "nan", [](const Settings &s) { return s.trackpadPoints() == 70; }, "points nan"},
        {"rippleOpacity", 0, [](const Settings &s) { return s.rippleOpacity() == 0.3; }, "opacity 0"},
        {"tone", -3, [](const Settings &s) { return s.tone() == -1; }, "tone -3"},
        {"volume", 1.5, [](const Settings &s) { return s.volume() == 1; }, "volume 1.5"},
        {"volume", "loud", [](const Settings &s) { return s.volume() == 0; }, "volume not a number reads 0"},
        {"volume", "nan", [](const Settings &s) { return s.volume() == 0.7; }, "volume nan -> default"},
        {"scrollSound", "ratchet", [](const Settings &s) { return s.scrollSound().id() == "ratchet"; }, "style"},
        {"scrollSound", "Ratchet", [](const Settings &s) { return s.scrollSound().isMatch(); }, "bad style"},
        {"rippleStyle", "square", [](const Settings &s) { return s.rippleStyle() == Settings::RippleStyle::Ring; },
            "bad style"},
        {"rippleStyle", "doubleRing",
            [](const Settings &s) { return s.rippleStyle() == Settings::RippleStyle::DoubleRing; }, "doubleRing"},
        {"rippleSpeed", "fast", [](const Settings &s) { return s.rippleSpeed() == Settings::RippleSpeed::Normal; },
            "bad speed"},
        {"rippleThickness", "bold",
            [](const Settings &s) { return s.rippleThickness() == Settings::RippleThickness::Bold; }, "bold"},
        {"stereo", "mono", [](const Settings &s) { return s.stereo() == StereoMode::Subtle; }, "bad stereo"},
        {"stereo", "wide", [](const Settings &s) { return s.stereo() == StereoMode::Wide; }, "wide"},
        {"dragStyle", "Hum", [](const Settings &s) { return s.dragStyle() == DragStyle::Off; }, "bad drag"},
        {"toggleShortcut", "controlOptionC",
            [](const Settings &s) { return s.toggleShortcut() == HotKeyChoice::ControlOptionC; }, "shortcut"},
        {"toggleShortcut", "F13", [](const Settings &s) { return s.toggleShortcut() == HotKeyChoice::None; },
            "bad shortcut"},
        {"hapticClicks", "firm", [](const Settings &s) { return s.hapticClicks() == HapticStrength::Firm; }, "firm"},
        {"hapticClicks", "Firm", [](const Settings &s) { return s.hapticClicks() == HapticStrength::Off; },
            "bad strength"},
        {"enabled", "false", [](const Settings &s) { return !s.isEnabled(); }, "enabled false"},
        {"enabled", "maybe", [](const Settings &s) { return !s.isEnabled(); }, "enabled garbage reads false"},
        {"quietApps", "[{\"bundleID\":\"org.gimp.GIMP\",\"name\":\"GIMP\",\"mute\":\"sounds\"}]",
            [](const Settings &s) {
                // A well-formed entry with a known mute word parses. The next three cases show
                // that an unknown mute, a missing name or broken JSON leaves the list empty.
                return s.quietApps().size() == 1 && s.quietApps()[0].mute == QuietApp::Mute::Sounds;
            },
            "quiet apps"},
        {"quietApps", "[{\"bundleID\":\"a\",\"name\":\"A\",\"mute\":\"loud\"}]",
            [](const Settings &s) { return s.quietApps().isEmpty(); }, "bad mute"},
        {"quietApps", "[{\"bundleID\":\"a\",\"name\":\"A\"}]", [](const Settings &s) { return s.quietApps().isEmpty(); },
            "missing key"},
        {"quietApps", "{not json", [](const Settings &s) { return s.quietApps().isEmpty(); }, "broken JSON"},
    };
    for (const ReadCase &c : cases) {
        SCOPED_TRACE(c.what);
        // Each case gets its own fresh store, so no key written by an earlier case can affect this
        // one.
        TempDefaults temp;
        temp.writeRaw(QLatin1String(c.key), c.stored);
        Settings s(temp.defaults());
        EXPECT_TRUE(c.check(s));
        // Reading never rewrites what the user stored.
        EXPECT_EQ(temp.readRaw(QLatin1String(c.key)).toString(), c.stored.toString());
    }
}

// rippleSize is a legacy key. When rippleDiameter is also stored, the diameter wins (30, not
// large's 96), and setting the diameter leaves rippleSize as it was.
TEST(Settings, RippleSizeIsOnlyReadAndDiameterTakesOver)
{
    TempDefaults temp;
    temp.writeRaw(QStringLiteral("rippleSize"), QStringLiteral("large"));
    temp.writeRaw(QStringLiteral("rippleDiameter"), 30);
    {
        Settings s(temp.defaults());
        EXPECT_DOUBLE_EQ(s.rippleDiameter(), 30);
        // The inner scope ends s's life, so the second Settings reads the value from the store
        // through reopen() and not from the first object.
        s.setRippleDiameter(80);
    }
    Settings again(temp.reopen());
    EXPECT_DOUBLE_EQ(again.rippleDiameter(), 80);
    EXPECT_EQ(temp.readRaw(QStringLiteral("rippleSize")).toString(), QStringLiteral("large"));
}

// Setters write the stored form as given and do no clamping or normalising. The cleanup happens
// only on the next read, so a reopened store reads 1.7 as 1.0 and #abcdef as #ABCDEF, while s
// itself still reports the raw values.
TEST(Settings, AssignmentsWriteTheStoredForm)
{
    TempDefaults temp;
    Settings s(temp.defaults());
    s.setSound(SoundChoice::builtin(SoundProfile::ID::Blitz));
    s.setRightSound(std::nullopt);
    s.setRippleStyle(Settings::RippleStyle::DoubleRing);
    s.setScrollSound(ScrollSound::style(ScrollStyle::Zipper));
    s.setScrollEvery(2);
    s.setToggleShortcut(HotKeyChoice::OptionShiftCommandC);
    s.setQuietApps({QuietApp {QStringLiteral("org.gimp.GIMP"), QStringLiteral("GIMP"), QuietApp::Mute::Ripples}});
    s.setVolume(1.7); // not clamped on the way in
    s.setLeftColor(QStringLiteral("#abcdef")); // nor normalised

    EXPECT_EQ(temp.readRaw(QStringLiteral("profile")).toString(), QStringLiteral("blitz"));
    // Clearing the right sound stores an empty string instead of removing the key; the next line
    // checks that the value exists.
    EXPECT_EQ(temp.readRaw(QStringLiteral("rightProfile")).toString(), QString());
    EXPECT_TRUE(temp.readRaw(QStringLiteral("rightProfile")).isValid());
    EXPECT_EQ(temp.readRaw(QStringLiteral("rippleStyle")).toString(), QStringLiteral("doubleRing"));
    EXPECT_EQ(temp.readRaw(QStringLiteral("scrollSound")).toString(), QStringLiteral("zipper"));
    EXPECT_EQ(temp.readRaw(QStringLiteral("scrollEvery")).toInt(), 2);
    EXPECT_EQ(temp.readRaw(QStringLiteral("toggleShortcut")).toString(), QStringLiteral("optionShiftCommandC"));
    // Quiet apps are stored as compact JSON, with each entry's keys in alphabetical order, not in
    // field order.
    EXPECT_EQ(temp.readRaw(QStringLiteral("quietApps")).toString(),
        QStringLiteral(R"([{"bundleID":"org.gimp.GIMP","mute":"ripples","name":"GIMP"}])"));
    EXPECT_DOUBLE_EQ(temp.readRaw(QStringLiteral("volume")).toDouble(), 1.7);
    EXPECT_DOUBLE_EQ(s.volume(), 1.7);
    EXPECT_EQ(s.leftColor(), QStringLiteral("#abcdef"));

    Settings again(temp.reopen());
    EXPECT_EQ(again.sound().id(), QStringLiteral("blitz"));
    EXPECT_EQ(again.scrollSound().id(), QStringLiteral("zipper"));
    EXPECT_EQ(again.quietApps(), s.quietApps());
    EXPECT_DOUBLE_EQ(again.volume(), 1.0);
    EXPECT_EQ(again.leftColor(), QStringLiteral("#ABCDEF"));
}

// changed fires once per setter call, even when the value is the same. Inside a batch it is held
// back and fires once when the outermost batch ends. Inner batches and empty batches fire nothing.
TEST(Settings, ChangesFireOncePerAssignmentOrOutermostBatch)
{
    TempDefaults temp;
    Settings s(temp.defaults());
    QSignalSpy spy(&s, &Settings::changed);

    s.setVolume(0.5);
    s.setVolume(0.5); // same value: still written, still reported
    EXPECT_EQ(spy.count(), 2);

    spy.clear();
    s.batch([&] {
        s.setVolume(0.5);
        s.setVolume(0.5);
        EXPECT_EQ(spy.count(), 0);
    });
    EXPECT_EQ(spy.count(), 1);

    spy.clear();
    s.batch([&] {
        s.setTone(0.2);
        s.batch([&] { s.setVariation(0.1); });
        EXPECT_EQ(spy.count(), 0) << "an inner batch ends without firing";
        s.setTone(0.3);
    });
    EXPECT_EQ(spy.count(), 1);

    spy.clear();
    s.batch([] { });
    s.batch([&] { s.batch([] { }); });
    EXPECT_EQ(spy.count(), 0);
}

// Reset keeps the master switch, the menu-bar count, both haptic settings and seasonal looks.
// Everything else goes back to its default, and the whole reset reports a single changed signal.
TEST(Settings, ResetKeepsMasterSwitchCountHapticsAndSeasons)
{
    TempDefaults temp;
    Settings s(temp.defaults());
    s.setEnabled(false);
    s.setShowMenuBarCount(true);
    s.setHapticClicks(HapticStrength::Medium);
    s.setHapticScroll(true);
    s.setSeasonalLooks(false);
    s.setVolume(0.2);
    s.setRightSound(SoundChoice::builtin(SoundProfile::ID::Pop));
    s.setRippleStyle(Settings::RippleStyle::Dot);
    s.setQuietApps({QuietApp {QStringLiteral("a"), QStringLiteral("A"), QuietApp::Mute::Everything}});
    s.setDragStyle(DragStyle::Hum);
    s.setScrollEvery(3);

    QSignalSpy spy(&s, &Settings::changed);
    s.resetToDefaults();
    EXPECT_EQ(spy.count(), 1);
    EXPECT_FALSE(s.isEnabled());
    EXPECT_TRUE(s.showMenuBarCount());
    EXPECT_EQ(s.hapticClicks(), HapticStrength::Medium);
    EXPECT_TRUE(s.hapticScroll());
    EXPECT_FALSE(s.seasonalLooks());
    EXPECT_DOUBLE_EQ(s.volume(), 0.7);
    EXPECT_FALSE(s.rightSound());
    EXPECT_EQ(s.rippleStyle(), Settings::RippleStyle::Ring);
    EXPECT_TRUE(s.quietApps().isEmpty());
    EXPECT_EQ(s.dragStyle(), DragStyle::Off);
    EXPECT_EQ(s.scrollEvery(), 1);
    EXPECT_EQ(s.activePreset(), Preset::Standard);
}

// After a reset the store should hold only keys that the reset keeps and that differ from their
// defaults. Here that is enabled=false and seasonalLooks=false. showMenuBarCount is kept but holds
// its default, tone was set back to 0 explicitly, and the two legacy keys hold old values; all of
// these must be gone.
TEST(Settings, ResetLeavesNoKeyThatHoldsItsDefault)
{
    TempDefaults temp;
    temp.writeRaw(QStringLiteral("rippleSize"), QStringLiteral("large")); // an older version's setting
    temp.writeRaw(QStringLiteral("stereo"), QStringLiteral("subtle")); // a default written by an older version
    Settings s(temp.reopen());
    s.setEnabled(false);
    s.setSeasonalLooks(false);
    s.setVolume(0.2);
    s.setTone(0.3);
    s.setTone(0); // the default, written as a value
    s.setRightSound(SoundChoice::builtin(SoundProfile::ID::Pop));
    s.setRippleDiameter(30);
    s.setLeftColor(QStringLiteral("#000000"));
    s.setQuietApps({QuietApp {QStringLiteral("a"), QStringLiteral("A"), QuietApp::Mute::Everything}});
    s.setToggleShortcut(HotKeyChoice::ControlOptionC);
    s.setScrollEvery(3);
    s.setShowMenuBarCount(false); // kept by the reset, but holding its default

    s.resetToDefaults();
    temp.defaults().sync();
    // The file is read through a separate QSettings in INI format, so the keys listed are the ones
    // on disk after sync.
    QSettings file(temp.path(), QSettings::IniFormat);
    QStringList keys = file.allKeys();
    keys.sort();
    EXPECT_EQ(keys, (QStringList {QStringLiteral("enabled"), QStringLiteral("seasonalLooks")}))
        << "only the values the reset keeps and that differ from their defaults";
    Settings reopened(temp.reopen());
    // With rippleSize removed, the diameter reads its 72 default instead of large's 96.
    EXPECT_DOUBLE_EQ(reopened.rippleDiameter(), 72) << "the older size no longer decides";
    EXPECT_DOUBLE_EQ(reopened.volume(), 0.7);
    EXPECT_FALSE(reopened.rightSound());
    EXPECT_TRUE(reopened.quietApps().isEmpty());
    EXPECT_FALSE(reopened.isEnabled());
    EXPECT_EQ(reopened.activePreset(), Preset::Standard);
}

TEST(Settings, SoundAndColourPerButton)
{
    TempDefaults temp;
    Settings s(temp.defaults());
    // With no right sound set, the right button falls back to the main sound.
    EXPECT_EQ(s.sound(Button::Right).id(), QStringLiteral("crisp"));
    s.setRightSound(SoundChoice::builtin(SoundProfile::ID::Pop));
    EXPECT_EQ(s.sound(Button::Right).id(), QStringLiteral("pop"));
    EXPECT_EQ(s.sound(Button::Other).id(), QStringLiteral("crisp"));
    EXPECT_EQ(s.sound(Button::Left).id(), QStringLiteral("crisp"));

    s.setRightColor(QStringLiteral("#000000"));
    s.setOtherColor(QStringLiteral("not a colour"));
    // rippleColor parses the stored hex into components, with alpha 1. An unparsable other colour
    // falls back to 0x2F6BFF, the left default from the first test, while otherColor() still
    // returns the raw text unchanged.
    EXPECT_EQ(s.rippleColor(Button::Right), (HexColor::Rgb {0, 0, 0, 1}));
    EXPECT_EQ(s.rippleColor(Button::Other), HexColor::toRgb(0x2F6BFF));
    EXPECT_EQ(s.otherColor(), QStringLiteral("not a colour"));
}

// The file is written by hand with values that Qt cannot decode or that have the wrong type, plus
// lines that are not key=value. Each key must fall back on its own, and the file must come through
// byte for byte unchanged.
TEST(Settings, GarbageFileStartsWithFallbacksAndIsLeftAlone)
{
    TempDefaults temp;
    {
        QFile file(temp.path());
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("[General]\n"
                   "enabled=@Variant(\\0\\0\\0\\x7f\\0\\0\\0\\x12garbage)\n"
                   "volume=@ByteArray(\\xff\\xfe)\n"
                   "profile=@Rect(1 2 3 4)\n"
                   "quietApps=[{\"bundleID\": 5}]\n"
                   "scrollEvery=three\n"
                   "rippleDiameter=\n"
                   "tone=\"0.4\"\n"
                   "this line is not a key\n"
                   "\x01\x02\x03=\xff\n");
    }
    // The exact bytes are captured before any Settings reads the file. reopen() then makes the
    // store read this hand-written file.
    const QByteArray before = QFile(temp.path()).exists() ? temp.fileText() : QByteArray();
    temp.reopen();
    Settings s(temp.defaults());
    EXPECT_EQ(s.sound().id(), QStringLiteral("crisp"));
    EXPECT_TRUE(s.quietApps().isEmpty());
    EXPECT_EQ(s.scrollEvery(), 1);
    // The quoted "0.4" still reads as a number. The byte-array volume reads as 0 under the same
    // not-a-number rule as "loud".
    EXPECT_DOUBLE_EQ(s.rippleDiameter(), 12); // an empty value is a value: it reads as 0, clamped
    EXPECT_DOUBLE_EQ(s.tone(), 0.4);
    EXPECT_DOUBLE_EQ(s.volume(), 0);
    temp.defaults().sync();
    // After sync the file is byte-identical, so the broken values were neither repaired nor
    // removed.
    EXPECT_EQ(temp.fileText(), before);
}
