// The Customize tab of the real program on the test desktop, opened by a second copy with the clicks switched
// off: a click on the "Quiet" card writes its look to the settings file and one preview click reaches the
// sink; letting go of the Tone slider sounds one more; further down, a scroll-sound chip writes its sound and
// sounds its ticks, and "Play a long press" sounds the press, the hold tone and the release; listening, resting
// on a chip sounds its sample once the rest is over, once per visit.
// The strip (one card active, another hovered) and the sound section are kept as light and dark artefacts,
// and so are the scroll, moments and ripple sections, on and off, built here. Where a control is comes from
// the same pane built in this process, with the same fonts.
#include "base/Clock.h"
#include "base/Scheduler.h"
#include "feedback/CustomSounds.h"
#include "input/ClickShortcutStore.h"
#include "model/AppModel.h"
#include "model/LaunchAtLogin.h"
#include "model/Preset.h"
#include "model/Settings.h"
#include "settings-ui/CustomizePane.h"
#include "settings-ui/LabeledSlider.h"
#include "settings-ui/MomentsSection.h"
#include "settings-ui/PresetCard.h"
#include "settings-ui/PresetStrip.h"
#include "settings-ui/RippleSection.h"
#include "settings-ui/ScrollSection.h"
#include "settings-ui/ScrollStyleChip.h"
#include "settings-ui/SettingsContext.h"
#include "settings-ui/SoundSection.h"
#include "support/DesktopTools.h"
#include "support/SoundCapture.h"
#include "support/TempDefaults.h"
#include "support/ZinnetProcess.h"
#include "theme/AnimatedValue.h"
#include "theme/PlayButton.h"
#include "theme/SegmentedControl.h"
#include "theme/ThemeSlider.h"
#include "../theme/ScreenshotSupport.h"
#include "../theme/ThemeTestSupport.h"

#include <QScrollBar>
#include <QTemporaryDir>
#include <QThread>
#include <QWheelEvent>

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

namespace {

// The window's pane starts at (281, 52) and is 439 wide.
constexpr QPoint kPaneOrigin(281, 52);
// Where the pointer turns the wheel over the pane, in window coordinates.
constexpr QPoint kWheelPoint(500, 300);

void xdotool(const QStringList &arguments)
{
    DesktopTools::run(QStringLiteral("xdotool"), arguments);
}

void moveTo(QPoint global)
{
    xdotool({QStringLiteral("mousemove"), QStringLiteral("--sync"), QString::number(global.x()),
        QString::number(global.y())});
}

// The Customize pane as the window lays it out, built here.
struct CustomizeReplica
{
    CustomizeReplica()
    {
        pane.resize(439, 500 - 52);
        pane.show();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
        QCoreApplication::processEvents();
    }
    // A point of `widget` in window coordinates, with the column scrolled as far as the replica is.
    QPoint inWindow(QWidget *widget, QPoint local)
    {
        return widget->mapTo(pane.widget(), local) + kPaneOrigin - QPoint(0, pane.verticalScrollBar()->value());
    }
    QRect inWindow(QWidget *widget) { return QRect(inWindow(widget, QPoint(0, 0)), widget->size()); }

    TempDefaults temp;
    Settings settings {temp.defaults()};
    LaunchAtLogin login {QStringLiteral("/usr/bin/zinnet")};
    VirtualScheduler scheduler;
    AppModel model {settings, login, scheduler};
    ClickShortcutStore store {temp.defaults()};
    QTemporaryDir soundsFolder;
    CustomSounds sounds {soundsFolder.path()};
    // Filled before the pane is made: the sections read the context once, as they are built (a store set later
    // left out the own-sounds group, and every point below it was off by that group's height).
    SettingsContext context = [this] {
        SettingsContext c {model};
        c.shortcutStore = &store;
        c.customSounds = &sounds;
        return c;
    }();
    CustomizePane pane {context};
};

// One notch of the wheel down over the replica's column, as the window gets it from a click of X button 5.
void wheelDown(CustomizePane &pane)
{
    const QPointF inside(100, 100);
    QWheelEvent notch(inside, pane.viewport()->mapToGlobal(inside), QPoint(), QPoint(0, -120), Qt::NoButton,
        Qt::NoModifier, Qt::NoScrollPhase, false);
    QCoreApplication::sendEvent(pane.viewport(), &notch);
}

// Whether `widget` lies wholly inside the window's pane, 12 points clear of its top and bottom.
bool inPane(CustomizeReplica &replica, QWidget *widget)
{
    const QRect r = replica.inWindow(widget);
    return r.top() >= kPaneOrigin.y() + 12 && r.bottom() <= 500 - 12;
}

struct OpenWindow
{
    ZinnetProcess zinnet;
    QRect frame;

