// The user's own sound slots on the test desktop. Real drags between programs: a small helper program
// drags file URLs (as a file manager does) onto the real program's Customize tab, moved with xdotool: a WAV
// onto the empty Press row fills it, three files onto the filled row replace its sound with the first only,
// and an http URL is refused, so the helper sees its drop ignored and nothing changes. The row's drop
// highlight is kept from the middle of a drag. A named pipe dropped or typed into the chooser is refused at
// once, unopened, and the program goes on answering. Where the rows are comes from the same pane built in this
// process, scrolled by the same wheel notches; the test waits until the real window shows the group where
// the copy has it. Also the group's look, light and dark: empty, and with a sound, a message and "Use my
// sounds".
#include "base/Scheduler.h"
#include "feedback/CustomSounds.h"
#include "input/ClickShortcutStore.h"
#include "model/AppModel.h"
#include "model/LaunchAtLogin.h"
#include "model/Settings.h"
#include "settings-ui/BringYourOwn.h"
#include "settings-ui/CustomSlotRow.h"
#include "settings-ui/CustomizePane.h"
#include "settings-ui/SettingsContext.h"
#include "settings-ui/SoundSection.h"
#include "settings-ui/WaveformGlyph.h"
#include "support/DesktopTools.h"
#include "support/FifoTrap.h"
#include "support/MovieMaker.h"
#include "support/TempDefaults.h"
#include "support/ZinnetProcess.h"
#include "theme/CompactRow.h"
#include "theme/SecondaryButton.h"
#include "theme/SegmentedControl.h"
#include "theme/SymbolImage.h"
#include "../theme/ScreenshotSupport.h"
#include "../theme/ThemeTestSupport.h"
#include "support/BuildTree.h"

#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QScrollBar>
#include <QTemporaryDir>
#include <QThread>
#include <QUrl>

#include <gtest/gtest.h>

#include <functional>

namespace {

// The settings window's pane starts at (281, 52) and is 439 × 448.
constexpr QPoint kPaneOrigin(281, 52);
constexpr QSize kPaneSize(439, 448);
// In the pane's left padding: wheel notches here scroll the column and reach no control.
constexpr QPoint kWheelPoint(9, 200);

void xdotool(const QStringList &arguments)
{
    DesktopTools::run(QStringLiteral("xdotool"), arguments);
}

void moveTo(QPoint global)
{
    xdotool({QStringLiteral("mousemove"), QStringLiteral("--sync"), QString::number(global.x()),
        QString::number(global.y())});
}

void scrollDown(int notches)
{
    xdotool({QStringLiteral("click"), QStringLiteral("--repeat"), QString::number(notches), QStringLiteral("5")});
}

QImage grab(const QRect &global)
{
    return QGuiApplication::primaryScreen()
        ->grabWindow(0, global.x(), global.y(), global.width(), global.height())
        .toImage()
        .convertToFormat(QImage::Format_RGB32);
}

// Whether two pictures of one place show the same thing: nearly every pixel alike.
bool alike(const QImage &a, const QImage &b)
{
    if (a.size() != b.size())
        return false;
    qint64 differing = 0;
    for (int y = 0; y < a.height(); ++y)
        for (int x = 0; x < a.width(); ++x) {
            const QColor p = a.pixelColor(x, y), q = b.pixelColor(x, y);
            if (std::abs(p.red() - q.red()) + std::abs(p.green() - q.green()) + std::abs(p.blue() - q.blue()) > 24)
                ++differing;
        }
    return differing * 100 <= qint64(a.width()) * a.height();
}

int pixelsNear(const QImage &image, const QColor &color, int tolerance)
{
    int count = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if (sameColor(image.pixelColor(x, y), color, tolerance))
                ++count;
    return count;
}

// Polls `condition` until it holds or `timeoutMs` passes, keeping this process's events moving.
bool waitUntil(const std::function<bool()> &condition, int timeoutMs)
{
    return QTest::qWaitFor(condition, timeoutMs);
}

// A short decaying tone, the kind of file a user imports.
bool writeClick(const QString &path)
{
    return MovieMaker::ffmpeg(
        MovieMaker::lavfi(QStringLiteral("aevalsrc='0.9*sin(2*PI*900*t)*exp(-t*40)':s=48000:d=0.2")) + QStringList {path});
}

// The Customize pane as the window lays it out, over the pane's background, built here.
struct CustomizeReplica
{
    CustomizeReplica()
    {
        Theme::setColorScheme(&window, ColorScheme::Light);
        window.layout()->setContentsMargins(0, 0, 0, 0);
        window.layout()->addWidget(&pane);
        window.setFixedSize(kPaneSize);
        window.move(1400, 60);
        window.show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(&window));
        group = pane.soundSection()->findChild<BringYourOwn *>();
    }

