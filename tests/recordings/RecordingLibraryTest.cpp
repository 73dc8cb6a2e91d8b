// RecordingLibraryTest.cpp: the recordings library under the test's temporary home: which files of which
// folders are listed (not a movie still being written), the folder history, publishing only what changed,
// and the file operations that keep a movie and its pointer track together (rename, trash into the
// freedesktop trash, copy). The folder dialog is not driven here.
#include "recordings/RecordingLibrary.h"

#include "platform/UserDefaults.h"
#include "recorder/RecordingTrack.h"
#include "support/BuildTree.h"
#include "support/LogCapture.h"
#include "support/TempDefaults.h"

#include <QCoreApplication>
#include <QDir>
#include <QEventLoop>
#include <QFile>
#include <QSignalSpy>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QThreadPool>
#include <QTimeZone>
#include <QTimer>

#include <gtest/gtest.h>

namespace {

// Parent folders are made first, so a test can write straight into a folder that doesn't exist
// yet. The default content is five bytes, which is why the listing test expects a size of 5 for a
// file written without content. The ASSERT leaves only this helper, not the calling test.
void writeFile(const QString &path, const QByteArray &bytes = "movie")
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly)) << path.toStdString();
    file.write(bytes);
}

// A file that can't be opened reads as an empty array, so a test checks for "absent" by comparing
// against known bytes or by checking for empty.
QByteArray readFile(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// Every field except the video name is fixed, so two calls with the same name give identical
// bytes. The rename tests rely on this to compare a rewritten track byte for byte with
// trackFor(newName).
QByteArray trackFor(const QString &video)
{
    RecordingTrack track;
    track.capture = {0, QRectF(0, 0, 10, 10), 1, 10, 10};
    track.createdAt = QDateTime(QDate(2025, 3, 4), QTime(8, 5, 7), QTimeZone::utc());
    track.video = video;
    track.events = {{1, RecordingTrack::Kind::Down, 2, 3, 0}};
    return *track.encoded();
}

// Lets every scan finish and its result arrive on the main thread.
void settle()
{
    // The order matters: waiting for the pool first means every scan has posted its result before
    // processEvents delivers it. Processing events first could miss results that arrive later.
    QThreadPool::globalInstance()->waitForDone();
    QCoreApplication::processEvents();
}

// Paths are made relative to the temporary home, so the expectations don't depend on where that
// home lives.
QStringList names(const QList<RecordingLibrary::Item> &items)
{
    QStringList result;
    for (const RecordingLibrary::Item &item : items)
        result.append(QDir(QDir::homePath()).relativeFilePath(item.path));
    return result;
}

class LibraryTest : public ::testing::Test
{
protected:
    // The home is shared by all tests in the process, so clearing it here keeps files from one
    // test out of the next one's listings.
    void SetUp() override
    {
        // Each test starts from an empty home of its own process-wide temporary one.
        QDir(QDir::homePath()).removeRecursively();
        // removeRecursively deletes the home folder itself, so it is made again empty.
        QDir().mkpath(QDir::homePath());
    }

    QString home(const QString &relative) const { return QDir::homePath() + QLatin1Char('/') + relative; }

    // The tests write raw values into this store and then give reopen() to a new library, so that
    // library starts from what was written.
    TempDefaults defaults;
};

} // namespace

TEST_F(LibraryTest, FolderDefaultsToZinnetInTheVideosFolder)
{
    // Built from untouched defaults, the folder is a subfolder of the movies folder, and nothing
    // is listed yet.
    RecordingLibrary library(defaults.defaults());
    EXPECT_EQ(RecordingLibrary::moviesFolder(), home(QStringLiteral("Videos")));
    EXPECT_EQ(library.folder(), home(QStringLiteral("Videos/Zinnet")));
    EXPECT_TRUE(library.isDefaultFolder());
    EXPECT_TRUE(library.items().isEmpty());
    EXPECT_FALSE(QFileInfo::exists(library.folder())) << "creation makes no folder";

    // A stored folder setting overrides the default, and isDefaultFolder turns false.
    defaults.writeRaw(QStringLiteral("recorder.folder"), home(QStringLiteral("Elsewhere")));
    RecordingLibrary chosen(defaults.reopen());
    EXPECT_EQ(chosen.folder(), home(QStringLiteral("Elsewhere")));
    EXPECT_FALSE(chosen.isDefaultFolder());
}