    QPoint global(QPoint inWindow) const { return frame.topLeft() + inWindow; }
    QImage shot() const { return DesktopTools::grabScreen().copy(frame).convertToFormat(QImage::Format_RGB32); }
};

// Starts the program in `scheme` with `settings` (switched off unless told otherwise), opens its settings window through a second copy and chooses
// the Customize tab.
bool openCustomize(OpenWindow &w, const char *scheme, const QVariantMap &settings = {{QStringLiteral("enabled"), false}})
{
    w.zinnet.environment().insert(QStringLiteral("ZINNET_COLOR_SCHEME"), QString::fromLatin1(scheme));
    w.zinnet.writeSettings(settings);
    if (!w.zinnet.start() || !w.zinnet.waitForLog(QStringLiteral("Zinnet started")) || w.zinnet.runSecondCopy() != 0)
        return false;
    const QList<quint64> windows = DesktopTools::waitForWindows(QStringLiteral("Zinnet Settings"), 1);
    if (windows.size() != 1)
        return false;
    w.frame = DesktopTools::geometry(windows[0]);
    QThread::msleep(400);
    SegmentedControl header({QStringLiteral("Basics"), QStringLiteral("Customize"), QStringLiteral("Stats")},
        SegmentedControl::Look::Tabs);
    header.resize(439, header.sizeHint().height());
    const QPointF tab = header.segmentRect(1).center();
    moveTo(w.global(QPoint(281 + int(tab.x()), 14 + int(tab.y()))));
    xdotool({QStringLiteral("click"), QStringLiteral("1")});
    QThread::msleep(600); // the pill's slide and the new pane's first paint
    return true;
}

// Scrolls the real window's column and the replica alike, one notch at a time, until every widget of `targets`
// shows in the pane; then waits until the window stops moving. False when they never all show.
bool scrollToShow(OpenWindow &w, CustomizeReplica &replica, std::initializer_list<QWidget *> targets)
{
    const auto allShown = [&] { return std::all_of(targets.begin(), targets.end(), [&](QWidget *t) { return inPane(replica, t); }); };
    int notches = 0;
    while (!allShown() && notches < 60) {
        wheelDown(replica.pane);
        ++notches;
    }
    if (!allShown())
        return false;
    moveTo(w.global(kWheelPoint));
    xdotool({QStringLiteral("click"), QStringLiteral("--repeat"), QString::number(notches), QStringLiteral("--delay"),
        QStringLiteral("40"), QStringLiteral("5")});
    // The column has come to rest once its picture stays the same for half a second. Only the pane is
    // watched: the sidebar's listening dot pulses and its pad answers the wheel.
    const QRect pane(
        w.global(kPaneOrigin), QSize(w.frame.width() - kPaneOrigin.x(), w.frame.height() - kPaneOrigin.y()));
    return !DesktopTools::waitUntilStill(pane, 500, 20000).isNull();
}

// When sounds start in the capture between `from` and `to`, in seconds after `from`: each 2-ms window far
// louder than the one before it, at least `apart` seconds after the previous start (a sound's own ripples
// are not a new one).
std::vector<double> onsets(const SoundCapture &capture, std::size_t from, std::size_t to, double apart)
{
    const std::size_t rate = SoundCapture::kSampleRate;
    const std::size_t window = rate / 500;
    std::vector<double> found;
    for (std::size_t at = from + window; at + window <= to; at += window) {
        const float before = capture.peak(at - window, at);
        const float now = capture.peak(at, at + window);
        const double t = double(at - from) / rate;
        if (now > 0.01f && now > 3 * before && (found.empty() || t - found.back() >= apart))
            found.push_back(t);
    }
    return found;
}

// The loudness of every 5 ms from `from` to `to`, in thousandths, for a failure's message.
std::string envelope(const SoundCapture &capture, std::size_t from, std::size_t to)
{
    std::string out;
    const std::size_t step = SoundCapture::kSampleRate / 200;
    for (std::size_t at = from; at + step <= to; at += step)
        out += std::to_string(int(capture.peak(at, at + step) * 1000)) + ' ';
    return out;
}

std::string listed(const std::vector<double> &times)
{
    std::string out;
    for (const double t : times)
        out += std::to_string(int(std::lround(t * 1000))) + " ms ";
    return out;
}

// Waits for one sound after `from` and then for quiet again; returns whether one came.
bool heardOne(SoundCapture &capture, std::size_t from)
{
    if (!capture.waitForSound(from, 0.01f, 3.0))
        return false;
    capture.waitForQuiet(SoundCapture::kSampleRate / 5, 0.003f, 3.0);
    return true;
}

} // namespace

