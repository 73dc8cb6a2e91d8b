// The Stats tab offscreen in virtual time, over a real store and statistics file in a temporary folder:
// the insight watch kept balanced, the paused note, the two sections, the tray switch and its preview, the
// tile's fixed caption line, the export through the save dialog (and its failures) and the reset through its
// confirmation, with pixel checks of the note's and the tile's shapes; and files crafted with counts no one
// makes, whose texts in the tab and the share image stay within their forms, and whose largest figures keep
// within the pane, none drawn over another (kept as pictures).
#include "../stats/StatsFixtures.h"
#include "model/AppModel.h"
#include "theme/BrandImages.h"
#include "model/LaunchAtLogin.h"
#include "theme/Seasonal.h"
#include "model/Settings.h"
#include "theme/RowDivider.h"
#include "theme/SecondaryButton.h"
#include "theme/SegmentedControl.h"
#include "theme/SettingRow.h"
#include "settings-ui/SettingsContext.h"
#include "theme/SwitchToggle.h"
#include "theme/TextLabel.h"
#include "theme/Theme.h"
#include "stats-ui/ChartColumn.h"
#include "stats-ui/ClicksStats.h"
#include "stats-ui/DataGroup.h"
#include "stats-ui/DayChart.h"
#include "stats-ui/FavouriteSoundRow.h"
#include "stats-ui/HowYouRecordGroup.h"
#include "stats-ui/TodayCard.h"
#include "stats-ui/MenuBarCounterPreview.h"
#include "stats-ui/MenuBarGroup.h"
#include "stats-ui/RecordingEmpty.h"
#include "stats-ui/RecordingHero.h"
#include "stats-ui/RecordingStats.h"
#include "stats-ui/ShareCardModel.h"
#include "stats-ui/StatTile.h"
#include "stats-ui/StatsNote.h"
#include "stats-ui/StatsPane.h"
#include "stats-ui/StatsShareRenderer.h"
#include "stats-ui/YearGroup.h"
#include "stats/ClickStats.h"
#include "stats/StatsFile.h"
#include "stats/StatsFormat.h"
#include "support/TempDefaults.h"
#include "../theme/ThemeTestSupport.h"
#include "StatsViewFixture.h"
#include "DrawnTexts.h"

#include <QAccessible>
#include <QApplication>
#include <QFontMetricsF>
#include <QDialogButtonBox>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QJsonDocument>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QScrollBar>
#include <QWheelEvent>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

#include <limits>

