// The Stats tab of the real program on the test desktop, with a crafted stats.json and counting switched off
// (so nothing the test does changes the numbers), opened as a user does: a click on the tray's today line, here
// from a stand-in panel that reads the tray's menu over D-Bus. xdotool then clicks and hovers what the tab
// shows: the section switch swaps Clicks and Recording (screenshots kept), a day chart's and the recording
// chart's column change the chart's title until the pointer moves off, a heat-map cell gets an outline of its
// own, the tray switch writes "menuBarCount", and the share sheet's Copy serves a 1080 × 1350 PNG that xclip
// reads back. Where a control is comes from the same pane built in this process over a copy of the same file,
// with the same fonts; how far the pane is scrolled is found by matching the screen against that pane's
// picture, since a wheel notch's distance is the toolkit's to choose.
#include "base/Scheduler.h"
#include "model/AppModel.h"
#include "model/LaunchAtLogin.h"
#include "model/Settings.h"
#include "settings-ui/SettingsContext.h"
#include "settings-ui/SettingsView.h"
#include "stats-ui/ChartColumn.h"
#include "stats-ui/ClicksStats.h"
#include "stats-ui/DayChart.h"
#include "stats-ui/HeatMap.h"
#include "stats-ui/HeatMapGroup.h"
#include "stats-ui/MenuBarGroup.h"
#include "stats-ui/RecordingChart.h"
#include "stats-ui/RecordingHero.h"
#include "stats-ui/RecordingStats.h"
#include "stats-ui/ShareStatsSheet.h"
#include "stats-ui/StatsPane.h"
#include "stats-ui/TodayCard.h"
#include "stats/ClickStats.h"
#include "stats/StatsCalendar.h"
#include "stats/StatsData.h"
#include "stats/StatsFile.h"
#include "support/DesktopTools.h"
#include "support/TempDefaults.h"
#include "support/ZinnetProcess.h"
#include "theme/CapsuleButton.h"
#include "theme/SecondaryButton.h"
#include "theme/SegmentedControl.h"
#include "theme/SwitchToggle.h"
#include "theme/TextLabel.h"
#include "theme/Theme.h"
#include "../theme/ScreenshotSupport.h"
#include "TrayPanel.h"
#include "TrayTestSupport.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QPainter>
#include <QProcess>
#include <QScreen>
#include <QSettings>
#include <QTemporaryDir>
#include <QThread>

#include <gtest/gtest.h>

#include <cstdlib>
#include <ctime>
#include <limits>
#include <memory>

namespace {

const QString kWindowTitle = QStringLiteral("Zinnet Settings");
constexpr int kPaneLeft = SettingsView::kSidebarWidth + 1; // after the divider
constexpr int kWindowHeight = 500;
constexpr int kSlack = 40; // how far above the top the pane's match is looked for

// The test and the program it starts run in a whole-hour zone where it is now between noon and one o'clock, so
// that no midnight falls while the test runs: the crafted record's "today" stays the program's today and the
// pictures of both sides show the same days. This process's zone is the one it had again afterwards.
class NoonZone
{
public:
    NoonZone()
        : m_saved(qgetenv("TZ"))
        , m_hadZone(qEnvironmentVariableIsSet("TZ"))
    {
        // Etc/GMT-N is N hours east of UTC (the sign is POSIX's).
        const int east = 12 - QDateTime::currentDateTimeUtc().time().hour();
        m_id = east == 0 ? QStringLiteral("Etc/UTC")
                         : QStringLiteral("Etc/GMT%1%2").arg(east > 0 ? '-' : '+').arg(std::abs(east));
        qputenv("TZ", m_id.toUtf8());
        tzset();
    }
    ~NoonZone()
    {
        if (m_hadZone)
            qputenv("TZ", m_saved);
        else
            qunsetenv("TZ");
        tzset();
    }
    NoonZone(const NoonZone &) = delete;
    NoonZone &operator=(const NoonZone &) = delete;

