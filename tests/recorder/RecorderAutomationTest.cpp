// The recording look's automation over temporary settings, a virtual scheduler and a made-up list of running
// programs: every row of its decision (switching on, staying, switching back, a look the user picked while
// recording, a stored look that doesn't decode, no settings), the start after a crash mid-recording, which
// recorder counts (front-only rows, names the kernel cuts short), and when the periodic look runs.
// Real processes and windows: RecorderAutomationDesktopTest.
#include "recorder/RecorderAutomation.h"

#include "base/Scheduler.h"
#include "model/Preset.h"
#include "model/Settings.h"
#include "support/LogCapture.h"
#include "support/TempDefaults.h"

#include <QSignalSpy>

#include <gtest/gtest.h>

#include <memory>

namespace {

// The recorder's display name from the table fills %1, and log.count matches the whole line, so
// kOnLine.arg("OBS") has to equal "zinnet[recording] info: OBS is recording: Recording preset on"
// exactly.
const QString kOnLine = QStringLiteral("zinnet[recording] info: %1 is recording: Recording preset on");
// Matched exactly as well; the tests expect it once for each switch back, even when the user's own
// choice is kept.
const QString kOffLine = QStringLiteral("zinnet[recording] info: No recorder any more: previous look restored");

// The automation reads the made-up running commands and front application through lambdas over
// this fixture. A test changes `running` or `front`, then calls evaluate or runNextTurn.
class RecorderAutomationTest : public ::testing::Test
{
protected:
    RecorderAutomationTest()
    {
        // The lambdas capture this and read the members on each call, so a later assignment to
        // `running` reaches the next evaluation without installing anything again.
        automation.runningCommands = [this] { return running; };
        automation.frontAppID = [this] { return front; };
        // A look of the user's own, unlike every preset.
        settings->batch([this] {
            settings->setRippleDiameter(90);
            settings->setTone(0.3);
            settings->setLeftColor(QStringLiteral("#112233"));
        });
        // Taken after the batch, this is the look that every switch back must give again, compared
        // as a whole with PresetLook::capture.
        userLook = PresetLook::capture(*settings);
    }

    bool switched() { return temp.defaults().hasValue(QStringLiteral("recordingRestore")); }
    // Runs what is due on the virtual scheduler. Tests call it where a change is answered on the
    // next turn, such as after setRecordingPresetAuto.
    void runNextTurn() { scheduler.runDue(); }

    TempDefaults temp;
    // Declared after temp because it is built over temp.defaults(). It is a unique_ptr so that
    // WithoutSettingsNothingHappens can destroy it while the automation lives on.
    std::unique_ptr<Settings> settings = std::make_unique<Settings>(temp.defaults());
    VirtualScheduler scheduler;
    // Built over the virtual scheduler above, so all of its timed work runs only when a test
    // advances or runs that scheduler.
    RecorderAutomation automation {scheduler};
    QSet<QString> running;
    // nullopt means no application is in front, which suits every row that is not front-only.
    std::optional<QString> front;
    PresetLook userLook;
    LogCapture log;
};

} // namespace

TEST_F(RecorderAutomationTest, SwitchesOnOnceAndBackWhenTheRecorderEnds)
{
    settings->setRecordingPresetAuto(true);
    running = {QStringLiteral("bash"), QStringLiteral("obs")};
    // The spy is made before start, so its count holds only what the automation itself changes.
    QSignalSpy changes(settings.get(), &Settings::changed);
    automation.start();

    EXPECT_EQ(changes.count(), 1) << "the recording look arrives in one change";
    EXPECT_EQ(settings->activePreset(), Preset::Recording);
    ASSERT_TRUE(switched());
    // The stored map decodes back to the look from before the switch, not to the recording preset.
    EXPECT_EQ(PresetLook::fromPropertyList(*temp.defaults().mapValue(QStringLiteral("recordingRestore"))), userLook);
    EXPECT_EQ(log.count(kOnLine.arg(QStringLiteral("OBS"))), 1);

    // A recorder and a waiting look: nothing more happens.
    automation.setZinnetRecording(true);
    // OBS still runs and Zinnet now records too: an evaluation changes nothing and logs no second
    // line.
    automation.evaluate();
    EXPECT_EQ(changes.count(), 1);
    EXPECT_EQ(log.countStartingWith(QStringLiteral("zinnet[recording]")), 1);

    // Both must stop, in either order, before the look comes back.
    running.clear();
    // OBS has gone but Zinnet's own recording keeps the look on.
    automation.evaluate();
    EXPECT_TRUE(switched()) << "Zinnet still records";
    // The last recorder to stop brings the look back at once, without a turn, which gives the
    // second change.
    automation.setZinnetRecording(false);
    EXPECT_FALSE(switched());
    EXPECT_EQ(changes.count(), 2);
    EXPECT_EQ(PresetLook::capture(*settings), userLook);
    EXPECT_EQ(log.count(kOffLine), 1);
}