TEST_F(LibraryTest, AFolderSettingWithANulReadsAsTheDefaultFolder)
{
    // The system reads every path only up to its first NUL: movies would have gone to a file named "Work".
    const QString folder = home(QStringLiteral("Work")) + QChar(0) + QStringLiteral("/Elsewhere");
    defaults.writeRaw(QStringLiteral("recorder.folder"), folder);
    // Capture starts before the library is built because the notice is logged while the setting is
    // read. Exactly one notice is expected.
    LogCapture log;
    RecordingLibrary library(defaults.reopen());
    EXPECT_EQ(library.folder(), home(QStringLiteral("Videos/Zinnet")));
    EXPECT_TRUE(library.isDefaultFolder());
    EXPECT_EQ(log.count(QStringLiteral("zinnet[screen-recording] notice: The recordings folder setting holds a NUL; "
                                       "recording to the default folder")),
        1);
}

TEST_F(LibraryTest, ListsTheRecordingsOfEachFolder)
{
    // The files in Videos test the rule for a folder that isn't current. Holiday.mov and the
    // lower-case name are listed only while Videos is the current folder.
    writeFile(home(QStringLiteral("Videos/Holiday.mov")));
    writeFile(home(QStringLiteral("Videos/Zinnet Recording 2025-01-01 at 10.00.00.mov")));
    writeFile(home(QStringLiteral("Videos/zinnet recording lower.mov")));
    // In the current folder, the extension matches regardless of case (.MOV) and .m4v counts. A
    // .txt file, a hidden file, a folder named like a movie and a symlink to a listed movie are
    // all left out.
    writeFile(home(QStringLiteral("Work/clip.MOV")));
    writeFile(home(QStringLiteral("Work/demo.m4v")));
    writeFile(home(QStringLiteral("Work/notes.txt")));
    writeFile(home(QStringLiteral("Work/.take.mov")));
    QDir().mkpath(home(QStringLiteral("Work/old.mov")));
    QFile::link(home(QStringLiteral("Work/clip.MOV")), home(QStringLiteral("Work/link.mov")));
    // In a folder that isn't current, only names beginning with the recording prefix, capitalised
    // exactly, are listed. So other.mp4 stays out here, just as the lower-case name stays out of
    // Videos when Work is current.
    writeFile(home(QStringLiteral("Old/Zinnet Recording old.mp4")));
    writeFile(home(QStringLiteral("Old/other.mp4")));

    // The history holds a folder that doesn't exist and the same folder written twice, once
    // through "..".
    defaults.writeRaw(QStringLiteral("recorder.previousFolders"),
        QStringList {home(QStringLiteral("Gone")), home(QStringLiteral("Old")), home(QStringLiteral("Work/../Old"))});
    defaults.writeRaw(QStringLiteral("recorder.folder"), home(QStringLiteral("Work")));
    RecordingLibrary library(defaults.reopen());
    // The search order is the current folder, then the default folder, then the movies folder,
    // then the history in its stored order. "Work/../Old" cleans to "Old" and is dropped as a
    // duplicate, while the missing "Gone" is still searched.
    EXPECT_EQ(library.searchFolders(),
        (QStringList {home(QStringLiteral("Work")), home(QStringLiteral("Videos/Zinnet")),
            home(QStringLiteral("Videos")), home(QStringLiteral("Gone")), home(QStringLiteral("Old"))}));

    struct Case
    {
        const char *current;
        QStringList listed;
    };
    // The same files give two different listings depending only on which folder is current.
    const Case cases[] = {
        {"Work",
            {QStringLiteral("Old/Zinnet Recording old.mp4"),
                QStringLiteral("Videos/Zinnet Recording 2025-01-01 at 10.00.00.mov"), QStringLiteral("Work/clip.MOV"),
                QStringLiteral("Work/demo.m4v")}},
        {"Videos",
            {QStringLiteral("Old/Zinnet Recording old.mp4"), QStringLiteral("Videos/Holiday.mov"),
                QStringLiteral("Videos/Zinnet Recording 2025-01-01 at 10.00.00.mov"),
                QStringLiteral("Videos/zinnet recording lower.mov")}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.current);
        // scan is called directly with the search folders and a cleaned current folder. The result
        // is sorted because its order isn't what this part checks.
        QStringList found = names(
            RecordingLibrary::scan(library.searchFolders(), QDir::cleanPath(home(QString::fromLatin1(c.current)))));
        found.sort();
        EXPECT_EQ(found, c.listed);
    }

    QSignalSpy changed(&library, &RecordingLibrary::itemsChanged);
    // refresh runs the scan on the thread pool, so its result only arrives after settle().
    library.refresh();
    settle();
    EXPECT_EQ(changed.count(), 1);
    QStringList listed = names(library.items());
    listed.sort();
    EXPECT_EQ(listed, cases[0].listed);
    // The clip was written with the five default bytes, and its date must have been read rather
    // than left at kDistantPast.
    const RecordingLibrary::Item &clip = *std::find_if(library.items().begin(), library.items().end(),
        [&](const RecordingLibrary::Item &i) { return i.path.endsWith(QLatin1String("clip.MOV")); });
    EXPECT_EQ(clip.size, 5);
    EXPECT_NE(clip.date, RecordingLibrary::kDistantPast);

    // The second refresh finds the same four items, so the signal count stays at one.
    library.refresh();
    settle();
    EXPECT_EQ(changed.count(), 1) << "a refresh that found the same list tells nobody";
}