    const QString &id() const { return m_id; }

private:
    QByteArray m_saved;
    bool m_hadZone;
    QString m_id;
};

// Two weeks of clicks and recordings up to today (in this process's zone), with hours, applications and sounds,
// so that every group of both sections shows.
StatsData craftedRecord()
{
    const QDate today = QDate::currentDate();
    StatsData data;
    data.since = StatsCalendar::dayKey(today.addDays(-40));
    for (int back = 20; back >= 0; --back) {
        StatsDay day;
        const qint64 left = 300 + 37 * ((back * 7) % 13);
        day.counts = StatsCounts {left, left / 6, left / 20, left * 3, 12, 30, 45000};
        day.hours = QList<qint64>(24, 0);
        for (int h = 0; h < 24; ++h)
            day.hours[h] = h >= 8 && h <= 20 ? day.counts.clicks() * (1 + (h * 5 + back) % 7) / 60 : (h * back) % 3;
        day.apps = {{QStringLiteral("org.example.Editor"), left / 2}, {QStringLiteral("org.example.Browser"), left / 3},
            {QStringLiteral("org.example.Terminal"), left / 6}};
        day.sounds = {{QStringLiteral("crisp"), day.counts.clicks()}};
        if (back % 2 == 0)
            day.recordings = StatsRecordingDay {1 + back % 3, 60 + 45 * back, 20 + back};
        data.allTime = data.allTime + day.counts;
        data.recordings.count += day.recordings.count;
        data.recordings.seconds += day.recordings.seconds;
        data.recordings.clicks += day.recordings.clicks;
        data.recordings.longest = std::max(data.recordings.longest, day.recordings.seconds);
        data.days.insert(StatsCalendar::dayKey(today.addDays(-back)), day);
    }
    data.apps = {{QStringLiteral("org.example.Editor"), 9000}, {QStringLiteral("org.example.Browser"), 5000},
        {QStringLiteral("org.example.Terminal"), 2500}};
    data.sounds = {{QStringLiteral("crisp"), data.allTime.clicks()}};
    data.recordings.area = data.recordings.count / 3;
    data.recordings.microphone = data.recordings.count / 2;
    data.recordings.apps = {{QStringLiteral("org.example.Editor"), 3000}, {QStringLiteral("org.example.Browser"), 1200}};
    data.bestHour = StatsBestHour {StatsCalendar::dayKey(today.addDays(-3)), 14, 400};
    return data;
}

QImage grab(const QRect &area)
{
    QGuiApplication::sync();
    return QGuiApplication::primaryScreen()
        ->grabWindow(0, area.x(), area.y(), area.width(), area.height())
        .toImage()
        .convertToFormat(QImage::Format_RGB32);
}

// The area once two grabs a tenth of a second apart agree (animations and the compositor done).
QImage settled(const QRect &area, int timeoutMs = 8000)
{
    QImage last = grab(area);
    const QDeadlineTimer deadline(timeoutMs);
    while (!deadline.hasExpired()) {
        waitUntil([] { return false; }, 100);
        QImage next = grab(area);
        if (next == last)
            return next;
        last = std::move(next);
    }
    return last;
}

int channelDifference(QRgb a, QRgb b)
{
    return std::abs(qRed(a) - qRed(b)) + std::abs(qGreen(a) - qGreen(b)) + std::abs(qBlue(a) - qBlue(b));
}

// The pixels of `a` that differ clearly from `b` (same size).
QList<QPoint> changedPixels(const QImage &a, const QImage &b)
{
    QList<QPoint> out;
    for (int y = 0; y < std::min(a.height(), b.height()); ++y)
        for (int x = 0; x < std::min(a.width(), b.width()); ++x)
            if (channelDifference(a.pixel(x, y), b.pixel(x, y)) > 24)
                out.append(QPoint(x, y));
    return out;
}

void xdotool(const QStringList &arguments)
{
    DesktopTools::run(QStringLiteral("xdotool"), arguments);
}

// (Not --sync: that waits for a motion, which never comes when the pointer is there already.)
void moveTo(const QPoint &at)
{
    xdotool({QStringLiteral("mousemove"), QString::number(at.x()), QString::number(at.y())});
}

void clickAt(const QPoint &at)
{
    moveTo(at);
    xdotool({QStringLiteral("click"), QStringLiteral("1")});
}

class StatsDesktop : public ::testing::Test
{
protected:
    void SetUp() override
    {
        QLocale::setDefault(QLocale(QStringLiteral("en_US")));
        const QByteArray record = StatsFile::encode(craftedRecord());
        const QString folder = zinnet.home() + QStringLiteral("/.local/share/Zinnet");
        QDir().mkpath(folder);
        for (const QString &path : QStringList {folder + QStringLiteral("/stats.json"), copyDir.filePath(QStringLiteral("stats.json"))}) {
            QFile file(path);
            ASSERT_TRUE(file.open(QIODevice::WriteOnly));
            file.write(record);
        }

        // The same pane in this process, over a copy of the file, as the window lays it out.
        settings.setEnabled(false);
        stats = std::make_unique<ClickStats>(
            std::make_unique<StatsStore>(std::make_unique<StatsFile>(copyDir.filePath(QStringLiteral("stats.json"))),
                StatsCalendar::current(), 10.0, QDateTime::currentDateTimeUtc()),
            scheduler, [] { return QDateTime::currentDateTimeUtc(); });
        stats->isCounting = [] { return false; };
        stats->start();
        model.setStats(stats.get());
        SegmentedControl tabs({QStringLiteral("Basics"), QStringLiteral("Customize"), QStringLiteral("Stats")},
            SegmentedControl::Look::Tabs);
        paneTop = 14 + tabs.sizeHint().height() + 10;
        reference = std::make_unique<StatsPane>(context);
        reference->setShareAction([](StatsPane::Section) {});
        reference->setAttribute(Qt::WA_DontShowOnScreen);
        reference->resize(SettingsView::kWidth - kPaneLeft, kWindowHeight - paneTop);
        reference->show();
        ASSERT_TRUE(waitUntil([this] { return reference->clicksSection()->heatMapGroup()->placeholder()->isHidden(); }))
            << "the insights of the crafted record never arrived";

        ASSERT_TRUE(panel.start()) << "the test watcher did not start";
        zinnet.environment().insert(QStringLiteral("TZ"), zone.id());
        zinnet.environment().insert(QStringLiteral("LC_ALL"), QStringLiteral("en_US.UTF-8"));
        zinnet.environment().insert(QStringLiteral("ZINNET_COLOR_SCHEME"), QStringLiteral("light"));
        zinnet.writeSettings({{QStringLiteral("enabled"), false}});
        ASSERT_TRUE(zinnet.start());
        ASSERT_TRUE(zinnet.waitForLog(QStringLiteral("Zinnet started")));
    }

