// The preview controller offscreen, over fixture movies that ffmpeg makes under the test's temporary home,
// with virtual time for its timers and animations: where the panel goes, showing the same movie twice,
// the debounced zoom, late answers after a close, the silence check, and the panel's actions on the files
// (free names, one save at a time, cancel, failures, the Save As dialog showing a long name's start, the zoomed
// copy, the clipboard, post, rename, trash).
#include "../theme/ThemeTestSupport.h"
#include "../support/LogCapture.h"
#include "../support/MovieMaker.h"
#include "../support/ScopedEnv.h"
#include "../support/TempDefaults.h"
#include "support/BuildTree.h"

#include "media/MoviePlayer.h"
#include "recorder/RecorderPanel.h"
#include "recordings/RecordingExportJob.h"
#include "recordings/PlayerView.h"
#include "recordings/RecordingLibrary.h"
#include "recordings/RecordingPreviewController.h"
#include "recordings/PreviewMuteButton.h"
#include "recordings/RecordingPreviewModel.h"
#include "recordings/RecordingPreviewView.h"

#include <QApplication>
#include <QClipboard>
#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileDialog>
#include <QGuiApplication>
#include <QLineEdit>
#include <QMenu>
#include <QMimeData>
#include <QScreen>
#include <QStandardPaths>
#include <QThread>
#include <QTemporaryDir>
#include <QThreadPool>
#include <QTimer>
#include <QUrlQuery>

#include <functional>

namespace {

// Tests drive a RecordingPreviewController offscreen, with no real dialogs or desktop calls.
// Helpers make the fixture movies once per run, copy them into the library's folder with or
// without a pointer track, and pump the event loop and the fixture's virtual scheduler until a
// condition holds. Each test shows a movie, acts on the controller's model, then checks the panel,
// the export job, the files on disk and the lists that the injected hooks fill: alerts, revealed
// paths, opened addresses and toasts. SetUp installs a fresh shared library before the controller
// is built. TearDown destroys the controller and waits for the thread pool before it unsets and
// frees that library.
QString fixtureFolder()
{
    // A function-local static is created on the first call and lives to the end of the process, so
    // every test in the run shares one folder; the XXXXXX becomes a unique suffix, and the folder
    // is removed at exit.
    static QTemporaryDir dir(QDir::tempPath() + QStringLiteral("/zinnet-preview-fixtures-XXXXXX"));
    return dir.path();
}

// The fixture movies, made once per run: 640 × 360, 2 s, with and without sound, and a sound-only one.
QString fixture(const QString &name)
{
    // Generation is keyed on the file's existence, so each fixture is made at most once per
    // process however many tests ask for it.
    const QString path = fixtureFolder() + QLatin1Char('/') + name;
    if (QFile::exists(path))
        return path;
    // Only these three names are generated; any other name makes nothing and returns a path to a
    // missing file.
    if (name == QLatin1String("marker.mov"))
        MovieMaker::markerMovie(path);
    else if (name == QLatin1String("silent.mov"))
        MovieMaker::markerMovie(path, QStringLiteral("640x360"), 2, 30, false);
    else if (name == QLatin1String("sound-only.mov"))
        MovieMaker::ffmpeg(MovieMaker::lavfi(QStringLiteral("sine=frequency=1000:duration=2"))
            << QStringLiteral("-c:a") << QStringLiteral("aac") << path);
    // The path is returned whether or not generation worked; a failure only shows later, when the
    // copy or the probe finds no file.
    return path;
}

// The default one-byte content is enough for the tests that only need a file to exist, for example
// to take a name or to block a path.
void writeFile(const QString &path, const QByteArray &bytes = "x")
{
    // Parent folders are made first, so nested paths such as a file under Trash/files can be
    // written in one call.
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile file(path);
    // An ASSERT in a void helper only leaves this helper on failure; the calling test goes on
    // running.
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(bytes);
}

class PreviewControllerTest : public ThemeFixture
{
protected:
    void SetUp() override
    {
        ThemeFixture::SetUp();
        // Emptying the home folder stops files left by an earlier test (clips, links, trash,
        // blockers) from changing free names or existence checks in the next one.
        QDir(QDir::homePath()).removeRecursively();
        QDir().mkpath(QDir::homePath());
        library = std::make_unique<RecordingLibrary>(defaults.defaults());
        // The shared library is set before the controller is built, and TearDown clears it only
        // after the controller is destroyed.
        RecordingLibrary::setShared(library.get());
        controller = std::make_unique<RecordingPreviewController>(scheduler, defaults.defaults());
        controller->playsMovies = false;
        controller->webAddress = QStringLiteral("zinnet.example");
        // Each alert is stored as "title | text", which is why the failure tests match on a prefix
        // such as "…save the file. | ".
        controller->alert = [this](const QString &title, const QString &text) { alerts << title + QStringLiteral(" | ") + text; };
        controller->reveal = [this](const QString &path) { revealed << path; };
        // No modal dialog in a test: a test that saves says where.
        controller->chooseDestination = [](RecordingFormat, const QString &) { return std::optional<QString>(); };
        // Reporting success keeps the controller off its failure path; the alert test sets this
        // hook to null to reach the real desktop lookup.
        controller->openAddress = [this](const QUrl &address) {
            opened << address;
            return true;
        };
    }