TEST(LibraryOrder, ListsNewestFirstKeepingTheOrderOfEqualDates)
{
    const QDateTime day(QDate(2025, 3, 4), QTime(9, 0), QTimeZone::utc());
    // Fields are in the order path, date, size. The third value only tells the items apart.
    QList<RecordingLibrary::Item> items = {
        {QStringLiteral("/a/undated.mov"), RecordingLibrary::kDistantPast, 0},
        {QStringLiteral("/a/first.mov"), day, 1},
        {QStringLiteral("/b/newest.mov"), day.addSecs(60), 2},
        {QStringLiteral("/b/second.mov"), day, 3},
        {QStringLiteral("/c/third.mov"), day, 4},
    };
    // The item 60 s after nine comes first. The three at nine keep their input order: first,
    // second, third. The kDistantPast item sorts last.
    RecordingLibrary::sortNewestFirst(items);
    QStringList order;
    for (const RecordingLibrary::Item &item : items)
        order.append(item.path);
    EXPECT_EQ(order,
        (QStringList {QStringLiteral("/b/newest.mov"), QStringLiteral("/a/first.mov"), QStringLiteral("/b/second.mov"),
            QStringLiteral("/c/third.mov"), QStringLiteral("/a/undated.mov")}));
}

TEST_F(LibraryTest, RemembersTheEightFoldersLeftMostRecently)
{
    RecordingLibrary library(defaults.defaults());
    // Each setFolder leaves the folder that was current before it, starting with the default
    // folder.
    QStringList left {library.folder()};
    // Ten changes leave ten folders: the default and F0 to F8. The history keeps only the last
    // eight of them, F1 to F8. F9 is current, and it has been created and is being watched.
    for (int i = 0; i < 10; ++i) {
        const QString next = home(QStringLiteral("F%1").arg(i));
        library.setFolder(next);
        if (i < 9)
            left.append(next);
    }
    EXPECT_EQ(defaults.readRaw(QStringLiteral("recorder.previousFolders")).toStringList(), left.mid(left.size() - 8));
    EXPECT_EQ(defaults.readRaw(QStringLiteral("recorder.folder")).toString(), home(QStringLiteral("F9")));
    EXPECT_TRUE(QFileInfo(home(QStringLiteral("F9"))).isDir());
    EXPECT_TRUE(library.isWatching());

    // Leaving a folder already remembered doesn't move it; one chosen again stays in the list.
    library.setFolder(home(QStringLiteral("F5")));
    // Leaving F9 adds it at the end while the cap of eight still holds.
    const QStringList after = defaults.readRaw(QStringLiteral("recorder.previousFolders")).toStringList();
    EXPECT_EQ(after.size(), 8);
    EXPECT_EQ(after.last(), home(QStringLiteral("F9")));
    EXPECT_TRUE(after.contains(home(QStringLiteral("F5"))));
    // The scans that the folder changes started finish here, while the library still exists.
    settle();
}