TEST(CustomizeWindow, QuietCardWritesItsLookAndTheToneSliderPreviews)
{
    SoundCapture capture {QStringLiteral("zinnet_null.monitor")};
    ASSERT_TRUE(capture.error().isEmpty()) << capture.error().toStdString();
    OpenWindow w;
    ASSERT_TRUE(openCustomize(w, "light"));
    CustomizeReplica replica;
    PresetCard *quiet = replica.pane.presetStrip()->card(Preset::Quiet);

    capture.waitForQuiet(SoundCapture::kSampleRate / 5, 0.003f, 3.0);
    std::size_t before = capture.frames();
    moveTo(w.global(replica.inWindow(quiet, quiet->rect().center())));
    xdotool({QStringLiteral("click"), QStringLiteral("1")});
    EXPECT_TRUE(heardOne(capture, before)) << "a preview click of the Quiet sound";

    const PresetLook look = presetLook(Preset::Quiet);
    QVariant diameter;
    for (int i = 0; i < 20 && !diameter.isValid(); ++i, QThread::msleep(100))
        diameter = w.zinnet.storedSetting(QStringLiteral("rippleDiameter"));
    ASSERT_TRUE(diameter.isValid()) << "the card wrote its look";
    EXPECT_NEAR(diameter.toDouble(), look.diameter, 0.5);
    // A setting at its default (opacity 1) is kept as no key at all.
    const QVariant opacity = w.zinnet.storedSetting(QStringLiteral("rippleOpacity"));
    EXPECT_NEAR(opacity.isValid() ? opacity.toDouble() : 1.0, look.opacity, 0.005);
    EXPECT_EQ(w.zinnet.storedSetting(QStringLiteral("releaseSounds")).toBool(), look.releaseSounds);

    // Letting go of the Tone slider, dragged from the middle to the right.
    ThemeSlider *tone = replica.pane.soundSection()->tone()->slider();
    const QPoint from = w.global(replica.inWindow(tone, tone->knobCentre(0).toPoint()));
    const QPoint to = w.global(replica.inWindow(tone, tone->knobCentre(0.5).toPoint()));
    moveTo(from);
    xdotool({QStringLiteral("mousedown"), QStringLiteral("1")});
    for (int step = 1; step <= 4; ++step) {
        xdotool({QStringLiteral("mousemove"), QString::number(from.x() + (to.x() - from.x()) * step / 4),
            QString::number(from.y())});
        QThread::msleep(30);
    }
    capture.waitForQuiet(SoundCapture::kSampleRate / 5, 0.003f, 3.0);
    before = capture.frames();
    xdotool({QStringLiteral("mouseup"), QStringLiteral("1")});
    EXPECT_TRUE(heardOne(capture, before)) << "one more at the let-go";
    QVariant toneValue;
    for (int i = 0; i < 20 && std::abs(toneValue.toDouble()) < 0.1; ++i, QThread::msleep(100))
        toneValue = w.zinnet.storedSetting(QStringLiteral("tone"));
    EXPECT_NEAR(toneValue.toDouble(), 0.5, 0.1);
    EXPECT_EQ(w.zinnet.stop(), 0);
}

