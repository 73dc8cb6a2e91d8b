// RecordingsWindowTest.cpp: the recordings window offscreen: the grid's columns for window widths and its
// lazily made cards (newest first, only the rows in view, kept per path while date or size change, dropped
// with their files); the cards' loading schedule in virtual time; their texts (relative date with a fixed
// clock, zone and locale; duration badge; name; menu); the header's count and the empty state; the window's
// size limits and its saved place; and the settings section's rows as the folder changes. Movies are not
// read here (fake readers); real movies, the watch and the trash are in the desktop test.
#include "base/Scheduler.h"
#include "platform/Paths.h"
#include "recordings/RecordingActions.h"
#include "recordings/RecordingCard.h"
#include "recordings/RecordingCardLoader.h"
#include "recordings/RecordingLibrary.h"
#include "recordings/RecordingsGrid.h"
#include "recordings/RecordingsSection.h"
#include "recordings/RecordingsView.h"
#include "recordings/RecordingsWindowController.h"
#include "support/ScopedEnv.h"
#include "support/TempDefaults.h"
#include "theme/AnimatedValue.h"
#include "theme/CompactRow.h"
#include "theme/LinkButton.h"
#include "theme/SecondaryButton.h"
#include "theme/TextLabel.h"

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMenu>
#include <QScrollBar>
#include <QTemporaryDir>
#include <QTest>
#include <QThreadPool>
#include <QTimeZone>

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace {

// Waits for every task on the global thread pool to finish, then delivers the events those tasks
// queued back to this thread, so results computed in the background have reached their widgets
// before the next check.
void settle()
{
    QThreadPool::globalInstance()->waitForDone();
    QCoreApplication::processEvents();
}

// Readers that answer at once from what the test sets, and note when they were asked.
struct FakeReaders
{
    // Keeps a reference to the scheduler. The fixture declares the scheduler before this member,
    // so it is built first and destroyed after.
    explicit FakeReaders(Scheduler &scheduler)
        : scheduler(scheduler)
    {
    }

    // Both readers call done before they return, so a loader sees each answer within the same
    // attempt. Each records scheduler.now() at the moment it is asked, which lets the retry timing
    // be checked in virtual seconds.
    RecordingCardLoader::Readers readers()
    {
        return {[this](const QString &path, const QObject *, std::function<void(std::optional<QImage>)> done) {
                    posterAsked.push_back(scheduler.now());
                    // A path the test has not filled in answers std::nullopt, which the loader
                    // treats as a failed read and retries later.
                    done(posters.contains(path) ? std::optional<QImage>(posters.value(path)) : std::nullopt);
                },
            [this](
                const QString &path, const QObject *, std::function<void(std::optional<RecordingInfo::Facts>)> done) {
                factsAsked.push_back(scheduler.now());
                done(facts.contains(path) ? std::optional(facts.value(path)) : std::nullopt);
            }};
    }

    // Times are scheduler seconds, recorded in the order the attempts happened. Tests clear them
    // between phases.
    Scheduler &scheduler;
    QHash<QString, QImage> posters;
    QHash<QString, RecordingInfo::Facts> facts;
    std::vector<double> posterAsked;
    std::vector<double> factsAsked;
};

// Items newest first, a minute apart.
QList<RecordingLibrary::Item> makeItems(int count)
{
    QList<RecordingLibrary::Item> items;
    // A fixed UTC instant keeps the items' dates the same on every run and in every time zone.
    const QDateTime newest(QDate(2026, 3, 1), QTime(12, 0), QTimeZone::utc());
    for (int i = 0; i < count; ++i)
        items.append({QStringLiteral("/movies/Take %1.mov").arg(i), newest.addSecs(-60 * i), 1000 + i});
    return items;
}

// Shifts recorded times so they start from a run's beginning. For example, asks at {10, 11, 13,
// 16} with start 10 become {0, 1, 3, 6}.
std::vector<double> since(const std::vector<double> &times, double start)
{
    std::vector<double> out;
    for (const double t : times)
        out.push_back(t - start);
    return out;
}

// The member order matters. The fake readers need the scheduler, and the library needs the
// defaults, so each is declared after what it uses.
class RecordingsWindowTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // With the virtual scheduler installed, hover and other animations move only when a test
        // calls scheduler.advance, so a picture taken after advance(0.3) is the finished state.
        AnimatedValue::setScheduler(&scheduler);
        // Starts each test from an empty home, so the default folder ~/Videos/Zinnet does not
        // exist until a test makes it.
        QDir(QDir::homePath()).removeRecursively();
        QDir().mkpath(QDir::homePath());
    }
    // Takes the scheduler back out, because the fixture's scheduler is destroyed with the test.
    void TearDown() override { AnimatedValue::setScheduler(nullptr); }

    TempDefaults defaults;
    VirtualScheduler scheduler;
    FakeReaders fake {scheduler};
    RecordingActions actions;
    RecordingLibrary library {defaults.defaults()};
};

} // namespace