// The setting is left at its default, off, so OBS alone does not switch anything.
TEST_F(RecorderAutomationTest, ZinnetsOwnRecordingCountsWhateverTheSettingSays)
{
    automation.start();
    running = {QStringLiteral("obs")};
    automation.evaluate();
    EXPECT_FALSE(switched()) << "outside recorders count only while the setting is on";

    // Zinnet's own recording switches at once, during the call, even with the setting off.
    automation.setZinnetRecording(true);
    EXPECT_TRUE(switched());
    EXPECT_EQ(log.count(kOnLine.arg(QStringLiteral("Zinnet"))), 1);
    settings->setRecordingPresetAuto(true);
    // The turn lets the automation answer the setting, so OBS now counts and keeps the look on
    // after Zinnet stops.
    runNextTurn();
    automation.setZinnetRecording(false);
    EXPECT_TRUE(switched()) << "OBS still records";
    running.clear();
    automation.evaluate();
    EXPECT_FALSE(switched());
    EXPECT_EQ(PresetLook::capture(*settings), userLook);
}

TEST_F(RecorderAutomationTest, AChoiceMadeWhileRecordingStays)
{
    automation.start();
    automation.setZinnetRecording(true);
    // The user picks Playful while the recording look is on.
    settings->batch([this] { presetLook(Preset::Playful).apply(*settings); });
    automation.setZinnetRecording(false);
    // The user's pick stays: the stored look is dropped instead of applied, yet the off line is
    // still logged.
    EXPECT_EQ(settings->activePreset(), Preset::Playful);
    EXPECT_FALSE(switched());
    EXPECT_EQ(log.count(kOffLine), 1) << "the line is logged even though the look stayed";
}

TEST_F(RecorderAutomationTest, AStoredLookThatDoesNotDecodeCountsAsNone)
{
    const QVariantMap broken {{QStringLiteral("rippleDiameter"), 40.0}}; // no "releaseSounds"
    temp.defaults().setValue(QStringLiteral("recordingRestore"), broken);
    // Nobody records, so the undecodable entry is neither applied nor removed, and nothing is
    // logged.
    automation.start();
    EXPECT_EQ(temp.defaults().mapValue(QStringLiteral("recordingRestore")), broken) << "nobody records: untouched";
    EXPECT_EQ(PresetLook::capture(*settings), userLook);
    EXPECT_EQ(log.countStartingWith(QStringLiteral("zinnet[recording]")), 0);

    // Once something records, the entry that could not be decoded is overwritten with the look as
    // it is now.
    automation.setZinnetRecording(true);
    EXPECT_EQ(PresetLook::fromPropertyList(*temp.defaults().mapValue(QStringLiteral("recordingRestore"))), userLook)
        << "replaced by the current look";
    EXPECT_EQ(settings->activePreset(), Preset::Recording);
}

TEST_F(RecorderAutomationTest, AStartAfterACrashPutsTheOldLookBack)
{
    // This is the state a run leaves when it ends mid-recording: a stored look plus the recording
    // preset still applied.
    temp.defaults().setValue(QStringLiteral("recordingRestore"), userLook.propertyList());
    settings->batch([this] { presetLook(Preset::Recording).apply(*settings); });
    // With nobody recording, start restores the stored look at once and clears the key.
    automation.start();
    EXPECT_EQ(PresetLook::capture(*settings), userLook);
    EXPECT_FALSE(switched());
    EXPECT_EQ(log.count(kOffLine), 1);
}

TEST_F(RecorderAutomationTest, WithoutSettingsNothingHappens)
{
    // With the Settings object gone before start, even Zinnet's own recording must switch nothing
    // and schedule nothing.
    settings.reset();
    automation.start();
    automation.setZinnetRecording(true);
    EXPECT_FALSE(switched());
    EXPECT_FALSE(automation.isLooking());
    EXPECT_EQ(scheduler.pendingCount(), 0u);
}