TEST(CustomizeWindow, StripAndSoundSectionInBothAppearances)
{
    for (const char *scheme : {"light", "dark"}) {
        SCOPED_TRACE(scheme);
        OpenWindow w;
        ASSERT_TRUE(openCustomize(w, scheme));
        CustomizeReplica replica;
        PresetCard *playful = replica.pane.presetStrip()->card(Preset::Playful);
        moveTo(w.global(replica.inWindow(playful, playful->rect().center())));
        QThread::msleep(400); // the hover edge
        const QImage image = w.shot();
        saveArtefact(image.copy(replica.inWindow(replica.pane.presetStrip()).adjusted(-8, -8, 8, 8)),
            QStringLiteral("customize-presets-%1.png").arg(QLatin1String(scheme)));
        const QRect sound = replica.inWindow(replica.pane.soundSection()).adjusted(-8, -8, 8, 8) & QRect(0, 0, 720, 500);
        saveArtefact(image.copy(sound), QStringLiteral("customize-sound-%1.png").arg(QLatin1String(scheme)));
        EXPECT_EQ(w.zinnet.stop(), 0);
    }
}

TEST(CustomizeWindow, ScrollChipWritesAndTicksAndLongPressSoundsAllThree)
{
    SoundCapture capture {QStringLiteral("zinnet_null.monitor")};
    ASSERT_TRUE(capture.error().isEmpty()) << capture.error().toStdString();
    OpenWindow w;
    ASSERT_TRUE(openCustomize(w, "light"));
    CustomizeReplica replica;
    ScrollStyleChip *detent = replica.pane.scrollSection()->chips()[3];
    ASSERT_EQ(detent->sound().id(), QStringLiteral("detent"));
    PlayButton *longPress = replica.pane.momentsSection()->playHold();
    ASSERT_TRUE(scrollToShow(w, replica, {detent, longPress}));

    const std::size_t rate = SoundCapture::kSampleRate;
    capture.waitForQuiet(rate / 5, 0.003f, 3.0);
    std::size_t before = capture.frames();
    moveTo(w.global(replica.inWindow(detent, detent->rect().center())));
    xdotool({QStringLiteral("click"), QStringLiteral("1")});
    std::optional<SoundCapture::Sound> first = capture.waitForSound(before, 0.01f, 5.0);
    ASSERT_TRUE(first.has_value()) << "the chip's ticks";
    // Three ticks due 0, 0.075 and 0.15 s after the click, a tick lasting about 10 ms. Each has a timer of its
    // own and a busy machine runs each late by its own amount; a stall of the program's main loop past a due
    // time sounds two ticks as one burst. So the desktop shows the ticks arriving as one to three bursts and
    // never more; the schedule itself is checked in virtual time.
    const std::size_t end = first->frame + rate * 7 / 10;
    ASSERT_TRUE(capture.waitForFrames(end, 5.0));
    const std::vector<double> ticks = onsets(capture, first->frame - rate / 100, end, 0.02);
    EXPECT_LE(ticks.size(), 3u) << listed(ticks) << "\n" << envelope(capture, first->frame - rate / 100, end);
    QVariant stored;
    for (int i = 0; i < 30 && stored.toString() != QStringLiteral("detent"); ++i, QThread::msleep(100))
        stored = w.zinnet.storedSetting(QStringLiteral("scrollSound"));
    EXPECT_EQ(stored.toString(), QStringLiteral("detent")) << "the click wrote the scroll sound";

    // "Play a long press": the press now, the hold tone 0.45 s later, the release at 0.8 s.
    capture.waitForQuiet(rate / 5, 0.003f, 3.0);
    before = capture.frames();
    moveTo(w.global(replica.inWindow(longPress, longPress->rect().center())));
    xdotool({QStringLiteral("click"), QStringLiteral("1")});
    first = capture.waitForSound(before, 0.01f, 5.0);
    ASSERT_TRUE(first.has_value()) << "the preview's press";
    ASSERT_TRUE(capture.waitForFrames(first->frame + rate * 3 / 2, 5.0));
    const std::vector<double> sounds = onsets(capture, first->frame - rate / 100, first->frame + rate * 3 / 2, 0.04);
    // Each sound comes from a timer of its own, which a busy machine may run late, never early.
    const auto near = [&](double at) {
        return std::any_of(sounds.begin(), sounds.end(), [&](double t) { return t >= at - 0.02 && t <= at + 0.3; });
    };
    EXPECT_TRUE(near(0.46)) << "hold tone: " << listed(sounds);
    EXPECT_TRUE(near(0.81)) << "release: " << listed(sounds);
    EXPECT_GE(sounds.size(), 3u) << "press, hold tone and release: " << listed(sounds);
    EXPECT_EQ(w.zinnet.stop(), 0);
}

