// The settings window's frame, offscreen in virtual time: tab names, the requested-tab hand-off, a pane
// built afresh per tab, the tab header and status line for assistive technology, the three status looks,
// the master switch writing only on a click, the breathing dot's curve and frames, and the icon's fade.
// What the window looks like on a real screen is checked by the program's desktop test.
#include "base/Scheduler.h"
#include "model/AppModel.h"
#include "model/LaunchAtLogin.h"
#include "model/Settings.h"
#include "settings-ui/AppGlyph.h"
#include "settings-ui/BreathingDot.h"
#include "settings-ui/PaneScrollArea.h"
#include "settings-ui/SettingsView.h"
#include "settings-ui/StagePane.h"
#include "settings-ui/StatusLine.h"
#include "support/TempDefaults.h"
#include "theme/SegmentedControl.h"
#include "theme/SwitchToggle.h"
#include "theme/TextLabel.h"
#include "theme/Theme.h"
#include "../theme/ThemeTestSupport.h"

#include <QAccessible>
#include <QCoreApplication>
#include <QPointer>
#include <QSignalSpy>
#include <QTest>

#include <gtest/gtest.h>

namespace {

// Members are built in declaration order, each from the ones above it: the settings read the
// temporary defaults, the model wraps settings, login and the scheduler the fixture provides, and
// every view in these tests is built from the one context.
class SettingsViewTest : public ThemeFixture
{
protected:
    // Despite its name, this delivers the pending deferred-delete events, so any widget handed to
    // deleteLater is really gone before the next check; without it a QPointer to an old pane would
    // still be set.
    void deleteLater() { QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete); }

    TempDefaults temp;
    Settings settings {temp.defaults()};
    LaunchAtLogin login {QStringLiteral("/usr/bin/zinnet")};
    AppModel model {settings, login, scheduler};
    SettingsContext context {model};
};

} // namespace

// Matching is exact and case-sensitive, so "Stats", an empty name and "statistics" all give no
// tab.
TEST(SettingsTab, StoredNames)
{
    struct Case { const char *text; std::optional<AppModel::Tab> tab; };
    const Case cases[] = {{"basics", AppModel::Tab::Basics}, {"customize", AppModel::Tab::Customize},
        {"stats", AppModel::Tab::Stats}, {"Stats", std::nullopt}, {"", std::nullopt}, {"statistics", std::nullopt}};
    for (const Case &c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(AppModel::tabFromName(QString::fromLatin1(c.text)), c.tab);
        // Only names that map to a tab are checked in reverse; tabName is never asked about an
        // unknown name.
        if (c.tab) {
            EXPECT_EQ(AppModel::tabName(*c.tab), QString::fromLatin1(c.text));
        }
    }
}

TEST_F(SettingsViewTest, StartsOnBasicsAndHonoursARequestOnce)
{
    {
        SettingsView view(context);
        EXPECT_EQ(view.width(), 720);
        EXPECT_EQ(view.sidebar()->width(), 280);
        EXPECT_EQ(view.tab(), AppModel::Tab::Basics);
    }

    // The request is made before any window exists, so only the next window built can honour it.
    model.setRequestedTab(AppModel::Tab::Stats); // asked while no window exists
    SettingsView first(context);
    EXPECT_EQ(first.tab(), AppModel::Tab::Stats);
    EXPECT_EQ(first.header()->currentIndex(), 2);
    // The check follows processEvents, so a clearing that is posted rather than done at once still
    // counts.
    QCoreApplication::processEvents();
    EXPECT_EQ(model.requestedTab(), std::nullopt) << "the request is cleared once honoured";
    SettingsView second(context);
    EXPECT_EQ(second.tab(), AppModel::Tab::Basics);

    // Showing Stats first makes the later request name the tab already on screen, which must leave
    // the pane as it is.
    second.setTab(AppModel::Tab::Stats, false);
    QPointer<QWidget> statsPane = second.pane();
    model.setRequestedTab(AppModel::Tab::Stats); // asked while the window shows that tab
    EXPECT_EQ(second.tab(), AppModel::Tab::Stats);
    QCoreApplication::processEvents();
    EXPECT_EQ(model.requestedTab(), std::nullopt);
    EXPECT_EQ(second.pane(), statsPane.data()) << "the same tab keeps its pane";
}

