// RecorderProgramTest.cpp: the real program records the test desktop, driven from outside with xdotool: three
// right clicks start a recording (after a countdown whose ticks reach the sink) and stop it; the movie holds the
// screen and the sound of the clicks, its pointer track the clicks made meanwhile where they were made; a stored
// area is filmed alone, without computer audio when that is off, with the pill outside it; two middle clicks
// throw a recording away, into the trash with its track; SIGTERM or the tray's Quit in the middle of a recording
// still leaves a finished movie and its track before the program ends; the new recording opens in the preview
// panel at the screen's corner, where renaming it renames the files; an open recordings window reads no movie
// while it is written. Read frame by frame, the movie shows a window turning white at a press within a tenth of
// a second of the press in the track, and its first frame shows no countdown. FFmpeg's libraries are mapped only
// from the first recording on (unless the build links them), and one that can't be loaded is named in the
// recorder's error.
#include "feedback/CustomAudio.h"
#include "media/MovieReader.h"
#include "recorder/RecordingTrack.h"
#include "support/DesktopTools.h"
#include "support/MovieProbe.h"
#include "support/SoundCapture.h"
#include "support/ZinnetProcess.h"
#include "support/BuildTree.h"

#include "TrayPanel.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>
#include <QThread>
#include <QWidget>

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <iostream>
#include <memory>

