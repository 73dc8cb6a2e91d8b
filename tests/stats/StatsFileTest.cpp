// The statistics file on real files in a temporary folder: the exact bytes written (omissions, sorted keys,
// flattened day counters), the lenient reader (what is repaired, what only drops itself, what sets the file
// aside with its bytes and the log line; what it reads is what a save writes back), set-asides that never
// replace each other, the first-format backup, a newer format kept as it is (and exported as this one),
// failures that leave the earlier file and a dirty record, a move aside that fails, saves through a symbolic
// link and never over anything but a regular file, temporary files of killed saves deleted, and the export.
// Counting goes through a real store on a manual queue.
#include "ManualQueue.h"
#include "StatsFixtures.h"

#include "stats/StatsFile.h"
#include "stats/StatsStore.h"
#include "support/LogCapture.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <csignal>
#include <limits>
#include <sys/resource.h>
#include <sys/stat.h>

namespace {

// Every timestamp and the calendar use UTC, so the day keys written (such as "2026-03-04") and the
// hour slots don't shift with the time zone of the machine running the tests.
const QTimeZone kUtc = QTimeZone::utc();
const QDate kFileDay(2026, 3, 4);

// Builds a time on the fixed day. For example, at(10, 5) is 10:05 UTC, which lands in slot 10 of
// that day's 24-entry hours list, the slot the exact-bytes test expects to hold 3.
QDateTime at(int hour, int minute = 0)
{
    return QDateTime(kFileDay, QTime(hour, minute), kUtc);
}

// An unopenable path reads as "<missing>" rather than as empty bytes. A file that is gone
// therefore never matches an expected empty file, as in the "an empty file" set-aside case.
QByteArray readAll(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<missing>");
}

// Truncate makes the file hold exactly these bytes even if a longer file was there. A failed open
// ends only this helper, not the calling test, because a gtest ASSERT inside a void function only
// returns from that function.
void writeBytes(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    file.write(bytes);
}

// lstat inspects the path itself without following a link or opening anything, so a pipe is
// recognised without the blocking read that opening it could cause.
bool isFifo(const QString &path)
{
    struct stat status
    {
    };
    return ::lstat(QFile::encodeName(path).constData(), &status) == 0 && S_ISFIFO(status.st_mode);
}

// Each test gets its own temporary folder for the stats file and a manual queue. Scheduled saves
// run only when a test advances or drains that queue, or flushes the store.
class StatsFileTest : public testing::Test
{
protected:
    QString path(const QString &name = QStringLiteral("stats.json")) const { return m_dir.filePath(name); }
    // System is included so named pipes, sockets and dangling links also show up. Nothing at the
    // stats path or beside it can go unnoticed. The names come back sorted, and the expected lists
    // follow that order.
    QStringList files() const
    {
        return QDir(m_dir.path()).entryList(QDir::Files | QDir::Dirs | QDir::System | QDir::NoDotAndDotDot);
    }

    // With no clock given, the file's clock is fixed at 1772600000. That is why set-aside names in
    // these tests end in that number. Other hooks a caller passes, such as a move, keep this
    // default clock.
    std::unique_ptr<StatsStore> makeStore(StatsFile::Hooks hooks = {})
    {
        if (!hooks.unixSeconds)
            hooks.unixSeconds = [] { return qint64(1772600000); };
        return std::make_unique<StatsStore>(
            std::make_unique<StatsFile>(path(), std::move(hooks)), StatsCalendar(kUtc, 2), 10.0, at(9), queue.handle());
    }

    // QTemporaryDir removes the folder and everything in it when the fixture is destroyed, so no
    // test sees another's files.
    QTemporaryDir m_dir;
    ManualQueue queue;
};

} // namespace

