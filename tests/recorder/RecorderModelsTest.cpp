// The models of the recorder's floating views: the bar's tiles, texts and Record state for each combination of
// mode, area, computer audio and microphone (titles cut by what a reader counts as characters), the pill's
// clock over whole seconds of the recording, and the elapsed-time text.
#include "base/Scheduler.h"
#include "recorder/PillModel.h"
#include "recorder/RecorderBarModel.h"
#include "recorder/ScreenRecorder.h"

#include <QSignalSpy>

#include <gtest/gtest.h>

#include <limits>

using Mode = RecorderBarModel::Mode;
using Tile = RecorderBarModel::Tile;

TEST(RecorderBarModel, ANewModel)
{
    RecorderBarModel model;
    EXPECT_TRUE(model.fullScreenTile().selected);
    EXPECT_FALSE(model.areaTile().selected);
    EXPECT_EQ(model.microphoneTile(),
        (Tile {QStringLiteral("mic.slash.fill"), QStringLiteral("No Mic"), true, false,
            QStringLiteral("Add your voice from a microphone")}));
    EXPECT_EQ(model.systemAudioTile().symbol, QStringLiteral("speaker.wave.2.fill"));
    EXPECT_TRUE(model.systemAudioTile().selected);
    EXPECT_FALSE(model.systemAudioTile().dimmed);
    EXPECT_EQ(model.systemAudioTile().title, QStringLiteral("Computer Audio"));
    EXPECT_TRUE(model.canRecord());
    EXPECT_EQ(model.recordHelp(), QStringLiteral("Start recording (after 3, 2, 1)"));
}

// Switching to area mode leaves Record off until an area exists. setMode and the first
// setHasArea(true) each emit changed, and repeating the same value emits nothing, so the spy
// counts exactly 2.
TEST(RecorderBarModel, AreaModeNeedsAnArea)
{
    RecorderBarModel model;
    QSignalSpy changes(&model, &RecorderBarModel::changed);
    model.setMode(Mode::Area);
    EXPECT_FALSE(model.canRecord());
    EXPECT_EQ(model.recordHelp(), QStringLiteral("Drag out an area first"));
    EXPECT_TRUE(model.areaTile().selected);
    EXPECT_FALSE(model.fullScreenTile().selected);
    model.setHasArea(true);
    EXPECT_TRUE(model.canRecord());
    model.setHasArea(true); // no change, no signal
    EXPECT_EQ(changes.count(), 2);
}

// Turning computer audio off changes the symbol and the help but keeps the title. Turning it back
// on gives a tile equal to the one taken before.
TEST(RecorderBarModel, ComputerAudioTileFollowsTheSwitch)
{
    RecorderBarModel model;
    const Tile on = model.systemAudioTile();
    model.setSystemAudio(false);
    EXPECT_EQ(model.systemAudioTile(),
        (Tile {QStringLiteral("speaker.slash.fill"), QStringLiteral("Computer Audio"), true, false,
            QStringLiteral("Not recording computer audio, so no click sounds. Click to turn it on.")}));
    model.setSystemAudio(true);
    EXPECT_EQ(model.systemAudioTile(), on);
    EXPECT_EQ(on.help,
        QStringLiteral(
            "Recording Zinnet's clicks and everything else your computer plays. Click to record no computer audio."));
}

TEST(RecorderBarModel, MicrophoneTitles)
{
    struct Case
    {
        QString name, title;
    };
    // A trailing " Microphone" is dropped, even when it appears twice ("Built-in Microphone
    // Microphone" becomes "Built-in"). A name still longer than twelve characters keeps eleven and
    // gains an ellipsis: "Thirteen char" (13) becomes "Thirteen ch" plus the ellipsis. A
    // twelve-character name such as "Twelve chars" stays whole.
    const Case cases[] = {
        {QStringLiteral("ModelName11 Microphone"), QStringLiteral("ModelName11")},
        {QStringLiteral("Twenty-one characters"), QStringLiteral("Twenty-one ") + QChar(0x2026)},
        {QStringLiteral("Twelve chars Microphone"), QStringLiteral("Twelve chars")},
        {QStringLiteral("Thirteen char"), QStringLiteral("Thirteen ch") + QChar(0x2026)},
        {QStringLiteral("Built-in Microphone Microphone"), QStringLiteral("Built-in")},
        // Accented letters written as two code points count once; they are never split.
        {QStringLiteral("Mice\u0301 Mice\u0301 Mice\u0301"), QStringLiteral("Mice\u0301 Mice\u0301 M") + QChar(0x2026)},
        {QStringLiteral("Mice\u0301 Mice\u0301 Mi"), QStringLiteral("Mice\u0301 Mice\u0301 Mi")},
        {QString(), QString()},
    };
    for (const Case &c : cases) {
        // The trace names the failing input, since every case runs in the same test.
        SCOPED_TRACE(c.name.toStdString());
        EXPECT_EQ(RecorderBarModel::microphoneTitle(c.name), c.title);
    }
    // A name that is present but empty stays empty, while no name at all gives "No Mic".
    EXPECT_EQ(RecorderBarModel::microphoneTitle(std::nullopt), QStringLiteral("No Mic"));
}

