// RecordingsDesktopTest.cpp: the recordings window on the test desktop with movies made by ffmpeg under a
// temporary home: which files become cards (and the count), a movie copied into the folder while the window is
// open, a second show() that does not rescan, the minimum size the window manager is told, the watch gone
// after closing, reading real posters and durations, and "Move to Trash" from a card's context menu driven
// with xdotool, which moves the movie into the freedesktop trash. Keeps screenshots (light and dark) of the
// empty state, a grid with a hovered card and the settings section in $ZINNET_TEST_ARTIFACTS.
#include "base/Clock.h"
#include "base/Scheduler.h"
#include "recordings/RecordingCard.h"
#include "recordings/RecordingLibrary.h"
#include "recordings/RecordingsGrid.h"
#include "recordings/RecordingsSection.h"
#include "recordings/RecordingsView.h"
#include "recordings/RecordingsWindowController.h"
#include "support/DesktopTools.h"
#include "support/MovieMaker.h"
#include "support/TempDefaults.h"
#include "theme/TextLabel.h"
#include "theme/Theme.h"

#include <QApplication>
#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QThreadPool>
#include <QWindow>

#include <gtest/gtest.h>

#include <functional>

namespace {

bool waitUntil(const std::function<bool()> &done, int milliseconds = 15000)
{
    const QDeadlineTimer deadline(milliseconds);
    while (!done()) {
        if (deadline.hasExpired())
            return false;
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    }
    return true;
}

void settle()
{
    QThreadPool::globalInstance()->waitForDone();
    QCoreApplication::processEvents();
}

QString home(const QString &relative)
{
    return QDir::homePath() + QLatin1Char('/') + relative;
}

void touch(const QString &path)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile file(path);
    file.open(QIODevice::WriteOnly);
    file.write("not a movie");
}

void keep(QWidget *widget, const QString &name)
{
    const QString folder = qEnvironmentVariable("ZINNET_TEST_ARTIFACTS");
    if (folder.isEmpty())
        return;
    QDir().mkpath(folder);
    widget->grab().save(folder + QLatin1Char('/') + name);
}

// One fixture movie, made once for the whole binary.
const QString &fixtureMovie()
{
    static QTemporaryDir dir;
    static QString path;
    if (path.isEmpty()) {
        path = dir.filePath(QStringLiteral("fixture.mov"));
        if (!MovieMaker::markerMovie(path, QStringLiteral("320x180"), 2, 30, false))
            path.clear();
    }
    return path;
}

class RecordingsDesktopTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        QDir(QDir::homePath()).removeRecursively();
        QDir().mkpath(home(QStringLiteral("Videos/Zinnet")));
        ASSERT_FALSE(fixtureMovie().isEmpty());
    }

    void copyMovie(const QString &relative)
    {
        QDir().mkpath(QFileInfo(home(relative)).absolutePath());
        ASSERT_TRUE(QFile::copy(fixtureMovie(), home(relative))) << relative.toStdString();
    }

    RecordingsView *view() const { return controller.view(); }
    QString count() const
    {
        return view() && view()->countLabel()->isVisible() ? view()->countLabel()->text() : QString();
    }

    SystemClock clock;
    QtScheduler scheduler {clock};
    TempDefaults defaults;
    RecordingLibrary library {defaults.defaults()};
    RecordingsWindowController controller {library, defaults.defaults(), scheduler};
};

} // namespace

TEST_F(RecordingsDesktopTest, ListsTheFolderAndFollowsItWhileOpen)
{
    copyMovie(QStringLiteral("Videos/Zinnet Recording X.mov"));
    copyMovie(QStringLiteral("Videos/Holiday.mov"));
    copyMovie(QStringLiteral("Videos/Zinnet/Holiday.mov"));
    copyMovie(QStringLiteral("Videos/Zinnet/.take.mov"));
    touch(home(QStringLiteral("Videos/Zinnet/notes.txt")));
    QDir().mkpath(home(QStringLiteral("Videos/Zinnet/old.mov")));

    controller.show();
    ASSERT_TRUE(waitUntil([&] { return count() == QLatin1String("2"); })) << count().toStdString();
    QStringList paths;
    for (const RecordingCard *card : view()->grid()->cards())
        paths.append(card->item().path);
    paths.sort();
    EXPECT_EQ(paths,
        (QStringList {
            home(QStringLiteral("Videos/Zinnet Recording X.mov")), home(QStringLiteral("Videos/Zinnet/Holiday.mov"))}));
    // Real posters and durations arrive.
    EXPECT_TRUE(waitUntil([&] {
        for (const RecordingCard *card : view()->grid()->cards())
            if (!card->loader().poster() || card->badgeText() != QLatin1String("0:02"))
                return false;
        return true;
    }));

    const QList<quint64> windows = DesktopTools::waitForWindows(QStringLiteral("Recordings"), 1);
    ASSERT_EQ(windows.size(), 1);
    EXPECT_TRUE(DesktopTools::property(windows.first(), QStringLiteral("WM_NORMAL_HINTS"))
                    .contains(QStringLiteral("minimum size: 520 by 360")));

    // A recording copied into the folder while the window is open adds its card.
    copyMovie(QStringLiteral("Videos/Zinnet/Zinnet Recording Y.mov"));
    EXPECT_TRUE(waitUntil([&] { return count() == QLatin1String("3"); })) << count().toStdString();

    // Showing the open window again only brings it forward: a recording outside the watched folder stays unlisted.
    // Every refresh the copy caused (its file events may come in more than one turn) ends first.
    for (int i = 0; i < 3; ++i)
        settle();
    copyMovie(QStringLiteral("Videos/Zinnet Recording Z.mov"));
    controller.show();
    settle();
    EXPECT_EQ(count(), QStringLiteral("3"));

    // Hover the first card for the picture.
    const QRect frame = DesktopTools::geometry(windows.first());
    RecordingCard *first = view()->grid()->cards().first();
    const QPoint centre = first->mapTo(controller.window(), first->rect().center());
    DesktopTools::run(QStringLiteral("xdotool"),
        {QStringLiteral("mousemove"), QString::number(frame.x() + centre.x()),
            QString::number(frame.y() + centre.y())});
    EXPECT_TRUE(waitUntil([&] { return first->isHovering(); }, 5000));
    EXPECT_TRUE(waitUntil([&] { return first->hoverProgress() == 1; }, 5000));
    for (const auto &[scheme, name] :
        {std::pair {ColorScheme::Light, "light"}, std::pair {ColorScheme::Dark, "dark"}}) {
        Theme::setColorScheme(controller.window(), scheme);
        keep(controller.window(), QStringLiteral("recordings-grid-%1.png").arg(QLatin1String(name)));
    }

    controller.window()->close();
    EXPECT_TRUE(waitUntil([&] { return controller.window() == nullptr; }));
    EXPECT_FALSE(library.isWatching());
    EXPECT_TRUE(DesktopTools::waitForWindows(QStringLiteral("Recordings"), 0).isEmpty());

    // Opened again, it scans afresh.
    controller.show();
    EXPECT_TRUE(waitUntil([&] { return count() == QLatin1String("4"); })) << count().toStdString();
    controller.window()->close();
}