TEST_F(StatsFileTest, WritesTheExactBytes)
{
    // Even empty data writes all three maps and the version. Keys come out sorted and without
    // spaces.
    EXPECT_EQ(StatsFile::encode(StatsData()), R"({"allTime":{},"apps":{},"days":{},"version":2})");

    StatsData scrolls;
    // Only the fourth counter is nonzero. The expected bytes show every zero counter is omitted
    // and this one is written as "scroll".
    scrolls.days.insert("2026-03-04", StatsDay {StatsCounts {0, 0, 0, 2}});
    EXPECT_TRUE(StatsFile::encode(scrolls).contains(R"("days":{"2026-03-04":{"scroll":2}})"));

    StatsData recorded;
    // A day with one recording but all-zero hours. The recordings object is written with all three
    // fields, even the zero ones.
    StatsDay day;
    day.recordings.count = 1;
    day.hours = QList<qint64>(24, 0);
    recorded.days.insert("2026-03-04", day);
    EXPECT_TRUE(StatsFile::encode(recorded).contains(
        R"("days":{"2026-03-04":{"recordings":{"clicks":0,"count":1,"seconds":0}}})"))
        << "all-zero hours must be left out";

    // Three left clicks at 10:00–10:02 with an app and a sound, then a scroll with neither. The
    // best hour counts 3 clicks, so the scroll is not counted there. Apps and sounds are tallied
    // only from the left clicks. "since" is the first day counted.
    auto store = makeStore();
    for (int i = 0; i < 3; ++i)
        store->record(StatsKind::Left, 1, QStringLiteral("org.example.editor"), QStringLiteral("pop"), at(10, i));
    store->record(StatsKind::Scroll, 1, std::nullopt, std::nullopt, at(10, 5));
    store->flush();
    EXPECT_EQ(readAll(path()),
        R"({"allTime":{"left":3,"scroll":1},"apps":{"org.example.editor":3},)"
        R"("bestHour":{"clicks":3,"day":"2026-03-04","hour":10},"days":{"2026-03-04":{"apps":)"
        R"({"org.example.editor":3},"hours":[0,0,0,0,0,0,0,0,0,0,3,0,0,0,0,0,0,0,0,0,0,0,0,0],"left":3,)"
        R"("scroll":1,"sounds":{"pop":3}}},"since":"2026-03-04","sounds":{"pop":3},"version":2})");

    // Round trip of everything, recording totals included; the export differs only in whitespace.
    store->recordRecording(12, true, true, 2, {{"org.example.editor", 12}}, at(11));
    // flush saves at once, without the queue, so the file on disk matches data() when it is
    // decoded.
    store->flush();
    const StatsData inMemory = store->data();
    const auto decoded = StatsFile::decode(readAll(path()));
    ASSERT_TRUE(decoded);
    EXPECT_EQ(*decoded, inMemory);
    // The export is indented with four spaces. Compacting it again gives exactly the saved file's
    // bytes, so the two differ only in whitespace.
    const QByteArray exported = store->exportJSON();
    EXPECT_TRUE(exported.contains("\n    "));
    EXPECT_EQ(QJsonDocument::fromJson(exported).toJson(QJsonDocument::Compact), readAll(path()));
}