    void TearDown() override
    {
        // The controller goes first so no panel or model is left when pool results arrive;
        // waitForDone then lets background reads finish, and processEvents delivers their queued
        // answers before the library they may use is freed.
        controller.reset();
        QThreadPool::globalInstance()->waitForDone();
        QCoreApplication::processEvents();
        // Cleared before the reset, so the shared pointer never points at a destroyed library.
        RecordingLibrary::setShared(nullptr);
        library.reset();
        ThemeFixture::TearDown();
    }

    // A copy of a fixture as a recording in the recordings folder, with the marker's pointer track.
    QString recording(const QString &name = QStringLiteral("Demo.mov"), const QString &fixtureName = QStringLiteral("marker.mov"),
        bool withTrack = true)
    {
        // The copy lands in the library's folder, where freeName, rename and the clip saves look
        // for neighbouring files.
        const QString path = library->folder() + QLatin1Char('/') + name;
        QDir().mkpath(library->folder());
        QFile::copy(fixture(fixtureName), path);
        if (withTrack) {
            // The track matches the marker fixture's 640 × 360 size and 2 s length, and the
            // details expect "2 clicks" from it.
            RecordingTrack track = MovieMaker::markerTrack(640, 360, 2);
            // The track's video field names the copy, not the fixture it came from.
            track.video = name;
            // The track goes at trackPath(path); for Demo.mov the rename and trash tests find it
            // as Demo.zinnet.json.
            writeFile(RecordingTrack::trackPath(path), *track.encoded());
        }
        return path;
    }

    // Runs the event loop and virtual time until `done` holds (at most 60 s of real time).
    bool waitFor(const std::function<bool()> &done)
    {
        // The 60 s limit is real time; virtual time moves 0.05 s per round, so a 0.4 s animation
        // takes 8 rounds.
        QElapsedTimer timer;
        timer.start();
        while (!done()) {
            if (timer.elapsed() > 60000)
                return false;
            QCoreApplication::processEvents();
            // Advancing the virtual scheduler fires the controller's timers and animations without
            // any real wait.
            scheduler.advance(0.05);
            // The short sleep gives pool threads time to work instead of spinning on the event
            // loop.
            QThread::msleep(2);
        }
        return true;
    }

    // Dereferenced without a check, so this is only valid while a panel is shown.
    RecordingPreviewModel &model() { return *controller->model(); }

    // Every message the shown model puts up, in order.
    void recordToasts()
    {
        // The model shown now is captured; a later show that builds a new model is not recorded.
        // The model is the connection's context, so the connection ends when the model is deleted.
        RecordingPreviewModel *shown = controller->model();
        QObject::connect(shown, &RecordingPreviewModel::toastChanged, shown, [this, shown] {
            // Only present toasts are kept; clearing the toast adds nothing.
            if (shown->toast())
                toasts << *shown->toast();
        });
    }

    QString trashFolder() const
    {
        // This is the trash under the generic data location that the delete test expects, with
        // moved files under its files/ subfolder.
        return QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation) + QStringLiteral("/Trash");
    }

    TempDefaults defaults;
    std::unique_ptr<RecordingLibrary> library;
    std::unique_ptr<RecordingPreviewController> controller;
    QStringList alerts;
    QStringList revealed;
    QStringList toasts;
    QList<QUrl> opened;
};

} // namespace

TEST_F(PreviewControllerTest, Placements)
{
    // The visible area runs from y 24 to 24 + 1056 = 1080, so every bottom margin below is
    // measured from 1080.
    const QRect visible(0, 24, 1920, 1056); // a top bar of 24
    const QSize size(400, 600);
    struct Case
    {
        const char *name;
        std::optional<QRect> window;
        QPoint origin;
    };
    // Worked numbers for a 400 × 600 panel. With no window it sits at 1920 − 400 − 16 = 1504 and
    // 1080 − 600 − 16 = 464. Beside a window it goes 12 right of the window's right edge, 200 +
    // 800 + 12 = 1012, and is centred on it, 300 + 250 − 300 = 250. A window at x 1000 leaves no
    // room (1812 + 400 > 1920), so the panel is centred over it: 1400 − 200 = 1200. Centres that
    // would overflow are clamped 8 inside the visible area: 24 + 8 = 32 at the top, 1080 − 8 − 600
    // = 472 at the bottom.
    const Case cases[] = {
        {"no window: 16 in from the bottom right", std::nullopt, QPoint(1920 - 400 - 16, 1080 - 600 - 16)},
        {"room on the right: 12 beside, centred on it", QRect(200, 300, 800, 500), QPoint(1012, 250)},
        {"no room on the right: centred over it", QRect(1000, 300, 800, 500), QPoint(1200, 250)},
        {"near the top: 8 below the visible top", QRect(200, 30, 800, 200), QPoint(1012, 24 + 8)},
        {"near the bottom: 8 above the visible bottom", QRect(200, 900, 800, 170), QPoint(1012, 1080 - 600 - 8)},
    };
    for (const Case &c : cases)
        EXPECT_EQ(RecordingPreviewController::placement(visible, size, c.window), c.origin) << c.name;
}

