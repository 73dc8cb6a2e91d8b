// The global on/off shortcut on the test desktop's X server: typed combinations reach the program
// whatever the lock keys say, switching choices releases the old one at once, and a combination
// another client holds is reported as taken (and tried again when asked again).
#include "input/GlobalHotKey.h"
#include "platform/KeyGrabber.h"

#include <QProcess>
#include <QSignalSpy>
#include <QTest>

#include <gtest/gtest.h>

namespace {

void type(const QString &keys)
{
    QProcess::execute(QStringLiteral("xdotool"), {QStringLiteral("key"), keys});
}

int pressesAfterTyping(GlobalHotKey &hotKey, const QString &keys)
{
    int presses = 0;
    hotKey.onPress = [&] { ++presses; };
    type(keys);
    QTest::qWait(300); // the key events come back from the X server
    return presses;
}

} // namespace

TEST(GlobalHotKey, TypedCombinationFiresWhateverTheLocks)
{
    GlobalHotKey hotKey;
    ASSERT_EQ(hotKey.registerChoice(HotKeyChoice::ControlOptionCommandC), GlobalHotKey::Registration::Registered);
    EXPECT_EQ(pressesAfterTyping(hotKey, QStringLiteral("ctrl+alt+super+c")), 1);
    EXPECT_EQ(pressesAfterTyping(hotKey, QStringLiteral("ctrl+alt+c")), 0) << "another combination";

    type(QStringLiteral("Caps_Lock"));
    EXPECT_EQ(pressesAfterTyping(hotKey, QStringLiteral("ctrl+alt+super+c")), 1) << "with Caps Lock on";
    type(QStringLiteral("Caps_Lock"));
    type(QStringLiteral("Num_Lock"));
    EXPECT_EQ(pressesAfterTyping(hotKey, QStringLiteral("ctrl+alt+super+c")), 1) << "with Num Lock on";
    type(QStringLiteral("Num_Lock"));
}

TEST(GlobalHotKey, SwitchingReleasesTheOldCombination)
{
    GlobalHotKey hotKey;
    ASSERT_EQ(hotKey.registerChoice(HotKeyChoice::ControlOptionCommandC), GlobalHotKey::Registration::Registered);
    EXPECT_EQ(hotKey.registerChoice(HotKeyChoice::ControlOptionCommandC), GlobalHotKey::Registration::Registered);
    ASSERT_EQ(hotKey.registerChoice(HotKeyChoice::ControlOptionCommandK), GlobalHotKey::Registration::Registered);
    EXPECT_EQ(pressesAfterTyping(hotKey, QStringLiteral("ctrl+alt+super+c")), 0);
    EXPECT_EQ(pressesAfterTyping(hotKey, QStringLiteral("ctrl+alt+super+k")), 1);
    EXPECT_EQ(hotKey.registerChoice(HotKeyChoice::None), GlobalHotKey::Registration::Registered);
    EXPECT_FALSE(hotKey.isRegistered());
    EXPECT_EQ(pressesAfterTyping(hotKey, QStringLiteral("ctrl+alt+super+k")), 0);
}

TEST(GlobalHotKey, ACombinationHeldElsewhereIsTakenUntilFreed)
{
    KeyGrabber other; // another X client
    ASSERT_EQ(other.grab('C', KeyGrabber::Alt | KeyGrabber::Shift | KeyGrabber::Super), KeyGrabber::Result::Grabbed);

    GlobalHotKey hotKey;
    EXPECT_EQ(hotKey.registerChoice(HotKeyChoice::OptionShiftCommandC), GlobalHotKey::Registration::Taken);
    EXPECT_EQ(hotKey.current(), HotKeyChoice::OptionShiftCommandC);
    EXPECT_FALSE(hotKey.isRegistered());

    other.release();
    EXPECT_EQ(hotKey.registerChoice(HotKeyChoice::OptionShiftCommandC), GlobalHotKey::Registration::Registered)
        << "asked again, a freed combination is picked up";
    EXPECT_EQ(pressesAfterTyping(hotKey, QStringLiteral("alt+shift+super+c")), 1);
}