TEST(RecordingsGridColumns, FitAsManyAsTheWidthTakes)
{
    struct Case
    {
        qreal width;
        int columns;
    };
    // The grid's width is the window's less 20 on each side.
    const Case cases[] = {{196, 1}, {407, 1}, {408, 2}, {480, 2}, {680, 3}, {960, 4}, {1360, 6}};
    for (const Case &c : cases) {
        SCOPED_TRACE(c.width);
        EXPECT_EQ(RecordingsGrid::columnCount(c.width), c.columns);
        const qreal w = RecordingsGrid::columnWidth(c.width, c.columns);
        EXPECT_GE(w, 196);
        EXPECT_LE(w, 260);
    }
    // A width below one column's minimum still yields a single column rather than zero.
    EXPECT_EQ(RecordingsGrid::columnCount(100), 1);
    // At 1360 there is room for six columns. Forcing four would give (1360 − 3 × 16) / 4 = 328
    // each, and the width is expected to cap at 260.
    EXPECT_EQ(RecordingsGrid::columnWidth(1360, 4), 260) << "columns never grow past 260";
}

TEST_F(RecordingsWindowTest, WindowWidthsGiveTheirColumnsNewestFirst)
{
    struct Case
    {
        int width;
        int columns;
    };
    // Window widths, not grid widths: 520 leaves 480 once 20 is taken from each side, which the
    // table above maps to two columns.
    for (const Case &c : {Case {520, 2}, Case {720, 3}, Case {1000, 4}, Case {1400, 6}}) {
        SCOPED_TRACE(c.width);
        RecordingsGrid grid(library, actions, scheduler, fake.readers());
        grid.setItems(makeItems(12));
        // A height of 2000 puts at least two rows in view, so cards exist for the second row
        // checked below.
        grid.resize(c.width, 2000);
        grid.show();
        QCoreApplication::processEvents();
        ASSERT_EQ(grid.columns(), c.columns);
        const QList<RecordingCard *> cards = grid.cards();
        ASSERT_GE(cards.size(), c.columns);
        // The first row holds the newest recordings, left to right, 16 apart and centred in the width.
        for (int i = 0; i < c.columns; ++i) {
            EXPECT_EQ(cards[i]->item().path, QStringLiteral("/movies/Take %1.mov").arg(i));
            // The first row sits 20 below the top of the viewport.
            EXPECT_EQ(cards[i]->y(), 20);
            if (i > 0) {
                // Allows one pixel because column widths can be fractional and card positions are
                // whole pixels.
                EXPECT_NEAR(cards[i]->x() - cards[i - 1]->geometry().right() - 1, 16, 1);
            }
        }
        const int left = cards.first()->x();
        // The right margin is measured from the viewport, so a scroll bar's width is left out of
        // the centring check.
        const int right = grid.viewport()->width() - cards[c.columns - 1]->geometry().right() - 1;
        EXPECT_GE(left, 20);
        EXPECT_NEAR(left, right, 1);
        // The next row starts 18 below the first.
        EXPECT_EQ(cards[c.columns]->y(), 20 + cards[0]->height() + 18);
        EXPECT_EQ(cards[c.columns]->x(), left);
    }
}