    void TearDown() override
    {
        reference.reset();
        model.setStats(nullptr);
        stats.reset();
        QLocale::setDefault(QLocale::c());
    }

    // A click on the tray's today line, as a panel sends it, opens the settings window on the Stats tab.
    void openFromTodayLine()
    {
        ASSERT_TRUE(panel.waitForItem(10000)) << "the program's tray icon never registered";
        ASSERT_TRUE(waitUntil([this] { return panel.clickStartingWith(QStringLiteral("Today: ")); }, 10000))
            << "no today line in the tray's menu";
        const QList<quint64> windows = DesktopTools::waitForWindows(kWindowTitle, 1, 10000);
        ASSERT_EQ(windows.size(), 1) << "no settings window";
        frame = DesktopTools::geometry(windows[0]);
        ASSERT_EQ(frame.size(), QSize(SettingsView::kWidth, kWindowHeight));
        moveTo(frame.topLeft() + QPoint(kPaneLeft + 6, kWindowHeight - 6)); // off every control
        ASSERT_EQ(scrollMatching(Section::Clicks), 0) << "the Stats tab with its Clicks section, at the top";
    }

    QRect paneArea() const
    {
        return QRect(frame.left() + kPaneLeft, frame.top() + paneTop, SettingsView::kWidth - kPaneLeft,
            kWindowHeight - paneTop);
    }

    using Section = StatsPane::Section;