namespace {

// Fixed moment that both the store and the fixture's clock start from; the reset row's "Counting
// since" subtitle and the export file's day name are derived from it.
const QDateTime kNow(QDate(2026, 3, 4), QTime(10, 30), Qt::UTC);

// Gives an empty array when the file can't be opened, so a missing target reads as empty data
// rather than failing here.
QByteArray readAll(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// Runs `answer` on the next modal dialog once it shows (the dialogs run their own event loops).
void whenModal(std::function<void(QWidget *)> answer)
{
    // The timer has no parent and frees itself once it has answered, so each call answers exactly
    // one dialog; it must be armed before the click that opens the dialog, because that click
    // blocks inside the dialog's own loop until it closes.
    auto *poll = new QTimer;
    poll->setInterval(5);
    QObject::connect(poll, &QTimer::timeout, poll, [poll, answer = std::move(answer)] {
        QWidget *modal = QApplication::activeModalWidget();
        // A modal widget that exists but hasn't been shown yet is left for a later tick, so
        // `answer` only ever sees a dialog on screen.
        if (!modal || !modal->isVisible())
            return;
        // Stopping before `answer` runs keeps this timer from firing again on a dialog that
        // `answer` itself opens or leaves up.
        poll->stop();
        poll->deleteLater();
        answer(modal);
    });
    poll->start();
}

void saveAs(QWidget *modal, const QString &path)
{
    // ASSERT_NE in a void helper only returns from this function, so the test goes on with the
    // dialog still open if it isn't a file dialog.
    auto *dialog = qobject_cast<QFileDialog *>(modal);
    ASSERT_NE(dialog, nullptr);
    dialog->selectFile(path);
    static_cast<QDialog *>(dialog)->accept(); // QFileDialog checks the name as a click on "Export" would
}

class StatsPaneTest : public ThemeFixture
{
protected:
    void SetUp() override
    {
        // US English makes number and date texts such as "12,345" and the "Mar 4, 2026" subtitle
        // come out as the tests expect; TearDown puts the C locale back.
        ThemeFixture::SetUp();
        QLocale::setDefault(QLocale(QStringLiteral("en_US")));
        makeStats();
    }
    void TearDown() override
    {
        // The model lets go of the statistics before they are destroyed, so it never holds a
        // pointer to a deleted object.
        model.setStats(nullptr);
        stats.reset();
        QLocale::setDefault(QLocale::c());
        ThemeFixture::TearDown();
    }

    void makeStats()
    {
        // Rebuilds the statistics over whatever file sits at statsPath(), so a file written
        // beforehand is read as the starting state; the old object is detached and destroyed
        // first.
        model.setStats(nullptr);
        stats.reset();
        auto store = std::make_unique<StatsStore>(
            std::make_unique<StatsFile>(statsPath()), StatsCalendar(QTimeZone::utc(), 2), 10.0, kNow);
        // The clock reads `wallClock` on every call, so tests move time by assigning to it, as the
        // crafted fortnight and the recording days do.
        stats = std::make_unique<ClickStats>(std::move(store), scheduler, [this] { return wallClock; });
        stats->isCounting = [] { return true; };
        model.setStats(stats.get());
    }
    QString statsPath(const QString &name = QStringLiteral("stats.json")) const { return dir.filePath(name); }
    // Each press and release is a left click at the same point; refreshNow() at the end publishes
    // the counts, so the pane and the insights show them without waiting.
    void click(int times = 1)
    {
        for (int i = 0; i < times; ++i) {
            stats->pressed(Button::Left, QPointF(10, 10), 1);
            stats->released(Button::Left);
        }
        stats->refreshNow();
    }

    // Holds the statistics file, the exports and the crafted files; QTemporaryDir removes it with
    // the fixture.
    QTemporaryDir dir;
    TempDefaults temp;
    Settings settings {temp.defaults()};
    LaunchAtLogin login {QStringLiteral("/usr/bin/zinnet")};
    AppModel model {settings, login, scheduler};
    SettingsContext context {model};
    QDateTime wallClock = kNow;
    std::unique_ptr<ClickStats> stats;
};

} // namespace

TEST_F(StatsPaneTest, WatchesTheInsightsOnlyWhileShownAndStaysBalanced)
{
    click(3);
    {
        // Constructed but not shown, the pane must not watch yet.
        StatsPane pane(context);
        EXPECT_EQ(stats->insightWatchers(), 0) << "not on screen yet";
        // Two rounds prove that showing and hiding again neither stacks a second watch nor leaves
        // one behind.
        for (int round = 0; round < 2; ++round) {
            pane.show();
            EXPECT_EQ(stats->insightWatchers(), 1);
            EXPECT_EQ(stats->insights().allTime.left, 3) << "refreshed as soon as it shows";
            pane.hide();
            EXPECT_EQ(stats->insightWatchers(), 0);
        }
        // A second hide on an already hidden pane must not drop the count below zero.
        pane.hide();
        EXPECT_EQ(stats->insightWatchers(), 0);
        // Left shown so the block's end destroys a visible pane, and the destructor has to release
        // the watch itself.
        pane.show();
    }
    EXPECT_EQ(stats->insightWatchers(), 0) << "deleted while shown";

    // Another watcher (the share sheet) keeps its count through the pane's comings and goings.
    stats->addInsightWatcher();
    {
        StatsPane pane(context);
        pane.show();
        EXPECT_EQ(stats->insightWatchers(), 2);
        pane.hide();
        // The double hide must not take away the other watcher's count.
        pane.hide();
    }
    // Only the pane's own watch is gone; the one added above remains.
    EXPECT_EQ(stats->insightWatchers(), 1);
}

TEST_F(StatsPaneTest, PausedNoteFollowsTheMasterSwitchAndRecordingKeepsOnlyTheDataGroup)
{
    StatsPane pane(context);
    pane.resize(440, 700);
    pane.show();
    // Counting is on at start, so no note shows.
    EXPECT_FALSE(pane.pausedNote()->isVisible());
    settings.setEnabled(false);
    EXPECT_TRUE(pane.pausedNote()->isVisible());
    EXPECT_EQ(pane.pausedNote()->text(), QStringLiteral("Paused: clicks aren't counted while Zinnet is off."));
    settings.setEnabled(true);
    EXPECT_FALSE(pane.pausedNote()->isVisible());

    EXPECT_EQ(pane.sectionSwitch()->accessibleName(), QStringLiteral("Stats sections"));
    EXPECT_EQ(pane.sectionSwitch()->sizeHint().height(), 26) << "22-high segments, 2 around";
    EXPECT_FALSE(pane.shareButton()->isVisible()) << "until the share sheet exists";
    EXPECT_TRUE(pane.menuBarGroup()->isVisible());
    // Clicking the centre of segment 1 picks Recording, just as a user's click would, rather than
    // setting it directly.
    QTest::mouseClick(pane.sectionSwitch(), Qt::LeftButton, {}, pane.sectionSwitch()->segmentRect(1).center().toPoint());
    EXPECT_EQ(pane.section(), StatsPane::Section::Recording);
    EXPECT_FALSE(pane.menuBarGroup()->isVisible());
    EXPECT_FALSE(pane.clicksPlace()->isVisible());
    EXPECT_TRUE(pane.recordingPlace()->isVisible());
    EXPECT_TRUE(pane.dataGroup()->isVisible());
    // Setting the section in code brings the tray group back.
    pane.setSection(StatsPane::Section::Clicks);
    EXPECT_TRUE(pane.menuBarGroup()->isVisible());

    StatsPane::Section shared = StatsPane::Section::Clicks;
    // The share button only shows once an action is set; clicking it passes the section on screen,
    // here Recording.
    pane.setShareAction([&shared](StatsPane::Section section) { shared = section; });
    pane.setSection(StatsPane::Section::Recording);
    EXPECT_TRUE(pane.shareButton()->isVisible());
    pane.shareButton()->click();
    EXPECT_EQ(shared, StatsPane::Section::Recording);
}

TEST_F(StatsPaneTest, TraySwitchWritesOnceAndThePreviewCountsAlong)
{
    StatsPane pane(context);
    pane.show();
    MenuBarGroup &group = *pane.menuBarGroup();
    // 12,345 clicks are shown in compact form as "12k" in the tray mock.
    click(12345);
    EXPECT_EQ(group.preview()->text(), QStringLiteral("12k"));
    EXPECT_FALSE(group.preview()->isOn());
    QAccessibleInterface *preview = QAccessible::queryAccessibleInterface(group.preview());
    ASSERT_NE(preview, nullptr);
    EXPECT_TRUE(preview->state().invisible) << "decoration the switch speaks for";
    // Width with the count hidden, kept to compare against the width after the count has slid in.
    const int offWidth = group.preview()->sizeHint().width();

    // Each click on the switch must give exactly one settings change, read back from the raw
    // defaults as `menuBarCount`.
    QSignalSpy written(&settings, &Settings::changed);
    // Starting from off, three clicks go on, off, on, so the switch ends on.
    for (const bool on : {true, false, true}) {
        written.clear();
        QTest::mouseClick(group.toggle(), Qt::LeftButton);
        EXPECT_EQ(written.count(), 1);
        EXPECT_EQ(temp.readRaw(QStringLiteral("menuBarCount")).toBool(), on);
        EXPECT_EQ(group.preview()->isOn(), on);
    }
    // The count slides in over a quarter second, widening the mock.
    EXPECT_LT(group.preview()->reveal(), 1);
    // 0.3 seconds of virtual time runs past the quarter-second slide.
    advance(0.3);
    EXPECT_EQ(group.preview()->reveal(), 1);
    EXPECT_GT(group.preview()->sizeHint().width(), offWidth + 10);
    EXPECT_EQ(group.preview()->sizeHint().height(), MenuBarCounterPreview::kHeight);
}

TEST_F(StatsPaneTest, PreviewDrawsTheGlyphOfTheSeasonalLook)
{
    UserDefaults &defaults = temp.defaults();
    Seasonal seasonal(defaults, scheduler);
    // The previews read the shared Seasonal, so it has to be set before drawing.
    Seasonal::setShared(&seasonal);
    // A fresh preview for each picture, so it picks up the look that is current at that moment.
    const auto draw = [] {
        MenuBarCounterPreview preview;
        preview.resize(preview.sizeHint());
        return preview.grab().toImage();
    };
    seasonal.update(true);
    const QImage everyday = draw();
    // The override in the defaults takes effect only after refresh() reads it.
    defaults.setValue(QStringLiteral("seasonOverride"), QStringLiteral("halloween"));
    seasonal.refresh();
    ASSERT_TRUE(seasonal.isHalloween());
    const QImage halloween = draw();
    // The shared pointer is cleared before a possible skip, so later tests never reach this local
    // object once it is gone.
    Seasonal::setShared(nullptr);
    // Without the resource both pictures would be identical, so the comparison would prove
    // nothing.
    if (!BrandImages::hasGlyph(BrandImages::Glyph::Halloween))
        GTEST_SKIP() << "no Halloween glyph among the resources";
    EXPECT_NE(everyday, halloween);
}

TEST_F(StatsPaneTest, TileKeepsItsCaptionLineAndNoteAndTileHaveTheirShapes)
{
    // The same tile with and without a caption: the caption line is reserved either way, so the
    // heights match.
    StatTile bare(QStringLiteral("calendar"), Theme::accent(), QStringLiteral("This week"));
    bare.setValue(QStringLiteral("12,345"), QStringLiteral("clicks"));
    StatTile captioned(QStringLiteral("calendar"), Theme::accent(), QStringLiteral("This week"));
    captioned.setValue(QStringLiteral("12,345"), QStringLiteral("clicks"));
    captioned.setCaption(TileCaption {QStringLiteral("↑ 13% vs last week"), Theme::green()});
    EXPECT_EQ(bare.sizeHint().height(), captioned.sizeHint().height());
    EXPECT_EQ(bare.accessibleName(), QStringLiteral("This week 12,345 clicks"));

    // The tile's corners are rounded by 11: the corner pixel is the backdrop, 11 in along the edge the box.
    Theme::setColorScheme(&captioned, ColorScheme::Dark);
    captioned.resize(140, captioned.sizeHint().height());
    // Rendering into a transparent image leaves unpainted pixels at alpha 0, which is what the
    // corner checks read.
    QImage tile(captioned.size(), QImage::Format_ARGB32_Premultiplied);
    tile.fill(Qt::transparent);
    captioned.render(&tile, QPoint(), QRegion(), QWidget::DrawChildren);
    EXPECT_EQ(qAlpha(tile.pixel(0, 0)), 0);
    EXPECT_EQ(qAlpha(tile.pixel(1, 1)), 0);
    EXPECT_GT(qAlpha(tile.pixel(11, 0)), 0);
    EXPECT_GT(qAlpha(tile.pixel(0, 11)), 0);
    EXPECT_EQ(qAlpha(tile.pixel(0, 4)), 0) << "still inside the curve 4 down";

    // The note is exactly 28 high, whatever it is given.
    StatsNote note(QStringLiteral("pause.fill"), Theme::text(Theme::TextRole::Secondary), QStringLiteral("Paused"));
    // Given 60 rows, the note still paints only its own band of 28.
    note.resize(300, 60);
    EXPECT_EQ(note.sizeHint().height(), StatsNote::kHeight);
    QImage band(note.size(), QImage::Format_ARGB32_Premultiplied);
    band.fill(Qt::transparent);
    note.render(&band, QPoint(), QRegion(), QWidget::DrawChildren);
    int top = -1, bottom = -1;
    // Column 150 is the middle of the 300-wide note; the first and last painted rows there must be
    // 0 and 27.
    for (int y = 0; y < band.height(); ++y) {
        if (qAlpha(band.pixel(150, y)) > 0) {
            top = top < 0 ? y : top;
            bottom = y;
        }
    }
    EXPECT_EQ(top, 0);
    EXPECT_EQ(bottom, 27);
}

TEST_F(StatsPaneTest, ExportsThroughTheSaveDialogAndShowsFailures)
{
    // The name uses the local day in the given zone: 04:30 UTC is 23:30 of the day before at five
    // hours behind UTC, so it names the earlier day.
    EXPECT_EQ(DataGroup::proposedFileName(QDateTime(QDate(2026, 2, 1), QTime(4, 30), Qt::UTC), QTimeZone(-5 * 3600)),
        QStringLiteral("Zinnet Stats 2026-01-31.json"));
    // 23:30 UTC is 00:30 of the next day at one hour ahead of UTC, so the name moves to the
    // following day.
    EXPECT_EQ(DataGroup::proposedFileName(QDateTime(QDate(2026, 1, 31), QTime(23, 30), Qt::UTC), QTimeZone(3600)),
        QStringLiteral("Zinnet Stats 2026-02-01.json"));

    click(4);
    // Writes the four clicks to disk, so the export has a current file to be compared with.
    stats->store().flush();
    DataGroup group(*stats);
    group.show();
    // Another window is in front: once the dialog is done, the group's is.
    QWidget elsewhere;
    elsewhere.show();
    elsewhere.activateWindow();
    ASSERT_TRUE(QTest::qWaitFor([&] { return QApplication::activeWindow() == &elsewhere; }, 2000));
    const QString target = dir.filePath(QStringLiteral("export.json"));
    // Armed before the click, since the click blocks until the dialog closes.
    whenModal([&target](QWidget *modal) { saveAs(modal, target); });
    group.exportButton()->click();
    // On failure the message names the class of whichever window is active, or "none".
    EXPECT_TRUE(QTest::qWaitFor([&] { return QApplication::activeWindow() == &group; }, 2000))
        << (QApplication::activeWindow() ? QApplication::activeWindow()->metaObject()->className() : "none");
    // Parsed JSON is compared so that formatting doesn't matter; indentation is checked on its own
    // below.
    EXPECT_EQ(QJsonDocument::fromJson(readAll(target)), QJsonDocument::fromJson(readAll(statsPath())));
    EXPECT_TRUE(readAll(target).contains("\n    ")) << "indented for people";
    EXPECT_EQ(group.exportRow()->subtitle(), QStringLiteral("Every day's counts as a JSON file"));

    // Into a "folder" that is a file: the reason in place of the subtitle, until an export works again.
    QFile blocker(dir.filePath(QStringLiteral("not-a-folder")));
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    // exportTo() writes without a dialog and reports success as a bool.
    EXPECT_FALSE(group.exportTo(dir.filePath(QStringLiteral("not-a-folder/export.json"))));
    EXPECT_TRUE(group.exportRow()->subtitle().startsWith(QStringLiteral("Couldn't save: ")))
        << group.exportRow()->subtitle().toStdString();
    // "Couldn't save: " is 15 characters, so more than 16 means a reason of at least two
    // characters follows it.
    EXPECT_GT(group.exportRow()->subtitle().size(), 16);

    // A cancelled dialog writes nothing and leaves the error shown.
    const QStringList before = QDir(dir.path()).entryList(QDir::Files);
    whenModal([](QWidget *modal) { qobject_cast<QDialog *>(modal)->reject(); });
    group.exportButton()->click();
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files), before);
    EXPECT_TRUE(group.exportRow()->subtitle().startsWith(QStringLiteral("Couldn't save: ")));

    // A successful export puts the normal subtitle back in place of the error.
    EXPECT_TRUE(group.exportTo(target));
    EXPECT_EQ(group.exportRow()->subtitle(), QStringLiteral("Every day's counts as a JSON file"));
}

