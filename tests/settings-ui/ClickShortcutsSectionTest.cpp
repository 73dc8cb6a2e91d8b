// The click-shortcut section with real widgets on the offscreen platform, in virtual time: the rows' menus
// under the default binding (labels, checkmarks, used-by notes), choosing a rhythm another action uses,
// switching shortcuts off (dimmed, still usable), custom rhythms shown as dots, the recorder opened with the
// right rhythm, one recorder at a time sliding in and out, "Use Rhythm" and "Cancel", and the matcher staying
// suspended while the recorder moves from one row to another. How the menus look is for the screenshots.
#include "ClickShortcutsTestSupport.h"

#include "settings-ui/ClickShortcutsSection.h"
#include "settings-ui/PatternDots.h"
#include "theme/CapsuleButton.h"
#include "theme/SlideReveal.h"
#include "theme/SwitchToggle.h"
#include "theme/TextLabel.h"

namespace {

using Action = ClickShortcutAction;

constexpr Action kOthers[] = {Action::DiscardRecording, Action::ToggleZinnet, Action::NextSound};

void flushDeletes()
{
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

} // namespace

class ClickShortcutsSectionTest : public ShortcutsFixture
{
protected:
    // The section in a shown window of settings-pane width.
    struct Shown
    {
        explicit Shown(ClickShortcutStore &store, Scheduler &scheduler)
            : section(store, scheduler)
        {
            section.resize(440, section.sizeHint().height());
            section.show();
        }
        ClickShortcutsSection section;
    };
};

TEST_F(ClickShortcutsSectionTest, ShowsTheDefaultBindingInEveryMenu)
{
    Shown shown(store, scheduler);
    ClickShortcutsSection &section = shown.section;
    ShortcutRow &first = *section.row(Action::ToggleRecording);
    EXPECT_EQ(first.menuButton()->text(), "Right-click ×3");
    EXPECT_TRUE(first.detailLabel()->isVisible());
    EXPECT_FALSE(first.dots()->isVisible());

    const QList<QAction *> firstEntries = entries(first);
    QStringList texts;
    for (const QAction *action : firstEntries)
        texts.append(action->isSeparator() ? QStringLiteral("—") : action->text());
    EXPECT_EQ(texts,
        QStringList({"Off", "—", "Right-click ×3", "Middle-click ×2", "Left + right together", "Right, left, right",
            "Middle-click", "Back button ×2", "Forward button ×2", "—", "Record a Rhythm…"}));
    EXPECT_TRUE(checked(firstEntries[2]));
    EXPECT_FALSE(checked(firstEntries[0]));
    first.menuButton()->menu()->close();

    for (const Action action : kOthers) {
        ShortcutRow &row = *section.row(action);
        SCOPED_TRACE(row.accessibleName().toStdString());
        EXPECT_EQ(row.menuButton()->text(), "Off");
        EXPECT_TRUE(row.detailLabel()->isVisible());
        EXPECT_EQ(row.detailLabel()->text(), ClickShortcutActions::detail(action));
        EXPECT_TRUE(checked(entry(row, "Off")));
        EXPECT_NE(entry(row, "Right-click ×3 (used by start or stop recording)"), nullptr);
        EXPECT_EQ(entry(row, "Right-click ×3"), nullptr);
        row.menuButton()->menu()->close();
    }
    flushDeletes();
}

TEST_F(ClickShortcutsSectionTest, ChoosingARhythmAnotherActionUsesMovesIt)
{
    Shown shown(store, scheduler);
    ClickShortcutsSection &section = shown.section;
    choose(*section.row(Action::NextSound), "Right-click ×3 (used by start or stop recording)");
    EXPECT_EQ(store.bindings().size(), 1u);
    EXPECT_EQ(store.bindings().at(Action::NextSound), ClickPattern::presets()[0]);
    EXPECT_EQ(section.row(Action::NextSound)->menuButton()->text(), "Right-click ×3");
    EXPECT_EQ(section.row(Action::ToggleRecording)->menuButton()->text(), "Off");

    choose(*section.row(Action::NextSound), "Off");
    EXPECT_TRUE(store.bindings().empty());
    EXPECT_EQ(ClickShortcutStore::decodeBindings(temp.readRaw(ClickShortcutStore::kBindingsKey).toByteArray()),
        ClickShortcutStore::Bindings {});
}

TEST_F(ClickShortcutsSectionTest, SwitchingShortcutsOffDimsTheMenusButKeepsThemUsable)
{
    store.setEnabled(true);
    Shown shown(store, scheduler);
    ClickShortcutsSection &section = shown.section;
    EXPECT_TRUE(section.enabledSwitch()->isChecked());
    for (const Action action : kAllClickShortcutActions)
        EXPECT_EQ(section.row(action)->menuButton()->opacity(), 1.0);

    section.enabledSwitch()->click();
    EXPECT_FALSE(store.isEnabled());
    EXPECT_FALSE(temp.readRaw(ClickShortcutStore::kEnabledKey).toBool());
    for (const Action action : kAllClickShortcutActions) {
        EXPECT_EQ(section.row(action)->menuButton()->opacity(), ShortcutRow::kDormantOpacity);
        EXPECT_TRUE(section.row(action)->menuButton()->isEnabled());
    }
    choose(*section.row(Action::ToggleZinnet), "Middle-click");
    EXPECT_EQ(store.bindings().at(Action::ToggleZinnet), ClickPattern::middleSingle());

    store.setEnabled(true); // from elsewhere: the switch follows
    EXPECT_TRUE(section.enabledSwitch()->isChecked());
    EXPECT_EQ(section.row(Action::ToggleZinnet)->menuButton()->opacity(), 1.0);
}

TEST_F(ClickShortcutsSectionTest, CustomRhythmsShowAsDotsAndOpenInTheRecorder)
{
    const ClickPattern custom = strict({1, 2, 1}, {0.2, 0.3});
    store.set(custom, Action::DiscardRecording);
    Shown shown(store, scheduler);
    ClickShortcutsSection &section = shown.section;
    ShortcutRow &row = *section.row(Action::DiscardRecording);
    EXPECT_EQ(row.menuButton()->text(), "Custom rhythm (3 clicks)");
    EXPECT_TRUE(row.dots()->isVisible());
    EXPECT_FALSE(row.detailLabel()->isVisible());
    EXPECT_EQ(row.dots()->size(), QSize(150, 14));
    EXPECT_EQ(row.dots()->pattern(), custom);
    QAction *customEntry = entry(row, "Custom rhythm (3 clicks)");
    ASSERT_NE(customEntry, nullptr);
    EXPECT_TRUE(checked(customEntry));
    EXPECT_FALSE(customEntry->isEnabled());
    EXPECT_FALSE(checked(entry(row, "Off")));

    choose(row, "Record a Rhythm…");
    EXPECT_EQ(section.recordingFor(), Action::DiscardRecording);
    ASSERT_NE(section.recorder(), nullptr);
    EXPECT_EQ(section.recorder()->pattern(), custom);
    EXPECT_TRUE(row.isRecording());
    EXPECT_TRUE(row.detailLabel()->isVisible()) << "its own recorder shows the rhythm";
    EXPECT_FALSE(row.dots()->isVisible());

    // "Use Rhythm" without new clicks stores the same rhythm again.
    advance(0.3);
    section.recorder()->useButton()->click();
    EXPECT_EQ(section.recordingFor(), std::nullopt);
    EXPECT_EQ(store.bindings().at(Action::DiscardRecording), custom);
    EXPECT_TRUE(row.dots()->isVisible());

    // A row bound to a ready-made rhythm starts with an empty pad.
    choose(*section.row(Action::ToggleRecording), "Record a Rhythm…");
    ASSERT_NE(section.recorder(), nullptr);
    EXPECT_TRUE(section.recorder()->pattern().buttons.empty());
    advance(0.3);
    flushDeletes();
}

TEST_F(ClickShortcutsSectionTest, OneRecorderAtATimeSlidesInAndOut)
{
    Shown shown(store, scheduler);
    ClickShortcutsSection &section = shown.section;
    choose(*section.row(Action::ToggleZinnet), "Record a Rhythm…");
    auto *first = section.findChild<SlideReveal *>();
    ASSERT_NE(first, nullptr);
    QPointer<SlideReveal> firstReveal = first;
    EXPECT_EQ(first->progress(), 0.0);
    advance(0.1);
    EXPECT_GT(first->progress(), 0.5); // fast out of the start...
    EXPECT_LT(first->progress(), 1.0);
    advance(0.21);
    EXPECT_EQ(first->progress(), 1.0); // ...settled after 0.3 s
    EXPECT_GT(first->sizeHint().height(), PatternRecorder::kPadHeight);
    const int openHeight = section.sizeHint().height();

    // Recording for another row moves the recorder there; the first slides away and goes.
    choose(*section.row(Action::NextSound), "Record a Rhythm…");
    EXPECT_EQ(section.recordingFor(), Action::NextSound);
    EXPECT_FALSE(section.row(Action::ToggleZinnet)->isRecording());
    EXPECT_TRUE(section.row(Action::NextSound)->isRecording());
    EXPECT_TRUE(firstReveal->isClosing());
    // The panel sliding away answers no more: its Cancel does not close the recorder that took its place.
    first->content()->findChild<PatternRecorder *>()->cancelButton()->click();
    EXPECT_EQ(section.recordingFor(), Action::NextSound);
    advance(0.31);
    flushDeletes();
    EXPECT_TRUE(firstReveal.isNull());
    EXPECT_EQ(section.findChildren<PatternRecorder *>().size(), 1);
    // The matcher stays suspended while the second recorder is open, past the first one's 0.3 s.
    EXPECT_TRUE(matcher.isSuspended());
    EXPECT_EQ(section.sizeHint().height(), openHeight);

    // Cancel closes it and changes nothing.
    const ClickShortcutStore::Bindings before = store.bindings();
    pressRhythm(*section.recorder(), {2});
    section.recorder()->cancelButton()->click();
    EXPECT_EQ(section.recordingFor(), std::nullopt);
    EXPECT_EQ(section.recorder(), nullptr);
    EXPECT_EQ(store.bindings(), before);
    advance(0.31);
    flushDeletes();
    EXPECT_TRUE(section.findChildren<PatternRecorder *>().isEmpty());
    EXPECT_FALSE(matcher.isSuspended());
}

TEST_F(ClickShortcutsSectionTest, UsingARecordedRhythmTakesItFromTheOtherAction)
{
    store.setEnabled(true);
    const ClickPattern middle = strict({2}, {}); // a recorded single middle press
    store.set(middle, Action::DiscardRecording);
    Shown shown(store, scheduler);
    ClickShortcutsSection &section = shown.section;

    choose(*section.row(Action::NextSound), "Record a Rhythm…");
    PatternRecorder &recorder = *section.recorder();
    pressRhythm(recorder, {2});
    advance(PatternRecorder::kFinishDelay);
    EXPECT_EQ(recorder.message(), "Middle in 0.0 s. Replaces the shortcut for discard recording.");
    recorder.useButton()->click();
    EXPECT_EQ(store.bindings().count(Action::DiscardRecording), 0u);
    EXPECT_EQ(store.bindings().at(Action::NextSound), middle);
    EXPECT_EQ(section.row(Action::DiscardRecording)->menuButton()->text(), "Off");
    EXPECT_EQ(section.row(Action::NextSound)->menuButton()->text(), "Custom rhythm (1 clicks)");

    // A recorder for the action that already has the rhythm names no conflict.
    choose(*section.row(Action::NextSound), "Record a Rhythm…");
    EXPECT_EQ(section.recorder()->message(), "Middle in 0.0 s. Matched with a little leeway in timing.");

    // The matcher works again 0.3 s after the recorder has closed: three right-clicks start a recording.
    section.recorder()->cancelButton()->click();
    advance(0.31);
    flushDeletes();
    tripleRightToMatcher();
    EXPECT_EQ(fired, std::vector<Action>({Action::ToggleRecording}));
}
