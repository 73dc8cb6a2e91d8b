// Hover-to-hear in virtual time: the rest before a sample, one sample per visit, the cool-down after a
// sample or a press, a press cancelling the waiting sample, two elements in turn, and the filter that
// feeds the previewer from a widget: moves only while no button is held, leaving ends the visit, a widget
// that goes away ends its visit too. The gates of the sample itself (hover previews, master switch) are
// the model's and are checked with the cards.
#include "base/Scheduler.h"
#include "settings-ui/HoverPreviewFilter.h"
#include "settings-ui/HoverPreviewer.h"

#include <QTest>
#include <QWidget>

#include <gtest/gtest.h>

#include <vector>

namespace {

struct Step
{
    double at;
    char op; // 'm' moved, 'l' left, 'p' pressed
    const char *key;
};

struct Script
{
    const char *name;
    std::vector<Step> steps;
    std::vector<double> plays; // when a sample played, with its key's first letter in the log
    const char *played;
};

} // namespace

TEST(HoverPreviewer, RestVisitAndCoolDown)
{
    const std::vector<Script> scripts = {
        {"a rest of 0.15 s plays one sample", {{0, 'm', "a"}}, {0.15}, "a"},
        {"a pointer that keeps moving plays nothing until it rests",
            {{0, 'm', "a"}, {0.1, 'm', "a"}, {0.2, 'm', "a"}, {0.3, 'm', "a"}}, {0.45}, "a"},
        {"after the sample, moving on over the element plays nothing",
            {{0, 'm', "a"}, {0.2, 'm', "a"}, {0.3, 'm', "a"}, {0.6, 'm', "a"}}, {0.15}, "a"},
        {"back within 0.4 s of the sample: refused and left un-heard, so the next rest plays",
            {{0, 'm', "a"}, {0.2, 'l', "a"}, {0.25, 'm', "a"}, {0.5, 'm', "a"}}, {0.15, 0.65}, "aa"},
        {"a press cancels the waiting sample; nothing until leave and return, none within 0.4 s of it",
            {{0, 'm', "a"}, {0.1, 'p', "a"}, {0.15, 'm', "a"}, {0.2, 'm', "a"}, {0.22, 'l', "a"}, {0.25, 'm', "a"},
                {0.45, 'm', "a"}},
            {0.6}, "a"},
        {"moving straight onto another element schedules that one", {{0, 'm', "a"}, {0.1, 'm', "b"}}, {0.25}, "b"},
        {"leaving an element before its rest ends plays nothing", {{0, 'm', "a"}, {0.1, 'l', "a"}}, {}, ""},
        {"leaving another element keeps this one's sample", {{0, 'm', "a"}, {0.1, 'l', "b"}}, {0.15}, "a"},
    };
    for (const Script &script : scripts) {
        SCOPED_TRACE(script.name);
        VirtualScheduler scheduler(0);
        HoverPreviewer previewer(scheduler);
        std::vector<double> plays;
        std::string played;
        for (const Step &step : script.steps) {
            scheduler.advance(step.at - scheduler.now());
            const QString key = QString::fromLatin1(step.key);
            if (step.op == 'm')
                previewer.moved(key, [&, c = step.key[0]] {
                    plays.push_back(scheduler.now());
                    played += c;
                });
            else if (step.op == 'l')
                previewer.cancel(key);
            else
                previewer.played(key);
        }
        scheduler.advance(2);
        ASSERT_EQ(plays.size(), script.plays.size());
        for (std::size_t i = 0; i < plays.size(); ++i)
            EXPECT_NEAR(plays[i], script.plays[i], 1e-9);
        EXPECT_EQ(played, script.played);
    }
}

TEST(HoverPreviewer, ForgettingEverything)
{
    VirtualScheduler scheduler(0);
    HoverPreviewer previewer(scheduler);
    int plays = 0;
    previewer.moved(QStringLiteral("a"), [&] { ++plays; });
    scheduler.advance(0.2);
    previewer.moved(QStringLiteral("b"), [&] { ++plays; });
    previewer.cancel(std::nullopt);
    EXPECT_FALSE(previewer.visited());
    EXPECT_FALSE(previewer.pendingKey());
    scheduler.advance(1);
    EXPECT_EQ(plays, 1);
    EXPECT_NEAR(*previewer.lastPlayed(QStringLiteral("a")), 0.15, 1e-9);
}

TEST(HoverPreviewFilter, MovesWithoutButtonsAndLeaving)
{
    VirtualScheduler scheduler(0);
    HoverPreviewer previewer(scheduler);
    int plays = 0;
    auto widget = std::make_unique<QWidget>();
    widget->resize(100, 60);
    widget->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(widget.get()));
    HoverPreviewFilter::attach(widget.get(), &previewer, QStringLiteral("card-crisp"), [&] { ++plays; });
    EXPECT_TRUE(widget->hasMouseTracking());

    QTest::mouseMove(widget.get(), QPoint(10, 10));
    EXPECT_EQ(previewer.pendingKey(), QStringLiteral("card-crisp"));
    scheduler.advance(0.2);
    EXPECT_EQ(plays, 1);

    QEvent leave(QEvent::Leave);
    QCoreApplication::sendEvent(widget.get(), &leave);
    EXPECT_FALSE(previewer.visited());
    scheduler.advance(1);

    // A move schedules, then the button goes down: later moves are ignored, the waiting sample still plays.
    QTest::mouseMove(widget.get(), QPoint(20, 10));
    QTest::mousePress(widget.get(), Qt::LeftButton, {}, QPoint(20, 10));
    scheduler.advance(0.1);
    QTest::mouseMove(widget.get(), QPoint(30, 10));
    scheduler.advance(0.06);
    EXPECT_EQ(plays, 2) << "the sample scheduled before the button went down";
    QCoreApplication::sendEvent(widget.get(), &leave);
    QTest::mouseMove(widget.get(), QPoint(40, 10));
    scheduler.advance(1);
    EXPECT_EQ(plays, 2) << "moves with a button held schedule nothing";
    QTest::mouseRelease(widget.get(), Qt::LeftButton, {}, QPoint(40, 10));

    // A widget that goes away while its sample waits ends the visit.
    QTest::mouseMove(widget.get(), QPoint(50, 10));
    EXPECT_TRUE(previewer.isWaiting());
    widget.reset();
    EXPECT_FALSE(previewer.isWaiting());
    scheduler.advance(1);
    EXPECT_EQ(plays, 2);
}