TEST_F(StatsFileTest, ReadsLenientlyOrSetsTheFileAside)
{
    // Only 23 hours: the whole list is dropped, while the day's other counter, left 1, survives.
    const QByteArray hours23
        = R"({"days":{"2026-03-04":{"left":1,"hours":[0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,1]}}})";
    // The negative slot is raised to 0, and the other slots are kept where they are.
    const QByteArray negativeHour
        = R"({"days":{"2026-03-04":{"hours":[-4,0,0,0,0,0,0,0,0,0,2,0,0,0,0,0,0,0,0,0,0,0,0,0]}}})";
    // Each case either repairs or drops parts of the file in memory and keeps the file (setAside
    // false, check run), or moves the whole file aside (setAside true, check empty and unused).
    const struct
    {
        const char *what;
        QByteArray bytes;
        bool setAside;
        std::function<void(const StatsData &)> check;
    } cases[] = {
        {"23 hours", hours23, false,
            [](const StatsData &d) {
                EXPECT_TRUE(d.days.value("2026-03-04").hours.isEmpty());
                EXPECT_EQ(d.days.value("2026-03-04").counts.left, 1);
            }},
        {"a negative hour", negativeHour, false,
            [](const StatsData &d) {
                EXPECT_EQ(d.days.value("2026-03-04").hours.at(0), 0);
                EXPECT_EQ(d.days.value("2026-03-04").hours.at(10), 2);
            }},
        {"sounds as a string", R"({"sounds":"pop","allTime":{"left":-2,"right":1,"future":7}})", false,
            [](const StatsData &d) {
                EXPECT_TRUE(d.sounds.isEmpty());
                EXPECT_EQ(d.allTime, (StatsCounts {0, 1}));
            }},
        {"a best hour without clicks", R"({"bestHour":{"day":"2026-03-04","hour":10}})", false,
            [](const StatsData &d) { EXPECT_FALSE(d.bestHour); }},
        {"totals with one wrong type", R"({"recordings":{"count":2,"seconds":"long","apps":{"a":3}}})", false,
            [](const StatsData &d) { EXPECT_TRUE(d.recordings.isZero()); }},
        {"no version", R"({"allTime":{"left":1}})", false, [](const StatsData &d) { EXPECT_EQ(d.version, 2); }},
        {"negative tallies",
            R"({"apps":{"a":-3,"b":2},"days":{"2026-03-04":{"apps":{"a":-1},"sounds":{"pop":-2}}},)"
            R"("recordings":{"count":1,"apps":{"a":-4}}})",
            false,
            [](const StatsData &d) {
                EXPECT_EQ(d.apps, (StatsTally {{"a", 0}, {"b", 2}}));
                EXPECT_EQ(d.days.value("2026-03-04").apps, (StatsTally {{"a", 0}}));
                EXPECT_EQ(d.days.value("2026-03-04").sounds, (StatsTally {{"pop", 0}}));
                EXPECT_EQ(d.recordings.apps, (StatsTally {{"a", 0}}));
            }},
        {"a negative sound", StatsFixtures::bytes("negative-sound-share-200pct.stats.json"), false,
            [](const StatsData &d) { EXPECT_EQ(d.sounds, (StatsTally {{"crisp", 10}, {"pop", 0}})); }},
        {"more area and microphone recordings than recordings",
            StatsFixtures::bytes("how-you-record-area-above-count.stats.json"), false,
            [](const StatsData &d) {
                EXPECT_EQ(d.recordings.count, 1);
                EXPECT_EQ(d.recordings.area, 1);
                EXPECT_EQ(d.recordings.microphone, 1);
            }},
        {"a day's recordings without a recording", StatsFixtures::bytes("roundtrip-recordings-count0.stats.json"),
            false,
            [](const StatsData &d) {
                EXPECT_EQ(d.days.value("2026-03-04").recordings, StatsRecordingDay());
                EXPECT_EQ(d.days.value("2026-03-04").counts.left, 1);
            }},
        // Negative recording time drew the share card's day bars below their baseline.
        {"a day's recordings of negative length",
            R"({"days":{"2026-03-03":{"recordings":{"count":1,"seconds":75,"clicks":12}},)"
            R"("2026-03-04":{"recordings":{"count":2,"seconds":-400,"clicks":-30}},)"
            R"("2026-03-05":{"recordings":{"count":-1,"seconds":9,"clicks":1}}}})",
            false,
            [](const StatsData &d) {
                EXPECT_EQ(d.days.value("2026-03-03").recordings, (StatsRecordingDay {1, 75, 12}));
                EXPECT_EQ(d.days.value("2026-03-04").recordings, (StatsRecordingDay {2, 0, 0}));
                EXPECT_EQ(d.days.value("2026-03-05").recordings, StatsRecordingDay());
            }},
        {"hours all 0", StatsFixtures::bytes("roundtrip-zero-hours.stats.json"), false,
            [](const StatsData &d) { EXPECT_TRUE(d.days.value("2026-03-04").hours.isEmpty()); }},
        {"a day of the largest count", StatsFixtures::bytes("week-change-overflow.stats.json"), false,
            [](const StatsData &d) {
                EXPECT_EQ(d.days.value("2026-03-04").counts.left, std::numeric_limits<qint64>::max());
                EXPECT_EQ(d.allTime.left, std::numeric_limits<qint64>::max()) << "the days' sum, held at the limit";
            }},
        // All time holds at least the days kept (more once old days are pruned), counter by counter.
        {"days without all-time counts", R"({"days":{"2026-03-03":{"left":2,"scroll":7},"2026-03-04":{"left":3}}})",
            false,
            [](const StatsData &d) {
                EXPECT_EQ(d.allTime, (StatsCounts {5, 0, 0, 7}));
            }},
        {"all time below its days",
            R"({"allTime":{"left":4,"right":9,"dragMillis":1},"days":{"2026-03-04":{"left":5,"right":2,"dragMillis":800}}})",
            false,
            [](const StatsData &d) {
                EXPECT_EQ(d.allTime, (StatsCounts {5, 9, 0, 0, 0, 0, 800}));
            }},
        {"recordings of the largest count of clicks", StatsFixtures::bytes("clicks-per-minute.stats.json"), false,
            [](const StatsData &d) { EXPECT_EQ(d.recordings.clicks, std::numeric_limits<qint64>::max()); }},
        {"a billion clicks", StatsFixtures::bytes("compact-five-chars.stats.json"), false,
            [](const StatsData &d) { EXPECT_EQ(d.allTime.left, 1'000'000'000); }},
        {"a best hour out of the day", R"({"bestHour":{"day":"x","hour":99999999999,"clicks":-4}})", false,
            [](const StatsData &d) {
                ASSERT_TRUE(d.bestHour);
                EXPECT_EQ(d.bestHour->hour, std::numeric_limits<int>::max());
            }},
        {"an empty file", "", true, {}},
        {"half an object", "{", true, {}},
        {"apps as a string", R"({"apps":"x"})", true, {}},
        {"version as a string", R"({"version":"2"})", true, {}},
        {"a fractional counter", R"({"allTime":{"left":1.5}})", true, {}},
        {"a day's counter as a string", R"({"days":{"2026-03-04":{"left":"many"}}})", true, {}},
        {"a list at the top", "[1,2]", true, {}},
    };
    // The clock moves on one second per case, so each set-aside name is known in advance. The
    // first case reads at 1772600001.
    qint64 seconds = 1772600000;
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        // The folder is emptied and made again so that files() sees only what this case's load
        // left behind.
        QDir(m_dir.path()).removeRecursively();
        QDir().mkpath(m_dir.path());
        writeBytes(path(), c.bytes);
        LogCapture log;
        ++seconds;
        // The clock captures this case's second by value. The other hook stays empty.
        StatsFile file(path(), {[seconds] { return seconds; }, {}});
        const StatsData data = file.load();
        // A kept file must stay alone in the folder and log no stats line. Decoding its
        // re-encoding must give the same data back, so every repair is final at the first save.
        if (!c.setAside) {
            c.check(data);
            EXPECT_EQ(files(), QStringList {"stats.json"});
            EXPECT_EQ(log.countStartingWith("zinnet[stats]"), 0);
            // A save writes back exactly what was read: nothing shown changes after it.
            const Expected<StatsData> again = StatsFile::decode(StatsFile::encode(data));
            ASSERT_TRUE(again) << again.error().message.toStdString();
            EXPECT_EQ(*again, data) << StatsFile::encode(data).toStdString();
            continue;
        }
        // An unreadable file yields empty data and is renamed to stats-unreadable-<seconds>.json
        // with its bytes untouched. Nothing is left at stats.json, and exactly one error line and
        // one "starting over" line are logged.
        EXPECT_EQ(data, StatsData());
        const QString aside = QStringLiteral("stats-unreadable-%1.json").arg(seconds);
        EXPECT_EQ(files(), QStringList {aside});
        EXPECT_EQ(readAll(path(aside)), c.bytes);
        EXPECT_EQ(log.countStartingWith("zinnet[stats] error: stats.json was unreadable ("), 1);
        EXPECT_EQ(log.lines().filter("starting over").size(), 1);
    }
}

TEST_F(StatsFileTest, SetAsidesInOneSecondKeepBothAndUnknownKeysGoAtTheNextSave)
{
    // Both loads read at second 1000. The second set-aside gets a "-1" suffix instead of replacing
    // the first.
    for (const QByteArray &bytes : {QByteArray("{"), QByteArray("[]")}) {
        writeBytes(path(), bytes);
        StatsFile(path(), {[] { return qint64(1000); }, {}}).load();
    }
    EXPECT_EQ(readAll(path("stats-unreadable-1000.json")), "{");
    EXPECT_EQ(readAll(path("stats-unreadable-1000-1.json")), "[]");

    // The unknown keys, "future" inside allTime and "later" at the top, are read without
    // complaint. The next save writes only the known counters, keeping left 1 and adding the new
    // right click.
    writeBytes(path(), R"({"allTime":{"left":1,"future":2},"later":true,"version":2})");
    auto store = makeStore();
    store->record(StatsKind::Right, 1, std::nullopt, std::nullopt, at(10));
    // The record only schedules a save. Advancing the manual queue is what runs it.
    queue.advance(10);
    EXPECT_TRUE(readAll(path()).startsWith(R"({"allTime":{"left":1,"right":1},"apps":{},)"));
    EXPECT_FALSE(readAll(path()).contains("future"));
    EXPECT_FALSE(readAll(path()).contains("later"));
}

TEST_F(StatsFileTest, BacksUpAFirstFormatFileOnceBeforeItsFirstSave)
{
    const QByteArray first = R"({"version":1,"allTime":{"left":5}})";
    writeBytes(path(), first);
    auto store = makeStore();
    // Loading alone makes no backup. It appears only when the first save is about to replace the
    // first-format file.
    EXPECT_FALSE(QFile::exists(path("stats-v1-backup.json")));
    store->record(StatsKind::Left, 1, std::nullopt, std::nullopt, at(10));
    store->flush();
    EXPECT_EQ(readAll(path("stats-v1-backup.json")), first);
    EXPECT_TRUE(readAll(path()).endsWith(R"("version":2})"));
    store.reset();

    // A backup already there is never replaced.
    writeBytes(path("stats-v1-backup.json"), "OLD");
    // The counts of the first-format file still carry over, 5 plus the new click, making the 6
    // checked below, even though its backup is left alone.
    writeBytes(path(), first);
    store = makeStore();
    store->record(StatsKind::Left, 1, std::nullopt, std::nullopt, at(10));
    store->flush();
    EXPECT_EQ(readAll(path("stats-v1-backup.json")), "OLD");
    EXPECT_TRUE(readAll(path()).contains(R"("left":6)"));
    store.reset();

    // Without a version the file is read as the current format and never backed up.
    QFile::remove(path("stats-v1-backup.json"));
    // With no version key, the file is taken as the current format, so no first-format backup is
    // made.
    writeBytes(path(), R"({"allTime":{"left":5}})");
    store = makeStore();
    store->record(StatsKind::Left, 1, std::nullopt, std::nullopt, at(10));
    store->flush();
    EXPECT_FALSE(QFile::exists(path("stats-v1-backup.json")));
}

TEST_F(StatsFileTest, KeepsANewerFormatUntilTheUserResets)
{
    const QByteArray newer = R"({"version":3,"allTime":{"left":5},"shape":"new"})";
    writeBytes(path(), newer);
    LogCapture log;
    auto store = makeStore();
    // The notice is logged once, at load, when the store is made.
    EXPECT_EQ(log.count("zinnet[stats] notice: stats.json is from a newer version of Zinnet (format 3); it is kept "
                        "as it is and new counts are not saved"),
        1);
    EXPECT_EQ(store->data().allTime.left, 5);
    store->record(StatsKind::Left, 1, std::nullopt, std::nullopt, at(10));
    // Neither the queued save nor the later flush writes. The newer file's bytes stay as they
    // were, while counting goes on in memory: 5 plus two clicks is 7.
    queue.advance(10);
    store->record(StatsKind::Left, 1, std::nullopt, std::nullopt, at(10));
    store->flush();
    EXPECT_EQ(readAll(path()), newer);
    EXPECT_EQ(store->data().allTime.left, 7);
    // The export is written in this version's layout, and says so.
    const QJsonObject exported = QJsonDocument::fromJson(store->exportJSON()).object();
    // The export carries this format's version, 2, with the in-memory counts, not the newer file's
    // number.
    EXPECT_EQ(exported.value("version").toInteger(), 2);
    EXPECT_EQ(exported.value("allTime").toObject().value("left").toInteger(), 7);

    // A reset does replace the newer file. runDue runs whatever is already due without moving the
    // queue's time.
    store->reset();
    queue.runDue();
    EXPECT_EQ(readAll(path()), R"({"allTime":{},"apps":{},"days":{},"version":2})");
}

TEST_F(StatsFileTest, AFailedSaveLeavesTheFileAndTheRecordDirtyUntilTheObstacleIsGone)
{
    // A folder where the file goes, then a file where the folder goes.
    const struct
    {
        const char *what;
        QString statsPath;
        std::function<void()> block, unblock;
    } obstacles[] = {
        {"a folder at stats.json", path(), [this] { QDir().mkpath(path()); },
            [this] { QDir(path()).removeRecursively(); }},
        {"a file at the program folder", path("Zinnet/stats.json"), [this] { writeBytes(path("Zinnet"), "x"); },
            [this] { QFile::remove(path("Zinnet")); }},
    };
    // For each obstacle, the first save fails, logs one error and leaves the store dirty. Once the
    // obstacle is removed, the next save writes both clicks, which were kept in memory.
    for (const auto &o : obstacles) {
        SCOPED_TRACE(o.what);
        o.block();
        LogCapture log;
        // The second obstacle's path lies in a folder named Zinnet that is blocked by a plain
        // file. After that file is removed, the save succeeds, so saving creates a missing parent
        // folder.
        StatsStore store(std::make_unique<StatsFile>(o.statsPath), StatsCalendar(kUtc, 2), 10.0, at(9), queue.handle());
        store.record(StatsKind::Left, 1, std::nullopt, std::nullopt, at(10));
        queue.advance(10);
        EXPECT_EQ(log.countStartingWith("zinnet[stats] error: Could not save stats: "), 1);
        EXPECT_TRUE(store.isDirty());
        o.unblock();
        store.record(StatsKind::Left, 1, std::nullopt, std::nullopt, at(10));
        queue.advance(10);
        EXPECT_FALSE(store.isDirty());
        EXPECT_TRUE(readAll(o.statsPath).contains(R"("left":2)"));
    }

    // A write cut short (a file-size limit: the tests run as root, who may write anywhere) leaves the
    // earlier file as it was.
    auto store = makeStore();
    store->record(StatsKind::Left, 1, std::nullopt, std::nullopt, at(10));
    store->flush();
    const QByteArray earlier = readAll(path());
    // The earlier file already exceeds 16 bytes, so under this limit a fresh write of the whole
    // file fails part way.
    rlimit limit {};
    ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &limit), 0);
    const rlimit small {16, limit.rlim_max};
    // Ignoring SIGXFSZ turns going over the size limit into a failed write instead of the signal's
    // default termination of the test process.
    const auto previousHandler = std::signal(SIGXFSZ, SIG_IGN);
    ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &small), 0);
    store->record(StatsKind::Left, 1, std::nullopt, std::nullopt, at(10));
    store->flush();
    // The limit and the handler are restored before any check, so a failing expectation can't
    // leave them in place for later tests.
    setrlimit(RLIMIT_FSIZE, &limit);
    std::signal(SIGXFSZ, previousHandler);
    // The cut-short write did not touch the earlier bytes, and the record stays dirty so a later
    // save can try again.
    EXPECT_EQ(readAll(path()), earlier);
    EXPECT_TRUE(store->isDirty());
}