    // Where a widget of the pane is in the window, at the pane's present scroll.
    QRect inWindow(QWidget *widget) const
    {
        return QRect(widget->mapTo(&window, QPoint(0, 0)) + kPaneOrigin, widget->size());
    }
    bool groupFullyShown() const
    {
        return pane.viewport()->rect().contains(QRect(group->mapTo(pane.viewport(), QPoint(0, 0)), group->size()));
    }
    // Scrolls down with real wheel notches over this copy until the whole group shows; how many it took.
    int scrollToGroup()
    {
        QScrollBar *bar = pane.verticalScrollBar();
        int notches = 0;
        moveTo(window.mapToGlobal(kWheelPoint));
        while (!groupFullyShown() && notches < 40) {
            const int before = bar->value();
            scrollDown(1);
            if (!waitUntil([&] { return bar->value() != before; }, 5000))
                return -1;
            ++notches;
        }
        // The window's column goes on below the sections built here; a copy at its end would not match it.
        EXPECT_LT(bar->value(), bar->maximum());
        return groupFullyShown() ? notches : -1;
    }

    TempDefaults temp;
    Settings settings {temp.defaults()};
    LaunchAtLogin login {QStringLiteral("/usr/bin/zinnet")};
    VirtualScheduler scheduler;
    AppModel model {settings, login, scheduler};
    ClickShortcutStore store {temp.defaults()};
    QTemporaryDir soundsFolder;
    CustomSounds sounds {soundsFolder.path()};
    SettingsContext context = [this] {
        SettingsContext c(model);
        c.shortcutStore = &store;
        c.customSounds = &sounds;
        return c;
    }();
    Backdrop window;
    CustomizePane pane {context};
    BringYourOwn *group = nullptr;
};

// The helper program dragging `urls`: started, its window found, and what it says when the drag ends.
class DragSource
{
public:
    explicit DragSource(const QStringList &urls)
    {
        m_process.start(BuildTree::path(ZINNET_DRAG_SOURCE), urls);
        const QList<quint64> windows = DesktopTools::waitForWindows(QStringLiteral("Zinnet drag source"), 1);
        if (windows.size() == 1)
            m_frame = DesktopTools::geometry(windows[0]);
    }
    ~DragSource()
    {
        if (m_process.state() != QProcess::NotRunning) {
            m_process.kill();
            m_process.waitForFinished();
        }
    }
    bool isReady() const { return m_frame.isValid(); }

    // Presses on the helper's window and moves the pointer onto `target` in steps.
    void dragTo(QPoint target)
    {
        const QPoint from = m_frame.center();
        moveTo(from);
        xdotool({QStringLiteral("mousedown"), QStringLiteral("1")});
        constexpr int kSteps = 8;
        for (int step = 1; step <= kSteps; ++step)
            moveTo(from + (target - from) * step / kSteps);
        // One more small move over the target, so it hears a position after entering.
        moveTo(target + QPoint(2, 0));
    }
    // Lets go and returns "accepted" or "ignored", as the helper reports the drag's end.
    QString release()
    {
        xdotool({QStringLiteral("mouseup"), QStringLiteral("1")});
        QString said;
        waitUntil(
            [&] {
                m_output += m_process.readAllStandardOutput();
                for (const QByteArray &line : m_output.split('\n'))
                    if (line == "accepted" || line == "ignored")
                        said = QString::fromLatin1(line);
                return !said.isEmpty();
            },
            10000);
        return said;
    }

private:
    QProcess m_process;
    QRect m_frame;
    QByteArray m_output;
};

struct OpenWindow
{
    ZinnetProcess zinnet;
    QRect frame;

    QPoint global(QPoint inWindow) const { return frame.topLeft() + inWindow; }
    QRect global(QRect inWindow) const { return inWindow.translated(frame.topLeft()); }
    QString soundsFolder() const { return zinnet.home() + QStringLiteral("/.local/share/Zinnet/CustomSounds"); }
    QJsonObject names() const
    {
        QFile file(soundsFolder() + QStringLiteral("/names.json"));
        if (!file.open(QIODevice::ReadOnly))
            return {};
        return QJsonDocument::fromJson(file.readAll()).object();
    }
};

