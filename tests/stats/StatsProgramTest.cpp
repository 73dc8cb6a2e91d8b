// The statistics of the real program under the test desktop (temporary home, UTC): clicks of every kind
// from xdotool reach stats.json 10 s after the first one, under the application in front when a window
// manager runs; a quit by SIGTERM or SIGHUP, or the end of its X server, two seconds after the clicks saves
// them; with the master switch off nothing is written; a crafted file is pruned and repaired at start and an
// undecodable one set aside; a folder or a pipe where the file goes is logged and the program runs on (the
// pipe left as it is), a link to a file elsewhere stays a link, and what a killed save left is gone after the
// start. A test that meets midnight (UTC) fails its day checks: run it again.
#include "support/PrivateDisplay.h"
#include "support/ZinnetProcess.h"
#include "input/TestWindowManager.h"
#include "support/BuildTree.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QRegularExpression>
#include <QTest>
#include <QThread>

#include <gtest/gtest.h>

#include <csignal>
#include <sys/stat.h>
#include <memory>
#include <vector>

namespace {

// Runs one xdotool command and blocks up to 10 s for it to end. The environment chooses the X
// display. The exit status is not checked, so a failed command shows only in later expectations.
void xdotool(const QStringList &args, const QProcessEnvironment &environment = QProcessEnvironment::systemEnvironment())
{
    QProcess process;
    process.setProcessEnvironment(environment);
    process.start(QStringLiteral("xdotool"), args);
    process.waitForFinished(10000);
}

// The UTC date a given number of days back as yyyy-MM-dd, which matches the day keys the program
// writes when run with TZ=UTC.
QString dayKey(int back)
{
    return QDateTime::currentDateTimeUtc().date().addDays(-back).toString(Qt::ISODate);
}

class StatsProgram : public ::testing::Test
{
protected:
    // The statistics file sits under the temporary home of the fixture's program.
    QString statsPath() const { return zinnet.home() + QStringLiteral("/.local/share/Zinnet/stats.json"); }

    void startZinnet()
    {
        // UTC makes the program's day boundaries agree with dayKey, and the fixed locale fixes its
        // number formats.
        zinnet.environment().insert(QStringLiteral("TZ"), QStringLiteral("UTC"));
        zinnet.environment().insert(QStringLiteral("LC_ALL"), QStringLiteral("en_US.UTF-8"));
        ASSERT_TRUE(zinnet.start());
        // Waiting for both log lines ensures the program is listening before any click is sent, so
        // no test click is lost.
        ASSERT_TRUE(zinnet.waitForLog(QStringLiteral("Zinnet started")));
        ASSERT_TRUE(zinnet.waitForLog(QStringLiteral("Listening for mouse clicks")));
    }

    QJsonObject readStats() const
    {
        // Returns an empty object if the file can't be opened or doesn't parse as a JSON object,
        // so later lookups read 0 instead of failing.
        QFile file(statsPath());
        if (!file.open(QIODevice::ReadOnly))
            return {};
        return QJsonDocument::fromJson(file.readAll()).object();
    }

    bool waitForFile(int timeoutMs)
    {
        // Polls every 100 ms, then checks once more after the timeout.
        for (int waited = 0; waited < timeoutMs; waited += 100) {
            if (QFile::exists(statsPath()))
                return true;
            QThread::msleep(100);
        }
        return QFile::exists(statsPath());
    }

    // Three clicks on the empty desktop.
    static void threeClicks(const QProcessEnvironment &environment = QProcessEnvironment::systemEnvironment())
    {
        // The pointer moves to 300,300 first so the clicks land on the bare desktop.
        xdotool({QStringLiteral("mousemove"), QStringLiteral("300"), QStringLiteral("300")}, environment);
        for (int i = 0; i < 3; ++i) {
            xdotool({QStringLiteral("click"), QStringLiteral("1")}, environment);
            QThread::msleep(600); // no double-clicks
        }
    }

    void writeStats(const QJsonObject &stats)
    {
        // Creates the data folder first. The record is written indented; the repair test later
        // expects it rewritten in compact form.
        QDir().mkpath(QFileInfo(statsPath()).absolutePath());
        QFile file(statsPath());
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(QJsonDocument(stats).toJson());
    }

    // The other files beside stats.json (set-aside and backup copies).
    QStringList siblings() const
    {
        // Only plain files are listed, so a leftover folder would not show here.
        QStringList names = QDir(QFileInfo(statsPath()).absolutePath()).entryList(QDir::Files);
        names.removeAll(QStringLiteral("stats.json"));
        return names;
    }