TEST_F(StatsFileTest, AnUnreadableFileThatCannotBeMovedIsNeverSavedOver)
{
    // A counter given as a string makes the file unreadable. It can't be repaired, only set aside.
    const QByteArray broken = R"({"allTime":{"left":"lots"}})";
    writeBytes(path(), broken);
    bool moveWorks = false;
    StatsFile::Hooks hooks;
    // The hook captures moveWorks by reference, so setting it to true later changes what the very
    // next save does.
    hooks.move = [&moveWorks](const QString &from, const QString &to) -> Expected<void> {
        if (!moveWorks)
            return Error {QStringLiteral("Permission denied")};
        return QFile::rename(from, to) ? Expected<void>() : Expected<void>(Error {QStringLiteral("rename failed")});
    };
    LogCapture log;
    auto store = makeStore(hooks);
    // Each of the three saves tries the move again, fails, logs, and leaves the broken file in
    // place.
    for (int i = 0; i < 3; ++i) {
        store->record(StatsKind::Left, 1, std::nullopt, std::nullopt, at(10));
        store->flush();
        EXPECT_EQ(readAll(path()), broken);
    }
    EXPECT_EQ(log.count("zinnet[stats] error: Could not save stats: stats.json could not be read and is kept as it "
                        "is (Permission denied)"),
        3);
    moveWorks = true;
    store->record(StatsKind::Left, 1, std::nullopt, std::nullopt, at(10));
    store->flush();
    // The set-aside name uses makeStore's default clock, because these hooks set only a move.
    // "left":4 shows that the clicks of all three failed saves were kept in memory.
    EXPECT_EQ(readAll(path("stats-unreadable-1772600000.json")), broken);
    EXPECT_TRUE(readAll(path()).contains(R"("left":4)"));
}

