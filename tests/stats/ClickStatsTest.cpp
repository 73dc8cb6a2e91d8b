// The live click counter with a virtual clock, a fixed wall clock and calendar, and a store without a file:
// the master switch, double and triple clicks, the drag threshold and the longest drag time, the right
// button's sound, a recording's applications (own windows, short ones, the three longest, whole seconds),
// rounding of a recording's length, the coalesced refresh, midnight and calendar changes, and insights
// rebuilt only while watched, a view's watch counted once however its show and hide events come.
#include "stats/ClickStats.h"

#include "base/Scheduler.h"
#include "stats/InsightWatch.h"

#include <QSignalSpy>

#include <gtest/gtest.h>

namespace {

const QDateTime kStart(QDate(2026, 3, 4), QTime(10, 0), Qt::UTC);

class ClickStatsTest : public testing::Test
{
protected:
    ClickStatsTest()
    {
        auto store = std::make_unique<StatsStore>(nullptr, StatsCalendar(QTimeZone::utc(), 2), 10.0, kStart);
        stats = std::make_unique<ClickStats>(std::move(store), scheduler, [this] { return wallClock; });
        stats->isCounting = [this] { return enabled; };
        stats->soundID = QStringLiteral("pop");
    }

    // Moves both clocks on.
    void advance(double seconds)
    {
        wallClock = wallClock.addMSecs(qint64(seconds * 1000));
        scheduler.advance(seconds);
    }
    void click(Button button = Button::Left, int count = 1)
    {
        stats->pressed(button, QPointF(100, 100), count);
        stats->released(button);
    }
    StatsCounts allTime() const { return stats->store().data().allTime; }

    VirtualScheduler scheduler;
    QDateTime wallClock = kStart;
    bool enabled = true;
    std::unique_ptr<ClickStats> stats;
};

} // namespace

TEST_F(ClickStatsTest, CountsNothingWhileOffAndForgetsThePress)
{
    stats->pressed(Button::Left, QPointF(0, 0), 1);
    enabled = false;
    stats->pressed(Button::Left, QPointF(0, 0), 1);
    enabled = true;
    stats->dragged(Button::Left, QPointF(50, 0));
    advance(2);
    stats->released(Button::Left);
    stats->scrolled();
    EXPECT_EQ(allTime(), (StatsCounts {1, 0, 0, 1}));

    ClickStats unset(std::make_unique<StatsStore>(nullptr, StatsCalendar(QTimeZone::utc(), 2), 10.0, kStart), scheduler,
        [this] { return wallClock; });
    unset.pressed(Button::Left, QPointF(), 1);
    unset.scrolled();
    EXPECT_EQ(unset.store().data().allTime, StatsCounts());
}

TEST_F(ClickStatsTest, CountsDoubleAndTripleClicksOnce)
{
    click(Button::Left, 1);
    click(Button::Left, 2);
    EXPECT_EQ(allTime().left, 2);
    EXPECT_EQ(allTime().doubles, 1);
    click(Button::Left, 1);
    click(Button::Left, 2);
    click(Button::Left, 3);
    EXPECT_EQ(allTime().left, 5);
    EXPECT_EQ(allTime().doubles, 2);
}

TEST_F(ClickStatsTest, DragsFromTenPointsOncePerPressAndAtMostTenMinutes)
{
    stats->pressed(Button::Left, QPointF(0, 0), 1);
    stats->dragged(Button::Left, QPointF(9.9, 0));
    EXPECT_EQ(allTime().drags, 0);
    stats->dragged(Button::Left, QPointF(6, 8)); // exactly 10 points away
    stats->dragged(Button::Left, QPointF(300, 0));
    EXPECT_EQ(allTime().drags, 1);
    advance(12 * 60);
    stats->released(Button::Left);
    EXPECT_EQ(allTime().dragMillis, 600000);

    stats->pressed(Button::Right, QPointF(0, 0), 1);
    stats->dragged(Button::Right, QPointF(0, 40));
    advance(1.4567);
    stats->released(Button::Right);
    EXPECT_EQ(allTime().dragMillis, 600000 + 1456);

    click(Button::Left);
    EXPECT_EQ(allTime().dragMillis, 600000 + 1456) << "a release without a drag added drag time";
}

TEST_F(ClickStatsTest, RightClickWithoutItsOwnSoundCountsUnderTheLeftSound)
{
    click(Button::Right);
    EXPECT_EQ(stats->store().data().sounds, (StatsTally {{"pop", 1}}));
    stats->rightSoundID = QStringLiteral("tick");
    click(Button::Right);
    click(Button::Other);
    EXPECT_EQ(stats->store().data().sounds, (StatsTally {{"pop", 2}, {"tick", 1}}));
}