TEST_F(LibraryTest, ResetRecordsTheDefaultFolderAndForgetsTheChoice)
{
    RecordingLibrary library(defaults.defaults());
    QSignalSpy folderChanged(&library, &RecordingLibrary::folderChanged);
    // Resetting from the default folder still counts as leaving it, so the default folder enters
    // the history. The folder setting is removed rather than stored as the default path, and the
    // default folder is created.
    library.resetFolder();
    EXPECT_EQ(folderChanged.count(), 1);
    EXPECT_TRUE(library.isDefaultFolder());
    EXPECT_EQ(defaults.readRaw(QStringLiteral("recorder.previousFolders")).toStringList(),
        QStringList {RecordingLibrary::defaultFolder()});
    EXPECT_FALSE(defaults.readRaw(QStringLiteral("recorder.folder")).isValid());
    EXPECT_TRUE(QFileInfo(RecordingLibrary::defaultFolder()).isDir());
    settle();
}

TEST_F(LibraryTest, ReadsABadFolderHistoryAsEmpty)
{
    // A map where a list of paths is expected is ignored as a whole. Only the default folder and
    // the movies folder remain to search.
    defaults.writeRaw(QStringLiteral("recorder.previousFolders"), QVariantMap {{QStringLiteral("a"), 1}});
    RecordingLibrary library(defaults.reopen());
    EXPECT_EQ(
        library.searchFolders(), (QStringList {RecordingLibrary::defaultFolder(), RecordingLibrary::moviesFolder()}));
}

// An empty or relative entry would be searched from the working folder, not from anywhere the user chose.
TEST_F(LibraryTest, EmptyAndRelativeEntriesOfTheFolderHistoryAreNotSearched)
{
    // The empty entry and the relative "Movies" are dropped, and the absolute "Old" is kept in
    // place.
    defaults.writeRaw(QStringLiteral("recorder.previousFolders"),
        QStringList {QString(), QStringLiteral("Movies"), home(QStringLiteral("Old"))});
    RecordingLibrary library(defaults.reopen());
    EXPECT_EQ(library.searchFolders(),
        (QStringList {RecordingLibrary::defaultFolder(), RecordingLibrary::moviesFolder(), home(QStringLiteral("Old"))}));
}

TEST_F(LibraryTest, WatchingRefreshesOnceForABurstOfChanges)
{
    RecordingLibrary library(defaults.defaults());
    // setFolder creates the folder, starts watching it and scans it. settle() lets that first scan
    // finish before the spy starts counting.
    library.setFolder(home(QStringLiteral("Rec")));
    settle();
    QSignalSpy changed(&library, &RecordingLibrary::itemsChanged);
    writeFile(home(QStringLiteral("Rec/a.mov")));
    // The track file changes the folder but isn't a movie, so only the two movies are listed
    // afterwards.
    writeFile(home(QStringLiteral("Rec/a.zinnet.json")));
    writeFile(home(QStringLiteral("Rec/b.mov")));
    // wait returns at the first itemsChanged within five seconds.
    EXPECT_TRUE(changed.wait(5000));
    settle();
    EXPECT_EQ(names(library.items()).size(), 2);

    library.stopWatching();
    // Once watching has stopped, a new movie is not picked up. The local event loop runs for 300
    // ms so any pending notification or timer gets the chance to fire.
    writeFile(home(QStringLiteral("Rec/c.mov")));
    QEventLoop loop;
    QTimer::singleShot(300, &loop, &QEventLoop::quit);
    loop.exec();
    settle();
    EXPECT_EQ(names(library.items()).size(), 2);
}

TEST_F(LibraryTest, LeavesOutAMovieWhileItIsWrittenAndListsItOnceItIsFinished)
{
    RecordingLibrary library(defaults.defaults());
    QString writing = home(QStringLiteral("Rec/recording.mov"));
    // The lambda holds writing by reference, so clearing the string later makes the same hook
    // report nothing as being written. The hook never has to be set again.
    library.isBeingWritten = [&writing](const QString &path) { return path == writing; };
    writeFile(home(QStringLiteral("Rec/older.mov")));
    writeFile(writing);
    library.setFolder(home(QStringLiteral("Rec")));
    settle();
    // Only the finished movie is listed while the other is still being written.
    EXPECT_EQ(names(library.items()), QStringList {QStringLiteral("Rec/older.mov")});
    writing.clear();
    library.refresh();
    settle();
    EXPECT_EQ(names(library.items()).size(), 2);
}