    // Each test gets its own program instance and temporary home through this member.
    ZinnetProcess zinnet;
};

} // namespace

TEST_F(StatsProgram, CountsEveryKindAndSavesTenSecondsAfterTheFirst)
{
    startZinnet();
    xdotool({QStringLiteral("mousemove"), QStringLiteral("200"), QStringLiteral("200")});
    // Left clicks come to 4: one single, two from the double-click and one from the drag's press.
    // Button 3 is one right-click and button 5 four scroll steps. The 700 ms pauses keep clicks
    // from pairing into further doubles.
    xdotool({QStringLiteral("click"), QStringLiteral("1")});
    QThread::msleep(700);
    xdotool({QStringLiteral("click"), QStringLiteral("--repeat"), QStringLiteral("2"), QStringLiteral("--delay"),
        QStringLiteral("80"), QStringLiteral("1")});
    QThread::msleep(700);
    xdotool({QStringLiteral("click"), QStringLiteral("3")});
    QThread::msleep(300);
    for (int i = 0; i < 4; ++i)
        xdotool({QStringLiteral("click"), QStringLiteral("5")});
    QThread::msleep(700);
    // A drag of 60 pixels held for about 1.5 s, in relative steps: the raw events of an absolute XTEST
    // move carry no movement.
    xdotool({QStringLiteral("mousedown"), QStringLiteral("1")});
    for (int step = 1; step <= 6; ++step) {
        QThread::msleep(250);
        xdotool({QStringLiteral("mousemove_relative"), QStringLiteral("10"), QStringLiteral("0")});
    }
    xdotool({QStringLiteral("mouseup"), QStringLiteral("1")});
    const QDateTime clicked = QDateTime::currentDateTimeUtc();

    // About 4 s of pauses lie between the first click and this point. The save, due 10 s after the
    // first click, should therefore come some seconds after the last one, and 14 s leaves margin.
    ASSERT_TRUE(waitForFile(14000)) << "no stats.json after the clicks";
    EXPECT_GE(clicked.msecsTo(QDateTime::currentDateTimeUtc()), 4000) << "saved long before 10 s had passed";
    // A short pause before reading the file that has just appeared.
    QThread::msleep(300);
    const QJsonObject stats = readStats();
    const QJsonObject allTime = stats.value("allTime").toObject();
    EXPECT_EQ(allTime.value("left").toInteger(), 4);
    EXPECT_EQ(allTime.value("right").toInteger(), 1);
    EXPECT_EQ(allTime.value("doubles").toInteger(), 1);
    EXPECT_EQ(allTime.value("drags").toInteger(), 1);
    EXPECT_EQ(allTime.value("scroll").toInteger(), 4);
    const qint64 dragMillis = allTime.value("dragMillis").toInteger();
    EXPECT_GE(dragMillis, 1400);
    EXPECT_LE(dragMillis, 3000);
    const QString today = dayKey(0);
    EXPECT_EQ(stats.value("since").toString(), today);
    const QJsonObject best = stats.value("bestHour").toObject();
    EXPECT_EQ(best.value("day").toString(), today);
    // The best hour holds the 4 left clicks and 1 right click; the scroll steps are not counted in
    // it.
    EXPECT_EQ(best.value("clicks").toInteger(), 5);
    const int hour = best.value("hour").toInt();
    // Today's hour list holds the same 5 at the best hour's index.
    EXPECT_EQ(stats.value("days").toObject().value(today).toObject().value("hours").toArray().at(hour).toInteger(), 5);
}

TEST_F(StatsProgram, EveryWayOutSavesTheLastClicks)
{
    // Each signal gets a fresh program and home. The 2 s wait is well under the 10 s save delay,
    // so only the quit can have written the three clicks.
    for (const int signal : {SIGTERM, SIGHUP}) {
        SCOPED_TRACE(signal);
        ZinnetProcess program;
        program.environment().insert(QStringLiteral("TZ"), QStringLiteral("UTC"));
        ASSERT_TRUE(program.start());
        ASSERT_TRUE(program.waitForLog(QStringLiteral("Listening for mouse clicks")));
        ASSERT_TRUE(program.waitForLog(QStringLiteral("Zinnet started")));
        threeClicks();
        QThread::msleep(2000);
        ::kill(pid_t(program.pid()), signal);
        ASSERT_TRUE(program.waitForExit());
        QFile file(program.home() + QStringLiteral("/.local/share/Zinnet/stats.json"));
        ASSERT_TRUE(file.open(QIODevice::ReadOnly));
        const QJsonObject stats = QJsonDocument::fromJson(file.readAll()).object();
        EXPECT_EQ(stats.value("allTime").toObject().value("left").toInteger(), 3);
    }
}

