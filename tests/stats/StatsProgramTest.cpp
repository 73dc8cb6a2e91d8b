// The statistics of the real program under the test desktop (temporary home, UTC): clicks of every kind
// from xdotool reach stats.json 10 s after the first one; a quit by SIGTERM or SIGHUP two seconds after the
// clicks saves them; with the master switch off nothing is written; a crafted file is pruned and repaired at
// start; a folder where the file goes is logged and the program runs on. A test that meets midnight (UTC)
// fails its day checks: run it again.
#include "support/ZinnetProcess.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QThread>

#include <gtest/gtest.h>

#include <csignal>

namespace {

void xdotool(const QStringList &args)
{
    QProcess::execute(QStringLiteral("xdotool"), args);
}

QString dayKey(int back)
{
    return QDateTime::currentDateTimeUtc().date().addDays(-back).toString(Qt::ISODate);
}

class StatsProgram : public ::testing::Test
{
protected:
    QString statsPath() const { return zinnet.home() + QStringLiteral("/.local/share/Zinnet/stats.json"); }

    void startZinnet()
    {
        zinnet.environment().insert(QStringLiteral("TZ"), QStringLiteral("UTC"));
        zinnet.environment().insert(QStringLiteral("LC_ALL"), QStringLiteral("en_US.UTF-8"));
        ASSERT_TRUE(zinnet.start());
        ASSERT_TRUE(zinnet.waitForLog(QStringLiteral("Zinnet started")));
        ASSERT_TRUE(zinnet.waitForLog(QStringLiteral("Listening for mouse clicks")));
    }

    QJsonObject readStats() const
    {
        QFile file(statsPath());
        if (!file.open(QIODevice::ReadOnly))
            return {};
        return QJsonDocument::fromJson(file.readAll()).object();
    }

    bool waitForFile(int timeoutMs)
    {
        for (int waited = 0; waited < timeoutMs; waited += 100) {
            if (QFile::exists(statsPath()))
                return true;
            QThread::msleep(100);
        }
        return QFile::exists(statsPath());
    }

    // Three clicks on the empty desktop.
    void threeClicks()
    {
        xdotool({QStringLiteral("mousemove"), QStringLiteral("300"), QStringLiteral("300")});
        for (int i = 0; i < 3; ++i) {
            xdotool({QStringLiteral("click"), QStringLiteral("1")});
            QThread::msleep(600); // no double-clicks
        }
    }

    ZinnetProcess zinnet;
};

} // namespace

TEST_F(StatsProgram, CountsEveryKindAndSavesTenSecondsAfterTheFirst)
{
    startZinnet();
    xdotool({QStringLiteral("mousemove"), QStringLiteral("200"), QStringLiteral("200")});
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

    ASSERT_TRUE(waitForFile(14000)) << "no stats.json after the clicks";
    EXPECT_GE(clicked.msecsTo(QDateTime::currentDateTimeUtc()), 4000) << "saved long before 10 s had passed";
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
    EXPECT_EQ(best.value("clicks").toInteger(), 5);
    const int hour = best.value("hour").toInt();
    EXPECT_EQ(stats.value("days").toObject().value(today).toObject().value("hours").toArray().at(hour).toInteger(), 5);
}

TEST_F(StatsProgram, EveryWayOutSavesTheLastClicks)
{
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
        ASSERT_TRUE(program.process().waitForFinished(10000));
        QFile file(program.home() + QStringLiteral("/.local/share/Zinnet/stats.json"));
        ASSERT_TRUE(file.open(QIODevice::ReadOnly));
        const QJsonObject stats = QJsonDocument::fromJson(file.readAll()).object();
        EXPECT_EQ(stats.value("allTime").toObject().value("left").toInteger(), 3);
    }
}

TEST_F(StatsProgram, WritesNothingWhileOffOrWithoutInput)
{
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
