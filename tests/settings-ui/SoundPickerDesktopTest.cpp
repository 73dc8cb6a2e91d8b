// The sound cards of the real program on the test desktop, opened by a second copy, with the sound recorded
// from the null sink's monitor. Listening, an xdotool click on a card sounds exactly one press and one
// release and writes "profile"; switched off, the card itself sounds the press at the button's down and the
// release at its up. Hover samples are switched off so that resting on a card before the click adds nothing.
// Also the picker's look, light and dark, with a selected and a hovered card, the Custom chip, and under
// Reduce Motion, kept as artefacts, with the cards' widths and gaps measured in the pixels. The family chips
// of the Basics pane under real wheel notches and Tab keys: the row, the pane, and the chips brought into view;
// the row at its last chip kept as a picture, light and dark.
#include "base/Scheduler.h"
#include "feedback/CustomSounds.h"
#include "model/AppModel.h"
#include "model/LaunchAtLogin.h"
#include "model/Settings.h"
#include "settings-ui/ControlsPane.h"
#include "settings-ui/FamilyChip.h"
#include "settings-ui/FamilySwitcher.h"
#include "settings-ui/HoverPreviewer.h"
#include "settings-ui/ProfileCard.h"
#include "settings-ui/SettingsContext.h"
#include "settings-ui/SoundPicker.h"
#include "support/DesktopTools.h"
#include "support/SoundCapture.h"
#include "support/TempDefaults.h"
#include "support/ZinnetProcess.h"
#include "../theme/ScreenshotSupport.h"
#include "../theme/ThemeTestSupport.h"

#include <QCursor>
#include <QProcess>
#include <QScrollBar>
#include <QTemporaryDir>
#include <QThread>

#include <gtest/gtest.h>

#include <cmath>

namespace {

const QString kTitle = QStringLiteral("Zinnet Settings");
constexpr float kLoud = 0.01f;
constexpr float kQuiet = 0.002f;

void xdotool(const QStringList &arguments)
{
    DesktopTools::run(QStringLiteral("xdotool"), arguments);
}

// How many separate sounds start in frames [from, to): a run of 2-ms windows louder than kQuiet, after at
// least 20 ms of windows at most kQuiet, counts once when one of its windows is louder than kLoud. The run,
// not its first window, must follow the quiet: a sound's attack can fall in a window's last few frames and
// leave that window between the two levels.
int bursts(const SoundCapture &capture, std::size_t from, std::size_t to)
{
    const std::size_t window = SoundCapture::kSampleRate / 500;
    int count = 0;
    int quietWindows = 10; // the capture was quiet before `from`
    bool runAfterQuiet = false, counted = false;
    for (std::size_t at = from; at + window <= to; at += window) {
        const float peak = capture.peak(at, at + window);
        if (peak <= kQuiet) {
            ++quietWindows;
            continue;
        }
        if (quietWindows > 0) {
            runAfterQuiet = quietWindows >= 10;
            counted = false;
            quietWindows = 0;
        }
        if (peak > kLoud && runAfterQuiet && !counted) {
            ++count;
            counted = true;
        }
    }
    return count;
}

// The Basics pane as the window lays it out (below the 52-point tab header, 439 wide), built here.
struct BasicsReplica
{
    BasicsReplica()
    {
        pane.resize(439, 500 - 52);
        pane.show();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
        QCoreApplication::processEvents();
    }
    QPoint inWindow(QWidget *widget, QPoint local)
    {
        pane.verticalScrollBar()->setValue(0);
        return widget->mapTo(pane.widget(), local) + QPoint(281, 52);
    }

    TempDefaults temp;
    Settings settings {temp.defaults()};
    LaunchAtLogin login {QStringLiteral("/usr/bin/zinnet")};
    VirtualScheduler scheduler;
    AppModel model {settings, login, scheduler};
    SettingsContext context {model};
    ControlsPane pane {context};
};

class CardClicks : public ::testing::Test
{
protected:
    void SetUp() override { ASSERT_TRUE(capture.error().isEmpty()) << capture.error().toStdString(); }