TEST_F(StatsPaneTest, ResetEmptiesEverythingAtOnceAndShowsAFailedSave)
{
    click(2);
    stats->store().flush();
    // An empty file with a backup-like name; after the reset only stats.json may remain.
    QFile backup(statsPath(QStringLiteral("stats-unreadable-1.json")));
    ASSERT_TRUE(backup.open(QIODevice::WriteOnly));
    backup.close();

    DataGroup group(*stats);
    group.show();
    EXPECT_EQ(group.resetRow()->subtitle(), QStringLiteral("Counting since Mar 4, 2026"));
    // Counts how often the summary is published, so the reset can be shown to publish.
    QSignalSpy summaries(stats.get(), &ClickStats::summaryChanged);

    // A press before the reset, released after a long drag: no drag time once reset.
    stats->pressed(Button::Left, QPointF(0, 0), 1);
    stats->dragged(Button::Left, QPointF(50, 0));
    scheduler.advance(3);

    // Cancel first: nothing happens.
    whenModal([](QWidget *modal) { qobject_cast<QMessageBox *>(modal)->button(QMessageBox::Cancel)->click(); });
    group.resetButton()->click();
    EXPECT_EQ(stats->store().data().allTime.left, 3);

    // "Reset Stats" is found by its text and clicked; the box's main text is checked on the way.
    whenModal([](QWidget *modal) {
        auto *box = qobject_cast<QMessageBox *>(modal);
        ASSERT_NE(box, nullptr);
        EXPECT_EQ(box->text(), QStringLiteral("Reset your stats?"));
        for (QAbstractButton *button : box->buttons())
            if (button->text() == QStringLiteral("Reset Stats"))
                button->click();
    });
    group.resetButton()->click();
    EXPECT_EQ(group.resetRow()->subtitle(), QStringLiteral("Nothing counted yet"));
    // The reset is published at once, not at the next refresh.
    EXPECT_EQ(stats->summary().today.clicks(), 0) << "published at once";
    EXPECT_GE(summaries.count(), 1);
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files), QStringList({"stats.json"}));
    // Released after the reset, the drag started before it adds no drag time.
    stats->released(Button::Left);
    EXPECT_EQ(stats->store().data().allTime.dragMillis, 0);

    // A folder where the file goes: the save's reason under "Reset stats".
    QFile::remove(statsPath());
    QDir().mkpath(statsPath());
    // One click, then a reset whose save fails, so the reason shows under the row.
    click();
    group.reset();
    EXPECT_TRUE(group.resetRow()->subtitle().startsWith(QStringLiteral("Couldn't save: ")))
        << group.resetRow()->subtitle().toStdString();
    // Once the store's next save has written the emptied record, the failure is past.
    QDir(statsPath()).removeRecursively();
    click();
    stats->store().saveSoon();
    // Waits until the store has nothing unsaved and no save queued, which means the save has run.
    EXPECT_TRUE(QTest::qWaitFor([&] { return !stats->store().isDirty() && !stats->store().savePending(); }, 5000));
    EXPECT_TRUE(QTest::qWaitFor(
        [&] { return group.resetRow()->subtitle() == QStringLiteral("Counting since Mar 4, 2026"); }, 5000))
        << group.resetRow()->subtitle().toStdString();
    // The file holds only the one click after the reset; the click before the failed reset is
    // gone.
    EXPECT_TRUE(readAll(statsPath()).startsWith(R"({"allTime":{"left":1})")) << readAll(statsPath()).toStdString();

    // With saves working again, a reset shows the empty subtitle straight away.
    group.reset();
    EXPECT_EQ(group.resetRow()->subtitle(), QStringLiteral("Nothing counted yet"));
}