TEST_F(SettingsViewTest, BuildsTheChosenTabsPaneAfreshAndDropsTheOldOne)
{
    // Starting at true means the check below passes only if the slot really ran and was given a
    // context whose isSnapshot is false.
    bool snapshotSeen = true;
    QWidget *made = nullptr;
    context.statsPane = [&](const SettingsContext &c) {
        snapshotSeen = c.isSnapshot;
        return made = new QWidget;
    };
    SettingsView view(context);
    view.show();
    QPointer<QWidget> basics = view.pane();
    ASSERT_TRUE(basics);
    EXPECT_TRUE(qobject_cast<PaneScrollArea *>(basics));

    // A real mouse press on the centre of segment 1, Customize, goes through the header's own
    // event handling.
    QTest::mouseClick(view.header(), Qt::LeftButton, {}, view.header()->segmentRect(1).center().toPoint());
    EXPECT_EQ(view.tab(), AppModel::Tab::Customize);
    // The old pane is expected to be deleted later, so the deferred deletes are flushed before its
    // QPointer is checked.
    deleteLater();
    EXPECT_FALSE(basics) << "the Basics pane is deleted once another tab is chosen";
    QPointer<QWidget> customize = view.pane();

    view.setTab(AppModel::Tab::Stats, true);
    EXPECT_EQ(view.pane(), made) << "the Stats tab hosts what its slot makes";
    EXPECT_FALSE(snapshotSeen) << "the window is no snapshot";
    deleteLater();
    EXPECT_FALSE(customize);

    view.setTab(AppModel::Tab::Basics, true);
    EXPECT_NE(view.pane(), nullptr);
    EXPECT_TRUE(view.pane()->isVisible());
    EXPECT_NE(view.pane(), basics.data());

    // With the slot emptied, the Stats tab must host a plain QWidget; comparing the exact
    // metaObject rejects any subclass.
    context.statsPane = nullptr;
    SettingsView bare(context);
    bare.setTab(AppModel::Tab::Stats, false);
    EXPECT_EQ(bare.pane()->metaObject(), &QWidget::staticMetaObject) << "an empty slot leaves the bare background";
}

TEST_F(SettingsViewTest, HeaderIsOneElementWithNamedSelectableTabs)
{
    SettingsView view(context);
    view.show();
    QAccessibleInterface *header = QAccessible::queryAccessibleInterface(view.header());
    ASSERT_NE(header, nullptr);
    EXPECT_EQ(header->text(QAccessible::Name), QStringLiteral("Settings sections"));
    EXPECT_EQ(header->role(), QAccessible::PageTabList);
    ASSERT_EQ(header->childCount(), 3);
    const char *names[] = {"Basics", "Customize", "Stats"};
    for (int i = 0; i < 3; ++i) {
        QAccessibleInterface *tab = header->child(i);
        ASSERT_NE(tab, nullptr);
        EXPECT_EQ(tab->text(QAccessible::Name), QString::fromLatin1(names[i]));
        EXPECT_EQ(tab->role(), QAccessible::PageTab);
        // The view starts on Basics, so only the first tab reports itself selected.
        EXPECT_EQ(tab->state().selected, i == 0);
        EXPECT_EQ(header->indexOfChild(tab), i);
    }
    // Pressing a tab through assistive technology chooses it.
    header->child(2)->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
    EXPECT_EQ(view.tab(), AppModel::Tab::Stats);
    EXPECT_TRUE(header->child(2)->state().selected);
    EXPECT_FALSE(header->child(0)->state().selected);

    // A separate picker shows that a per-segment accessible name replaces the label for that
    // segment alone; segment 0 keeps its label and, as the current choice, reports checked.
    SegmentedControl picker({QStringLiteral("Ring"), QStringLiteral("Double")});
    picker.setSegmentAccessibleName(1, QStringLiteral("Double ring"));
    QAccessibleInterface *pickerInterface = QAccessible::queryAccessibleInterface(&picker);
    EXPECT_EQ(pickerInterface->child(1)->text(QAccessible::Name), QStringLiteral("Double ring"));
    EXPECT_EQ(pickerInterface->child(0)->text(QAccessible::Name), QStringLiteral("Ring"));
    EXPECT_TRUE(pickerInterface->child(0)->state().checked);
}