// Starts the program switched off and light, opens its settings window through a second copy and chooses
// the Customize tab.
bool openCustomize(OpenWindow &w)
{
    w.zinnet.environment().insert(QStringLiteral("ZINNET_COLOR_SCHEME"), QStringLiteral("light"));
    w.zinnet.writeSettings({{QStringLiteral("enabled"), false}});
    if (!w.zinnet.start() || !w.zinnet.waitForLog(QStringLiteral("Zinnet started")) || w.zinnet.runSecondCopy() != 0)
        return false;
    const QList<quint64> windows = DesktopTools::waitForWindows(QStringLiteral("Zinnet Settings"), 1);
    if (windows.size() != 1)
        return false;
    w.frame = DesktopTools::geometry(windows[0]);
    EXPECT_FALSE(w.frame.intersects(QRect(QPoint(1400, 60), kPaneSize))) << "the copy built here would cover it";
    SegmentedControl header({QStringLiteral("Basics"), QStringLiteral("Customize"), QStringLiteral("Stats")},
        SegmentedControl::Look::Tabs);
    header.resize(kPaneSize.width(), header.sizeHint().height());
    const QPointF tab = header.segmentRect(1).center();
    moveTo(w.global(QPoint(kPaneOrigin.x() + int(tab.x()), 14 + int(tab.y()))));
    xdotool({QStringLiteral("click"), QStringLiteral("1")});
    return true;
}

// Waits until the window shows the Customize tab as the copy does, then scrolls both by the same wheel notches
// until the sound slots' group shows whole; its place in the window is then the copy's.
bool showGroup(OpenWindow &w, CustomizeReplica &replica)
{
    const QRect strip(kPaneOrigin, QSize(kPaneSize.width(), 120));
    const auto showsLikeReplica = [&](const QRect &inWindow) {
        const QImage expected = screenshot(replica.window).copy(inWindow.translated(-kPaneOrigin));
        return waitUntil([&] { return alike(grab(w.global(inWindow)), expected); }, 15000);
    };
    if (!showsLikeReplica(strip)) {
        ADD_FAILURE() << "the Customize tab did not show";
        return false;
    }
    const int notches = replica.scrollToGroup();
    if (notches <= 0) {
        ADD_FAILURE() << "the copy did not scroll to the group";
        return false;
    }
    moveTo(w.global(kPaneOrigin + kWheelPoint));
    scrollDown(notches);
    if (!showsLikeReplica(replica.inWindow(replica.group))) {
        ADD_FAILURE() << "the window's column did not scroll to the group";
        return false;
    }
    return true;
}

} // namespace