TEST_F(LibraryTest, RenamesTheMovieAndItsTrack)
{
    RecordingLibrary library(defaults.defaults());
    const QString folder = library.folder();
    const QString movie = folder + QStringLiteral("/a.mov");
    writeFile(movie);
    writeFile(folder + QStringLiteral("/a.zinnet.json"), trackFor(QStringLiteral("a.mov")));

    // The name is trimmed, and '/' and ':' each become '-'. So "  Demo/Take:2 \n" becomes
    // "Demo-Take-2.mov".
    const Expected<QString> renamed = library.rename(movie, QStringLiteral("  Demo/Take:2 \n"));
    ASSERT_TRUE(renamed) << renamed.error().message.toStdString();
    EXPECT_EQ(*renamed, folder + QStringLiteral("/Demo-Take-2.mov"));
    EXPECT_FALSE(QFile::exists(movie));
    EXPECT_FALSE(QFile::exists(folder + QStringLiteral("/a.zinnet.json")));
    // The track moves to the new base name, and its video field now names the new movie.
    // Everything else matches trackFor's fixed fields.
    EXPECT_EQ(
        readFile(folder + QStringLiteral("/Demo-Take-2.zinnet.json")), trackFor(QStringLiteral("Demo-Take-2.mov")));

    // A second rename from the already renamed movie moves and rewrites the track again.
    const Expected<QString> again = library.rename(*renamed, QStringLiteral("Demo"));
    ASSERT_TRUE(again);
    EXPECT_EQ(readFile(folder + QStringLiteral("/Demo.zinnet.json")), trackFor(QStringLiteral("Demo.mov")));
    settle();
}

// Save As → MP4 proposes "Demo.mp4" beside "Demo.mov", and both movies map to "Demo.zinnet.json".
TEST_F(LibraryTest, AnMp4BesideItsRecordingLeavesTheRecordingsTrack)
{
    RecordingLibrary library(defaults.defaults());
    const QString folder = library.folder();
    const QString track = folder + QStringLiteral("/Demo.zinnet.json");
    // Two track contents are tried: a full track naming Demo.mov, and a bare JSON object with no
    // capture or video field.
    for (const QByteArray &bytes : {trackFor(QStringLiteral("Demo.mov")), QByteArray(R"({"events":[]})")}) {
        SCOPED_TRACE(bytes.constData());
        writeFile(folder + QStringLiteral("/Demo.mov"));
        writeFile(folder + QStringLiteral("/Demo.mp4"));
        writeFile(track, bytes);

        // Renaming the MP4 moves only the MP4, to Other.mp4. The track shared through the base
        // name "Demo" stays as it was.
        const Expected<QString> renamed = library.rename(folder + QStringLiteral("/Demo.mp4"), QStringLiteral("Other"));
        ASSERT_TRUE(renamed) << renamed.error().message.toStdString();
        EXPECT_EQ(readFile(track), bytes) << "the recording's track stays, unchanged";
        EXPECT_FALSE(QFile::exists(folder + QStringLiteral("/Other.zinnet.json")));

        // The MP4 was renamed away above, so it is written again to test trashing.
        writeFile(folder + QStringLiteral("/Demo.mp4"));
        ASSERT_TRUE(library.trash(folder + QStringLiteral("/Demo.mp4")));
        EXPECT_FALSE(QFile::exists(folder + QStringLiteral("/Demo.mp4")));
        EXPECT_EQ(readFile(track), bytes) << "trashing the MP4 leaves the recording's track";

        // The recording itself still takes its track along.
        ASSERT_TRUE(library.rename(folder + QStringLiteral("/Demo.mov"), QStringLiteral("Kept")));
        EXPECT_FALSE(QFile::exists(track));
        // Only the full track is expected to read back as a track. The bare one has no capture.
        EXPECT_TRUE(RecordingTrack::readBeside(folder + QStringLiteral("/Kept.mov")) || !bytes.contains("capture"));
        // Even the bare track ends up naming Kept.mov, so the rename writes the video field when
        // there was none.
        EXPECT_EQ(RecordingTrack::videoName(readFile(folder + QStringLiteral("/Kept.zinnet.json"))),
            QStringLiteral("Kept.mov"));
        ASSERT_TRUE(library.trash(folder + QStringLiteral("/Kept.mov")));
        EXPECT_FALSE(QFile::exists(folder + QStringLiteral("/Kept.zinnet.json")));
        // Demo.mov became Kept.mov and went to the trash. Removing Other.mp4 leaves the folder
        // empty for the next content.
        QFile::remove(folder + QStringLiteral("/Other.mp4"));
    }
    settle();
}