TEST_F(StatsProgram, WritesNothingWhileOffOrWithoutInput)
{
    // With the switch off, clicks must leave no file even after a stop. The second run checks that
    // a start alone, without clicks, writes nothing either.
    zinnet.writeSettings({{QStringLiteral("enabled"), false}});
    startZinnet();
    threeClicks();
    zinnet.stop();
    EXPECT_FALSE(QFile::exists(statsPath()));

    zinnet.writeSettings({{QStringLiteral("enabled"), true}});
    startZinnet();
    QThread::msleep(500);
    zinnet.stop();
    EXPECT_FALSE(QFile::exists(statsPath())) << "a start without input wrote a file";
}

TEST_F(StatsProgram, AFolderWhereTheFileGoesIsLoggedAndTheProgramRunsOn)
{
    // A folder at the file's path makes the save fail. The program must log it and keep counting,
    // so once the folder is removed the next save holds all 6 left clicks.
    QDir().mkpath(statsPath());
    startZinnet();
    threeClicks();
    ASSERT_TRUE(zinnet.waitForLog(QStringLiteral("zinnet[stats] error: Could not save stats: "), 15000));
    QDir(statsPath()).removeRecursively();
    threeClicks();
    ASSERT_TRUE(waitForFile(14000));
    QThread::msleep(300);
    EXPECT_EQ(readStats().value("allTime").toObject().value("left").toInteger(), 6);
}

TEST_F(StatsProgram, APipeWhereTheFileGoesIsLeftAloneAndCountingGoesOn)
{
    QDir().mkpath(QFileInfo(statsPath()).absolutePath());
    // A named pipe where the file goes, readable and writable by the owner only.
    ASSERT_EQ(::mkfifo(QFile::encodeName(statsPath()).constData(), 0600), 0);
    // What a save killed before its rename leaves: a whole record under a temporary name.
    const QString leftover = statsPath() + QStringLiteral(".AbC123");
    QFile stale(leftover);
    ASSERT_TRUE(stale.open(QIODevice::WriteOnly));
    stale.write(R"({"allTime":{"left":40},"version":2})");
    stale.close();

    startZinnet();
    // The leftover's 40 left clicks must not be merged in: the final count is expected to be 6.
    EXPECT_FALSE(QFile::exists(leftover)) << "the leftover of a killed save outlived the start";
    threeClicks();
    ASSERT_TRUE(zinnet.waitForLog(
        QStringLiteral("zinnet[stats] error: Could not save stats: stats.json is a named pipe; it is left as it is"),
        15000));
    struct stat status
    {
    };
    // lstat inspects the path itself, so finding a pipe there shows it was not replaced by a file
    // or a link.
    ASSERT_EQ(::lstat(QFile::encodeName(statsPath()).constData(), &status), 0);
    EXPECT_TRUE(S_ISFIFO(status.st_mode)) << "the pipe was replaced";
    threeClicks();
    // Removing the pipe lets the save at stop create a regular file holding the clicks of both
    // rounds.
    QFile::remove(statsPath());
    EXPECT_EQ(zinnet.stop(), 0);
    EXPECT_EQ(readStats().value("allTime").toObject().value("left").toInteger(), 6) << "counting stopped";
}

TEST_F(StatsProgram, ALinkToAFileInAnotherFolderStaysALink)
{
    const QString synced = zinnet.home() + QStringLiteral("/Sync/stats.json");
    QDir().mkpath(QFileInfo(synced).absolutePath());
    QFile target(synced);
    ASSERT_TRUE(target.open(QIODevice::WriteOnly));
    // The link's target already holds 2 left clicks, so 3 more through the link make 5.
    target.write(R"({"allTime":{"left":2},"version":2})");
    target.close();
    QDir().mkpath(QFileInfo(statsPath()).absolutePath());
    ASSERT_TRUE(QFile::link(synced, statsPath()));

    startZinnet();
    threeClicks();
    EXPECT_EQ(zinnet.stop(), 0);
    EXPECT_EQ(QFileInfo(statsPath()).symLinkTarget(), synced) << "the link was replaced";
    EXPECT_EQ(readStats().value("allTime").toObject().value("left").toInteger(), 5);
    // No temporary or backup file may remain beside the link.
    EXPECT_EQ(siblings(), QStringList());
}