TEST(CustomizeWindow, RestingOnAScrollChipPlaysItsSampleAfterTheRest)
{
    SoundCapture capture {QStringLiteral("zinnet_null.monitor")};
    ASSERT_TRUE(capture.error().isEmpty()) << capture.error().toStdString();
    OpenWindow w;
    // Listening, with hover previews on (the defaults): only the pointer's rest may sound here.
    ASSERT_TRUE(openCustomize(w, "light", {}));
    CustomizeReplica replica;
    ScrollStyleChip *ratchet = replica.pane.scrollSection()->chips()[2];
    ASSERT_EQ(ratchet->sound().id(), QStringLiteral("ratchet"));
    ASSERT_TRUE(scrollToShow(w, replica, {ratchet}));
    ASSERT_FALSE(replica.inWindow(ratchet).contains(kWheelPoint)) << "the wheel's pointer rests elsewhere";
    // The tab's click, the wheel's ticks and any sample where the pointer stood have all played out.
    const std::size_t rate = SoundCapture::kSampleRate;
    ASSERT_TRUE(capture.waitForQuiet(rate / 2, 0.003f, 10.0));

    const std::size_t before = capture.frames();
    const QPoint onChip = w.global(replica.inWindow(ratchet, ratchet->rect().center()));
    moveTo(onChip);
    const double arrived = SystemClock().now();
    const std::optional<SoundCapture::Sound> sample = capture.waitForSound(before, 0.01f, 5.0);
    ASSERT_TRUE(sample.has_value()) << "resting on the chip sounds its sample";
    // The sample waits for 0.15 s of rest; everything after that only adds delay.
    EXPECT_GE(sample->arrival - arrived, 0.14);
    // A nudge within the chip during the same visit plays nothing more.
    ASSERT_TRUE(capture.waitForQuiet(rate / 2, 0.003f, 5.0));
    const std::size_t after = capture.frames();
    moveTo(onChip + QPoint(6, 0));
    EXPECT_FALSE(capture.waitForSound(after, 0.01f, 1.0).has_value()) << "one sample per visit";
    EXPECT_FALSE(w.zinnet.storedSetting(QStringLiteral("scrollSound")).isValid()) << "resting chooses nothing";
    EXPECT_EQ(w.zinnet.stop(), 0);
}

TEST(CustomizeSections, ScrollMomentsAndRippleInBothAppearancesOnAndOff)
{
    TempDefaults temp;
    Settings settings {temp.defaults()};
    LaunchAtLogin login {QStringLiteral("/usr/bin/zinnet")};
    VirtualScheduler scheduler;
    AnimatedValue::setScheduler(&scheduler);
    AppModel model {settings, login, scheduler};
    SettingsContext context {model};
    settings.setScrollSound(ScrollSound::style(ScrollStyle::Bubble));
    settings.setLeftColor(QStringLiteral("#FF4FA3"));
    settings.setDragStyle(DragStyle::Pencil);
    for (const bool on : {true, false}) {
        settings.setRipplesEnabled(on);
        settings.setScrollTicksEnabled(on);
        for (const ColorScheme scheme : {ColorScheme::Light, ColorScheme::Dark}) {
            const QString suffix = QStringLiteral("%1%2").arg(QLatin1String(on ? "" : "off-"), QLatin1String(schemeName(scheme)));
            SCOPED_TRACE(suffix.toStdString());
            struct Shot
            {
                const char *name;
                std::function<QWidget *()> make;
            };
            const Shot shots[] = {
                {"scroll", [&] { return new ScrollSection(context); }},
                {"moments", [&] { return new MomentsSection(context); }},
                {"ripple", [&] { return new RippleSection(settings); }},
            };
            for (const Shot &shot : shots) {
                if (!on && std::string(shot.name) == "moments")
                    continue; // nothing in it rests
                Backdrop window;
                Theme::setColorScheme(&window, scheme);
                QWidget *section = shot.make();
                section->setFixedWidth(391);
                window.layout()->addWidget(section);
                window.move(0, 0);
                window.adjustSize();
                scheduler.advance(1);
                const QImage image = screenshot(window);
                saveArtefact(image, QStringLiteral("customize-%1-%2.png").arg(QLatin1String(shot.name), suffix));
                EXPECT_TRUE(sameColor(image.pixelColor(2, 2), Theme::paneBackground().resolve(scheme)));
            }
        }
    }
    AnimatedValue::setScheduler(nullptr);
}