TEST_F(RecordingsDesktopTest, MoveToTrashFromTheContextMenu)
{
    copyMovie(QStringLiteral("Videos/Zinnet/Demo.mov"));
    touch(home(QStringLiteral("Videos/Zinnet/Demo.zinnet.json")));
    controller.show();
    ASSERT_TRUE(waitUntil([&] { return count() == QLatin1String("1"); }));
    const QList<quint64> windows = DesktopTools::waitForWindows(QStringLiteral("Recordings"), 1);
    ASSERT_EQ(windows.size(), 1);

    RecordingCard *card = view()->grid()->cards().first();
    const QRect frame = DesktopTools::geometry(windows.first());
    const QPoint centre = card->mapTo(controller.window(), card->rect().center());
    DesktopTools::run(QStringLiteral("xdotool"),
        {QStringLiteral("mousemove"), QString::number(frame.x() + centre.x()), QString::number(frame.y() + centre.y()),
            QStringLiteral("click"), QStringLiteral("3")});
    // The menu takes the keyboard once it is mapped.
    ASSERT_TRUE(waitUntil(
        [] {
            QWidget *menu = QApplication::activePopupWidget();
            return menu && menu->windowHandle() && menu->windowHandle()->isExposed();
        },
        10000))
        << "the context menu never opened";
    // Up from no selection picks the last item, "Move to Trash".
    DesktopTools::run(
        QStringLiteral("xdotool"), {QStringLiteral("key"), QStringLiteral("Up"), QStringLiteral("Return")});
    const QString trash = QDir::homePath() + QStringLiteral("/.local/share/Trash/files/");
    EXPECT_TRUE(waitUntil([&] { return QFile::exists(trash + QStringLiteral("Demo.mov")); }));
    EXPECT_FALSE(QFile::exists(home(QStringLiteral("Videos/Zinnet/Demo.mov"))));
    EXPECT_TRUE(waitUntil([&] { return QFile::exists(trash + QStringLiteral("Demo.zinnet.json")); }));
    EXPECT_TRUE(waitUntil([&] { return view()->showsEmptyState(); })) << "the card goes when the list is refreshed";
    controller.window()->close();
}

TEST_F(RecordingsDesktopTest, KeepsPicturesOfTheEmptyStateAndTheSection)
{
    controller.show();
    ASSERT_EQ(DesktopTools::waitForWindows(QStringLiteral("Recordings"), 1).size(), 1);
    settle();
    ASSERT_TRUE(view()->showsEmptyState());
    RecordingsSection section(library, [] {});
    section.resize(520, section.sizeHint().height());
    for (const auto &[scheme, name] :
        {std::pair {ColorScheme::Light, "light"}, std::pair {ColorScheme::Dark, "dark"}}) {
        Theme::setColorScheme(controller.window(), scheme);
        keep(controller.window(), QStringLiteral("recordings-empty-%1.png").arg(QLatin1String(name)));
        // The section on the pane's background, as the Customize column shows it.
        QWidget pane;
        pane.setAutoFillBackground(true);
        QPalette palette = pane.palette();
        palette.setColor(QPalette::Window, Theme::paneBackground().resolve(scheme));
        pane.setPalette(palette);
        section.setParent(&pane);
        section.move(24, 16);
        pane.resize(568, section.height() + 32);
        Theme::setColorScheme(&pane, scheme);
        keep(&pane, QStringLiteral("recordings-section-%1.png").arg(QLatin1String(name)));
        section.setParent(nullptr);
    }
    controller.window()->close();
}
