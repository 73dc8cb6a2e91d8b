// The Customize tab of the real program on the test desktop, opened by a second copy with the clicks switched
// off: a click on the "Quiet" card writes its look to the settings file and one preview click reaches the
// sink; letting go of the Tone slider sounds one more. The strip (one card active, another hovered) and the
// sound section are kept as light and dark artefacts. Where a control is comes from the same pane built in
// this process, with the same fonts.
#include "app/AppModel.h"
#include "app/LaunchAtLogin.h"
#include "app/Preset.h"
#include "app/Settings.h"
#include "input/ClickShortcutStore.h"
#include "platform/Scheduler.h"
#include "settings-ui/CustomizePane.h"
#include "settings-ui/LabeledSlider.h"
#include "settings-ui/PresetCard.h"
#include "settings-ui/PresetStrip.h"
#include "settings-ui/SegmentedControl.h"
#include "settings-ui/SettingsContext.h"
#include "settings-ui/SoundSection.h"
#include "settings-ui/ThemeSlider.h"
#include "support/DesktopTools.h"
#include "support/SoundCapture.h"
#include "support/TempDefaults.h"
#include "support/ZinnetProcess.h"
#include "ScreenshotSupport.h"

#include <QThread>

#include <gtest/gtest.h>

namespace {

// The window's pane starts at (281, 52) and is 439 wide.
constexpr QPoint kPaneOrigin(281, 52);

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
        context.shortcutStore = &store;
        pane.resize(439, 500 - 52);
        pane.show();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
        QCoreApplication::processEvents();
    }
    QPoint inWindow(QWidget *widget, QPoint local) { return widget->mapTo(pane.widget(), local) + kPaneOrigin; }
    QRect inWindow(QWidget *widget) { return QRect(inWindow(widget, QPoint(0, 0)), widget->size()); }

    TempDefaults temp;
    Settings settings {temp.defaults()};
    LaunchAtLogin login {QStringLiteral("/usr/bin/zinnet")};
    VirtualScheduler scheduler;
    AppModel model {settings, login, scheduler};
    ClickShortcutStore store {temp.defaults()};
    SettingsContext context {model};
    CustomizePane pane {context};
};

struct OpenWindow
{
    ZinnetProcess zinnet;
    QRect frame;

    QPoint global(QPoint inWindow) const { return frame.topLeft() + inWindow; }
    QImage shot() const { return DesktopTools::grabScreen().copy(frame).convertToFormat(QImage::Format_RGB32); }
};

// Starts the program switched off in `scheme`, opens its settings window through a second copy and chooses
// the Customize tab.
bool openCustomize(OpenWindow &w, const char *scheme)
{
    w.zinnet.environment().insert(QStringLiteral("ZINNET_COLOR_SCHEME"), QString::fromLatin1(scheme));
    w.zinnet.writeSettings({{QStringLiteral("enabled"), false}});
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
    EXPECT_NEAR(w.zinnet.storedSetting(QStringLiteral("rippleOpacity")).toDouble(), look.opacity, 0.005);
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