TEST_F(RecorderAutomationTest, LooksEveryTwoSecondsOnlyWhileTheSettingIsOn)
{
    automation.start();
    automation.start(); // a second start adds nothing
    EXPECT_EQ(scheduler.pendingCount(), 0u) << "an idle program stays idle";

    QSignalSpy changes(settings.get(), &Settings::changed);
    running = {QStringLiteral("peek")};
    settings->setRecordingPresetAuto(true);
    EXPECT_FALSE(switched()) << "the change is answered on the next turn";
    EXPECT_EQ(scheduler.pendingCount(), 2u) << "one evaluation and one periodic look";
    runNextTurn();
    EXPECT_TRUE(switched());
    EXPECT_EQ(log.count(kOnLine.arg(QStringLiteral("Peek"))), 1);
    // One change comes from the setting itself and one from the switch to the recording look.
    EXPECT_EQ(changes.count(), 2) << "the setting and the look";

    running.clear();
    // Just short of the next periodic look, so clearing `running` has no effect yet. Another 0.02
    // crosses it and the look comes back.
    scheduler.advance(RecorderAutomation::kLookInterval - 0.01);
    EXPECT_TRUE(switched());
    scheduler.advance(0.02);
    EXPECT_FALSE(switched());
    running = {QStringLiteral("kazam")};
    // One full interval later, the next look finds kazam and switches again.
    scheduler.advance(RecorderAutomation::kLookInterval);
    EXPECT_TRUE(switched());
    EXPECT_TRUE(automation.isLooking());

    // Turning the setting off while a recorder runs puts the look back and stops looking.
    settings->setRecordingPresetAuto(false);
    // Looking stops during the call, but putting the look back waits for the next turn.
    EXPECT_FALSE(automation.isLooking());
    runNextTurn();
    EXPECT_FALSE(switched());
    EXPECT_EQ(PresetLook::capture(*settings), userLook);
    EXPECT_EQ(scheduler.pendingCount(), 0u);
}

TEST(RecorderAutomationRecorders, WhichRecorderCounts)
{
    using Recorder = RecorderAutomation::Recorder;
    // The front-only row comes first, which the "table's order decides" case relies on.
    const QList<Recorder> table {
        {QStringLiteral("org.example.Front"), QStringLiteral("Front"), true, {QStringLiteral("front")}},
        {QStringLiteral("com.obsproject.Studio"), QStringLiteral("OBS"), false, {QStringLiteral("obs")}},
        {QStringLiteral("simplescreenrecorder"), QStringLiteral("SimpleScreenRecorder"), false,
            {QStringLiteral("simplescreenrecorder")}},
    };
    struct Case
    {
        const char *what;
        QSet<QString> running;
        std::optional<QString> front;
        QString expected; // empty: none
    };
    // "simplescreenrec" is the first 15 characters of "simplescreenrecorder", the most the kernel
    // keeps as a process's comm. The cases expect the cut form to match and the full name not to.
    const Case cases[] = {
        {"nothing runs", {}, std::nullopt, {}},
        {"a front-only recorder that merely runs", {QStringLiteral("front")}, std::nullopt, {}},
        {"a front-only recorder in front", {}, QStringLiteral("org.example.Front"), QStringLiteral("Front")},
        {"another application in front", {QStringLiteral("bash")}, QStringLiteral("org.example.Other"), {}},
        {"a recorder that runs, whatever is in front", {QStringLiteral("obs")}, QStringLiteral("com.obsproject.Studio"),
            QStringLiteral("OBS")},
        {"a name the kernel cuts short", {QStringLiteral("simplescreenrec")}, std::nullopt,
            QStringLiteral("SimpleScreenRecorder")},
        {"the uncut name never shows in comm", {QStringLiteral("simplescreenrecorder")}, std::nullopt, {}},
        {"the table's order decides", {QStringLiteral("simplescreenrec"), QStringLiteral("obs")},
            QStringLiteral("org.example.Front"), QStringLiteral("Front")},
        {"names are exact", {QStringLiteral("obs-ffmpeg-mux"), QStringLiteral("OBS")}, std::nullopt, {}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        const std::optional<Recorder> recorder = RecorderAutomation::currentRecorder(table, c.running, c.front);
        // A row is compared by its display name, and an empty expected value stands for no
        // recorder.
        EXPECT_EQ(recorder ? recorder->name : QString(), c.expected);
    }
}

TEST_F(RecorderAutomationTest, AsksForTheFrontApplicationOnlyWhenARowNeedsIt)
{
    int asked = 0;
    automation.frontAppID = [&]() -> std::optional<QString> {
        ++asked;
        return std::nullopt;
    };
    settings->setRecordingPresetAuto(true);
    automation.start();
    EXPECT_EQ(asked, 0) << "no known recorder is front-only";
    // Appending a front-only row makes the next evaluation ask for the front application exactly
    // once.
    automation.recorders.append({QStringLiteral("org.example.Front"), QStringLiteral("Front"), true, {}});
    automation.evaluate();
    EXPECT_EQ(asked, 1);
}