TEST_F(PreviewControllerTest, ShowsAtTheCornerAndOnlyRaisesTheSameMovieAgain)
{
    const QString path = recording();
    controller->show(path, nullptr);
    RecorderPanel *panel = controller->panel();
    ASSERT_NE(panel, nullptr);
    EXPECT_EQ(panel->windowTitle(), QStringLiteral("Demo"));
    EXPECT_TRUE(panel->testAttribute(Qt::WA_ShowWithoutActivating));
    EXPECT_EQ(panel->width(), 400);
    // 376 × 360 / 640 = 211.5, which gives 212.
    EXPECT_EQ(controller->view()->playerView()->height(), 212) << "376 / (640 / 360)";
    const QRect visible = QGuiApplication::primaryScreen()->availableGeometry();
    // right() and bottom() are one pixel short of the edge, hence the + 1 before the panel's size
    // and the 16 margin are taken off.
    const QPoint corner(visible.right() + 1 - 400 - 16, visible.bottom() + 1 - panel->height() - 16);
    // The panel starts offset and slides in; advance(0.4) runs the slide and the fade in virtual
    // time.
    EXPECT_EQ(panel->pos(), corner + QPoint(40, 0)) << "starts 40 to the right";
    advance(0.4);
    EXPECT_EQ(panel->pos(), corner);
    EXPECT_DOUBLE_EQ(panel->windowOpacity(), 1.0);

    // Facts, size and clicks arrive (the track is read away from the interface too).
    ASSERT_TRUE(waitFor([&] { return model().facts().has_value() && model().clicks().has_value(); }));
    // The details are " · " separated; sections 0 to 1 are the duration and the size, and the
    // click count comes last.
    EXPECT_EQ(model().details().section(QStringLiteral(" · "), 0, 1), QStringLiteral("0:02 · 640 × 360"));
    EXPECT_TRUE(model().details().endsWith(QStringLiteral(" · 2 clicks")));

    // A save runs; the same movie asked for again only comes forward.
    controller->chooseDestination = [](RecordingFormat, const QString &proposed) {
        return std::optional<QString>(QFileInfo(proposed).absolutePath() + QStringLiteral("/Copy.gif"));
    };
    // The zoom mode is set before the save, so the later check can show that a second show keeps
    // the model's state.
    model().setZoomMode(ZoomMode::Clicks);
    model().onSave(RecordingFormat::Gif);
    RecordingExportJob *job = controller->job();
    ASSERT_NE(job, nullptr);
    RecordingPreviewModel *shown = controller->model();
    // Asking again for the path already shown keeps the panel, the model and the running job.
    controller->show(path, nullptr);
    EXPECT_EQ(controller->panel(), panel);
    EXPECT_EQ(controller->model(), shown);
    EXPECT_EQ(controller->job(), job);
    EXPECT_EQ(shown->zoomMode(), ZoomMode::Clicks);

    // Another movie replaces it; the save is cancelled and leaves nothing.
    controller->show(recording(QStringLiteral("Other.mov")), nullptr);
    EXPECT_NE(controller->panel(), panel);
    EXPECT_EQ(controller->job(), nullptr);
    // The pool is drained and its queued results delivered before checking that the cancelled GIF
    // left no file.
    QThreadPool::globalInstance()->waitForDone();
    QCoreApplication::processEvents();
    EXPECT_FALSE(QFile::exists(library->folder() + QStringLiteral("/Copy.gif")));
}

// A movie whose header claims 49 days for 0.6 s of pictures: the details give the pictures' length.
TEST_F(PreviewControllerTest, TheDetailsGiveThePicturesLengthNotTheHeadersClaim)
{
    const QString path = library->folder() + QStringLiteral("/Claims 49 days.mov");
    QDir().mkpath(library->folder());
    // The fixture comes from the build tree, not from the fixture generator.
    ASSERT_TRUE(QFile::copy(BuildTree::fixture("mvhd-duration-49days.mov"), path));
    controller->show(path, nullptr);
    ASSERT_TRUE(waitFor([&] { return model().facts().has_value(); }));
    // Section 0 alone is the duration; converting it to std::string makes a failure print readable
    // text.
    EXPECT_EQ(model().details().section(QStringLiteral(" · "), 0, 0).toStdString(), "0:01");
}