TEST_F(RecordingsWindowTest, MakesCardsOnlyForRowsInViewAndKeepsThemPerPath)
{
    RecordingsGrid grid(library, actions, scheduler, fake.readers());
    grid.setItems(makeItems(300));
    grid.resize(720, 500);
    grid.show();
    QCoreApplication::processEvents();
    // A 720 window gives a 680 grid, which holds three columns. One row is a card's height at that
    // column width plus the 18 gap between rows.
    const int rowHeight = RecordingCard::heightFor(int(RecordingsGrid::columnWidth(680 - 0, 3))) + 18;
    // Adds two rows for the partly shown rows at the top and bottom of the 500-pixel view.
    const int visibleRows = 500 / rowHeight + 2;
    EXPECT_LE(grid.cards().size(), visibleRows * 3) << "cards only for the rows in view";
    // The fake records one poster request per card made, so this also shows that no card was made
    // and then thrown away.
    EXPECT_EQ(fake.posterAsked.size(), size_t(grid.cards().size())) << "each card made reads its poster once";
    RecordingCard *first = grid.card(QStringLiteral("/movies/Take 0.mov"));
    ASSERT_NE(first, nullptr);
    EXPECT_TRUE(first->isInView());

    // Scrolled to the end: the last cards are made, the first ones leave the view and stop loading.
    grid.verticalScrollBar()->setValue(grid.verticalScrollBar()->maximum());
    QCoreApplication::processEvents();
    ASSERT_NE(grid.card(QStringLiteral("/movies/Take 299.mov")), nullptr);
    EXPECT_FALSE(first->isInView());
    EXPECT_FALSE(first->isVisible());
    // Jumping the scroll bar straight to the end skips the middle rows, so they never get cards.
    EXPECT_EQ(grid.card(QStringLiteral("/movies/Take 150.mov")), nullptr) << "rows passed over are never made";
    grid.verticalScrollBar()->setValue(0);
    QCoreApplication::processEvents();
    // The same pointer comes back: a card that left the view is hidden, not deleted, and is reused
    // for its path.
    EXPECT_EQ(grid.card(QStringLiteral("/movies/Take 0.mov")), first);
    EXPECT_TRUE(first->isInView());

    // The same file with another size keeps its card; a file gone takes its card with it.
    QList<RecordingLibrary::Item> items = makeItems(300);
    // Only the size changes and the path stays, so the card must be updated in place. Removing
    // Take 1 shifts Take 2 into slot 1.
    items[0].size = 99999;
    items.removeAt(1);
    grid.setItems(items);
    QCoreApplication::processEvents();
    EXPECT_EQ(grid.card(QStringLiteral("/movies/Take 0.mov")), first);
    EXPECT_EQ(first->item().size, 99999);
    EXPECT_EQ(grid.card(QStringLiteral("/movies/Take 1.mov")), nullptr);
    EXPECT_EQ(grid.cards().at(1)->item().path, QStringLiteral("/movies/Take 2.mov"));
    // The kept card for Take 2 is moved to the rectangle of its new index.
    EXPECT_EQ(grid.cards().at(1)->pos(), grid.cardRect(1).topLeft());
}