TEST_F(SettingsViewTest, PillSlidesOnAPressAndJumpsOnARequest)
{
    SettingsView view(context);
    view.show();
    QTest::mouseClick(view.header(), Qt::LeftButton, {}, view.header()->segmentRect(2).center().toPoint());
    // Right after the press the pill is still on its way from 0 toward 2; the second of virtual
    // time lets the slide finish.
    EXPECT_LT(view.header()->pillPosition(), 2.0) << "a press slides the pill";
    advance(1.0);
    EXPECT_DOUBLE_EQ(view.header()->pillPosition(), 2.0);
    model.setRequestedTab(AppModel::Tab::Basics);
    // No time is advanced here, so a request must place the pill at once.
    EXPECT_DOUBLE_EQ(view.header()->pillPosition(), 0.0) << "a request jumps";
}

TEST_F(SettingsViewTest, StatusLineShowsEachState)
{
    struct Case
    {
        bool enabled;
        bool missing;
        const char *text;
        DynamicColor dot;
        DynamicColor textColor;
        bool breathing;
    };
    const DynamicColor &secondary = Theme::text(Theme::TextRole::Secondary);
    // Listening needs the switch on and access granted; with the switch off a missing permission
    // changes nothing, and only on plus missing gives the orange warning.
    const Case cases[] = {
        {true, false, "Listening", Theme::green(), secondary, true},
        {false, false, "Paused", secondary, secondary, false},
        {false, true, "Paused", secondary, secondary, false},
        {true, true, "Needs access", Theme::orange(), Theme::orange(), false},
    };
    // One line serves every case, so each state is reached by changing the settings and the model
    // under a line that is already showing.
    StatusLine line(model);
    line.show();
    for (const Case &c : cases) {
        SCOPED_TRACE(c.text);
        settings.setEnabled(c.enabled);
        model.setPermissionMissing(c.missing);
        EXPECT_EQ(line.text(), QString::fromLatin1(c.text));
        EXPECT_EQ(line.dot()->color(), c.dot);
        EXPECT_EQ(line.label()->color(), c.textColor);
        EXPECT_EQ(line.dot()->isBreathing(), c.breathing);
        QAccessibleInterface *element = QAccessible::queryAccessibleInterface(&line);
        EXPECT_EQ(element->text(QAccessible::Name), QStringLiteral("Status: ") + QString::fromLatin1(c.text));
        EXPECT_EQ(element->childCount(), 0) << "dot and text speak as one element";
    }
}

TEST_F(SettingsViewTest, StatusLineKeepsTheReduceMotionItWasShownWith)
{
    Appearance::shared().overrideReduceMotion(true);
    StatusLine still(model);
    still.show();
    EXPECT_FALSE(still.dot()->isBreathing());
    Appearance::shared().overrideReduceMotion(false);
    // Switching off and on again forces a fresh state change, which would start the breathing if
    // Reduce Motion were read again.
    settings.setEnabled(false);
    settings.setEnabled(true);
    EXPECT_FALSE(still.dot()->isBreathing()) << "a later change of Reduce Motion does not start it";
    EXPECT_FALSE(still.dot()->isStepping());
}