TEST_F(PreviewControllerTest, QuickZoomChangesRebuildOnceWithTheLastValues)
{
    controller->show(recording(), nullptr);
    int rebuilds = 0;
    QObject::connect(controller.get(), &RecordingPreviewController::zoomApplied, [&] { ++rebuilds; });
    model().setZoomMode(ZoomMode::Clicks);
    model().onZoomChange();
    // Each change comes 0.05 s after the last, so the rebuild waits until the changes stop.
    advance(0.05);
    model().setZoomLevel(2.0);
    model().onZoomChange();
    advance(0.05);
    model().setZoomMode(ZoomMode::Follow);
    model().setZoomLevel(2.25);
    model().onZoomChange();
    // The level is written to the defaults as soon as it changes, before any rebuild.
    EXPECT_DOUBLE_EQ(defaults.defaults().doubleValue(QString::fromLatin1(RecordingPreviewModel::kZoomLevelKey)), 2.25)
        << "stored at once";
    ASSERT_TRUE(waitFor([&] { return rebuilds > 0; }));
    // About 1 s more of virtual time after the first rebuild, so any rebuild still pending from
    // the earlier changes would have fired and been counted.
    for (int i = 0; i < 20; ++i) {
        QCoreApplication::processEvents();
        advance(0.05);
    }
    QThreadPool::globalInstance()->waitForDone();
    QCoreApplication::processEvents();
    EXPECT_EQ(rebuilds, 1);
    // A zoom that is on leaves a composition on the player; Off below removes it with a second
    // rebuild.
    EXPECT_TRUE(controller->player()->hasComposition());

    // Off: the plain movie again.
    model().setZoomMode(ZoomMode::Off);
    model().onZoomChange();
    ASSERT_TRUE(waitFor([&] { return rebuilds == 2; }));
    EXPECT_FALSE(controller->player()->hasComposition());
}

TEST_F(PreviewControllerTest, LateAnswersAfterACloseAreDropped)
{
    controller->show(recording(), nullptr);
    // The QPointer becomes null if the close deletes the model; if the model lives on, its facts
    // must still be empty.
    QPointer<RecordingPreviewModel> closed(controller->model());
    int rebuilds = 0;
    QObject::connect(controller.get(), &RecordingPreviewController::zoomApplied, [&] { ++rebuilds; });
    model().setZoomMode(ZoomMode::Clicks);
    model().onZoomChange();
    // The close comes before the zoom debounce fires and while the facts read may still run.
    controller->close();
    EXPECT_EQ(controller->panel(), nullptr);
    QThreadPool::globalInstance()->waitForDone();
    QCoreApplication::processEvents();
    // Virtual time moves on so that any zoom timer left pending would fire, followed by another
    // drain of the pool.
    advance(0.3);
    QThreadPool::globalInstance()->waitForDone();
    QCoreApplication::processEvents();
    EXPECT_EQ(rebuilds, 0);
    if (closed) {
        EXPECT_FALSE(closed->facts()) << "the facts read finished after the close";
    }
}

TEST_F(PreviewControllerTest, WhenTheSilenceCheckRuns)
{
    using Saved = ScreenRecorder::Saved;
    RecordingTrack clicked = MovieMaker::markerTrack(640, 360, 2);
    RecordingTrack still = clicked;
    // Only Move events are kept, so this track has pointer movement and no clicks.
    still.events.erase(std::remove_if(still.events.begin(), still.events.end(),
                           [](const RecordingTrack::Event &e) { return e.kind != RecordingTrack::Kind::Move; }),
        still.events.end());
    struct Case
    {
        const char *name;
        bool systemAudio;
        std::optional<RecordingTrack> track;
        bool checked;
    };
    // The check runs only with computer audio on and either no track or a track that has clicks.
    const Case cases[] = {
        {"computer audio off", false, clicked, false},
        {"a track with no clicks", true, still, false},
        {"a track with clicks", true, clicked, true},
        {"no track", true, std::nullopt, true},
    };
    for (const Case &c : cases) {
        Saved saved;
        saved.systemAudio = c.systemAudio;
        saved.track = c.track;
        EXPECT_EQ(RecordingPreviewController::needsSilenceCheck(saved), c.checked) << c.name;
    }
}