    // The reference pane's whole content in a section, on the pane's background (drawn once per section).
    const QImage &contentPicture(Section section)
    {
        QImage &picture = pictures[int(section)];
        if (!picture.isNull())
            return picture;
        reference->setSection(section);
        QWidget *content = reference->widget();
        // The section's views take the insights and lay themselves out on later turns of the event loop.
        QSize size;
        do {
            size = content->size();
            waitUntil([] { return false; }, 200);
            content->adjustSize();
        } while (content->size() != size);
        picture = QImage(content->size(), QImage::Format_RGB32);
        picture.fill(Theme::paneBackground().resolve(reference.get()));
        QPainter painter(&picture);
        content->render(&painter, QPoint(), QRegion(), QWidget::DrawChildren);
        return picture;
    }

    // How far the window's pane is scrolled, once the screen settles on a picture of the reference content
    // in `section`; -1 when no scroll position shows it.
    int scrollMatching(Section section, int timeoutMs = 10000)
    {
        const QImage &content = contentPicture(section);
        const QDeadlineTimer deadline(timeoutMs);
        double best = 0;
        do {
            const QImage shot = settled(paneArea());
            const auto [scroll, difference] = bestScroll(shot, content, lastScroll);
            best = difference;
            if (difference < 2.0) {
                lastScroll = scroll;
                return scroll;
            }
        } while (!deadline.hasExpired());
        ADD_FAILURE() << "the pane never matched; the closest mean difference was " << best;
        saveArtefact(settled(paneArea()), QStringLiteral("stats-desktop-unmatched-screen.png"));
        saveArtefact(content, QStringLiteral("stats-desktop-unmatched-expected.png"));
        return -1;
    }

    // The scroll position at which `content` best explains the pane on screen, and the mean difference per
    // sampled pixel there (the overlay bar's margin left out). Positions at and just below `hint` are tried
    // first, so that a good match found early cuts the others short.
    static std::pair<int, double> bestScroll(const QImage &shot, const QImage &content, int hint)
    {
        const int view = shot.height();
        const int right = std::min(shot.width(), content.width()) - PaneScrollArea::kBarWidth - 4;
        QList<int> order;
        for (int ahead = 0; ahead <= 200; ++ahead)
            order.append(hint + ahead);
        for (int scroll = -kSlack; scroll <= std::max(0, content.height() - view); ++scroll)
            order.append(scroll);
        int bestAt = 0;
        qint64 best = std::numeric_limits<qint64>::max();
        qint64 bestSamples = 1;
        for (const int scroll : order) {
            if (scroll < -kSlack || scroll > std::max(0, content.height() - view))
                continue;
            qint64 sum = 0;
            qint64 samples = 0;
            for (int y = std::max(0, -scroll); y < std::min(view, content.height() - scroll) && sum < best; y += 2) {
                const auto *a = reinterpret_cast<const QRgb *>(shot.constScanLine(y));
                const auto *b = reinterpret_cast<const QRgb *>(content.constScanLine(y + scroll));
                for (int x = 4; x < right; x += 3, ++samples)
                    sum += channelDifference(a[x], b[x]);
            }
            if (sum < best) {
                best = sum;
                bestAt = scroll;
                bestSamples = std::max<qint64>(samples, 1);
            }
        }
        return {bestAt, double(best) / double(bestSamples)};
    }

    // Where a point of a reference widget is on the screen, with the pane scrolled by `scroll`.
    QPoint onScreen(const QWidget *widget, const QPointF &point, int scroll = 0) const
    {
        return paneArea().topLeft() + widget->mapTo(reference->widget(), point.toPoint()) - QPoint(0, scroll);
    }
    QRect onScreen(const QWidget *widget, const QRect &area, int scroll = 0) const
    {
        return QRect(onScreen(widget, area.topLeft(), scroll), area.size());
    }

    // Scrolls the pane a notch at a time, the pointer in its empty left margin, until `done` says the scroll
    // position found is enough; that position.
    int scrollUntil(Section section, const std::function<bool(int)> &done)
    {
        const QPoint margin = paneArea().topLeft() + QPoint(6, paneArea().height() / 2);
        int scroll = scrollMatching(section);
        for (int notch = 0; notch < 60 && scroll >= 0 && !done(scroll); ++notch) {
            moveTo(margin);
            xdotool({QStringLiteral("click"), QStringLiteral("5")});
            scroll = scrollMatching(section);
        }
        return scroll;
    }