    // Starts the program with `settings` and opens its settings window; the point of Arena's second card
    // (Blitz) on the screen.
    QPoint open(const QVariantMap &settings)
    {
        zinnet.writeSettings(settings);
        EXPECT_TRUE(zinnet.start() && zinnet.waitForLog(QStringLiteral("Zinnet started")));
        EXPECT_EQ(zinnet.runSecondCopy(), 0);
        const QList<quint64> windows = DesktopTools::waitForWindows(kTitle, 1);
        EXPECT_EQ(windows.size(), 1);
        if (windows.isEmpty())
            return {};
        const QRect frame = DesktopTools::geometry(windows[0]);
        QThread::msleep(400); // the first paint
        ProfileCard *blitz = replica.pane.soundPicker()->card(SoundChoice::builtin(SoundProfile::ID::Blitz));
        return frame.topLeft() + replica.inWindow(blitz, QPoint(40, 30));
    }

    // Holds the left button down at `at` for 0.3 s; the sounds that started after the down and after the up.
    std::pair<int, int> click(QPoint at)
    {
        xdotool(
            {QStringLiteral("mousemove"), QStringLiteral("--sync"), QString::number(at.x()), QString::number(at.y())});
        capture.waitForQuiet(SoundCapture::kSampleRate / 10, kQuiet, 5.0);
        const std::size_t down = capture.frames();
        xdotool({QStringLiteral("mousedown"), QStringLiteral("1")});
        EXPECT_TRUE(capture.waitForSound(down, kLoud, 3.0).has_value()) << "a press at the down";
        QThread::msleep(300);
        capture.waitForQuiet(SoundCapture::kSampleRate / 20, kQuiet, 5.0);
        const std::size_t up = capture.frames();
        xdotool({QStringLiteral("mouseup"), QStringLiteral("1")});
        EXPECT_TRUE(capture.waitForSound(up, kLoud, 3.0).has_value()) << "a release at the up";
        capture.waitForQuiet(SoundCapture::kSampleRate / 5, kQuiet, 5.0);
        const std::size_t end = capture.frames();
        return {bursts(capture, down, up), bursts(capture, up, end)};
    }

    QString storedProfile()
    {
        QVariant stored;
        for (int i = 0; i < 20 && stored.toString() != QLatin1String("blitz"); ++i, QThread::msleep(100))
            stored = zinnet.storedSetting(QStringLiteral("profile"));
        return stored.toString();
    }

    SoundCapture capture {QStringLiteral("zinnet_null.monitor")};
    ZinnetProcess zinnet;
    BasicsReplica replica;
};

} // namespace

TEST_F(CardClicks, ListeningOnePressAndOneRelease)
{
    // No hover sample, no hold tone, no double-click flourish: only the click itself.
    const QPoint blitz = open({{QStringLiteral("hoverPreview"), false}, {QStringLiteral("momentHold"), false},
        {QStringLiteral("momentDouble"), false}});
    const auto [atDown, atUp] = click(blitz);
    EXPECT_EQ(atDown, 1) << "the press sounds once: the card's claim and the desktop's press are one";
    EXPECT_EQ(atUp, 1);
    EXPECT_EQ(storedProfile(), QStringLiteral("blitz"));
    EXPECT_EQ(zinnet.stop(), 0);
}

TEST_F(CardClicks, SwitchedOffTheCardSoundsPressAtDownAndReleaseAtUp)
{
    const QPoint blitz = open({{QStringLiteral("enabled"), false}, {QStringLiteral("hoverPreview"), false}});
    const auto [atDown, atUp] = click(blitz);
    EXPECT_EQ(atDown, 1);
    EXPECT_EQ(atUp, 1);
    EXPECT_EQ(storedProfile(), QStringLiteral("blitz"));
    EXPECT_EQ(zinnet.stop(), 0);
}