TEST_F(RecordingsWindowTest, CardTriesFourTimesWithGrowingWaits)
{
    const QString path = QStringLiteral("/movies/Unreadable.mov");
    RecordingCardLoader loader(scheduler, fake.readers());
    const double start = scheduler.now();
    // The first attempt happens inside start(). Advancing 100 seconds runs every retry that
    // follows it.
    loader.start(path);
    scheduler.advance(100);
    // Four attempts at 0, 1, 3 and 6 seconds, so the waits between them are 1, 2 and 3 seconds.
    // After the fourth failure nothing more is scheduled.
    EXPECT_EQ(since(fake.posterAsked, start), (std::vector<double> {0, 1, 3, 6}));
    EXPECT_EQ(since(fake.factsAsked, start), (std::vector<double> {0, 1, 3, 6}));
    EXPECT_FALSE(loader.isRunning());

    // The file changed (a new size): the attempts start again. The poster is found on the second attempt and
    // never asked for again; the facts on the third, which ends the run.
    fake.posterAsked.clear();
    fake.factsAsked.clear();
    const double restart = scheduler.now();
    loader.start(path);
    // Half a second is still before the second attempt at 1 second. The poster put in here is
    // therefore found by that attempt, and no poster request comes after it.
    scheduler.advance(0.5);
    fake.posters.insert(path, QImage(16, 10, QImage::Format_RGB32));
    scheduler.advance(1);
    // Added at 1.5 seconds, after the second attempt, so the third attempt at 3 seconds is the
    // first to find the facts.
    fake.facts.insert(path, {42.9, QSize(1920, 1080)});
    scheduler.advance(100);
    EXPECT_EQ(since(fake.posterAsked, restart), (std::vector<double> {0, 1}));
    EXPECT_EQ(since(fake.factsAsked, restart), (std::vector<double> {0, 1, 3}));
    EXPECT_TRUE(loader.poster().has_value());
    ASSERT_TRUE(loader.facts().has_value());
    EXPECT_FALSE(loader.isRunning());

    // A cancelled run stops at its wait.
    RecordingCardLoader other(scheduler, fake.readers());
    fake.posterAsked.clear();
    other.start(QStringLiteral("/movies/Other.mov"));
    // Start has already made the first request. Cancelling removes only the pending waits, so the
    // count stays at 1.
    other.cancel();
    scheduler.advance(100);
    EXPECT_EQ(fake.posterAsked.size(), 1u);
}

// A card made while its movie is still being written reads the length so far; the next listing of the grown
// file reads the facts again, and the badge shows the whole length.
TEST_F(RecordingsWindowTest, ACardWhoseFileGrewReadsItsFactsAgain)
{
    const QString path = QStringLiteral("/movies/Growing.mov");
    const QDateTime born(QDate(2026, 3, 1), QTime(12, 0), QTimeZone::utc());
    fake.posters.insert(path, QImage(16, 10, QImage::Format_RGB32));
    fake.facts.insert(path, {4.2, QSize(640, 360)});
    // The fourth field is the file's modification time; the third is its size.
    RecordingCard card({path, born, 1000, born.addSecs(4)}, library, actions, scheduler, fake.readers());
    // Going into view starts loading. Because the fake answers at once, the 4.2-second length
    // shows as "0:04" without advancing time.
    card.setInView(true);
    EXPECT_EQ(card.badgeText(), QStringLiteral("0:04"));
    EXPECT_EQ(fake.factsAsked.size(), 1u);

    fake.facts.insert(path, {61.5, QSize(640, 360)});
    // Same size and same time as before, so the card treats the item as unchanged even though the
    // fake now holds different facts.
    card.setItem({path, born, 1000, born.addSecs(4)});
    EXPECT_EQ(fake.factsAsked.size(), 1u) << "the same file: nothing read again";
    card.setItem({path, born, 90000, born.addSecs(61)}); // grown, and written later
    // 61.5 seconds shows as "1:01": whole seconds, with the fraction dropped.
    EXPECT_EQ(card.badgeText(), QStringLiteral("1:01"));
    EXPECT_EQ(fake.factsAsked.size(), 2u);
    EXPECT_EQ(fake.posterAsked.size(), 1u) << "the poster of the beginning stays";

    // A file written again at the same size (a new modification time) counts as changed too.
    fake.facts.insert(path, {62.0, QSize(640, 360)});
    card.setItem({path, born, 90000, born.addSecs(70)});
    EXPECT_EQ(card.badgeText(), QStringLiteral("1:02"));

    // While the grown file can't be read yet, the last facts stay on the card.
    fake.facts.remove(path);
    // Both size and time change, so the facts are asked for again. Every attempt fails, and the
    // card keeps the last facts it had instead of clearing the badge.
    card.setItem({path, born, 95000, born.addSecs(75)});
    EXPECT_EQ(card.badgeText(), QStringLiteral("1:02"));
    scheduler.advance(100);
    EXPECT_EQ(card.badgeText(), QStringLiteral("1:02"));
}