    // The chart's title stays as it is until a column is hovered, changes then, and comes back once the
    // pointer has moved off the chart.
    void hoverChangesTheTitle(const QWidget *chart, const ChartColumn *column, int scroll)
    {
        const QRect title = onScreen(chart, QRect(0, 0, chart->width(), column->y()), scroll);
        const QImage before = settled(title);
        moveTo(onScreen(column, column->rect().center(), scroll));
        EXPECT_TRUE(waitUntil([&] { return !changedPixels(grab(title), before).isEmpty(); }, 5000))
            << "hovering a column changed no title";
        moveTo(paneArea().topLeft() + QPoint(6, 6));
        EXPECT_TRUE(waitUntil([&] { return changedPixels(grab(title), before).isEmpty(); }, 5000))
            << "the title did not come back";
    }

    NoonZone zone; // first: every clock reading below is made in it
    TrayPanel panel;
    ZinnetProcess zinnet;
    QRect frame;
    int paneTop = 0;

    QTemporaryDir copyDir;
    TempDefaults temp;
    Settings settings {temp.defaults()};
    LaunchAtLogin login {QStringLiteral("/usr/bin/zinnet")};
    VirtualScheduler scheduler;
    AppModel model {settings, login, scheduler};
    SettingsContext context {model};
    std::unique_ptr<ClickStats> stats;
    std::unique_ptr<StatsPane> reference;
    QImage pictures[2];
    int lastScroll = 0;
};

} // namespace

TEST_F(StatsDesktop, TheTodayLineOpensTheTabWhoseSwitchSwapsTheSections)
{
    openFromTodayLine();
    if (HasFatalFailure())
        return;
    saveArtefact(grab(frame), QStringLiteral("stats-desktop-clicks.png"));
    SegmentedControl *sections = reference->sectionSwitch();
    clickAt(onScreen(sections, sections->segmentRect(1).center()));
    EXPECT_EQ(scrollMatching(Section::Recording), 0) << "Recording shows";
    saveArtefact(grab(frame), QStringLiteral("stats-desktop-recording.png"));

    const RecordingChart *chart = reference->recordingSection()->hero()->chart();
    hoverChangesTheTitle(chart, chart->columns().at(10), 0);

    clickAt(onScreen(sections, sections->segmentRect(0).center()));
    EXPECT_EQ(scrollMatching(Section::Clicks), 0) << "and Clicks again";
    EXPECT_EQ(zinnet.stop(), 0);
}

TEST_F(StatsDesktop, AColumnChangesTheChartTitleAndAHeatCellIsOutlinedAlone)
{
    openFromTodayLine();
    if (HasFatalFailure())
        return;
    const DayChart *chart = reference->clicksSection()->todayCard()->chart();
    hoverChangesTheTitle(chart, chart->columns().at(9), 0);

    const HeatMap *map = reference->clicksSection()->heatMapGroup()->heatMap();
    const QRect grid = map->cellRect(0, 0).united(map->cellRect(6, 23)).toAlignedRect();
    const int bottom = map->mapTo(reference->widget(), grid.bottomLeft()).y();
    const int scroll = scrollUntil(Section::Clicks, [&](int s) { return bottom + 30 < s + paneArea().height(); });
    ASSERT_GE(scroll, 0);
    const QRect gridOnScreen = onScreen(map, grid, scroll);
    ASSERT_TRUE(paneArea().contains(gridOnScreen)) << "the heat map never scrolled into view";

    // The last row's cell: the tooltip that follows opens below the pointer, under the grid.
    const QRect cell = map->cellRect(6, 15).toAlignedRect();
    const QRect cellOnScreen = onScreen(map, cell, scroll);
    const QImage before = settled(gridOnScreen);
    moveTo(cellOnScreen.center());
    ASSERT_TRUE(waitUntil([&] { return !changedPixels(grab(gridOnScreen), before).isEmpty(); }, 5000)) << "no outline";
    const QImage hovered = settled(gridOnScreen, 400);
    saveArtefact(grab(frame), QStringLiteral("stats-desktop-heat-hover.png"));
    const QRect allowed = cellOnScreen.adjusted(-3, -3, 3, 3).translated(-gridOnScreen.topLeft());
    const QList<QPoint> changed = changedPixels(hovered, before);
    EXPECT_GE(changed.size(), cell.width()) << "an outline around the cell";
    for (const QPoint &p : changed)
        ASSERT_TRUE(allowed.contains(p)) << "a change outside the hovered cell at " << p.x() << "," << p.y();

    moveTo(paneArea().topLeft() + QPoint(6, 6));
    EXPECT_TRUE(waitUntil([&] { return changedPixels(grab(gridOnScreen), before).isEmpty(); }, 5000))
        << "the outline stayed";
    EXPECT_EQ(zinnet.stop(), 0);
}