TEST_F(StatsFileTest, ResetDeletesTheOldCountsBesideTheFileAndReportsAFailedSave)
{
    // A first-format file (backed up at its first save) and two files set aside as unreadable.
    writeBytes(path(), R"({"version":1,"allTime":{"left":5}})");
    // Both set-aside names follow the pattern the file makes, while notes.json does not. The reset
    // must delete the former and keep the latter.
    writeBytes(path("stats-unreadable-1772600000.json"), "old counts");
    writeBytes(path("stats-unreadable-1772600000-1.json"), "older counts");
    writeBytes(path("notes.json"), "not ours");
    auto store = makeStore();
    store->record(StatsKind::Left, 1, std::nullopt, std::nullopt, at(10));
    store->flush();
    ASSERT_TRUE(QFile::exists(path("stats-v1-backup.json")));

    // Reset deletes the backup and both set-asides, then saves the empty record at once and
    // returns that save's result.
    const Expected<void> reset = store->reset();
    EXPECT_TRUE(reset) << reset.error().message.toStdString();
    EXPECT_EQ(files(), QStringList({"notes.json", "stats.json"})) << "saved at once, without waiting for the queue";
    EXPECT_EQ(readAll(path()), R"({"allTime":{},"apps":{},"days":{},"version":2})");
    store.reset();

    // A reset before the first save of a first-format file makes no backup of the counts it deleted.
    QFile::remove(path("notes.json"));
    // Reset here happens before any save, so the first-format file is never backed up. Its counts
    // are simply gone.
    writeBytes(path(), R"({"version":1,"allTime":{"left":5}})");
    store = makeStore();
    EXPECT_TRUE(store->reset());
    EXPECT_EQ(files(), QStringList({"stats.json"}));
    store.reset();

    // A save that can't happen (a folder where the file goes) is the reset's answer, and it is tried again.
    QFile::remove(path());
    // A folder at the file's path makes the reset's save fail.
    QDir().mkpath(path());
    store = makeStore();
    store->record(StatsKind::Left, 1, std::nullopt, std::nullopt, at(10));
    LogCapture log;
    // The failure comes back with a non-empty message, and the store stays dirty. Once the folder
    // is gone, a plain flush writes the empty record.
    const Expected<void> failed = store->reset();
    ASSERT_FALSE(failed);
    EXPECT_FALSE(failed.error().message.isEmpty());
    EXPECT_TRUE(store->isDirty());
    QDir(path()).removeRecursively();
    store->flush();
    EXPECT_EQ(readAll(path()), R"({"allTime":{},"apps":{},"days":{},"version":2})");
}