namespace {

// Right-click ×3 for the toggle (the default) and middle-click ×2 for the discard, as the store writes them.
const QString kBindings = QStringLiteral(
    R"({"toggleRecording":{"kind":"sequence","buttons":[1,1,1],"gaps":[0.2,0.2],"loose":true},)"
    R"("discardRecording":{"kind":"sequence","buttons":[2,2],"gaps":[0.2],"loose":true}})");

void xdotool(const QStringList &args)
{
    DesktopTools::run(QStringLiteral("xdotool"), args);
}

void clickAt(int x, int y, int button, int repeat = 1)
{
    xdotool({QStringLiteral("mousemove"), QString::number(x), QString::number(y)});
    QThread::msleep(50);
    xdotool({QStringLiteral("click"), QStringLiteral("--repeat"), QString::number(repeat), QStringLiteral("--delay"),
        QStringLiteral("100"), QString::number(button)});
}

// Where sounds begin in the capture between two frames: a 5 ms block louder than `threshold` after at least
// 50 ms of quieter ones; in seconds from `from`.
std::vector<double> onsets(const SoundCapture &capture, std::size_t from, std::size_t to, float threshold)
{
    constexpr std::size_t kBlock = SoundCapture::kSampleRate / 200;
    std::vector<double> out;
    int quietBlocks = 10;
    for (std::size_t at = from; at + kBlock <= to; at += kBlock) {
        if (capture.peak(at, at + kBlock) > threshold) {
            if (quietBlocks >= 10)
                out.push_back(double(at - from) / SoundCapture::kSampleRate);
            quietBlocks = 0;
        } else {
            ++quietBlocks;
        }
    }
    return out;
}

// Whether the countdown's three ticks sound a second apart (± 0.15 s): the last two as onsets, and sound a second
// before the first of them. The first tick may follow the rhythm's last click too closely to start a sound of its
// own, so it is looked for as sound at its time rather than as an onset.
bool threeTicksASecondApart(const SoundCapture &capture, std::size_t from, const std::vector<double> &times, float threshold)
{
    const auto near = [](double gap) { return std::abs(gap - 1.0) <= 0.15; };
    const auto frame = [from](double t) { return from + std::size_t(std::max(0.0, t) * SoundCapture::kSampleRate); };
    for (double b : times)
        for (double c : times)
            if (b >= 0.85 && near(c - b) && capture.peak(frame(b - 1.15), frame(b - 0.85)) > threshold)
                return true;
    return false;
}

void saveScreen(const QString &name)
{
    const QString folder = qEnvironmentVariable("ZINNET_TEST_ARTIFACTS");
    if (!folder.isEmpty())
        DesktopTools::grabScreen().save(QDir(folder).filePath(name));
}

// Whether every pixel of `area` is within 12 levels of its first one in each channel: a plain window, nothing drawn
// over it.
bool plain(const QImage &image, const QRect &area)
{
    if (image.isNull() || !image.rect().contains(area))
        return false;
    const QRgb first = image.pixel(area.topLeft());
    for (int y = area.top(); y <= area.bottom(); ++y)
        for (int x = area.left(); x <= area.right(); ++x) {
            const QRgb pixel = image.pixel(x, y);
            if (std::abs(qRed(pixel) - qRed(first)) > 12 || std::abs(qGreen(pixel) - qGreen(first)) > 12
                || std::abs(qBlue(pixel) - qBlue(first)) > 12)
                return false;
        }
    return true;
}

// Whether `area` is white on average (the test window is grey before).
bool white(const QImage &image, const QRect &area)
{
    long long sum = 0;
    for (int y = area.top(); y <= area.bottom(); ++y)
        for (int x = area.left(); x <= area.right(); ++x)
            sum += qGray(image.pixel(x, y));
    return sum >= 220LL * area.width() * area.height();
}

// A test window (see tests/input/TestWindow.cpp) shown until the end of the test.
std::unique_ptr<QProcess> showTestWindow(const QStringList &args)
{
    auto window = std::make_unique<QProcess>();
    window->start(BuildTree::path(ZINNET_TEST_WINDOW), args);
    if (!window->waitForStarted() || !window->waitForReadyRead(10000))
        return nullptr;
    return window;
}

bool waitFor(const std::function<bool()> &condition, int timeoutMs)
{
    QElapsedTimer timer;
    timer.start();
    while (!condition()) {
        if (timer.elapsed() > timeoutMs)
            return false;
        // The program's output is read as the event loop turns.
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
        QThread::msleep(10);
    }
    return true;
}

class RecorderProgram : public ::testing::Test
{
protected:
    void SetUp() override
    {
        rhythmPad.setGeometry(QRect(kRhythmPoint - QPoint(50, 50), QSize(100, 100)));
        rhythmPad.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&rhythmPad));
        zinnet.writeSettings({{QStringLiteral("clickShortcuts.enabled"), true},
            {QStringLiteral("clickShortcuts.bindings"), kBindings}, {QStringLiteral("releaseSounds"), false}});
        ASSERT_TRUE(zinnet.start());
        ASSERT_TRUE(zinnet.waitForLog(QStringLiteral("Listening for mouse clicks")));
        ASSERT_TRUE(zinnet.waitForLog(QStringLiteral("Zinnet started")));
    }
    void TearDown() override
    {
        if (::testing::Test::HasFailure()) {
            std::cerr << zinnet.logLines().join(QLatin1Char('\n')).toStdString() << '\n';
            QFile settings(zinnet.settingsFile());
            if (settings.open(QIODevice::ReadOnly))
                std::cerr << settings.readAll().toStdString() << '\n';
        }
        zinnet.stop();
    }

    QString folder() const { return zinnet.home() + QStringLiteral("/Videos/Zinnet"); }
    QStringList movies() const { return QDir(folder()).entryList({QStringLiteral("*.mov")}, QDir::Files); }
    // The controller's line when a recording begins to run.
    int recordingsBegun()
    {
        const QStringList lines = zinnet.logLines();
        return int(std::count_if(lines.begin(), lines.end(),
            [](const QString &line) { return line.endsWith(QStringLiteral("[screen-recording] info: Recording")); }));
    }
    // Clicks a rhythm until the program has heard it as `action`: on a loaded machine xdotool's pauses between
    // the clicks can stretch past what a rhythm allows, and then the clicks are only clicks.
    bool rhythm(int button, int count, const QString &action)
    {
        QThread::msleep(700); // the click shortcuts rest for 0.6 s after one fired
        const QString heard = QStringLiteral("Click shortcut: ") + action;
        const int before = zinnet.countLog(heard);
        for (int attempt = 0; attempt < 5; ++attempt) {
            clickAt(kRhythmPoint.x(), kRhythmPoint.y(), button, count);
            if (waitFor([&] { return zinnet.countLog(heard) > before; }, 4000))
                return true;
        }
        return false;
    }
    bool toggle() { return rhythm(3, 3, QStringLiteral("toggleRecording")); }
    bool discard() { return rhythm(2, 2, QStringLiteral("discardRecording")); }
    // Starts a recording with the rhythm; true once it records.
    bool startRecording()
    {
        const int before = recordingsBegun();
        return toggle() && waitFor([&] { return recordingsBegun() > before; }, 20000);
    }

    // The rhythms are clicked on a window of the test's own: a window manager takes a right or middle click on
    // the bare desktop as its own and opens its menu, which keeps the pointer grabbed, so the test's next click
    // (on a window it watches in the movie) only closed the menu. The window manager leaves this one alone.
    static constexpr QPoint kRhythmPoint {300, 900};
    QWidget rhythmPad {nullptr, Qt::FramelessWindowHint | Qt::X11BypassWindowManagerHint};
    ZinnetProcess zinnet;
};