TEST(CustomSoundSlotsDesktop, FilesDraggedFromAnotherProgramFillTheRowAndOtherDragsAreRefused)
{
    QTemporaryDir files;
    const QString snap = files.filePath(QStringLiteral("snap.wav"));
    const QString second = files.filePath(QStringLiteral("second.wav"));
    const QString third = files.filePath(QStringLiteral("third.wav"));
    ASSERT_TRUE(writeClick(snap));
    ASSERT_TRUE(QFile::copy(snap, second));
    ASSERT_TRUE(QFile::copy(snap, third));

    OpenWindow w;
    ASSERT_TRUE(openCustomize(w)) << w.zinnet.logLines().join(QLatin1Char('\n')).toStdString();
    CustomizeReplica replica;
    ASSERT_NE(replica.group, nullptr);

    ASSERT_TRUE(showGroup(w, replica));
    const QRect group = replica.inWindow(replica.group);

    CustomSlotRow *press = replica.group->row(0);
    CustomSlotRow *release = replica.group->row(1);
    const QRect pressRow = replica.inWindow(press);
    const QColor accent = Theme::accent().resolve(ColorScheme::Light);
    const int restingAccent = pixelsNear(grab(w.global(pressRow)), accent, 40);

    {
        // A WAV onto the empty Press row: the highlight shows while it hovers, and the drop fills the slot.
        DragSource source({snap});
        ASSERT_TRUE(source.isReady());
        source.dragTo(w.global(pressRow.center()));
        EXPECT_TRUE(waitUntil(
            [&] { return pixelsNear(grab(w.global(pressRow)), accent, 40) > restingAccent + 100; }, 10000))
            << "the row's drop highlight";
        saveArtefact(grab(w.global(group.adjusted(-8, -8, 8, 8))), QStringLiteral("custom-sounds-drag-light.png"));
        EXPECT_EQ(source.release(), QStringLiteral("accepted"));
        EXPECT_TRUE(waitUntil(
            [&] { return w.names().value(QStringLiteral("press")).toString() == QStringLiteral("snap.wav"); }, 10000));
        EXPECT_TRUE(QFile::exists(w.soundsFolder() + QStringLiteral("/press.wav")))
            << w.zinnet.logLines().join(QLatin1Char('\n')).toStdString();
    }
    {
        // Three files onto the filled row: the first replaces its sound; the others go nowhere.
        DragSource source({second, third, snap});
        ASSERT_TRUE(source.isReady());
        source.dragTo(w.global(pressRow.center()));
        EXPECT_TRUE(waitUntil(
            [&] { return pixelsNear(grab(w.global(pressRow)), accent, 40) > restingAccent + 100; }, 10000));
        EXPECT_EQ(source.release(), QStringLiteral("accepted"));
        EXPECT_TRUE(waitUntil(
            [&] { return w.names().value(QStringLiteral("press")).toString() == QStringLiteral("second.wav"); },
            10000));
        EXPECT_EQ(w.names().size(), 1) << QJsonDocument(w.names()).toJson().toStdString();
    }
    {
        // An http URL onto the Release row: refused, so no highlight while it hovers and nothing imported.
        const QRect releaseRow = replica.inWindow(release);
        const int before = pixelsNear(grab(w.global(releaseRow)), accent, 40);
        DragSource source({QStringLiteral("https://zinnet.example/click.wav")});
        ASSERT_TRUE(source.isReady());
        source.dragTo(w.global(releaseRow.center()));
        // Nothing may light up while it hovers; a refusal has no other sign to wait for.
        EXPECT_FALSE(waitUntil(
            [&] { return pixelsNear(grab(w.global(releaseRow)), accent, 40) > before + 100; }, 1000));
        EXPECT_EQ(source.release(), QStringLiteral("ignored"));
        EXPECT_FALSE(QFile::exists(w.soundsFolder() + QStringLiteral("/release.wav")));
        EXPECT_EQ(w.names().size(), 1);
    }
    EXPECT_EQ(w.zinnet.stop(), 0);
}

// A named pipe offered as a sound, dropped from another program and then typed into the file chooser: each is
// refused within a second without being opened (its open would wait for a writer, for ever without one, and
// stop the program with it), and the program goes on answering clicks: its chooser opens again.
TEST(CustomSoundSlotsDesktop, APipeDroppedOrChosenIsRefusedAtOnce)
{
    FifoTrap pipe(QStringLiteral("pipe.wav"));
    ASSERT_TRUE(pipe.isValid());
    OpenWindow w;
    ASSERT_TRUE(openCustomize(w)) << w.zinnet.logLines().join(QLatin1Char('\n')).toStdString();
    CustomizeReplica replica;
    ASSERT_NE(replica.group, nullptr);
    ASSERT_TRUE(showGroup(w, replica));
    const QString refused = QStringLiteral("\u201cpipe.wav\u201d is not a sound file.");
    const auto refusals = [&] { return w.zinnet.countLog(refused); };

    {
        const QRect pressRow = replica.inWindow(replica.group->row(0));
        const QColor accent = Theme::accent().resolve(ColorScheme::Light);
        const int restingAccent = pixelsNear(grab(w.global(pressRow)), accent, 40);
        DragSource source({pipe.path()});
        ASSERT_TRUE(source.isReady());
        source.dragTo(w.global(pressRow.center()));
        // The row lights up once it has taken the drag; let go before the dragging program has heard so and
        // the drag ends as refused, whatever the row would have said.
        EXPECT_TRUE(waitUntil(
            [&] { return pixelsNear(grab(w.global(pressRow)), accent, 40) > restingAccent + 100; }, 10000))
            << "the row's drop highlight";
        EXPECT_EQ(source.release(), QStringLiteral("accepted"));
        EXPECT_TRUE(waitUntil([&] { return refusals() == 1; }, 1000))
            << "no refusal within a second of the drop\n" << w.zinnet.logLines().join(QLatin1Char('\n')).toStdString();
    }

    const QString chooserTitle = QStringLiteral("Choose a scroll tick sound");
    const QPoint choose = w.global(replica.inWindow(replica.group->row(2)->chooseButton()).center());
    const auto openChooser = [&] {
        moveTo(choose);
        xdotool({QStringLiteral("click"), QStringLiteral("1")});
        return DesktopTools::waitForWindows(chooserTitle, 1, 5000).size() == 1;
    };
    ASSERT_TRUE(openChooser()) << "the program did not answer a click on Choose…";
    QThread::msleep(300); // the chooser takes the keyboard
    xdotool({QStringLiteral("type"), QStringLiteral("--delay"), QStringLiteral("5"), pipe.path()});
    xdotool({QStringLiteral("key"), QStringLiteral("Return")});
    EXPECT_TRUE(DesktopTools::waitForWindows(chooserTitle, 0, 5000).isEmpty()) << "the chooser did not take the path";
    EXPECT_TRUE(waitUntil([&] { return refusals() == 2; }, 1000))
        << "no refusal within a second of the choice\n" << w.zinnet.logLines().join(QLatin1Char('\n')).toStdString();
    ASSERT_TRUE(openChooser()) << "the program no longer answers clicks";
    xdotool({QStringLiteral("key"), QStringLiteral("Escape")});
    EXPECT_TRUE(DesktopTools::waitForWindows(chooserTitle, 0, 5000).isEmpty());

    EXPECT_FALSE(pipe.wasOpened()) << "the program opened the pipe";
    EXPECT_FALSE(QFile::exists(w.soundsFolder() + QStringLiteral("/press.wav")));
    EXPECT_EQ(w.zinnet.stop(), 0);
}