TEST_F(PreviewControllerTest, SilentRecordingsWarn)
{
    struct Case
    {
        const char *name;
        QString fixture;
        bool microphone;
        bool heard;
        bool warns;
    };
    // With a microphone mixed in, the file's own sound is not used: the marker movie with sound
    // still warns when the computer audio was not heard, and the silent movie does not warn when
    // it was.
    const Case cases[] = {
        {"no track and no audio stream", QStringLiteral("silent.mov"), false, false, true},
        {"sound in the file", QStringLiteral("marker.mov"), false, false, false},
        {"a microphone mixed in, the computer audio silent", QStringLiteral("marker.mov"), true, false, true},
        {"a microphone mixed in, the computer audio heard", QStringLiteral("silent.mov"), true, true, false},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        ScreenRecorder::Saved saved;
        // &c - cases is the case's index, 0 to 3, so each case gets its own file, Take 0.mov to
        // Take 3.mov; no track is written beside it.
        saved.url = recording(QStringLiteral("Take %1.mov").arg(&c - cases), c.fixture, false);
        saved.systemAudio = true;
        saved.microphone = c.microphone;
        saved.computerAudioHeard = c.heard;
        // A capture per case, so each case counts only its own log lines.
        LogCapture log;
        controller->show(saved, nullptr);
        // The silence check runs on the pool; draining it and delivering its results comes before
        // the warning is read.
        QThreadPool::globalInstance()->waitForDone();
        QCoreApplication::processEvents();
        EXPECT_EQ(model().silentWarning(), c.warns);
        // A warning logs exactly one error line naming the take; no warning logs none.
        EXPECT_EQ(log.countStartingWith(QStringLiteral("zinnet[screen-recording] error: No sound in Take ")), c.warns ? 1 : 0);
        EXPECT_FALSE(model().clicks()) << "no track beside the movie";
    }
    // The first show takes the saved recording's own track, before its file is written.
    ScreenRecorder::Saved saved;
    saved.url = recording(QStringLiteral("Fresh.mov"), QStringLiteral("marker.mov"), false);
    // The saved track is 1600 × 1000 and takes the place of any file beside the movie, so clicks
    // come from it at once, without waiting.
    saved.track = MovieMaker::markerTrack(1600, 1000, 2);
    saved.systemAudio = false;
    controller->show(saved, nullptr);
    EXPECT_EQ(model().clicks(), 2);
    // 376 / 1.6 = 235.
    EXPECT_EQ(controller->view()->playerView()->height(), 235) << "the track's 16:10";
}

TEST_F(PreviewControllerTest, ClipsTakeTheFirstFreeName)
{
    const QString path = recording();
    const QString folder = library->folder();
    // The first free name puts the suffix in brackets before the extension; numbering starts at 2
    // after that.
    EXPECT_EQ(RecordingPreviewController::freeName(path, QStringLiteral("clip")), folder + QStringLiteral("/Demo (clip).mov"));
    writeFile(folder + QStringLiteral("/Demo (clip).mov"));
    EXPECT_EQ(RecordingPreviewController::freeName(path, QStringLiteral("clip")), folder + QStringLiteral("/Demo (clip 2).mov"));
    writeFile(folder + QStringLiteral("/Demo (clip 2).zinnet.json"));
    EXPECT_EQ(RecordingPreviewController::freeName(path, QStringLiteral("clip")), folder + QStringLiteral("/Demo (clip 3).mov"))
        << "an orphan track takes the name too";
    // Each suffix is counted on its own; clips don't use up zoom names.
    EXPECT_EQ(RecordingPreviewController::freeName(path, QStringLiteral("zoom")), folder + QStringLiteral("/Demo (zoom).mov"));
}

TEST_F(PreviewControllerTest, AClipIsSavedBesideTheRecordingAndSharedInsteadOfIt)
{
    const QString path = recording();
    controller->show(path, nullptr);
    recordToasts();
    model().onMakeClip();
    ASSERT_NE(controller->job(), nullptr);
    EXPECT_EQ(model().currentExport()->format, RecordingFormat::Clip);

    // One save at a time.
    RecordingExportJob *job = controller->job();
    // While a job runs, a GIF save and a second clip are both ignored; the job pointer stays the
    // same.
    model().onSave(RecordingFormat::Gif);
    model().onMakeClip();
    EXPECT_EQ(controller->job(), job);

    ASSERT_TRUE(waitFor([&] { return !controller->job(); }));
    const QString clip = library->folder() + QStringLiteral("/Demo (clip).mov");
    EXPECT_TRUE(alerts.isEmpty()) << alerts.join(QLatin1Char('\n')).toStdString();
    EXPECT_TRUE(QFile::exists(clip));
    EXPECT_FALSE(QFile::exists(library->folder() + QStringLiteral("/Demo (clip 2).mov")));
    // The probe reads the clip's first video stream: 1080 wide and 1920 high, so the clip is
    // portrait.
    EXPECT_EQ(MovieMaker::ffprobe({QStringLiteral("-select_streams"), QStringLiteral("v:0"), QStringLiteral("-show_entries"),
                  QStringLiteral("stream=width,height"), QStringLiteral("-of"), QStringLiteral("csv=p=0"), clip})
                  .trimmed(),
        QStringLiteral("1080,1920"));
    EXPECT_FALSE(model().currentExport());
    EXPECT_EQ(model().clipUrl(), clip);
    EXPECT_EQ(toasts, QStringList({QStringLiteral("Clip saved · Caption copied")}));
    // The caption ends with the webAddress that SetUp set.
    EXPECT_EQ(QGuiApplication::clipboard()->text(), QStringLiteral("Zinnet for Linux · zinnet.example #zinnet"));
    EXPECT_EQ(revealed, QStringList({clip}));

    // Post and Share use the clip.
    model().onPostToX();
    ASSERT_EQ(opened.size(), 1);
    EXPECT_EQ(opened[0].host(), QStringLiteral("x.com"));
    EXPECT_EQ(opened[0].path(), QStringLiteral("/intent/post"));
    EXPECT_EQ(QUrlQuery(opened[0]).queryItemValue(QStringLiteral("text"), QUrl::FullyDecoded),
        QStringLiteral("Zinnet for Linux · zinnet.example #zinnet"));
    EXPECT_EQ(QGuiApplication::clipboard()->mimeData()->urls(), QList<QUrl>({QUrl::fromLocalFile(clip)}));
    EXPECT_EQ(toasts.last(), QStringLiteral("Video copied: paste it into the post"));
    QMenu menu;
    controller->fillShareMenu(menu, clip);
    QStringList entries;
    for (QAction *action : menu.actions())
        entries << action->text();
    EXPECT_TRUE(entries.contains(QStringLiteral("Open in Video Player")));
    EXPECT_TRUE(entries.contains(QStringLiteral("Copy Video")));
    EXPECT_TRUE(entries.contains(QStringLiteral("Show in Folder")));
    // The menu's last entry is the one that reveals the file; the check below relies on that
    // order.
    menu.actions().last()->trigger();
    EXPECT_EQ(revealed.last(), clip);

    // Copy puts the recording (not the clip) on the clipboard as a file.
    model().onCopy();
    EXPECT_EQ(QGuiApplication::clipboard()->mimeData()->urls(), QList<QUrl>({QUrl::fromLocalFile(path)}));
    EXPECT_EQ(toasts.last(), QStringLiteral("Video copied"));
}