// With a panel's stand-in watcher started first, so that the program's tray icon registers over D-Bus.
class RecorderProgramWithTray : public RecorderProgram, protected TrayPanel
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(TrayPanel::start()) << "the test watcher did not start";
        RecorderProgram::SetUp();
    }
};

// FFmpeg's libraries the process maps now, by name ("libavcodec").
QStringList mediaLibrariesMapped(qint64 pid)
{
    QFile maps(QStringLiteral("/proc/%1/maps").arg(pid));
    if (!maps.open(QIODevice::ReadOnly))
        return {QStringLiteral("(no maps)")};
    static const QRegularExpression library(QStringLiteral("/(lib(av|sw)[a-z]+)\\.so[.0-9]*$"));
    QStringList found;
    for (const QByteArray &line : maps.readAll().split('\n'))
        if (const QRegularExpressionMatch match = library.match(QString::fromUtf8(line)); match.hasMatch())
            if (!found.contains(match.captured(1)))
                found << match.captured(1);
    return found;
}

// Starting with a custom press sound chosen, stored as the program writes it.
class RecorderProgramWithCustomSound : public RecorderProgram
{
protected:
    void SetUp() override
    {
        const QString folder = zinnet.home() + QStringLiteral("/.local/share/Zinnet/CustomSounds");
        ASSERT_TRUE(QDir().mkpath(folder));
        std::vector<float> press(2400);
        for (std::size_t i = 0; i < press.size(); ++i)
            press[i] = 0.8f * float(std::sin(double(i) * 0.3)) * float(press.size() - i) / float(press.size());
        ASSERT_TRUE(CustomAudio::write(press, folder + QStringLiteral("/press.wav")));
        zinnet.writeSettings({{QStringLiteral("profile"), QStringLiteral("custom")}});
        RecorderProgram::SetUp();
    }
};

// Starting where one of FFmpeg's libraries can't be loaded: a damaged copy comes first in the search path.
class RecorderProgramWithoutMediaLibraries : public RecorderProgram
{
protected:
    void SetUp() override
    {
#ifdef ZINNET_FFMPEG_LINKED
        GTEST_SKIP() << "this build links FFmpeg, so the program can't start without it";
#endif
        QFile damaged(m_libraries.filePath(QStringLiteral("libavcodec.so.59")));
        ASSERT_TRUE(damaged.open(QIODevice::WriteOnly));
        damaged.close();
        zinnet.environment().insert(QStringLiteral("LD_LIBRARY_PATH"), m_libraries.path());
        RecorderProgram::SetUp();
    }

    QTemporaryDir m_libraries;
};

} // namespace