TEST(RecordingCardTexts, DatesAreRelativeForTodayAndYesterday)
{
    // A named zone with a known offset pins the day boundaries independently of the machine's
    // zone.
    const QTimeZone zone("Europe/Berlin");
    const QLocale us(QLocale::English, QLocale::UnitedStates);
    const QLocale de(QLocale::German, QLocale::Germany);
    // 14 December 2026, 10:00 in Berlin.
    const QDateTime now(QDate(2026, 12, 14), QTime(10, 0), zone);
    struct Case
    {
        QDateTime date;
        QLocale locale;
        QString text;
    };
    const Case cases[] = {
        {QDateTime(QDate(2026, 12, 14), QTime(9, 5), zone), us, QStringLiteral("Today, 9:05 AM")},
        {QDateTime(QDate(2026, 12, 14), QTime(0, 10), zone), us, QStringLiteral("Today, 12:10 AM")},
        {QDateTime(QDate(2026, 12, 13), QTime(23, 50), zone), us, QStringLiteral("Yesterday, 11:50 PM")},
        {QDateTime(QDate(2026, 12, 12), QTime(15, 41), zone), us, QStringLiteral("Dec 12, 2026, 3:41 PM")},
        {QDateTime(QDate(2025, 6, 3), QTime(15, 41), zone), us, QStringLiteral("Jun 3, 2025, 3:41 PM")},
        {QDateTime(QDate(2025, 6, 3), QTime(15, 41), zone), de, QStringLiteral("03.06.2025, 15:41")},
        {QDateTime(QDate(2026, 12, 14), QTime(9, 5), zone), de, QStringLiteral("Today, 09:05")},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.text.toStdString());
        // Both times are given in UTC, so dateText must convert them into the given zone itself
        // before it compares days.
        EXPECT_EQ(RecordingCard::dateText(c.date.toUTC(), now.toUTC(), c.locale, zone), c.text);
    }
    // Days are counted in the zone: 23:30 UTC on the 13th is already the 14th in Berlin.
    EXPECT_TRUE(
        RecordingCard::dateText(QDateTime(QDate(2026, 12, 13), QTime(23, 30), QTimeZone::utc()), now.toUTC(), us, zone)
            .startsWith(QStringLiteral("Today")));
}