TEST_F(ClickStatsTest, RecordingCreditsTheThreeLongestAppsButNeverItself)
{
    stats->setFrontmostApp(QStringLiteral("org.example.a"));
    stats->setRecording(true);
    advance(20.7);
    click();
    stats->setFrontmostApp(ClickStats::ownAppID());
    advance(100); // the program's own window: credited to nobody
    stats->setFrontmostApp(QStringLiteral("org.example.b"));
    advance(0.9); // under a second: dropped
    stats->setFrontmostApp(QStringLiteral("org.example.c"));
    advance(5.5);
    stats->setFrontmostApp(QStringLiteral("org.example.d"));
    advance(3.2);
    stats->setFrontmostApp(QStringLiteral("org.example.e"));
    advance(1.0);
    click();
    stats->setRecording(false);
    advance(50); // closed: times nothing more
    stats->recordingSaved(59.5, true, false);

    const StatsData data = stats->store().data();
    EXPECT_EQ(data.recordings.apps, (StatsTally {{"org.example.a", 20}, {"org.example.c", 5}, {"org.example.d", 3}}));
    EXPECT_EQ(data.recordings.seconds, 60);
    EXPECT_EQ(data.recordings.clicks, 2);
    EXPECT_EQ(data.recordings.area, 1);
    EXPECT_FALSE(stats->recording());

    stats->recordingSaved(0.4, false, false);
    EXPECT_EQ(stats->store().data().recordings.seconds, 60);
    EXPECT_EQ(stats->store().data().recordings.count, 2);
}

TEST_F(ClickStatsTest, PublishesOneSummaryForABurstAndAtOnceOnCalendarChanges)
{
    QSignalSpy published(stats.get(), &ClickStats::summaryChanged);
    for (int i = 0; i < 100; ++i) {
        click();
        advance(0.004);
    }
    EXPECT_EQ(published.count(), 0);
    advance(0.2);
    ASSERT_EQ(published.count(), 1);
    EXPECT_EQ(stats->summary().today.left, 100);

    // Midnight: today becomes a new, empty day at once, and the next press resolves its hour afresh.
    stats->start();
    const QDateTime midnight(QDate(2026, 3, 5), QTime(0, 0), Qt::UTC);
    advance(double(wallClock.msecsTo(midnight)) / 1000.0 + 0.01);
    ASSERT_EQ(published.count(), 2);
    EXPECT_EQ(stats->summary().today, StatsCounts());
    click();
    EXPECT_EQ(stats->store().data().days.value("2026-03-05").hours.at(0), 1);

    // A clock set back into the day before: republished at once, and the press lands on that day.
    wallClock = QDateTime(QDate(2026, 3, 4), QTime(22, 0), Qt::UTC);
    stats->calendarChanged();
    EXPECT_EQ(published.count(), 3);
    EXPECT_EQ(stats->summary().today.left, 100);
    click();
    EXPECT_EQ(stats->store().data().days.value("2026-03-04").hours.at(22), 1);
}

TEST_F(ClickStatsTest, RebuildsInsightsOnlyWhileWatchedAndPublishesOnlyChanges)
{
    QSignalSpy published(stats.get(), &ClickStats::insightsChanged);
    QSignalSpy either(stats.get(), &ClickStats::statsChanged);
    EXPECT_EQ(stats->insights(), StatsInsights());

    // Unwatched: the clicks are counted, the insights stay the empty value.
    click();
    advance(1);
    EXPECT_EQ(published.count(), 0);
    EXPECT_EQ(stats->insights(), StatsInsights());
    EXPECT_EQ(either.count(), 1) << "the summary alone changed";

    // Watched: the coalesced refresh rebuilds them with both clicks, at 70 points a notch without settings;
    // the summary and the insights changed in it, and views that show both hear of it once.
    const qsizetype eitherBefore = either.count();
    stats->addInsightWatcher();
    click();
    stats->scrolled();
    advance(1);
    ASSERT_EQ(published.count(), 1);
    EXPECT_EQ(either.count(), eitherBefore + 1) << "summary and insights changed in one refresh: announced once";
    EXPECT_EQ(stats->insights().allTime.left, 2);
    EXPECT_EQ(stats->insights().pointsPerNotch, 70);
    EXPECT_EQ(published.at(0).at(0).value<StatsInsights>(), stats->insights());

    // Nothing new: a rebuild publishes nothing.
    stats->refreshInsights();
    stats->refreshNow();
    EXPECT_EQ(published.count(), 1);
    EXPECT_EQ(either.count(), eitherBefore + 1) << "nor is a change of either announced";

    // Watchers never go below 0; unwatched again, a click leaves the insights as they were.
    stats->removeInsightWatcher();
    stats->removeInsightWatcher();
    EXPECT_EQ(stats->insightWatchers(), 0);
    stats->addInsightWatcher();
    EXPECT_EQ(stats->insightWatchers(), 1);
    stats->removeInsightWatcher();
    click();
    advance(1);
    EXPECT_EQ(published.count(), 1);
    EXPECT_EQ(stats->insights().allTime.left, 2);
}

// A view's show and hide events may repeat or come in either order; its watch counts once while on, and a
// view that goes away while on leaves no count behind (else the insights would be rebuilt forever).
TEST_F(ClickStatsTest, AWatchCountsOnceWhileOn)
{
    click();
    advance(1);
    {
        InsightWatch pane(*stats);
        InsightWatch sheet(*stats);
        pane.setOn(true);
        EXPECT_EQ(stats->insights().allTime.left, 1) << "turning on brings the insights up to date at once";
        pane.setOn(true);
        sheet.setOn(true);
        EXPECT_EQ(stats->insightWatchers(), 2);
        pane.setOn(false);
        pane.setOn(false);
        EXPECT_EQ(stats->insightWatchers(), 1);
        EXPECT_FALSE(pane.isOn());
        EXPECT_TRUE(sheet.isOn());
    }
    EXPECT_EQ(stats->insightWatchers(), 0);
}