namespace {

// A short decaying tone written by ffmpeg, the kind of file a user imports.
bool writeClick(const QString &path)
{
    QProcess p;
    p.start(QStringLiteral("ffmpeg"),
        {QStringLiteral("-v"), QStringLiteral("error"), QStringLiteral("-y"), QStringLiteral("-f"),
            QStringLiteral("lavfi"), QStringLiteral("-i"),
            QStringLiteral("aevalsrc='0.9*sin(2*PI*900*t)*exp(-t*40)':s=48000:d=0.2"), path});
    return p.waitForFinished(30000) && p.exitCode() == 0;
}

} // namespace

TEST(SoundPickerLook, LightDarkHoverCustomAndReduceMotion)
{
    TempDefaults temp;
    Settings settings {temp.defaults()};
    LaunchAtLogin login {QStringLiteral("/usr/bin/zinnet")};
    VirtualScheduler scheduler;
    AnimatedValue::setScheduler(&scheduler);
    AppModel model {settings, login, scheduler};
    QTemporaryDir files;
    CustomSounds custom {files.filePath(QStringLiteral("CustomSounds"))};
    ASSERT_TRUE(writeClick(files.filePath(QStringLiteral("My snap.wav"))));
    custom.importFile(files.filePath(QStringLiteral("My snap.wav")), CustomSounds::Slot::Press);
    ASSERT_TRUE(custom.hasPress());
    HoverPreviewer previewer {scheduler};
    SettingsContext context {model};
    context.customSounds = &custom;
    context.hoverPreviewer = &previewer;
    AppModel::Waveforms waveforms;
    for (const SoundProfile &p : SoundProfile::all()) {
        std::vector<float> bars;
        for (int i = 0; i < 22; ++i)
            bars.push_back(float(0.15 + 0.85 * std::exp(-0.18 * std::abs(i - 4))));
        waveforms[p.id] = bars;
    }
    model.setWaveforms(waveforms);
    settings.setSound(SoundChoice::builtin(SoundProfile::ID::Carbon));

    for (const ColorScheme scheme : {ColorScheme::Light, ColorScheme::Dark}) {
        SCOPED_TRACE(schemeName(scheme));
        Appearance::shared().overrideColorScheme(scheme);
        Appearance::shared().overrideReduceMotion(false);
        Backdrop window;
        auto *picker = new SoundPicker(context);
        picker->setFixedWidth(391);
        window.layout()->addWidget(picker);
        // Room for three rows of cards, so that a family change never resizes the window under the grab.
        window.setFixedSize(451, 420);
        window.layout()->setAlignment(picker, Qt::AlignTop);
        window.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
        scheduler.advance(1);

        // Blitz hovered (the edge tints), Carbon selected.
        ProfileCard *blitz = picker->card(SoundChoice::builtin(SoundProfile::ID::Blitz));
        QEnterEvent enter(QPointF(10, 10), QPointF(10, 10), blitz->mapToGlobal(QPointF(10, 10)));
        QCoreApplication::sendEvent(blitz, &enter);
        scheduler.advance(1);
        QImage image = screenshot(window);
        saveArtefact(image, QStringLiteral("sound-picker-%1.png").arg(QLatin1String(schemeName(scheme))));

        // The two columns: equal widths within a pixel, 10 apart, spanning the picker.
        const std::vector<ProfileCard *> cards = picker->cards();
        ASSERT_GE(cards.size(), 2u);
        const QRect a(cards[0]->mapTo(&window, QPoint(0, 0)), cards[0]->size());
        const QRect b(cards[1]->mapTo(&window, QPoint(0, 0)), cards[1]->size());
        EXPECT_LE(std::abs(a.width() - b.width()), 1);
        EXPECT_EQ(b.left() - a.right() - 1, 10);
        EXPECT_EQ(a.width() + b.width() + 10, 391);
        // In the pixels: along the middle of the first row, the gap shows the window's background and the
        // cards their fill up to their edges.
        const QColor background = Theme::paneBackground().resolve(scheme);
        const int y = a.center().y();
        for (int x = a.right() + 2; x < b.left() - 1; ++x)
            EXPECT_TRUE(sameColor(image.pixelColor(x, y), background, 3)) << "gap at x " << x;
        EXPECT_FALSE(sameColor(image.pixelColor(a.left() + 3, y), background, 1)) << "the card from its left edge";
        EXPECT_FALSE(sameColor(image.pixelColor(b.right() - 3, y), background, 1)) << "to the right one's right edge";

        // The Custom family, its chip chosen.
        QTest::mouseClick(picker->switcher()->chips().last(), Qt::LeftButton);
        scheduler.advance(1);
        saveArtefact(
            screenshot(window), QStringLiteral("sound-picker-custom-%1.png").arg(QLatin1String(schemeName(scheme))));
    }

    // Reduce Motion, halfway through a family change: a fade with the grid in its place.
    Appearance::shared().overrideColorScheme(ColorScheme::Light);
    Appearance::shared().overrideReduceMotion(true);
    {
        Backdrop window;
        auto *picker = new SoundPicker(context);
        picker->setFixedWidth(391);
        window.layout()->addWidget(picker);
        // Room for three rows of cards, so that a family change never resizes the window under the grab.
        window.setFixedSize(451, 420);
        window.layout()->setAlignment(picker, Qt::AlignTop);
        window.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
        picker->select(QStringLiteral("toybox"));
        scheduler.advance(0.07);
        EXPECT_EQ(picker->grid()->y(), 0);
        saveArtefact(screenshot(window), QStringLiteral("sound-picker-reduce-motion-midway.png"));
        scheduler.advance(1);
    }
    Appearance::shared().overrideColorScheme(std::nullopt);
    Appearance::shared().overrideReduceMotion(std::nullopt);
    AnimatedValue::setScheduler(nullptr);
}