TEST_F(RecordingsWindowTest, CardShowsNameBadgeAndMenu)
{
    const QString path = QStringLiteral("/movies/Zinnet Recording 2026-01-01 at 10.00.00.mov");
    struct Case
    {
        double seconds;
        QString badge;
    };
    // Seconds are truncated, not rounded: 59.99 gives "0:59". 3725 is 1 hour, 2 minutes and 5
    // seconds, and only then does an hours field appear.
    for (const Case &c : {Case {42.9, QStringLiteral("0:42")}, Case {3725, QStringLiteral("1:02:05")},
             Case {59.99, QStringLiteral("0:59")}, Case {0, QStringLiteral("0:00")}}) {
        SCOPED_TRACE(c.seconds);
        fake.facts.insert(path, {c.seconds, QSize(640, 360)});
        // A fresh card for each case, so every badge comes from that case's facts only.
        RecordingCard card({path, QDateTime::currentDateTimeUtc(), 10}, library, actions, scheduler, fake.readers());
        EXPECT_EQ(card.badgeText(), QString()) << "no badge before the facts are read";
        card.setInView(true);
        EXPECT_EQ(card.badgeText(), c.badge);
    }
    RecordingCard card({path, QDateTime::currentDateTimeUtc(), 10}, library, actions, scheduler, fake.readers());
    EXPECT_EQ(RecordingCard::titleText(path), QStringLiteral("Zinnet Recording 2026-01-01 at 10.00.00"));
    EXPECT_EQ(card.toolTip(), path);
    EXPECT_TRUE(card.dateLine().startsWith(QStringLiteral("Today")));

    // The card returns a menu with no parent, and the unique_ptr deletes it.
    std::unique_ptr<QMenu> menu(card.makeMenu());
    QStringList titles;
    for (const QAction *action : menu->actions()) {
        titles.append(action->isSeparator() ? QStringLiteral("-") : action->text());
        EXPECT_TRUE(action->isEnabled());
    }
    EXPECT_EQ(titles,
        (QStringList {QStringLiteral("Open"), QStringLiteral("Play in Video Player"), QStringLiteral("-"),
            QStringLiteral("Show in Folder"), QStringLiteral("Copy"), QStringLiteral("Post to X"), QStringLiteral("-"),
            QStringLiteral("Move to Trash")}));

    // A click and "Open" both ask for the preview of the movie; "Post to X" posts it.
    QStringList opened;
    QStringList posted;
    actions.open = [&](const QString &p, QWidget *) { opened.append(p); };
    actions.postToX = [&](const QString &p) { posted.append(p); };
    card.resize(220, card.heightForWidth(220));
    card.show();
    // (100, 60) lies inside a card that is 220 wide and at its own height for that width.
    QTest::mouseClick(&card, Qt::LeftButton, {}, QPoint(100, 60));
    menu->actions().at(0)->trigger();
    // Separators count as actions: index 0 is "Open" and index 5 is "Post to X".
    menu->actions().at(5)->trigger();
    EXPECT_EQ(opened, (QStringList {path, path}));
    EXPECT_EQ(posted, QStringList {path});

    // "Show in Folder" with nothing on the desktop to open folders (no xdg-open or browser on PATH): an alert
    // that names the folder.
    QStringList alerts;
    actions.alert = [&](const QString &title, const QString &text) { alerts << title << text; };
    {
        QTemporaryDir bin;
        // PATH points at an empty directory and BROWSER is set empty. Both are put back when this
        // block ends.
        ScopedEnv noOpener("PATH", QFile::encodeName(bin.path()));
        ScopedEnv noBrowser("BROWSER", "");
        std::unique_ptr<QMenu> again(card.makeMenu());
        // Index 3 is "Show in Folder".
        again->actions().at(3)->trigger();
    }
    // The alert may arrive after the block has ended, so the test waits for it instead of checking
    // at once.
    ASSERT_TRUE(QTest::qWaitFor([&] { return alerts.size() == 2; }, 5000));
    EXPECT_EQ(alerts[0], QStringLiteral("Zinnet couldn't show the recording in its folder."));
    EXPECT_TRUE(alerts[1].contains(QFileInfo(path).absolutePath())) << qPrintable(alerts[1]);
}

TEST_F(RecordingsWindowTest, CardHoverShowsAndHidesItsHighlight)
{
    RecordingCard card({QStringLiteral("/movies/a.mov"), QDateTime::currentDateTimeUtc(), 1}, library, actions,
        scheduler, fake.readers());
    card.resize(220, card.heightForWidth(220));
    card.show();
    // Sent directly, because offscreen there is no pointer to produce enter and leave events.
    QEnterEvent enter(QPointF(10, 10), QPointF(10, 10), QPointF(10, 10));
    QApplication::sendEvent(&card, &enter);
    EXPECT_TRUE(card.isHovering());
    const QImage plain = card.grab().toImage();
    // 0.3 virtual seconds lets the hover animation finish before the second picture is taken.
    scheduler.advance(0.3);
    const QImage hovered = card.grab().toImage();
    EXPECT_NE(plain, hovered) << "the play badge and accent border show";
    QEvent leave(QEvent::Leave);
    QApplication::sendEvent(&card, &leave);
    scheduler.advance(0.3);
    EXPECT_FALSE(card.isHovering());
    // After the leave event and another 0.3 seconds, the card must look exactly as it did before
    // the hover.
    EXPECT_EQ(card.grab().toImage(), plain);
}