TEST_F(StatsPaneTest, SnapshotLaysTheWholeContentOutWithoutScrolling)
{
    // A crafted fortnight: clicks of every button, scrolls, drags, a few applications and a sound.
    stats->soundID = QStringLiteral("custom");
    // Fourteen days, oldest first, with the clock moved to each day before its clicks.
    for (int day = 13; day >= 0; --day) {
        wallClock = kNow.addDays(-day);
        stats->setFrontmostApp(day % 3 == 0 ? QStringLiteral("org.gnome.TextEditor") : QStringLiteral("firefox"));
        // Between 20 and 199 presses a day, from (day * 37) % 180 + 20: day 13 gives 481 % 180 +
        // 20 = 141, and today gives 20.
        for (int i = 0; i < (day * 37) % 180 + 20; ++i) {
            // Every 7th press is right, every 23rd of the rest is other, and the rest are left;
            // every 9th carries 2 as its last argument, 1 otherwise.
            stats->pressed(i % 7 == 0 ? Button::Right : (i % 23 == 0 ? Button::Other : Button::Left), QPointF(), i % 9 == 0 ? 2 : 1);
            // All three buttons are released after each press, so none stays down whichever one
            // was pressed.
            stats->released(Button::Left);
            stats->released(Button::Right);
            stats->released(Button::Other);
            stats->scrolled();
        }
    }
    stats->refreshNow();
    // Paused with the tray count on, so the picture shows the note and the preview.
    settings.setEnabled(false);
    settings.setShowMenuBarCount(true);
    context.isSnapshot = true;
    for (const ColorScheme scheme : {ColorScheme::Light, ColorScheme::Dark}) {
        Appearance::shared().overrideColorScheme(scheme);
        StatsPane pane(context);
        pane.resize(480, 640);
        pane.show();
        // Half a second of virtual time lets the reveal and other animations finish before the
        // picture is taken.
        advance(0.5);
        // Layout requests travel up one level per round.
        for (int round = 0; round < 5; ++round)
            QCoreApplication::processEvents();
        EXPECT_FALSE(pane.overlayBar()->isVisible()) << "a still picture has no scroll bar";
        EXPECT_GT(pane.widget()->height(), pane.height()) << "laid out at its natural height, cut at the bottom";
        // A wheel step of -240 (two notches) sent straight to the viewport; the scroll bar must
        // stay at 0.
        QWheelEvent wheel(QPointF(200, 200), pane.mapToGlobal(QPointF(200, 200)), QPoint(), QPoint(0, -240),
            Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
        QCoreApplication::sendEvent(pane.viewport(), &wheel);
        EXPECT_EQ(pane.verticalScrollBar()->value(), 0) << "nothing scrolls";
        // Over the window's background, as the settings window shows it.
        const QImage image = onPane(pane, scheme);
        // The first column of today's chart must have its laid-out height, above 58.
        const ChartColumn *peak = pane.clicksSection()->todayCard()->chart()->columns().at(0);
        EXPECT_GT(peak->height(), 58) << "the chart's columns are laid out";
        // Pictures are saved only when the artifacts variable names a folder.
        if (const QString folder = qEnvironmentVariable("ZINNET_TEST_ARTIFACTS"); !folder.isEmpty()) {
            const char *name = scheme == ColorScheme::Dark ? "dark" : "light";
            image.save(folder + QStringLiteral("/stats-pane-%1.png").arg(name));
            // The whole Clicks section as laid out, past the pane's bottom edge.
            QWidget *content = pane.widget();
            const QImage whole = onPane(*content, scheme);
            whole.save(folder + QStringLiteral("/stats-clicks-%1.png").arg(name));
        }
    }
}

// Rows of `image` between `top` and `bottom` in columns [left, right) that hold ink: a pixel that differs
// clearly from `fill`.
QList<int> inkRows(const QImage &image, int left, int right, int top, int bottom, const QColor &fill)
{
    // Ink means a summed red, green and blue difference above 60; alpha is ignored.
    QList<int> rows;
    for (int y = top; y < bottom; ++y) {
        for (int x = left; x < right; ++x) {
            const QColor p = image.pixelColor(x, y);
            // One hit is enough for a row, so the scan breaks and each row is listed once, in
            // ascending order.
            if (std::abs(p.red() - fill.red()) + std::abs(p.green() - fill.green()) + std::abs(p.blue() - fill.blue()) > 60) {
                rows.append(y);
                break;
            }
        }
    }
    return rows;
}

TEST_F(StatsPaneTest, RecordingEmptyCardShowsItsWholeNoteInTheBoxFill)
{
    // With the recorder available, the empty card shows its longer note instead of the unavailable
    // one.
    model.setRecorderAvailable(true);
    for (const ColorScheme scheme : {ColorScheme::Light, ColorScheme::Dark}) {
        SCOPED_TRACE(scheme == ColorScheme::Dark ? "dark" : "light");
        Appearance::shared().overrideColorScheme(scheme);
        StatsPane pane(context);
        pane.resize(439, 448); // the settings window's pane
        pane.setSection(StatsPane::Section::Recording);
        pane.show();
        for (int round = 0; round < 5; ++round)
            QCoreApplication::processEvents();
        RecordingEmpty *empty = pane.recordingSection()->empty();
        ASSERT_TRUE(empty->isVisible());
        TextLabel *note = nullptr;
        // The note is the label whose text equals the card's note; if several match, the last one
        // wins.
        for (TextLabel *label : empty->findChildren<TextLabel *>())
            if (label->text() == empty->note())
                note = label;
        ASSERT_NE(note, nullptr);
        EXPECT_GE(note->height(), note->heightForWidth(note->width())) << "the note gets the height of its lines";

        // An opaque image filled with the pane colour, so the card's fill is composed as the
        // window shows it.
        QImage image(pane.size(), QImage::Format_RGB32);
        const QColor pane_ = Theme::paneBackground().resolve(scheme);
        image.fill(pane_);
        pane.render(&image, QPoint(), QRegion(), QWidget::DrawChildren);
        if (const QString folder = qEnvironmentVariable("ZINNET_TEST_ARTIFACTS"); !folder.isEmpty())
            image.save(folder + QStringLiteral("/stats-recording-empty-card-%1.png").arg(scheme == ColorScheme::Dark ? "dark" : "light"));

        const QRect card(empty->mapTo(&pane, QPoint(0, 0)), empty->size());
        // The box colour blended over the pane colour is the fill that the rendered pixels should
        // match.
        const QColor fill = over(Theme::box().resolve(scheme), pane_);
        EXPECT_TRUE(sameColor(image.pixelColor(card.left() + 8, card.center().y()), fill)) << "the card in the box fill";

        // The note's lines, one band of ink each, the last as tall as the first and all inside the card.
        const QRect noteArea(note->mapTo(&pane, QPoint(0, 0)), note->size());
        // Line count is the wrapped height over the line spacing, rounded: for example, a height
        // of 34 at a spacing of 17 gives 2.
        const int lines = int(std::lround(note->heightForWidth(note->width()) / QFontMetricsF(note->font()).lineSpacing()));
        ASSERT_GE(lines, 2) << "the note wraps in the pane's width";
        // The scan is 2 pixels in from the card's sides and runs from the note's top to 2 above
        // the card's bottom.
        const QList<int> rows = inkRows(image, card.left() + 2, card.right() - 2, noteArea.top(), card.bottom() - 2, fill);
        ASSERT_FALSE(rows.isEmpty());
        // Consecutive ink rows form one band: rows 10, 11, 12, 20 and 21 give bands of 3 and 2.
        QList<int> bandHeights {1};
        for (qsizetype i = 1; i < rows.size(); ++i) {
            if (rows[i] == rows[i - 1] + 1)
                ++bandHeights.last();
            else
                bandHeights.append(1);
        }
        EXPECT_EQ(bandHeights.size(), lines) << "every line of the note shows";
        // Integer arithmetic: a first band of 10 requires the last to be at least 7.
        EXPECT_GE(bandHeights.last(), bandHeights.first() * 7 / 10) << "the last line is not cut through";
        EXPECT_LE(rows.last(), card.bottom() - 12) << "the text ends inside the card, above its padding";
    }
}

TEST_F(StatsPaneTest, RecordingSectionPicturesEmptyAndFull)
{
    // Renders the Recording section in both appearances and saves the pictures under `name` when
    // the artifacts variable is set.
    const auto picture = [this](const char *name) {
        for (const ColorScheme scheme : {ColorScheme::Light, ColorScheme::Dark}) {
            Appearance::shared().overrideColorScheme(scheme);
            StatsPane pane(context);
            pane.resize(480, 900);
            pane.setSection(StatsPane::Section::Recording);
            pane.show();
            for (int round = 0; round < 5; ++round)
                QCoreApplication::processEvents();
            const QImage image = onPane(pane, scheme);
            if (const QString folder = qEnvironmentVariable("ZINNET_TEST_ARTIFACTS"); !folder.isEmpty())
                image.save(folder + QStringLiteral("/stats-recording-%1-%2.png").arg(name, scheme == ColorScheme::Dark ? "dark" : "light"));
        }
    };
    context.isSnapshot = true;
    {
        StatsPane pane(context);
        pane.setSection(StatsPane::Section::Recording);
        pane.show();
        EXPECT_TRUE(pane.recordingSection()->empty()->isVisible());
        EXPECT_EQ(pane.recordingSection()->empty()->note(), QStringLiteral("The screen recorder isn't available on this system."));
        // Turning the recorder on changes the note of a pane that is already shown.
        model.setRecorderAvailable(true);
        EXPECT_TRUE(pane.recordingSection()->empty()->note().startsWith(QStringLiteral("Menu → Record Screen…")));
    }
    picture("empty");

    // Three recordings over two days, across two applications.
    for (int day = 1; day >= 0; --day) {
        // Each day: recording starts in one application, 12 clicks, 40 seconds, a switch of
        // application, 50 more seconds, then stop and save.
        wallClock = kNow.addDays(-day);
        stats->setFrontmostApp(QStringLiteral("firefox"));
        stats->setRecording(true);
        click(12);
        wallClock = wallClock.addSecs(40);
        stats->setFrontmostApp(QStringLiteral("org.gnome.TextEditor"));
        wallClock = wallClock.addSecs(50);
        stats->setRecording(false);
        stats->recordingSaved(90, day == 0, day == 1);
    }
    {
        StatsPane pane(context);
        pane.setSection(StatsPane::Section::Recording);
        pane.show();
        EXPECT_FALSE(pane.recordingSection()->empty()->isVisible());
        EXPECT_TRUE(pane.recordingSection()->full()->isVisible());
        EXPECT_TRUE(pane.dataGroup()->isVisible());
    }
    picture("full");
}

// Each file is the statistics file at start; the texts its counts give in the tab and in the share image.
TEST_F(StatsPaneTest, CraftedCountsGiveTextsWithinTheirForms)
{
    // Builds a week card from the current summary and insights; both layouts must render an image.
    const auto shareCard = [this](ShareKind kind) {
        const ShareCardModel model = ShareCardModel::make(kind, SharePeriod::Week, stats->summary(), stats->insights(),
            false, StatsCalendar(QTimeZone::utc(), 2));
        for (const ShareLayout layout : {ShareLayout::Portrait, ShareLayout::Landscape})
            EXPECT_TRUE(StatsShareRenderer::image(model, layout));
        return model;
    };
    // A missing label gives "<no cell>", so the comparison fails with a readable value.
    const auto cell = [](const ShareCardModel &model, const char *label) {
        for (const ShareCardModel::Cell &c : model.cells) {
            if (c.label == QLatin1String(label))
                return c.value;
        }
        return QStringLiteral("<no cell>");
    };
    const struct
    {
        const char *file;
        std::function<void(StatsPane &)> check;
    } cases[] = {
        {"week-change-overflow.stats.json",
            [&](StatsPane &pane) {
                // The change is capped at "9999+%" in both the tile's caption and the share chip.
                const QString change = QStringLiteral("↑ 9999+% vs last week");
                const auto &caption = pane.clicksSection()->weekTile()->caption();
                ASSERT_TRUE(caption);
                EXPECT_EQ(caption->text, change);
                // The file holds days without all-time counts: all time is at least this week.
                EXPECT_EQ(pane.clicksSection()->allTimeTile()->value(), pane.clicksSection()->weekTile()->value());
                const ShareCardModel card = shareCard(ShareKind::Clicks);
                ASSERT_TRUE(card.chip);
                EXPECT_EQ(card.chip->text, change);
            }},
        {"clicks-per-minute.stats.json",
            [&](StatsPane &pane) {
                // The hero's summary is read from the child whose accessible name starts with
                // "Recorded "; the last such child wins.
                pane.setSection(StatsPane::Section::Recording);
                QString hero;
                for (const QWidget *child : pane.recordingSection()->hero()->findChildren<QWidget *>()) {
                    if (child->accessibleName().startsWith(QStringLiteral("Recorded ")))
                        hero = child->accessibleName();
                }
                EXPECT_TRUE(
                    hero.endsWith(QStringLiteral(", 9,223,372,036,854,775,807 clicks a minute while recording")))
                    << hero.toStdString();
                // The share card's "Per minute" cell uses the same number through
                // StatsFormat::number.
                EXPECT_EQ(cell(shareCard(ShareKind::Recording), "Per minute"),
                    StatsFormat::number(std::numeric_limits<qint64>::max()) + QStringLiteral(" clicks"));
            }},
        {"compact-five-chars.stats.json",
            [&](StatsPane &pane) { EXPECT_EQ(pane.menuBarGroup()->preview()->text(), QStringLiteral("999M")); }},
        {"negative-sound-share-200pct.stats.json",
            [&](StatsPane &pane) {
                // A share over 100% in the file is shown capped at 100%.
                EXPECT_EQ(pane.clicksSection()->yearGroup()->favourite()->shareText(), QStringLiteral("100%"));
            }},
        {"how-you-record-area-above-count.stats.json",
            [&](StatsPane &pane) {
                pane.setSection(StatsPane::Section::Recording);
                const HowYouRecordGroup &habits = *pane.recordingSection()->habitsGroup();
                // The file has more area recordings than recordings in all; the texts show the
                // counts as read.
                EXPECT_EQ(habits.areaText(), QStringLiteral("Full screen 0 · Area 1"));
                EXPECT_EQ(habits.microphoneText(), QStringLiteral("On 1 · Off 0"));
                const StatsRecordingTotals &totals = stats->insights().recording.totals;
                // The solid part of the bar never goes past the 240 it is given, even with an area
                // count above the total.
                EXPECT_LE(HowYouRecordGroup::solidWidth(240, totals.area, totals.count), 240);
                EXPECT_EQ(cell(shareCard(ShareKind::Recording), "Microphone on"), QStringLiteral("100%"));
            }},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.file);
        // Truncating overwrites the previous case's file before makeStats() reads it.
        QFile file(statsPath());
        ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write(StatsFixtures::bytes(c.file));
        file.close();
        makeStats();
        StatsPane pane(context);
        pane.resize(440, 700);
        pane.show();
        // Publishes the counts read from the file before the checks.
        stats->refreshNow();
        c.check(pane);
    }
}