TEST_F(SettingsViewTest, MasterSwitchWritesOncePerClickAndNeverOnRefresh)
{
    StagePane stage(model);
    stage.show();
    SwitchToggle *master = stage.masterSwitch();
    EXPECT_EQ(master->accessibleName(), QStringLiteral("Zinnet on or off"));
    EXPECT_EQ(master->size(), SwitchToggle::Size::Large);
    ASSERT_TRUE(master->isChecked());

    QSignalSpy changes(&settings, &Settings::changed);
    QTest::mouseClick(master, Qt::LeftButton);
    EXPECT_EQ(changes.count(), 1);
    EXPECT_FALSE(settings.isEnabled());
    EXPECT_EQ(stage.statusLine()->text(), QStringLiteral("Paused"));

    settings.setEnabled(true); // changed elsewhere: the tray, the shortcut
    // One change comes from the click and one from this setEnabled; a write back from the switch
    // would make it three.
    EXPECT_EQ(changes.count(), 2) << "the switch follows without writing back";
    EXPECT_TRUE(master->isChecked());
    // The knob animates, and half a second of virtual time is enough for it to reach the on end.
    advance(0.5);
    EXPECT_DOUBLE_EQ(master->knobPosition(), 1.0) << "the knob follows a value set under a signal blocker";
}

TEST_F(SettingsViewTest, IconFadesToGreyWhileOff)
{
    StagePane stage(model);
    stage.show();
    EXPECT_DOUBLE_EQ(stage.glyph()->colourAmount(), 1.0);
    settings.setEnabled(false);
    // After 0.1 s, half of the 0.2 s fade, the amount must sit strictly between full colour and
    // grey.
    advance(0.1);
    EXPECT_GT(stage.glyph()->colourAmount(), 0.0);
    EXPECT_LT(stage.glyph()->colourAmount(), 1.0);
    advance(0.1);
    EXPECT_DOUBLE_EQ(stage.glyph()->colourAmount(), 0.0) << "0.2 s to grey";
    QAccessibleInterface *glyph = QAccessible::queryAccessibleInterface(stage.glyph());
    EXPECT_TRUE(glyph->state().invisible) << "decoration is skipped";
}

TEST_F(SettingsViewTest, DotBreathesInVirtualTime)
{
    struct Case { double at, opacity; };
    // The table fixes the curve: full at 0 and 2.4 s, 0.4 at 1.2 and 3.6 s, and 0.7 at 0.6 s,
    // halfway in value, so one breath lasts 2.4 s.
    for (const Case c : {Case {0, 1}, Case {0.6, 0.7}, Case {1.2, 0.4}, Case {2.4, 1}, Case {3.6, 0.4}}) {
        SCOPED_TRACE(c.at);
        EXPECT_NEAR(BreathingDot::opacityAt(c.at), c.opacity, 1e-4);
    }

    BreathingDot dot;
    dot.show();
    dot.setBreathing(true);
    EXPECT_TRUE(dot.isStepping());
    advance(1.2);
    EXPECT_NEAR(dot.currentOpacity(), 0.4, 1e-4);
    // Setting the same flag again must not restart the breath: another 1.2 s reaches 2.4 s and
    // full opacity, where a restart would give 0.4.
    dot.setBreathing(true); // the same flag again
    advance(1.2);
    EXPECT_NEAR(dot.currentOpacity(), 1.0, 1e-4) << "the phase carries on";

    // Hiding stops the stepping, showing resumes it, and switching breathing off both stops it and
    // leaves the dot at full opacity.
    dot.hide();
    EXPECT_FALSE(dot.isStepping()) << "nothing is scheduled while hidden";
    advance(1.0);
    dot.show();
    EXPECT_TRUE(dot.isStepping());
    dot.setBreathing(false);
    EXPECT_FALSE(dot.isStepping());
    EXPECT_DOUBLE_EQ(dot.currentOpacity(), 1.0);
}