TEST_F(RecordingsWindowTest, HeaderCountsAndEmptyStateStartsTheRecorder)
{
    int recorded = 0;
    actions.record = [&] { ++recorded; };
    RecordingsView view(library, actions, scheduler, fake.readers());
    view.resize(720, 500);
    view.show();
    // The default folder does not exist yet, so the view starts in its empty state.
    settle();
    EXPECT_TRUE(view.showsEmptyState());
    EXPECT_FALSE(view.countLabel()->isVisible()) << "no zero is shown";
    EXPECT_EQ(view.folderButton()->text(), QStringLiteral("~/Videos/Zinnet"));
    EXPECT_EQ(view.folderButton()->toolTip(), QStringLiteral("Open the folder in the file manager"));
    EXPECT_EQ(view.changeButton()->toolTip(), QStringLiteral("Where new recordings are saved"));
    bool pointsToTheMenu = false;
    for (const TextLabel *label : view.findChildren<TextLabel *>()) {
        if (!label->text().contains(QStringLiteral("menu → Record Screen")))
            continue;
        pointsToTheMenu = true;
        EXPECT_TRUE(label->text().endsWith(QStringLiteral("Record Screen…"))) << "no stop after the item's ellipsis";
    }
    EXPECT_TRUE(pointsToTheMenu);
    // The pane's one action stands out from the header's buttons.
    EXPECT_EQ(view.recordButton()->height(), CapsuleButton::kLargeHeight);
    EXPECT_GT(view.recordButton()->height(), view.changeButton()->height());
    EXPECT_GT(view.recordButton()->font().pointSizeF(), view.changeButton()->font().pointSizeF());
    QTest::mouseClick(view.recordButton(), Qt::LeftButton);
    EXPECT_EQ(recorded, 1);

    // An empty file with a .mov name is enough to be listed here. Nothing reads it because the
    // readers are fakes.
    QDir().mkpath(library.folder());
    QFile file(library.folder() + QStringLiteral("/One.mov"));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.close();
    // The listing is refreshed explicitly. The settle after it delivers the result to the view.
    library.refresh();
    settle();
    EXPECT_FALSE(view.showsEmptyState());
    EXPECT_TRUE(view.countLabel()->isVisible());
    EXPECT_EQ(view.countLabel()->text(), QStringLiteral("1"));
    EXPECT_EQ(view.grid()->cards().size(), 1);

    // The folder button follows setFolder at once, showing the new path with a tilde.
    library.setFolder(QDir::homePath() + QStringLiteral("/Elsewhere"));
    EXPECT_EQ(view.folderButton()->text(), QStringLiteral("~/Elsewhere"));
}

TEST_F(RecordingsWindowTest, WindowOpensCentredOnceAndComesBackWhereItWas)
{
    QDir().mkpath(library.folder()); // a folder that doesn't exist can't be watched
    auto controller = std::make_unique<RecordingsWindowController>(library, defaults.defaults(), scheduler);
    // Set before show, so the window's cards use the fake readers.
    controller->readers = fake.readers();
    controller->show();
    QWidget *window = controller->window();
    ASSERT_NE(window, nullptr);
    EXPECT_EQ(window->windowTitle(), QStringLiteral("Recordings"));
    EXPECT_EQ(window->size(), QSize(720, 500));
    EXPECT_EQ(window->minimumSize(), QSize(520, 360));
    // Asking for a size below the minimum leaves the window at the minimum.
    window->resize(300, 200);
    EXPECT_EQ(window->size(), QSize(520, 360)) << "never smaller than 520 × 360";
    EXPECT_TRUE(library.isWatching());

    controller->show();
    EXPECT_EQ(controller->window(), window) << "a second show brings the same window forward";

    window->setGeometry(QRect(QPoint(60, 70), QSize(900, 600)));
    // The place is saved once the window rests.
    const auto saved = [&] { return defaults.defaults().object(QStringLiteral("ZinnetRecordings")).toRect(); };
    // Saving is not immediate, so this waits in real time for up to 5 seconds.
    EXPECT_TRUE(QTest::qWaitFor([&] { return saved().size() == QSize(900, 600); }, 5000));
    window->close();
    settle();
    EXPECT_EQ(controller->window(), nullptr) << "a closed window is forgotten";
    EXPECT_FALSE(library.isWatching()) << "closing stops the watch";

    // After a restart the window comes back with that place and size.
    controller.reset();
    // Reopening reads the stored values back as a new start of the program would.
    UserDefaults &reopened = defaults.reopen();
    RecordingLibrary again(reopened);
    RecordingsWindowController restarted(again, reopened, scheduler);
    restarted.readers = fake.readers();
    restarted.show();
    EXPECT_EQ(restarted.window()->size(), QSize(900, 600));
    EXPECT_EQ(restarted.window()->pos(), saved().topLeft());
}