TEST_F(StatsDesktop, TheTraySwitchWritesTheSetting)
{
    openFromTodayLine();
    if (HasFatalFailure())
        return;
    const SwitchToggle *toggle = reference->menuBarGroup()->toggle();
    const int y = toggle->mapTo(reference->widget(), QPoint()).y() + toggle->height();
    const int scroll = scrollUntil(Section::Clicks, [&](int s) { return y + 10 < s + paneArea().height(); });
    ASSERT_GE(scroll, 0);
    const QRect switchArea = onScreen(toggle, toggle->rect(), scroll);
    const QImage off = settled(switchArea);
    clickAt(switchArea.center());
    EXPECT_TRUE(waitUntil([&] { return !changedPixels(grab(switchArea), off).isEmpty(); }, 5000))
        << "the switch did not move";
    moveTo(paneArea().topLeft() + QPoint(6, 6));
    EXPECT_EQ(zinnet.stop(), 0);
    EXPECT_EQ(QSettings(zinnet.settingsFile(), QSettings::IniFormat).value(QStringLiteral("menuBarCount")).toString(),
        QStringLiteral("true"));
}

// Copy in the share sheet: the program serves the clipboard, and another program reads a PNG from it.
TEST_F(StatsDesktop, TheShareSheetsCopyServesAPngToOtherPrograms)
{
    openFromTodayLine();
    if (HasFatalFailure())
        return;
    clickAt(onScreen(reference->shareButton(), reference->shareButton()->rect().center()));
    const QList<quint64> sheets = DesktopTools::waitForWindows(QStringLiteral("Share your stats"), 1, 10000);
    ASSERT_EQ(sheets.size(), 1) << "no share sheet";
    const QRect sheetFrame = DesktopTools::geometry(sheets[0]);
    ASSERT_EQ(sheetFrame.size(), QSize(ShareStatsSheet::kWidth, ShareStatsSheet::kHeight));

    ShareStatsSheet sheet(*stats, ShareKind::Clicks);
    sheet.setAttribute(Qt::WA_DontShowOnScreen);
    sheet.show();
    const CapsuleButton *copy = nullptr;
    for (const CapsuleButton *button : sheet.findChildren<CapsuleButton *>())
        if (button->text() == QLatin1String("Copy"))
            copy = button;
    ASSERT_NE(copy, nullptr);
    settled(sheetFrame);
    clickAt(sheetFrame.topLeft() + copy->mapTo(&sheet, copy->rect().center()));
    saveArtefact(settled(sheetFrame), QStringLiteral("stats-desktop-share-sheet.png"));

    // The clipboard as another program reads it (the PNG's bytes, not text).
    const auto paste = [] {
        QProcess xclip;
        xclip.start(QStringLiteral("xclip"), {QStringLiteral("-selection"), QStringLiteral("clipboard"),
                                                 QStringLiteral("-t"), QStringLiteral("image/png"), QStringLiteral("-o")});
        return xclip.waitForFinished(5000) ? QImage::fromData(xclip.readAllStandardOutput(), "PNG") : QImage();
    };
    QImage pasted;
    waitUntil([&] { return !(pasted = paste()).isNull(); }, 10000);
    EXPECT_EQ(pasted.size(), QSize(1080, 1350));
    EXPECT_EQ(zinnet.stop(), 0);
}