TEST_F(RecorderProgram, TheRhythmRecordsTheScreenAndTheClicks)
{
    SoundCapture monitor(qEnvironmentVariable("ZINNET_TEST_SINK") + QStringLiteral(".monitor"));
    ASSERT_TRUE(monitor.error().isEmpty()) << monitor.error().toStdString();
    ASSERT_TRUE(monitor.waitForQuiet(4800, 0.002f, 5)) << "the sink is quiet before the rhythm";
    const std::size_t beforeRhythm = monitor.frames();
    // The movie can't begin before the countdown's three seconds after the rhythm that starts it: a bound that
    // holds however late this test reads the program's log on a loaded machine.
    QElapsedTimer sinceRhythm;
    sinceRhythm.start();
    ASSERT_TRUE(startRecording());
    QElapsedTimer recording;
    recording.start();
    ASSERT_TRUE(monitor.waitForFrames(monitor.frames() + 4800, 2)); // what played has reached the capture
    const std::vector<double> sounds = onsets(monitor, beforeRhythm, monitor.frames(), 0.002f);
    EXPECT_TRUE(threeTicksASecondApart(monitor, beforeRhythm, sounds, 0.002f)) << "the countdown ticks at 0, 1 and 2 s; sounds began at "
                                                << ::testing::PrintToString(sounds);
    const struct
    {
        int x, y, xdoButton, rawButton;
    } clicks[] = {{200, 150, 1, 0}, {400, 300, 3, 1}, {600, 400, 2, 2}};
    for (const auto &click : clicks) {
        QThread::msleep(500);
        clickAt(click.x, click.y, click.xdoButton);
    }
    QThread::msleep(700);
    // The program can only hear the stop after its rhythm is sent; the movie runs on until the stop is carried
    // out.
    const double untilStop = double(recording.elapsed()) / 1000;
    ASSERT_TRUE(toggle());
    ASSERT_TRUE(zinnet.waitForLog(QStringLiteral("info: Saved"), 10000));
    const double untilSaved = double(sinceRhythm.elapsed()) / 1000 - 3;
    ASSERT_EQ(movies().size(), 1);
    const QString movie = folder() + QLatin1Char('/') + movies().first();
    ASSERT_TRUE(waitFor([&] { return QFile::exists(RecordingTrack::trackPath(movie)); }, 5000));

    const std::optional<MovieFacts> facts = MovieProbe::probe(movie);
    ASSERT_TRUE(facts);
    const MovieStream *video = facts->first(QStringLiteral("video"));
    const MovieStream *audio = facts->first(QStringLiteral("audio"));
    ASSERT_TRUE(video);
    EXPECT_EQ(video->codec, QStringLiteral("h264"));
    EXPECT_EQ(video->width, 1920);
    EXPECT_EQ(video->height, 1080);
    EXPECT_GT(facts->duration, untilStop - 0.5) << "from the countdown's end to the stop";
    EXPECT_LT(facts->duration, untilSaved + 0.5) << "from the countdown's end to the stop";
    // How many frames a second the capture filled depends on the machine's load: reported, not checked (the
    // capture benchmark measures it).
    if (video->duration > 0)
        std::cout << "captured " << video->frames << " frames in " << video->duration << " s: "
                  << double(video->frames) / video->duration << " a second\n";
    ASSERT_TRUE(audio) << "computer audio is on by default";
    EXPECT_EQ(audio->codec, QStringLiteral("aac"));
    EXPECT_EQ(audio->sampleRate, 48000);
    EXPECT_EQ(audio->channels, 2);

    QFile file(RecordingTrack::trackPath(movie));
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const std::optional<RecordingTrack> track = RecordingTrack::decode(file.readAll(), QDateTime::currentDateTimeUtc());
    ASSERT_TRUE(track);
    EXPECT_LT(std::abs(track->duration - facts->duration), 0.5) << track->duration << " vs " << facts->duration;
    const std::vector<RecordingTrack::Event> presses = track->clicks();
    ASSERT_GE(presses.size(), 3u);
    for (std::size_t i = 0; i < 3; ++i) {
        SCOPED_TRACE(i);
        EXPECT_NEAR(presses[i].x, clicks[i].x, 1.0);
        EXPECT_NEAR(presses[i].y, clicks[i].y, 1.0);
        EXPECT_EQ(presses[i].button, clicks[i].rawButton);
        const auto release = std::find_if(track->events.begin(), track->events.end(), [&](const auto &event) {
            return event.kind == RecordingTrack::Kind::Up && event.button == clicks[i].rawButton && event.t >= presses[i].t;
        });
        EXPECT_NE(release, track->events.end()) << "each press has its release";
    }
    // The movie's sound holds each click's sound where the track has the press.
    const std::vector<float> sound = MovieProbe::monoSound(movie);
    ASSERT_FALSE(sound.empty());
    for (std::size_t i = 0; i < 3; ++i) {
        const auto frame = [&](double t) { return std::size_t(std::max(0.0, t) * SoundCapture::kSampleRate); };
        EXPECT_GT(MovieProbe::peak(sound, frame(presses[i].t - 0.05), frame(presses[i].t + 0.3)), 0.002f)
            << "a click sound near " << presses[i].t << " s";
    }
    EXPECT_FALSE(QDir(zinnet.home() + QStringLiteral("/.local/share/Trash/files")).exists());
}