TEST_F(RecordingsWindowTest, SectionFollowsTheFolder)
{
    int shown = 0;
    // The callback only counts clicks on the show button.
    RecordingsSection section(library, [&] { ++shown; });
    section.resize(520, section.sizeHint().height());
    section.show();
    EXPECT_EQ(section.folderRow()->title(), QStringLiteral("Save recordings to"));
    EXPECT_EQ(section.folderRow()->subtitle(), QStringLiteral("~/Videos/Zinnet"));
    EXPECT_EQ(section.folderRow()->toolTip(),
        QStringLiteral("New recordings go here. Recordings you already made stay where they are."));
    // The Default button appears only while the folder differs from the default.
    EXPECT_FALSE(section.defaultButton()->isVisible()) << "with the default folder only Change… shows";
    EXPECT_TRUE(section.changeButton()->isVisible());

    library.setFolder(QDir::homePath() + QStringLiteral("/Screen Things"));
    EXPECT_EQ(section.folderRow()->subtitle(), QStringLiteral("~/Screen Things"));
    ASSERT_TRUE(section.defaultButton()->isVisible());
    EXPECT_LT(section.defaultButton()->x(), section.changeButton()->x()) << "Default comes before Change…";
    EXPECT_EQ(section.defaultButton()->toolTip(), QStringLiteral("Back to ~/Videos/Zinnet"));

    QTest::mouseClick(section.defaultButton(), Qt::LeftButton);
    EXPECT_TRUE(library.isDefaultFolder());
    EXPECT_EQ(section.folderRow()->subtitle(), QStringLiteral("~/Videos/Zinnet"));
    EXPECT_FALSE(section.defaultButton()->isVisible());

    // A folder under /tmp lies outside the home, so no tilde can be applied to it.
    QTemporaryDir outside(QStringLiteral("/tmp/zinnet-outside-XXXXXX"));
    library.setFolder(outside.path());
    EXPECT_EQ(section.folderRow()->subtitle(), outside.path()) << "a folder outside the home shows whole";

    QTest::mouseClick(section.showButton(), Qt::LeftButton);
    EXPECT_EQ(shown, 1);
    // Lets anything the show click started on the thread pool or in the event queue finish before
    // the test ends.
    settle();
}

TEST(PathsWithTilde, AbbreviatesOnlyTheWholeHomeFolder)
{
    const QString home = QDir::homePath();
    EXPECT_EQ(Paths::withTilde(home), QStringLiteral("~"));
    EXPECT_EQ(Paths::withTilde(home + QStringLiteral("/Videos")), QStringLiteral("~/Videos"));
    // The string begins with the home path but names a sibling folder, so it is left whole. Only
    // the whole home folder, or a path inside it, becomes "~".
    EXPECT_EQ(Paths::withTilde(home + QStringLiteral("2/Videos")), home + QStringLiteral("2/Videos"));
    EXPECT_EQ(Paths::withTilde(QStringLiteral("/media/disk/Rec")), QStringLiteral("/media/disk/Rec"));
}