// Files holding the largest counts the reader takes, in the settings window's pane, in both sections and both
// appearances: nothing reaches past the pane's width, and no view draws a text over another or past its own
// edge. The whole sections are kept as pictures.
TEST_F(StatsPaneTest, LargestFiguresStayWithinThePane)
{
    // The four crafted files with the largest counts, each read in turn as the starting state.
    const char *const files[] = {"compact-five-chars.stats.json", "week-change-overflow.stats.json",
        "clicks-per-minute.stats.json", "largest-figures.stats.json"};
    context.isSnapshot = true;
    for (const char *file : files) {
        SCOPED_TRACE(file);
        QFile stored(statsPath());
        ASSERT_TRUE(stored.open(QIODevice::WriteOnly | QIODevice::Truncate));
        stored.write(StatsFixtures::bytes(file));
        stored.close();
        makeStats();
        click(4); // 1,000,000,004 today from the billion of "compact-five-chars"
        for (const ColorScheme scheme : {ColorScheme::Light, ColorScheme::Dark}) {
            Appearance::shared().overrideColorScheme(scheme);
            for (const StatsPane::Section section : {StatsPane::Section::Clicks, StatsPane::Section::Recording}) {
                const bool clicks = section == StatsPane::Section::Clicks;
                SCOPED_TRACE(clicks ? "clicks" : "recording");
                StatsPane pane(context);
                pane.resize(439, 448); // the settings window's pane
                pane.setSection(section);
                pane.show();
                for (int round = 0; round < 5; ++round)
                    QCoreApplication::processEvents();
                QWidget *content = pane.widget();
                // The content is held to the viewport's width, so no horizontal scrolling appears.
                EXPECT_LE(content->width(), pane.viewport()->width()) << "the pane does not grow sideways";
                QWidget *shown = clicks ? static_cast<QWidget *>(pane.clicksSection()) : pane.recordingSection();
                // Every descendant visible within the pane is checked, however deep it sits.
                for (QWidget *piece : shown->findChildren<QWidget *>()) {
                    if (!piece->isVisibleTo(&pane))
                        continue;
                    const char *kind = piece->metaObject()->className();
                    const QRect place(piece->mapTo(&pane, QPoint(0, 0)), piece->size());
                    // Each piece must end within the viewport's last column.
                    EXPECT_LE(place.right(), pane.viewport()->width() - 1) << kind;
                    const QList<DrawnText> texts = drawnTexts(piece);
                    // A 1-pixel allowance around the piece's own rectangle, in which its drawn
                    // text boxes must lie.
                    const QRectF inside = QRectF(piece->rect()).adjusted(-1, -1, 1, 1);
                    for (qsizetype i = 0; i < texts.size(); ++i) {
                        const DrawnText &a = texts.at(i);
                        EXPECT_TRUE(inside.contains(a.box))
                            << kind << ": \"" << a.text.toStdString() << "\" past the edge";
                        // Each pair of texts is compared once; an overlap counts only when it is
                        // more than 1 pixel both wide and high.
                        for (qsizetype j = i + 1; j < texts.size(); ++j) {
                            const QRectF both = a.box.intersected(texts.at(j).box);
                            EXPECT_FALSE(both.width() > 1 && both.height() > 1)
                                << kind << ": \"" << a.text.toStdString() << "\" over \""
                                << texts.at(j).text.toStdString() << "\"";
                        }
                    }
                }
                if (const QString folder = qEnvironmentVariable("ZINNET_TEST_ARTIFACTS"); !folder.isEmpty()) {
                    const QImage whole = onPane(*content, scheme);
                    // The file's stem before its first dot, then the section and the appearance,
                    // name the picture.
                    whole.save(folder
                        + QStringLiteral("/stats-largest-%1-%2-%3.png")
                              .arg(QString::fromLatin1(file).section(QLatin1Char('.'), 0, 0),
                                  QLatin1String(clicks ? "clicks" : "recording"),
                                  QLatin1String(scheme == ColorScheme::Dark ? "dark" : "light")));
                }
            }
        }
    }
}