// With nothing on the desktop to open folders or web addresses (no xdg-open or browser on PATH), "Show in
// Folder" and "Post to X" say so in an alert that names the folder or the address.
TEST_F(PreviewControllerTest, AFolderOrAnAddressThatNothingOpensIsAnAlert)
{
    const QString movie = recording();
    controller->show(movie, nullptr);
    QTemporaryDir bin;
    // PATH becomes an empty temporary folder and BROWSER is emptied, so no program can be found to
    // open folders or addresses.
    ScopedEnv path("PATH", QFile::encodeName(bin.path()));
    ScopedEnv browser("BROWSER", "");
    // With both hooks null the controller uses its own desktop lookup, which fails here.
    controller->reveal = nullptr;
    controller->openAddress = nullptr;
    QMenu menu;
    controller->fillShareMenu(menu, movie);
    menu.actions().last()->trigger();
    // The alert arrives through the event loop, not during trigger(), so the test waits for it.
    ASSERT_TRUE(waitFor([&] { return alerts.size() == 1; }));
    EXPECT_TRUE(alerts[0].startsWith(QStringLiteral("Zinnet couldn't show the file in its folder. | No application on "
                                                    "this desktop opens folders")))
        << alerts[0].toStdString();
    // The alert names the folder, so the user can still find the file by hand.
    EXPECT_TRUE(alerts[0].contains(library->folder())) << alerts[0].toStdString();
    model().onPostToX();
    ASSERT_TRUE(waitFor([&] { return alerts.size() == 2; }));
    EXPECT_TRUE(alerts[1].startsWith(QStringLiteral("Zinnet couldn't open the post page. | No application on this "
                                                    "desktop opens web addresses, so https://x.com/intent/post")))
        << alerts[1].toStdString();
}

TEST_F(PreviewControllerTest, ACancelledSaveLeavesNothing)
{
    controller->show(recording(), nullptr);
    recordToasts();
    const QString destination = library->folder() + QStringLiteral("/Demo.gif");
    // The proposed path is the recording's name with the format's extension, in its folder, and
    // the test accepts it as it is.
    controller->chooseDestination = [&](RecordingFormat format, const QString &proposed) {
        EXPECT_EQ(format, RecordingFormat::Gif);
        EXPECT_EQ(proposed, destination) << "named after the recording, in its folder";
        return std::optional<QString>(proposed);
    };
    model().onSave(RecordingFormat::Gif);
    ASSERT_NE(controller->job(), nullptr);
    // Cancelling right after the start: afterwards there must be no partial GIF, no toast, no
    // alert and no reveal.
    model().onCancelExport();
    ASSERT_TRUE(waitFor([&] { return !controller->job(); }));
    EXPECT_FALSE(model().currentExport());
    EXPECT_TRUE(toasts.isEmpty());
    EXPECT_TRUE(alerts.isEmpty());
    EXPECT_FALSE(QFile::exists(destination));
    EXPECT_TRUE(revealed.isEmpty());
}