class CustomSoundSlotsLook : public ThemeFixture
{
};

TEST_F(CustomSoundSlotsLook, EmptyAndFilledInBothAppearances)
{
    QTemporaryDir files;
    const QString snap = files.filePath(QStringLiteral("snap.wav"));
    ASSERT_TRUE(writeClick(snap));
    const QString notAudio = files.filePath(QStringLiteral("notes.wav"));
    QFile text(notAudio);
    ASSERT_TRUE(text.open(QIODevice::WriteOnly));
    text.write("these are words, not sound\n");
    text.close();

    TempDefaults temp;
    Settings settings(temp.defaults());
    LaunchAtLogin login(QStringLiteral("/usr/bin/zinnet"));
    AppModel model(settings, login, scheduler);
    for (const ColorScheme scheme : {ColorScheme::Light, ColorScheme::Dark}) {
        SCOPED_TRACE(schemeName(scheme));
        QTemporaryDir folder;
        CustomSounds sounds(folder.path());
        Backdrop window;
        Theme::setColorScheme(&window, scheme);
        auto *group = new BringYourOwn(model, sounds);
        group->setFixedWidth(391);
        window.layout()->addWidget(group);
        window.move(0, 0);
        window.adjustSize();
        saveArtefact(screenshot(window), QStringLiteral("custom-sounds-empty-%1.png").arg(QLatin1String(schemeName(scheme))));

        // A press sound (so "Use my sounds" shows) and a file that is not audio in the tick slot.
        sounds.importFile(snap, CustomSounds::Slot::Press);
        sounds.importFile(notAudio, CustomSounds::Slot::Tick);
        ASSERT_TRUE(group->errorLine()->isVisibleTo(group));
        ASSERT_TRUE(group->useMySoundsRow()->isVisibleTo(group));
        advance(1);
        window.adjustSize();
        const QImage shot = screenshot(window);
        saveArtefact(shot, QStringLiteral("custom-sounds-filled-%1.png").arg(QLatin1String(schemeName(scheme))));

        // The message's warning sign in orange, and the press row's waveform in the accent.
        const QRect sign(group->errorLine()->findChild<SymbolImage *>()->mapTo(&window, QPoint(0, 0)),
            group->errorLine()->findChild<SymbolImage *>()->size());
        EXPECT_GT(pixelsNear(shot.copy(sign), Theme::orange().resolve(scheme), 12), 10);
        WaveformGlyph *glyph = group->row(0)->glyph();
        const QRect bars(glyph->mapTo(&window, QPoint(0, 0)), glyph->size());
        EXPECT_GT(pixelsNear(shot.copy(bars), Theme::accent().resolve(scheme), 12), 10);
    }
}