TEST_F(RecorderProgram, TheMovieShowsAPressAtItsTrackTimeAndBeginsAfterTheCountdown)
{
    // A grey marker that turns white when pressed, and a grey backdrop where the countdown shows.
    const QRect markerWindow(120, 110, 260, 120);
    const std::unique_ptr<QProcess> marker = showTestWindow({QStringLiteral("--white-on-press"),
        QStringLiteral("--geometry"), QString::number(markerWindow.x()), QString::number(markerWindow.y()),
        QString::number(markerWindow.width()), QString::number(markerWindow.height())});
    ASSERT_TRUE(marker);
    const std::unique_ptr<QProcess> backdrop = showTestWindow({QStringLiteral("--geometry"), QStringLiteral("760"),
        QStringLiteral("390"), QStringLiteral("400"), QStringLiteral("300")});
    ASSERT_TRUE(backdrop);
    const QRect centre(800, 420, 320, 240); // around the screen's centre, inside the backdrop
    // Where the marker is looked at: its far corner, clear of the ripple and the pointer at the press.
    const QPoint press(200, 150);
    const QRect corner(340, 200, 30, 20);

    const int before = recordingsBegun();
    ASSERT_TRUE(toggle());
    // What the first frame is checked for can be seen: the countdown on the screen now. A loaded machine may show
    // it too late or too briefly for the screen grabs, so a miss is reported, not failed.
    bool countdownSeen = false;
    waitFor(
        [&] {
            countdownSeen = !plain(DesktopTools::grabScreen(centre), QRect(QPoint(0, 0), centre.size()));
            return countdownSeen || recordingsBegun() > before;
        },
        5000);
    if (!countdownSeen)
        std::cout << "the countdown was not caught on the screen's centre before the recording\n";
    ASSERT_TRUE(waitFor([&] { return recordingsBegun() > before; }, 20000));
    QThread::msleep(800);
    clickAt(press.x(), press.y(), 1);
    QThread::msleep(800);
    ASSERT_TRUE(toggle());
    ASSERT_TRUE(zinnet.waitForLog(QStringLiteral("info: Saved"), 10000));
    ASSERT_EQ(movies().size(), 1);
    const QString movie = folder() + QLatin1Char('/') + movies().first();
    ASSERT_TRUE(waitFor([&] { return QFile::exists(RecordingTrack::trackPath(movie)); }, 5000));
    QFile file(RecordingTrack::trackPath(movie));
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const std::optional<RecordingTrack> track = RecordingTrack::decode(file.readAll(), QDateTime::currentDateTimeUtc());
    ASSERT_TRUE(track);
    const std::vector<RecordingTrack::Event> presses = track->clicks();
    const auto down = std::find_if(presses.begin(), presses.end(), [&](const RecordingTrack::Event &event) {
        return event.button == 0 && std::abs(event.x - press.x()) <= 1 && std::abs(event.y - press.y()) <= 1;
    });
    ASSERT_NE(down, presses.end()) << "the press on the marker is in the track";

    const std::unique_ptr<MovieReader> reader = MovieReader::open(movie);
    ASSERT_TRUE(reader);
    std::optional<MovieReader::VideoFrame> frame = reader->nextVideoFrame();
    ASSERT_TRUE(frame);
    EXPECT_TRUE(plain(frame->image, centre)) << "the first frame shows no countdown";
    EXPECT_FALSE(white(frame->image, corner)) << "the marker is grey before the press";
    if (const QString folder = qEnvironmentVariable("ZINNET_TEST_ARTIFACTS"); !folder.isEmpty())
        frame->image.save(QDir(folder).filePath(QStringLiteral("recorder-first-frame.png")));
    std::optional<double> turned;
    while (!turned && (frame = reader->nextVideoFrame()))
        if (white(frame->image, corner))
            turned = frame->time;
    ASSERT_TRUE(turned) << "the marker turns white in the movie";
    EXPECT_NEAR(*turned, down->t, 0.1) << "the marker is white first at " << *turned << " s, the track's down is at "
                                       << down->t << " s";
}