namespace {

// The Basics pane in a window of its own on the test desktop, on the pane's background and at its size in the
// settings window, its animations in virtual time. It shows Arena, the first family, so the last chips lie
// past the row's trailing edge.
struct ChipsOnTheDesktop
{
    ChipsOnTheDesktop()
    {
        AnimatedValue::setScheduler(&scheduler);
        window.layout()->setContentsMargins(0, 0, 0, 0);
        window.layout()->addWidget(pane);
        window.resize(439, 500 - 52);
        window.show();
    }
    ~ChipsOnTheDesktop() { AnimatedValue::setScheduler(nullptr); }

    FamilySwitcher *switcher() const { return pane->soundPicker()->switcher(); }
    // Whether a chip shows whole, clear of the fading edge (or as far as the row goes at its end).
    bool inView(const FamilyChip *chip) const
    {
        const QRect r = chip->geometry();
        const bool atEnd = switcher()->scrollOffset() >= switcher()->maxScrollOffset();
        return r.left() >= 0 && r.right() < switcher()->width() - (atEnd ? 0 : FamilySwitcher::kFadeWidth);
    }

    TempDefaults temp;
    Settings settings {temp.defaults()};
    LaunchAtLogin login {QStringLiteral("/usr/bin/zinnet")};
    VirtualScheduler scheduler;
    AppModel model {settings, login, scheduler};
    SettingsContext context {model};
    Backdrop window;
    ControlsPane *pane = new ControlsPane(context);
};

void pointAt(QPoint at)
{
    // (--sync waits until the pointer has moved, so it is moved only where it is not.)
    if (QCursor::pos() != at)
        xdotool(
            {QStringLiteral("mousemove"), QStringLiteral("--sync"), QString::number(at.x()), QString::number(at.y())});
}

// One notch of a mouse wheel where the pointer is, as the X server sends it: button 5 down, 4 up.
void wheelNotch(bool down)
{
    xdotool({QStringLiteral("click"), down ? QStringLiteral("5") : QStringLiteral("4")});
}

} // namespace