TEST_F(StatsFileTest, SavesThroughALinkIntoAnotherFolderAndKeepsTheLink)
{
    // A second temporary folder stands for wherever a link may point.
    QTemporaryDir synced;
    const QString target = synced.filePath(QStringLiteral("stats.json"));
    writeBytes(target, R"({"allTime":{"left":5},"version":2})");
    ASSERT_TRUE(QFile::link(target, path()));
    auto store = makeStore();
    EXPECT_EQ(store->data().allTime.left, 5) << "read through the link";
    store->record(StatsKind::Left, 1, std::nullopt, std::nullopt, at(10));
    store->flush();
    EXPECT_FALSE(store->isDirty());
    // The save writes into the link's target. The link itself is still a link to the same target
    // afterwards.
    EXPECT_EQ(QFileInfo(path()).symLinkTarget(), target) << "the link was replaced";
    EXPECT_TRUE(readAll(target).startsWith(R"({"allTime":{"left":6})")) << readAll(target).toStdString();
    EXPECT_EQ(files(), QStringList {"stats.json"});
    // No temporary file remains beside the target, which is where a save through the link writes.
    EXPECT_EQ(QDir(synced.path()).entryList(QDir::Files), QStringList {"stats.json"}) << "a temporary file stayed";
    store.reset();

    // A link whose target is not there yet (its folder is): the target is made, the link stays.
    QFile::remove(path());
    // A dangling link into an existing folder: the save creates later.json there and keeps the
    // link.
    const QString missing = synced.filePath(QStringLiteral("later.json"));
    ASSERT_TRUE(QFile::link(missing, path()));
    store = makeStore();
    store->record(StatsKind::Right, 1, std::nullopt, std::nullopt, at(10));
    store->flush();
    EXPECT_EQ(QFileInfo(path()).symLinkTarget(), missing);
    EXPECT_TRUE(readAll(missing).startsWith(R"({"allTime":{"right":1})")) << readAll(missing).toStdString();
}