TEST_F(RecorderProgram, AStoredAreaIsFilmedWithoutComputerAudioAndThePillStaysOutsideIt)
{
    ASSERT_EQ(zinnet.stop(), 0);
    const QRect area(640, 700, 640, 360); // near the bottom, where the pill would go
    zinnet.writeSettings({{QStringLiteral("recorder.mode"), QStringLiteral("area")},
        {QStringLiteral("recorder.area"), QStringLiteral("{{640, 700}, {640, 360}}")},
        {QStringLiteral("recorder.systemAudio"), false}});
    ASSERT_TRUE(zinnet.start());
    ASSERT_TRUE(zinnet.waitForLog(QStringLiteral("Zinnet started")));
    ASSERT_TRUE(startRecording());

    // The pill: the program's one shown window 40 high.
    QRect pill;
    const bool found = waitFor([&] {
        const QString ids = DesktopTools::run(QStringLiteral("xdotool"),
            {QStringLiteral("search"), QStringLiteral("--onlyvisible"), QStringLiteral("--pid"),
                QString::number(zinnet.pid())});
        for (const QString &id : ids.split(QLatin1Char('\n'), Qt::SkipEmptyParts)) {
            const QRect frame = DesktopTools::geometry(id.trimmed().toULongLong());
            if (frame.height() == 40 && frame.width() > 40 && frame.width() < 400) {
                pill = frame;
                return true;
            }
        }
        return false;
    }, 5000);
    ASSERT_TRUE(found) << "the pill is shown while recording";
    EXPECT_FALSE(pill.intersects(area)) << "the pill at " << pill.x() << "," << pill.y();
    EXPECT_EQ(pill.bottom() + 1, area.top() - 16) << "16 above the area";
    saveScreen(QStringLiteral("recorder-area-outline-recording.png"));

    QThread::msleep(1000);
    ASSERT_TRUE(toggle());
    ASSERT_TRUE(zinnet.waitForLog(QStringLiteral("info: Saved"), 10000));
    ASSERT_EQ(movies().size(), 1);
    const std::optional<MovieFacts> facts = MovieProbe::probe(folder() + QLatin1Char('/') + movies().first());
    ASSERT_TRUE(facts);
    const MovieStream *video = facts->first(QStringLiteral("video"));
    ASSERT_TRUE(video);
    EXPECT_EQ(video->width, 640);
    EXPECT_EQ(video->height, 360);
    EXPECT_EQ(facts->count(QStringLiteral("audio")), 0) << "no computer audio, no microphone";
}

TEST_F(RecorderProgram, TheDiscardRhythmThrowsTheRecordingAway)
{
    ASSERT_TRUE(startRecording());
    QThread::msleep(1000);
    ASSERT_TRUE(discard());
    ASSERT_TRUE(zinnet.waitForLog(QStringLiteral("info: Discarded"), 10000));
    EXPECT_TRUE(movies().isEmpty());
    EXPECT_TRUE(QDir(folder()).entryList({QStringLiteral("*.zinnet.json")}, QDir::Files).isEmpty()) << "no track";
    const QDir trash(zinnet.home() + QStringLiteral("/.local/share/Trash"));
    const QStringList trashed = QDir(trash.filePath(QStringLiteral("files"))).entryList(QDir::Files, QDir::Name);
    ASSERT_EQ(trashed.size(), 2) << "the movie and its pointer track";
    EXPECT_EQ(trashed[1], RecordingTrack::trackPath(trashed[0]));
    for (const QString &file : trashed)
        EXPECT_TRUE(QFile::exists(trash.filePath(QStringLiteral("info/")) + file + QStringLiteral(".trashinfo")));
}

TEST_F(RecorderProgram, TheDiscardRhythmDuringTheCountdownWritesNothing)
{
    ASSERT_TRUE(toggle());
    QElapsedTimer sinceToggle;
    sinceToggle.start();
    ASSERT_TRUE(discard());
    // The countdown lasts 3 s; on a loaded machine the clicks may come after it, when the discard does nothing
    // until the recording runs.
    if (sinceToggle.elapsed() > 2500)
        GTEST_SKIP() << "the discard rhythm took " << sinceToggle.elapsed() << " ms, longer than the countdown";
    QThread::msleep(4000); // past the end the countdown would have had
    EXPECT_EQ(recordingsBegun(), 0);
    EXPECT_TRUE(movies().isEmpty());
    // Idle again: the rhythm starts a new recording.
    ASSERT_TRUE(startRecording());
}

TEST_F(RecorderProgram, TerminationSavesTheRecordingFirst)
{
    ASSERT_TRUE(startRecording());
    QThread::msleep(1500);
    EXPECT_EQ(zinnet.stop(), 0);
    EXPECT_GE(zinnet.countLog(QStringLiteral("info: Saved")), 1);
    ASSERT_EQ(movies().size(), 1);
    const QString movie = folder() + QLatin1Char('/') + movies().first();
    EXPECT_TRUE(QFile::exists(RecordingTrack::trackPath(movie))) << "the track is written before the end";
    const std::optional<MovieFacts> facts = MovieProbe::probe(movie);
    ASSERT_TRUE(facts);
    EXPECT_GT(facts->duration, 1.0);
}