TEST_F(PreviewControllerTest, FailedSavesSayWhichKind)
{
    // An MP4 into a folder that is a file.
    controller->show(recording(), nullptr);
    // A plain file named blocker makes blocker/Demo.mp4 impossible to write.
    writeFile(library->folder() + QStringLiteral("/blocker"));
    controller->chooseDestination = [&](RecordingFormat, const QString &) {
        return std::optional<QString>(library->folder() + QStringLiteral("/blocker/Demo.mp4"));
    };
    model().onSave(RecordingFormat::Mp4);
    ASSERT_TRUE(waitFor([&] { return !controller->job(); }));
    ASSERT_EQ(alerts.size(), 1);
    EXPECT_TRUE(alerts[0].startsWith(QStringLiteral("Zinnet couldn't save the file. | "))) << alerts[0].toStdString();
    EXPECT_NE(controller->panel(), nullptr) << "the panel stays";

    // A clip of a recording without a picture.
    controller->show(recording(QStringLiteral("Voice.mov"), QStringLiteral("sound-only.mov"), false), nullptr);
    model().onMakeClip();
    ASSERT_TRUE(waitFor([&] { return !controller->job(); }));
    ASSERT_EQ(alerts.size(), 2);
    EXPECT_TRUE(alerts[1].startsWith(QStringLiteral("Zinnet couldn't save the clip. | "))) << alerts[1].toStdString();
    // The failed clip leaves no file under the name it would have taken.
    EXPECT_FALSE(QFile::exists(library->folder() + QStringLiteral("/Voice (clip).mov")));
}

TEST_F(PreviewControllerTest, SaveAsNeverWritesOverTheRecordingReachedAnotherWay)
{
    const QString path = recording();
    const QString link = QDir::homePath() + QStringLiteral("/linked");
    // A symbolic link reaches the recordings folder by a second path.
    ASSERT_TRUE(QFile::link(library->folder(), link));
    // The original bytes are read up front to prove that neither attempt touched them.
    const QByteArray before = [&] {
        QFile file(path);
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }();
    controller->show(path, nullptr);
    // Choosing the recording itself, directly or through the link, starts no job and raises no
    // alert.
    for (const QString &chosen : QStringList {path, link + QStringLiteral("/Demo.mov")}) {
        controller->chooseDestination = [chosen](RecordingFormat, const QString &) { return std::optional<QString>(chosen); };
        model().onSave(RecordingFormat::Mov);
        EXPECT_EQ(controller->job(), nullptr) << chosen.toStdString();
    }
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_EQ(file.readAll(), before);
    EXPECT_TRUE(alerts.isEmpty());
}

TEST_F(PreviewControllerTest, SaveAsShowsTheStartOfALongProposedName)
{
    // A zoomed copy's name may be longer than the dialog's name field: its start is what tells it apart, so
    // the field shows it.
    const QString name = QStringLiteral("Zinnet Recording 2025-03-04 at 09.05.07 (zoom).mov");
    controller->show(recording(name), nullptr);
    // With no hook the controller opens the real file dialog; onSave blocks in its modal loop
    // while the timer below answers it.
    controller->chooseDestination = nullptr; // the real dialog, answered below
    QString text;
    int cursor = -1;
    QString selected;
    QTimer answer;
    // The 20 ms timer keeps firing until a visible file dialog is the active modal widget, then
    // stops, reads the name field and rejects the dialog.
    QObject::connect(&answer, &QTimer::timeout, [&] {
        auto *dialog = qobject_cast<QFileDialog *>(QApplication::activeModalWidget());
        if (!dialog || !dialog->isVisible())
            return;
        answer.stop();
        // The name field is looked up by object name; if it isn't found, text stays empty and the
        // expectations below fail.
        if (auto *edit = dialog->findChild<QLineEdit *>(QStringLiteral("fileNameEdit"))) {
            text = edit->text();
            cursor = edit->cursorPosition();
            selected = edit->selectedText();
        }
        dialog->reject();
    });
    answer.start(20);
    model().onSave(RecordingFormat::Mp4);
    // The proposed name keeps the recording's name and takes the chosen format's extension.
    EXPECT_EQ(text, QStringLiteral("Zinnet Recording 2025-03-04 at 09.05.07 (zoom).mp4"));
    EXPECT_EQ(cursor, 0) << "the field shows the name's start";
    EXPECT_EQ(selected, text) << "typing still replaces the whole name";
    // A rejected dialog starts no job.
    EXPECT_EQ(controller->job(), nullptr);
}

TEST_F(PreviewControllerTest, SaveZoomOpensTheCopyInANewPanel)
{
    const QString path = recording();
    controller->show(path, nullptr);
    RecorderPanel *first = controller->panel();
    // With zoom off there is nothing to bake in, so no job starts.
    model().onSaveZoom();
    EXPECT_EQ(controller->job(), nullptr) << "nothing to save without a zoom";
    model().setZoomMode(ZoomMode::Follow);
    model().setZoomLevel(2.0);
    model().onSaveZoom();
    ASSERT_NE(controller->job(), nullptr);
    EXPECT_EQ(controller->job()->zoomStyle, CameraPath::Style::follow(2.0));
    // The finished copy opens in a new panel with its own model, and the wait ends once both
    // exist.
    ASSERT_TRUE(waitFor([&] { return controller->panel() != first && controller->model(); }));
    EXPECT_TRUE(alerts.isEmpty()) << alerts.join(QLatin1Char('\n')).toStdString();
    const QString zoomed = library->folder() + QStringLiteral("/Demo (zoom).mov");
    EXPECT_EQ(model().url(), zoomed);
    EXPECT_EQ(controller->panel()->windowTitle(), QStringLiteral("Demo (zoom)"));
    EXPECT_EQ(model().toast(), QStringLiteral("Zoom saved"));
    // The new panel opens with zoom off.
    EXPECT_EQ(model().zoomMode(), ZoomMode::Off);
    EXPECT_TRUE(QFile::exists(zoomed));
    EXPECT_TRUE(QFile::exists(path));
    EXPECT_TRUE(revealed.isEmpty()) << "the file manager is not opened";
}