TEST_F(StatsFileTest, NeverSavesOverWhatIsNotARegularFile)
{
    QTemporaryDir elsewhere;
    // The pipe lives outside the stats folder, so files() would list only the link at stats.json.
    const QString pipeElsewhere = elsewhere.filePath(QStringLiteral("pipe"));
    const struct
    {
        const char *what;
        std::function<void()> make;
        QString pipe;
        QString message;
    } cases[] = {
        {"a named pipe", [this] { ASSERT_EQ(::mkfifo(QFile::encodeName(path()).constData(), 0600), 0); }, path(),
            QStringLiteral("stats.json is a named pipe; it is left as it is")},
        {"a link to a named pipe",
            [&] {
                // The pipe is made elsewhere and stats.json links to it, so the save must look
                // through the link to see what it would write into.
                ASSERT_EQ(::mkfifo(QFile::encodeName(pipeElsewhere).constData(), 0600), 0);
                ASSERT_TRUE(QFile::link(pipeElsewhere, path()));
            },
            pipeElsewhere,
            QStringLiteral("the target of stats.json, %1, is a named pipe; it is left as it is").arg(pipeElsewhere)},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        // Both paths are cleared first, so each case starts without the other's pipe or link.
        QFile::remove(path());
        QFile::remove(pipeElsewhere);
        c.make();
        LogCapture log;
        auto store = makeStore(); // reading a pipe would wait for a writer forever
        store->record(StatsKind::Left, 1, std::nullopt, std::nullopt, at(10));
        queue.advance(10);
        EXPECT_EQ(log.count(QStringLiteral("zinnet[stats] error: Could not save stats: ") + c.message), 1)
            << log.lines().join(QLatin1Char('\n')).toStdString();
        // The pipe is still a pipe, so the failed save never replaced it.
        EXPECT_TRUE(isFifo(c.pipe)) << "the pipe was replaced";
        EXPECT_EQ(files(), QStringList {"stats.json"});
        EXPECT_TRUE(store->isDirty());
        // Counting goes on, and the counts are saved once the pipe is gone.
        store->record(StatsKind::Left, 1, std::nullopt, std::nullopt, at(10));
        // The second click is counted in memory even though the first save failed.
        EXPECT_EQ(store->data().allTime.left, 2);
        // Once the pipe is removed, the next save creates a regular file at its path. For the link
        // case, that means creating the link's missing target.
        QFile::remove(c.pipe);
        queue.advance(10);
        EXPECT_FALSE(store->isDirty());
        EXPECT_TRUE(readAll(c.pipe).startsWith(R"({"allTime":{"left":2})")) << readAll(c.pipe).toStdString();
    }
}