TEST_F(RecorderProgramWithTray, QuitFromTheTraySavesTheRecordingFirst)
{
    ASSERT_TRUE(waitForItem(10000)) << "the program's tray icon never registered";
    ASSERT_TRUE(startRecording());
    QThread::msleep(1500);
    ASSERT_TRUE(click(layout().find(QStringLiteral("Quit Zinnet"))));
    ASSERT_TRUE(zinnet.waitForLog(QStringLiteral("Zinnet stopped"), 20000));
    ASSERT_TRUE(zinnet.waitForExit());
    EXPECT_EQ(zinnet.stop(), 0);
    EXPECT_EQ(zinnet.countLog(QStringLiteral("Quitting once the recording is saved")), 1);
    EXPECT_GE(zinnet.countLog(QStringLiteral("info: Saved")), 1);
    ASSERT_EQ(movies().size(), 1);
    const QString movie = folder() + QLatin1Char('/') + movies().first();
    EXPECT_TRUE(QFile::exists(RecordingTrack::trackPath(movie))) << "the track is written before the end";
}

TEST_F(RecorderProgramWithTray, NothingReadsTheMovieWhileItIsWritten)
{
    // The recordings window stays open (hidden from the capture) and watches the folder the movie is written
    // in; a card tries to read a movie it can't read yet four times over six seconds.
    ASSERT_TRUE(QDir().mkpath(folder()));
    ASSERT_TRUE(waitForItem(10000)) << "the program's tray icon never registered";
    ASSERT_TRUE(click(layout().find(QStringLiteral("Recordings…"))));
    ASSERT_EQ(DesktopTools::waitForWindows(QStringLiteral("^Recordings$"), 1, 10000).size(), 1);
    ASSERT_TRUE(startRecording());
    QThread::msleep(7000);
    ASSERT_TRUE(toggle());
    ASSERT_TRUE(zinnet.waitForLog(QStringLiteral("info: Saved"), 10000));
    QThread::msleep(1000); // the window's card reads the saved movie
    // A movie read before its first fragment is written makes FFmpeg's demuxer complain ("moov atom not found").
    const QStringList complaints = zinnet.logLines().filter(QStringLiteral("[mov,mp4"));
    EXPECT_TRUE(complaints.isEmpty()) << qPrintable(complaints.join(QLatin1Char('\n')));
}

TEST_F(RecorderProgram, TheNewRecordingOpensInThePreviewAndCanBeRenamed)
{
    ASSERT_TRUE(startRecording());
    QThread::msleep(1500);
    ASSERT_TRUE(toggle());
    ASSERT_TRUE(zinnet.waitForLog(QStringLiteral("info: Saved"), 10000));
    ASSERT_EQ(movies().size(), 1);
    const QString title = QFileInfo(movies().first()).completeBaseName();

    // The preview panel, titled with the movie's name, ends 16 in from the screen's bottom right (after its
    // slide, where a compositing manager runs).
    const QList<quint64> windows = DesktopTools::waitForWindows(QRegularExpression::escape(title), 1, 10000);
    ASSERT_EQ(windows.size(), 1) << "no preview window titled " << title.toStdString();
    const QRect screen(0, 0, 1920, 1080);
    QRect panel;
    ASSERT_TRUE(waitFor(
        [&] {
            panel = DesktopTools::geometry(windows.first());
            return panel.right() == screen.right() - 16 && panel.bottom() == screen.bottom() - 16;
        },
        5000))
        << panel.x() << "," << panel.y() << " " << panel.width() << "×" << panel.height();
    EXPECT_EQ(panel.width(), 400);
    const QImage shot = DesktopTools::grabScreen();
    if (const QByteArray artefacts = qgetenv("ZINNET_TEST_ARTIFACTS"); !artefacts.isEmpty() && !shot.isNull())
        shot.save(QString::fromLocal8Bit(artefacts) + QStringLiteral("/preview-after-recording.png"));

    // Renaming in the panel renames the movie and its pointer track.
    const QString movie = folder() + QLatin1Char('/') + movies().first();
    ASSERT_TRUE(waitFor([&] { return QFile::exists(RecordingTrack::trackPath(movie)); }, 5000));
    const int videoHeight = 212; // 376 wide at 16:9
    const int nameX = panel.x() + 60;
    const int nameY = panel.y() + 26 + videoHeight + 12 + 13;
    const QString renamed = folder() + QStringLiteral("/Launch demo.mov");
    ASSERT_TRUE(waitFor(
        [&] {
            if (QFile::exists(renamed))
                return true;
            clickAt(nameX, nameY, 1);
            QThread::msleep(200);
            xdotool({QStringLiteral("key"), QStringLiteral("--clearmodifiers"), QStringLiteral("ctrl+a")});
            xdotool({QStringLiteral("type"), QStringLiteral("--delay"), QStringLiteral("20"), QStringLiteral("Launch demo")});
            xdotool({QStringLiteral("key"), QStringLiteral("Return")});
            return waitFor([&] { return QFile::exists(renamed); }, 3000);
        },
        30000));
    EXPECT_FALSE(QFile::exists(movie));
    EXPECT_TRUE(QFile::exists(folder() + QStringLiteral("/Launch demo.zinnet.json")));
    EXPECT_FALSE(QFile::exists(RecordingTrack::trackPath(movie)));
    const std::optional<MovieFacts> facts = MovieProbe::probe(renamed);
    ASSERT_TRUE(facts);
    ASSERT_TRUE(facts->first(QStringLiteral("video")));
    EXPECT_EQ(facts->first(QStringLiteral("video"))->width, 1920);
    EXPECT_FALSE(DesktopTools::waitForWindows(QStringLiteral("Launch demo"), 1, 5000).isEmpty()) << "the panel's new title";
}