TEST(RecorderBarModel, ChosenMicrophone)
{
    RecorderBarModel model;
    model.setMicrophones({{QStringLiteral("usb-1"), QStringLiteral("ModelName11 Microphone")},
        {QStringLiteral("usb-2"), QStringLiteral("Desk")}});
    model.setMicrophoneID(QStringLiteral("usb-1"));
    // The title is the shortened name, while the help quotes the full name.
    EXPECT_EQ(model.microphoneTile(),
        (Tile {QStringLiteral("mic.fill"), QStringLiteral("ModelName11"), false, true,
            QStringLiteral("Recording your voice from ModelName11 Microphone")}));

    // An id that is not in the list: chosen, but nameless.
    model.setMicrophoneID(QStringLiteral("gone"));
    EXPECT_EQ(model.microphoneTile(),
        (Tile {QStringLiteral("mic.fill"), QStringLiteral("No Mic"), false, true,
            QStringLiteral("Add your voice from a microphone")}));
    // An unknown id still shows the microphone as chosen, but microphoneName finds nothing.
    EXPECT_EQ(model.microphoneName(), std::nullopt);
}

TEST(RecorderBarModel, ModesAreStoredByCaseName)
{
    // Modes are stored by their case names, and the lookup is case-sensitive, so "Area" finds
    // nothing.
    EXPECT_EQ(caseName(kRecorderModeNames, Mode::FullScreen), QStringLiteral("fullScreen"));
    EXPECT_EQ(caseFromName(kRecorderModeNames, u"area"), Mode::Area);
    EXPECT_EQ(caseFromName(kRecorderModeNames, u"Area"), std::nullopt);
}

TEST(ScreenRecorder, ElapsedText)
{
    struct Case
    {
        double seconds;
        const char *text;
    };
    // Seconds are truncated, not rounded: 59.9 gives 0:59 and 3599.9 gives 59:59. Hours appear
    // from 3600 on, so 3725 gives 1:02:05. Negative, NaN and infinite inputs give 0:00.
    const Case cases[] = {
        {0, "0:00"},
        {59.9, "0:59"},
        {61, "1:01"},
        {3599, "59:59"},
        {3599.9, "59:59"},
        {3600, "1:00:00"},
        {3725, "1:02:05"},
        {-4, "0:00"},
        {std::numeric_limits<double>::quiet_NaN(), "0:00"},
        {std::numeric_limits<double>::infinity(), "0:00"},
        {-std::numeric_limits<double>::infinity(), "0:00"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.seconds);
        EXPECT_EQ(ScreenRecorder::elapsedText(c.seconds), QString::fromLatin1(c.text));
    }
}

TEST(PillModel, CountsWholeSecondsFromTheStart)
{
    // A new model starts at the clock's current time, here 500.
    VirtualClock clock(500);
    PillModel model(clock);
    EXPECT_EQ(model.startedAt(), 500);
    model.setStartedAt(1000);
    EXPECT_EQ(model.elapsedText(999), QStringLiteral("0:00")) << "before the start";
    // Before the start, the clock shows 0:00 and asks to be refreshed at the start itself.
    EXPECT_EQ(model.nextRefresh(999), 1000);
    EXPECT_EQ(model.elapsedText(1000), QStringLiteral("0:00"));
    // After the start, each refresh falls on the next whole second counted from the start, so
    // 1001.5 waits until 1002.
    EXPECT_EQ(model.nextRefresh(1000), 1001);
    // Just under a second after the start still reads 0:00, because the seconds are truncated.
    EXPECT_EQ(model.elapsedText(1000.999), QStringLiteral("0:00"));
    EXPECT_EQ(model.elapsedText(1001), QStringLiteral("0:01"));
    EXPECT_EQ(model.nextRefresh(1001.5), 1002);
    EXPECT_EQ(model.elapsedText(1000 + 3600), QStringLiteral("1:00:00"));
}