// A rename changes the track's "video" field and nothing else: the reader's rounding once turned a narrow
// capture into 0 and a lone surrogate into "?", and a byte order mark before the object left the old name.
TEST_F(LibraryTest, ARenameChangesOnlyTheTracksVideoName)
{
    RecordingLibrary library(defaults.defaults());
    const QString folder = library.folder();
    struct Case
    {
        const char *fixture;
        // Each case maps the fixture's bytes to the exact bytes the rename should write.
        QByteArray (*expected)(const QByteArray &before);
    };
    const Case cases[] = {
        {"narrow-capture-lost-on-rename.zinnet.json",
            [](const QByteArray &before) {
                // This fixture has no video field, so the field is added just before the object's
                // closing brace, with all earlier bytes kept.
                return QByteArray(before).insert(before.lastIndexOf('}'), R"(,"video":"Renamed.mov")");
            }},
        {"video-name-lone-surrogate.zinnet.json",
            [](const QByteArray &before) {
                // Only the escaped name is replaced. Every other byte is kept, including the way
                // the rest of the text is written.
                return QByteArray(before).replace(R"("a\ud800b.mov")", R"("Renamed.mov")");
            }},
        {"bom-track-rename.zinnet.json", // saved with a byte order mark, as some editors do
            [](const QByteArray &before) { return QByteArray(before).replace(R"("a.mov")", R"("Renamed.mov")"); }},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.fixture);
        const QByteArray before = readFile(BuildTree::fixture(c.fixture));
        // readFile gives an empty array for a fixture that can't be read, so this stops the case
        // before it compares nothing.
        ASSERT_FALSE(before.isEmpty());
        writeFile(folder + QStringLiteral("/Take.mov"));
        writeFile(folder + QStringLiteral("/Take.zinnet.json"), before);
        ASSERT_TRUE(library.rename(folder + QStringLiteral("/Take.mov"), QStringLiteral("Renamed")));
        const QByteArray after = readFile(folder + QStringLiteral("/Renamed.zinnet.json"));
        EXPECT_EQ(after, c.expected(before));
        // This guards against an expected function that returns its input, which would let an
        // untouched track pass.
        EXPECT_NE(after, before);
        // The renamed pair is removed so the next case starts from a fresh Take.mov and track.
        QFile::remove(folder + QStringLiteral("/Renamed.mov"));
        QFile::remove(folder + QStringLiteral("/Renamed.zinnet.json"));
    }
    settle();
}