TEST_F(StatsProgram, ClicksLandUnderTheApplicationInFront)
{
    // A window manager must run so that clicking a window brings its application to the front.
    TestWindowManager windowManager;
    ASSERT_TRUE(windowManager.started()) << "openbox did not start";
    std::vector<std::unique_ptr<QProcess>> windows;
    // Two test windows side by side, named Alpha and Beta, spanning x 100–500 and x 700–1100.
    for (const QStringList &identity : {QStringList {"--class", "alpha", "Alpha", "--geometry", "100", "100", "400", "300"},
             QStringList {"--class", "beta", "Beta", "--geometry", "700", "100", "400", "300"}}) {
        auto window = std::make_unique<QProcess>();
        window->start(BuildTree::path(ZINNET_TEST_WINDOW), identity);
        ASSERT_TRUE(window->waitForStarted());
        // A line of output from a window marks that it is shown.
        ASSERT_TRUE(QTest::qWaitFor([&] { return window->canReadLine(); }, 10000)) << "a test window did not show";
        windows.push_back(std::move(window));
    }
    startZinnet();
    // The first click on a window makes it the front application; the second lands under it.
    for (const char *x : {"300", "900"}) {
        // x 300 and x 900 at y 250 fall inside the first and second window.
        xdotool({QStringLiteral("mousemove"), QString::fromLatin1(x), QStringLiteral("250")});
        for (int i = 0; i < 2; ++i) {
            xdotool({QStringLiteral("click"), QStringLiteral("1")});
            QThread::msleep(700);
        }
    }
    EXPECT_EQ(zinnet.stop(), 0);
    for (auto &window : windows) {
        window->kill();
        window->waitForFinished();
    }
    const QJsonObject stats = readStats();
    EXPECT_EQ(stats.value("allTime").toObject().value("left").toInteger(), 4);
    const QJsonObject apps = stats.value("apps").toObject();
    // At least one each, not two, since the first click on a window may still count under the
    // application in front before it.
    EXPECT_GE(apps.value("Alpha").toInteger(), 1) << QJsonDocument(apps).toJson().toStdString();
    EXPECT_GE(apps.value("Beta").toInteger(), 1) << QJsonDocument(apps).toJson().toStdString();
    const QJsonObject todayApps = stats.value("days").toObject().value(dayKey(0)).toObject().value("apps").toObject();
    EXPECT_EQ(todayApps, apps) << "the day's applications are the all-time ones on a first day";
}