TEST_F(StatsFileTest, TemporaryFilesOfAKilledSaveAreDeletedAtStartAndAtReset)
{
    writeBytes(path(), R"({"allTime":{"left":5}})");
    // Only the first name is "stats.json." followed by exactly six letters or digits. The others
    // have five or seven characters, a dash, another prefix, or no dot.
    for (const char *name : {"stats.json.AbC123", "stats.json.AbC12", "stats.json.AbC1234", "stats.json.AbC-23",
             "other.json.AbC123", "stats.jsonxAbC123"})
        writeBytes(path(QString::fromLatin1(name)), R"({"allTime":{"left":5}})");
    LogCapture log;
    auto store = makeStore();
    EXPECT_EQ(files(), QStringList({"other.json.AbC123", "stats.json", "stats.json.AbC-23", "stats.json.AbC12",
                           "stats.json.AbC1234", "stats.jsonxAbC123"}))
        << "only the six letters and digits mkstemp makes are ours";
    // One info line names the full path of the single leftover deleted at load.
    EXPECT_EQ(log.count(QStringLiteral("zinnet[stats] info: Deleted %1, left by a save that was cut short")
                  .arg(path(QStringLiteral("stats.json.AbC123")))),
        1);

    // A save killed after the start left one again: the reset deletes it with the other old counts.
    writeBytes(path(QStringLiteral("stats.json.XyZ789")), R"({"allTime":{"left":5}})");
    // Reset deletes a leftover that appeared after startup, together with the other old counts.
    EXPECT_TRUE(store->reset());
    EXPECT_FALSE(QFile::exists(path(QStringLiteral("stats.json.XyZ789"))));
    store.reset();

    // Through a link, the leftovers beside its target are ours too.
    QTemporaryDir synced;
    const QString target = synced.filePath(QStringLiteral("counts.json"));
    writeBytes(target, R"({"allTime":{"left":5}})");
    // This leftover is named after the target's name, counts.json, not the link's name. It is
    // deleted when the store is made, so only counts.json remains beside the target.
    writeBytes(target + QStringLiteral(".QwE456"), R"({"allTime":{"left":5}})");
    QFile::remove(path());
    ASSERT_TRUE(QFile::link(target, path()));
    store = makeStore();
    EXPECT_EQ(QDir(synced.path()).entryList(QDir::Files), QStringList {"counts.json"});
}