TEST_F(LibraryTest, RefusesNamesThatCantBeUsedOrAreTaken)
{
    RecordingLibrary library(defaults.defaults());
    const QString folder = library.folder();
    const QString movie = folder + QStringLiteral("/a.mov");
    writeFile(movie);
    writeFile(folder + QStringLiteral("/a.zinnet.json"), trackFor(QStringLiteral("a.mov")));
    writeFile(folder + QStringLiteral("/Taken.mov"));
    // This track has no movie, yet its base name still blocks a rename to "Orphan".
    writeFile(folder + QStringLiteral("/Orphan.zinnet.json"), "left behind");

    struct Case
    {
        const char *name;
        const char *message;
    };
    // Empty, blank and dot-prefixed names are refused. "Taken" clashes with an existing movie and
    // " Orphan " with an existing track. The message shows the trimmed name in curly quotes.
    const Case cases[] = {
        {"", "That name can't be used for a file."},
        {"   ", "That name can't be used for a file."},
        {".x", "That name can't be used for a file."},
        {"Taken", "There is already a recording called “Taken”."},
        {" Orphan ", "There is already a recording called “Orphan”."},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        const Expected<QString> result = library.rename(movie, QString::fromUtf8(c.name));
        ASSERT_FALSE(result);
        EXPECT_EQ(result.error().message, QString::fromUtf8(c.message));
    }
    // A lone surrogate can't be written as a file name (it would come out as "?"): refused.
    const Expected<QString> lone = library.rename(movie, QStringLiteral("a") + QChar(0xd800) + QStringLiteral("b"));
    ASSERT_FALSE(lone);
    EXPECT_EQ(lone.error().message, QStringLiteral("That name can't be used for a file."));

    QSignalSpy changed(&library, &RecordingLibrary::itemsChanged);
    // Renaming to the current name succeeds with the original path and touches no file.
    const Expected<QString> same = library.rename(movie, QStringLiteral("a"));
    ASSERT_TRUE(same);
    EXPECT_EQ(*same, movie);
    settle();
    EXPECT_EQ(changed.count(), 0) << "the same name touches nothing and refreshes nothing";

    // After every refusal, the folder holds exactly the four files written at the start, with the
    // original track bytes.
    EXPECT_EQ(QDir(folder).entryList(QDir::Files, QDir::Name),
        (QStringList {QStringLiteral("Orphan.zinnet.json"), QStringLiteral("Taken.mov"), QStringLiteral("a.mov"),
            QStringLiteral("a.zinnet.json")}));
    EXPECT_EQ(readFile(folder + QStringLiteral("/Orphan.zinnet.json")), QByteArray("left behind"));
    EXPECT_EQ(readFile(folder + QStringLiteral("/a.zinnet.json")), trackFor(QStringLiteral("a.mov")));
}

TEST_F(LibraryTest, TrashesTheMovieThenItsTrack)
{
    RecordingLibrary library(defaults.defaults());
    const QString folder = library.folder();
    const QString movie = folder + QStringLiteral("/Take.mov");
    writeFile(movie);
    writeFile(folder + QStringLiteral("/Take.zinnet.json"), trackFor(QStringLiteral("Take.mov")));

    const Expected<void> trashed = library.trash(movie);
    ASSERT_TRUE(trashed) << trashed.error().message.toStdString();
    // The trash follows the freedesktop layout under the data home. The files go into "files", and
    // a matching ".trashinfo" record goes into "info".
    const QString trash
        = QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation) + QStringLiteral("/Trash");
    EXPECT_FALSE(QFile::exists(movie));
    EXPECT_FALSE(QFile::exists(folder + QStringLiteral("/Take.zinnet.json")));
    for (const char *name : {"Take.mov", "Take.zinnet.json"}) {
        SCOPED_TRACE(name);
        EXPECT_TRUE(QFile::exists(trash + QStringLiteral("/files/") + QString::fromLatin1(name)));
        EXPECT_TRUE(
            QFile::exists(trash + QStringLiteral("/info/") + QString::fromLatin1(name) + QStringLiteral(".trashinfo")));
    }

    // A movie already gone: logged, and its track still follows.
    writeFile(folder + QStringLiteral("/Gone.zinnet.json"));
    LogCapture log;
    // A movie that can't be trashed because it is gone still counts as success. One error is
    // logged, and the track is trashed after it.
    EXPECT_TRUE(library.trash(folder + QStringLiteral("/Gone.mov")));
    EXPECT_EQ(log.countStartingWith(QStringLiteral("zinnet[screen-recording] error: Could not trash Gone.mov: ")), 1);
    EXPECT_FALSE(QFile::exists(folder + QStringLiteral("/Gone.zinnet.json")));
    settle();
}

TEST_F(LibraryTest, KeepsMovieAndTrackWhenTheTrashCantBeWritten)
{
    RecordingLibrary library(defaults.defaults());
    const QString folder = library.folder();
    const QString movie = folder + QStringLiteral("/Take.mov");
    writeFile(movie);
    writeFile(folder + QStringLiteral("/Take.zinnet.json"));
    const QString dataHome = QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation);
    // Replacing the trash folder with a plain file named Trash means nothing can be created inside
    // it.
    QDir(dataHome + QStringLiteral("/Trash")).removeRecursively();
    writeFile(dataHome + QStringLiteral("/Trash"), "not a folder");

    LogCapture log;
    const Expected<void> trashed = library.trash(movie);
    // Here the failure is reported. Unlike the case of a movie that is already gone, the track
    // stays in place next to its movie.
    EXPECT_FALSE(trashed);
    EXPECT_EQ(log.countStartingWith(QStringLiteral("zinnet[screen-recording] error: Could not trash Take.mov: ")), 1);
    EXPECT_TRUE(QFile::exists(movie));
    EXPECT_TRUE(QFile::exists(folder + QStringLiteral("/Take.zinnet.json")));
    // The plain file named Trash is removed so a later trash call in this process can create the
    // folder again.
    QFile::remove(dataHome + QStringLiteral("/Trash"));
    settle();
}