TEST_F(StatsProgram, ACraftedFileIsPrunedAndRepairedAtStart)
{
    // The detailed days hold 7 clicks, all at 9:00.
    QJsonArray hours;
    for (int h = 0; h < 24; ++h)
        hours.append(h == 9 ? 7 : 0);
    const QJsonObject detail {{"left", 7}, {"apps", QJsonObject {{"org.example.Editor", 7}}}, {"hours", hours},
        {"sounds", QJsonObject {{"crisp", 7}}}};
    const QJsonObject recording {{"count", 1}, {"seconds", 30}, {"clicks", 2}};
    // Faults to repair: a negative and an unknown all-time key, sounds given as a string, a best
    // hour without clicks, days far in the past, detail on a day 90 back, and a 3-entry hour list
    // with negative drags yesterday.
    writeStats(QJsonObject {
        {"version", 2},
        {"since", dayKey(4000)},
        {"allTime", QJsonObject {{"left", 30}, {"right", -3}, {"spins", 4}}},
        {"apps", QJsonObject {{"org.example.Editor", 14}}},
        {"sounds", "crisp"},
        {"bestHour", QJsonObject {{"day", dayKey(90)}, {"hour", 9}}},
        {"days", QJsonObject {
            {dayKey(4000), QJsonObject {{"left", 5}}},
            {dayKey(3660), QJsonObject {{"left", 5}}},
            {dayKey(3659), QJsonObject {{"left", 1}, {"recordings", recording}}},
            {dayKey(90), detail},
            {dayKey(89), detail},
            {dayKey(1), QJsonObject {{"left", 5}, {"drags", -2}, {"hours", QJsonArray {1, 2, 2}}}},
        }},
    });
    const QDateTime started = QDateTime::currentDateTimeUtc();
    startZinnet();
    // The crafted file's time is taken before any rewrite, so a changed modification time shows
    // that the program wrote the repaired record.
    const QDateTime written = QFileInfo(statsPath()).lastModified();
    ASSERT_TRUE(QTest::qWaitFor([&] { return QFileInfo(statsPath()).lastModified() != written; }, 15000))
        << "the repaired file was never written";
    // The repair is saved after the usual delay of about 10 s, not at start.
    EXPECT_GE(started.msecsTo(QDateTime::currentDateTimeUtc()), 8000) << "written long before 10 s had passed";
    QThread::msleep(300);

    QFile file(statsPath());
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QByteArray bytes = file.readAll();
    EXPECT_FALSE(bytes.contains('\n')) << "a compact file";
    const QJsonObject stats = QJsonDocument::fromJson(bytes).object();
    // Re-encoding the parsed object compactly, with its keys in order, must reproduce the file's
    // bytes exactly.
    EXPECT_EQ(QJsonDocument(stats).toJson(QJsonDocument::Compact), bytes) << "keys sorted at every level";
    // since stays at 4000 days back even though that day itself is pruned.
    EXPECT_EQ(stats.value("since").toString(), dayKey(4000));
    EXPECT_EQ(stats.value("allTime").toObject(), (QJsonObject {{"left", 30}})) << "no negative or unknown key";
    EXPECT_FALSE(stats.contains("sounds"));
    EXPECT_FALSE(stats.contains("bestHour"));
    const QJsonObject days = stats.value("days").toObject();
    // Days 4000 and 3660 back are gone; 3659 back is kept together with its recordings.
    EXPECT_EQ(days.keys(), (QStringList {dayKey(3659), dayKey(90), dayKey(89), dayKey(1)}));
    EXPECT_EQ(days.value(dayKey(3659)).toObject(), (QJsonObject {{"left", 1}, {"recordings", recording}}));
    EXPECT_EQ(days.value(dayKey(90)).toObject(), (QJsonObject {{"left", 7}})) << "detail kept for 90 days only";
    EXPECT_EQ(days.value(dayKey(89)).toObject(), detail);
    EXPECT_EQ(days.value(dayKey(1)).toObject(), (QJsonObject {{"left", 5}})) << "no broken hours, no negative drags";
    EXPECT_EQ(siblings(), QStringList()) << "nothing set aside, no backup";
    EXPECT_EQ(zinnet.countLog(QStringLiteral("zinnet[stats] error")), 0);
}

TEST_F(StatsProgram, AnUndecodableFileIsSetAsideAtStart)
{
    // apps given as a string cannot be decoded, so the file is set aside rather than repaired.
    writeStats(QJsonObject {{"version", 2}, {"apps", "not a map"}});
    startZinnet();
    ASSERT_TRUE(zinnet.waitForLog(QStringLiteral("zinnet[stats] error: stats.json was unreadable ("), 5000));
    ASSERT_TRUE(zinnet.waitForLog(QStringLiteral("); starting over"), 1000));
    const QStringList aside = siblings();
    ASSERT_EQ(aside.size(), 1);
    // The set-aside copy is named stats-unreadable- plus digits, and no stats.json remains until
    // the next save.
    EXPECT_TRUE(QRegularExpression(QStringLiteral("^stats-unreadable-[0-9]+\\.json$")).match(aside.value(0)).hasMatch())
        << aside.value(0).toStdString();
    EXPECT_FALSE(QFile::exists(statsPath()));
    threeClicks();
    EXPECT_EQ(zinnet.stop(), 0);
    EXPECT_EQ(readStats().value("allTime").toObject().value("left").toInteger(), 3) << "counting started over";
}

// Qt ends the program through exit() when its X server goes away; the clicks made just before are kept.
TEST_F(StatsProgram, TheEndOfItsXServerSavesTheLastClicks)
{
    // A private X server: its environment sends xdotool to it, and DISPLAY sends the program to
    // it.
    auto display = std::make_unique<PrivateDisplay>();
    ASSERT_TRUE(display->isRunning()) << display->error().toStdString();
    const QProcessEnvironment environment = display->environment();
    zinnet.environment().insert(QStringLiteral("DISPLAY"), display->name());
    startZinnet();
    threeClicks(environment);
    QThread::msleep(2000);
    // Destroying the display ends the X server two seconds after the clicks, well before the 10 s
    // save.
    display.reset();
    ASSERT_TRUE(zinnet.waitForExit()) << "the program outlived its X server";
    EXPECT_EQ(readStats().value("allTime").toObject().value("left").toInteger(), 3);
}