TEST_F(PreviewControllerTest, RenameMovesTheTrackAndRetitlesThePanel)
{
    const QString path = recording();
    controller->show(path, nullptr);
    model().onRename(QStringLiteral("Launch"));
    const QString renamed = library->folder() + QStringLiteral("/Launch.mov");
    EXPECT_EQ(model().url(), renamed);
    EXPECT_EQ(model().title(), QStringLiteral("Launch"));
    EXPECT_EQ(controller->panel()->windowTitle(), QStringLiteral("Launch"));
    EXPECT_TRUE(QFile::exists(renamed));
    // The track is renamed along with the movie.
    EXPECT_TRUE(QFile::exists(library->folder() + QStringLiteral("/Launch.zinnet.json")));
    EXPECT_FALSE(QFile::exists(path));
    ASSERT_TRUE(controller->player());
    EXPECT_EQ(controller->player()->path(), renamed) << "the sound opens the file under its new name";

    // A taken name: the old title comes back and the library's words show.
    recording(QStringLiteral("Taken.mov"));
    model().setTitle(QStringLiteral("Taken"));
    model().onRename(QStringLiteral("Taken"));
    // A failed rename puts the old title back and keeps the library's reason in renameError.
    EXPECT_EQ(model().title(), QStringLiteral("Launch"));
    ASSERT_TRUE(model().renameError());
    EXPECT_FALSE(model().renameError()->isEmpty());
    model().onRename(QStringLiteral("Launch"));
    EXPECT_FALSE(model().renameError()) << "an unchanged name succeeds and clears the error";
}

TEST_F(PreviewControllerTest, ASoundThatCantPlayShowsOnTheSoundButton)
{
    controller->show(recording(), nullptr);
    // The sound starts muted, so this first toggle turns it on.
    model().onToggleMute();
    EXPECT_FALSE(model().isMuted());
    // Emitting the signal stands in for a playback failure: the model mutes both itself and the
    // player and keeps the reason.
    Q_EMIT controller->player()->soundFailed(QStringLiteral("the sound server refused the stream"));
    EXPECT_TRUE(model().isMuted());
    EXPECT_TRUE(controller->player()->isMuted());
    EXPECT_EQ(model().soundProblem(), QStringLiteral("the sound server refused the stream"));
    PreviewMuteButton *button = controller->view()->muteButton();
    EXPECT_TRUE(button->isUnavailable());
    EXPECT_EQ(button->accessibleName(), QStringLiteral("Sound unavailable"));
    // The tooltip carries the player's own reason after a fixed lead-in.
    EXPECT_EQ(button->toolTip(), QStringLiteral("The sound can't play: the sound server refused the stream"));

    // A click on the unavailable button retries: it clears the problem and unmutes.
    model().onToggleMute(); // a click tries again
    EXPECT_FALSE(model().soundProblem());
    EXPECT_FALSE(model().isMuted());
    EXPECT_FALSE(button->isUnavailable());
}

TEST_F(PreviewControllerTest, DeleteTrashesMovieAndTrackOrKeepsThePanel)
{
    const QString path = recording();
    controller->show(path, nullptr);

    // The trash can't be written: nothing moves, the panel stays and says why.
    const QString trash = trashFolder();
    QDir(trash).removeRecursively();
    // A plain file where the Trash folder should be makes the move fail.
    writeFile(trash, "not a folder");
    model().onDelete();
    EXPECT_NE(controller->panel(), nullptr);
    ASSERT_EQ(alerts.size(), 1);
    EXPECT_TRUE(alerts[0].startsWith(QStringLiteral("Zinnet couldn't move the recording to the Trash. | ")));
    EXPECT_TRUE(QFile::exists(path));
    // Once the blocker is gone the second delete works: the panel closes, and the movie and its
    // track both go to the Trash's files/ folder.
    QFile::remove(trash);

    model().onDelete();
    EXPECT_EQ(controller->panel(), nullptr);
    EXPECT_FALSE(QFile::exists(path));
    EXPECT_TRUE(QFile::exists(trash + QStringLiteral("/files/Demo.mov")));
    EXPECT_TRUE(QFile::exists(trash + QStringLiteral("/files/Demo.zinnet.json")));
}