// Idle, with the sound engine, ripples, statistics and a stored custom sound live, the program maps none of
// FFmpeg's libraries; the first recording loads them, and it and its preview work as ever. A build that links
// FFmpeg maps it from the start and records the same.
TEST_F(RecorderProgramWithCustomSound, TheMediaLibrariesWaitForTheFirstRecording)
{
    clickAt(700, 500, 1, 3);
    QThread::msleep(1000);
#ifdef ZINNET_FFMPEG_LINKED
    EXPECT_TRUE(mediaLibrariesMapped(zinnet.pid()).contains(QStringLiteral("libavcodec")));
#else
    EXPECT_EQ(mediaLibrariesMapped(zinnet.pid()), QStringList {});
#endif
    EXPECT_EQ(zinnet.storedSetting(QStringLiteral("profile")).toString(), QStringLiteral("custom"))
        << "the custom press sound was read";
    EXPECT_EQ(zinnet.countLog(QStringLiteral("can't be read")), 0);

    ASSERT_TRUE(startRecording());
    QThread::msleep(1500);
    ASSERT_TRUE(toggle());
    ASSERT_TRUE(zinnet.waitForLog(QStringLiteral("info: Saved"), 10000));
    EXPECT_TRUE(mediaLibrariesMapped(zinnet.pid()).contains(QStringLiteral("libavcodec")))
        << mediaLibrariesMapped(zinnet.pid()).join(QLatin1Char(' ')).toStdString();
    ASSERT_EQ(movies().size(), 1);
    const std::unique_ptr<MovieReader> movie = MovieReader::open(folder() + QLatin1Char('/') + movies().first());
    ASSERT_TRUE(movie);
    EXPECT_TRUE(movie->hasVideo());
    EXPECT_GT(movie->duration(), 1.0);

    const QString title = QFileInfo(movies().first()).completeBaseName();
    EXPECT_EQ(DesktopTools::waitForWindows(QRegularExpression::escape(title), 1, 10000).size(), 1)
        << "no preview window";
    EXPECT_EQ(zinnet.countLog(QStringLiteral("The preview can't show")), 0);
}

// A library that can't be loaded is said, naming it, where a recording that can't start is; the program goes on.
TEST_F(RecorderProgramWithoutMediaLibraries, ARecordingThatCantLoadThemSaysWhatIsMissing)
{
    ASSERT_TRUE(toggle());
    ASSERT_TRUE(zinnet.waitForLog(QStringLiteral("libavcodec.so.59"), 20000));
    EXPECT_EQ(zinnet.countLog(QStringLiteral("can't load FFmpeg's")), 1);
    EXPECT_EQ(recordingsBegun(), 0);
    clickAt(700, 500, 1);
    QThread::msleep(500);
    EXPECT_EQ(zinnet.process().state(), QProcess::Running);
    EXPECT_TRUE(movies().isEmpty());
}