TEST_F(LibraryTest, CopiesTheTrackOnlyToAMov)
{
    const QString source = home(QStringLiteral("Rec/Take.mov"));
    writeFile(source, "the movie");
    writeFile(home(QStringLiteral("Rec/Take.zinnet.json")), trackFor(QStringLiteral("Take.mov")));
    // An existing destination is replaced by the copy.
    writeFile(home(QStringLiteral("Out/Copy.MOV")), "an older copy");

    // A track is copied beside the destination because its extension is .mov, in any case. The
    // track's bytes are copied unchanged, so it still names Take.mov.
    ASSERT_TRUE(RecordingLibrary::copy(source, home(QStringLiteral("Out/Copy.MOV"))));
    EXPECT_EQ(readFile(home(QStringLiteral("Out/Copy.MOV"))), QByteArray("the movie"));
    EXPECT_EQ(readFile(home(QStringLiteral("Out/Copy.zinnet.json"))), trackFor(QStringLiteral("Take.mov")));

    // A copy to an MP4 gets no track beside it.
    ASSERT_TRUE(RecordingLibrary::copy(source, home(QStringLiteral("Out/Other.mp4"))));
    EXPECT_EQ(readFile(home(QStringLiteral("Out/Other.mp4"))), QByteArray("the movie"));
    EXPECT_FALSE(QFile::exists(home(QStringLiteral("Out/Other.zinnet.json"))));
    // Counting hidden files too, exactly three remain: the two movies and the one track. So no
    // temporary file is left behind.
    EXPECT_EQ(QDir(home(QStringLiteral("Out"))).entryList(QDir::Files | QDir::Hidden).size(), 3);
}

TEST_F(LibraryTest, RefusesToCopyARecordingOntoItself)
{
    const QString source = home(QStringLiteral("Rec/Take.mov"));
    writeFile(source, "the movie");
    // Through the symlinked folder, the destination path differs from the source as text but
    // reaches the same file.
    ASSERT_TRUE(QFile::link(home(QStringLiteral("Rec")), home(QStringLiteral("Linked"))));
    const Expected<void> copied = RecordingLibrary::copy(source, home(QStringLiteral("Linked/Take.mov")));
    ASSERT_FALSE(copied);
    EXPECT_EQ(copied.error().message, QStringLiteral("A recording can't be copied onto itself."));
    // The refusal leaves the source's bytes intact.
    EXPECT_EQ(readFile(source), QByteArray("the movie"));
}

TEST_F(LibraryTest, AFailedCopyKeepsTheOldDestination)
{
    // A source that can't be read to its end (a folder named like a movie) fails the copy after the
    // temporary file was made.
    const QString source = home(QStringLiteral("Rec/Broken.mov"));
    // A folder at the movie's path fails to read through to its end.
    QDir().mkpath(source);
    writeFile(home(QStringLiteral("Out/Copy.mov")), "the older copy");
    const Expected<void> copied = RecordingLibrary::copy(source, home(QStringLiteral("Out/Copy.mov")));
    EXPECT_FALSE(copied);
    EXPECT_EQ(readFile(home(QStringLiteral("Out/Copy.mov"))), QByteArray("the older copy"));
    // Hidden files are included to show that the temporary file from the failed copy was removed.
    EXPECT_EQ(QDir(home(QStringLiteral("Out"))).entryList(QDir::Files | QDir::Hidden),
        QStringList {QStringLiteral("Copy.mov")});

    // A source that doesn't exist also fails, and the existing destination keeps its bytes.
    const Expected<void> missing
        = RecordingLibrary::copy(home(QStringLiteral("Rec/None.mov")), home(QStringLiteral("Out/Copy.mov")));
    EXPECT_FALSE(missing);
    EXPECT_EQ(readFile(home(QStringLiteral("Out/Copy.mov"))), QByteArray("the older copy"));
}