// Real wheel notches over the family chips move the row sideways while it can move that way, the pane
// holding still, until the last chip shows; then they go on to scroll the pane. The row at its last chip is
// kept as a picture, light and dark.
TEST(FamilyChips, TheWheelScrollsTheChipsToTheLastThenThePane)
{
    for (const ColorScheme scheme : {ColorScheme::Light, ColorScheme::Dark}) {
        SCOPED_TRACE(schemeName(scheme));
        Appearance::shared().overrideColorScheme(scheme);
        ChipsOnTheDesktop desk;
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&desk.window));
        FamilySwitcher *switcher = desk.switcher();
        QScrollBar *bar = desk.pane->verticalScrollBar();
        ASSERT_EQ(switcher->scrollOffset(), 0);
        ASSERT_FALSE(desk.inView(switcher->chips().last())) << "Spooky starts out of sight";
        ASSERT_EQ(bar->value(), 0);
        pointAt(switcher->mapToGlobal(QPoint(switcher->width() / 2, switcher->height() / 2)));

        for (int notches = 0; switcher->scrollOffset() < switcher->maxScrollOffset(); ++notches) {
            ASSERT_LT(notches, 10) << "the row reaches its end";
            const double before = switcher->scrollOffset();
            wheelNotch(true);
            ASSERT_TRUE(QTest::qWaitFor([&] { return switcher->scrollOffset() != before || bar->value() != 0; }));
            EXPECT_GT(switcher->scrollOffset(), before);
            EXPECT_EQ(bar->value(), 0) << "the pane holds still while the row moves";
        }
        EXPECT_TRUE(desk.inView(switcher->chips().last()));
        const QRect shown(QPoint(0, 0), switcher->mapTo(&desk.window, switcher->rect().bottomRight()) + QPoint(24, 30));
        saveArtefact(screenshot(desk.window).copy(shown),
            QStringLiteral("family-chips-at-the-end-%1.png").arg(QLatin1String(schemeName(scheme))));

        // A notch up moves the row back, and the pane still holds; down again, the row is at its end, and the
        // next notch goes on to the pane.
        wheelNotch(false);
        ASSERT_TRUE(QTest::qWaitFor([&] { return switcher->scrollOffset() < switcher->maxScrollOffset(); }));
        wheelNotch(true);
        ASSERT_TRUE(QTest::qWaitFor([&] { return switcher->scrollOffset() == switcher->maxScrollOffset(); }));
        EXPECT_EQ(bar->value(), 0);
        wheelNotch(true);
        ASSERT_TRUE(QTest::qWaitFor([&] { return bar->value() > 0; }));
        EXPECT_EQ(switcher->scrollOffset(), switcher->maxScrollOffset());
    }
    Appearance::shared().overrideColorScheme(std::nullopt);
}

// Tab and Shift+Tab from the keyboard walk the chips; each chip that takes the focus is scrolled into view,
// clear of the fading edge, and one already in view leaves the row where it is.
TEST(FamilyChips, AChipTakingTheKeyboardFocusIsScrolledIntoView)
{
    ChipsOnTheDesktop desk;
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&desk.window));
    FamilySwitcher *switcher = desk.switcher();
    const QList<FamilyChip *> chips = switcher->chips();
    ASSERT_EQ(chips.size(), 8);
    desk.window.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&desk.window));
    chips.first()->setFocus(Qt::TabFocusReason);
    ASSERT_TRUE(chips.first()->hasFocus());

    const auto walk = [&](int from, int to, const QString &key) {
        for (int i = from; i != to;) {
            i += to > from ? 1 : -1;
            SCOPED_TRACE(chips[i]->text().toStdString());
            const bool wasInView = desk.inView(chips[i]);
            const double before = switcher->scrollOffset();
            DesktopTools::key(desk.window.winId(), key);
            ASSERT_TRUE(QTest::qWaitFor([&] { return chips[i]->hasFocus(); }));
            desk.scheduler.advance(1);
            EXPECT_TRUE(desk.inView(chips[i]));
            if (wasInView) {
                EXPECT_EQ(switcher->scrollOffset(), before);
            }
        }
    };
    walk(0, 7, QStringLiteral("Tab"));
    EXPECT_EQ(switcher->scrollOffset(), switcher->maxScrollOffset()) << "Spooky, last, brings the row to its end";
    walk(7, 0, QStringLiteral("shift+Tab"));
    EXPECT_EQ(switcher->scrollOffset(), 0) << "Arena, first, brings it back to its start";
}
