// The on-screen indicators offscreen, in virtual time: where the on/off capsule and the click-shortcut
// capsule go (bottom centre of the screen under the pointer; beside the pointer within the visible area),
// their sizes, texts, symbols and tints, the confirmation messages of every action, how long they stay,
// their fades, and that a newer show outlives an older fade. Also the panel itself: click-through, never
// focused, made once, and shaped without fades when no compositing manager runs. What the real program
// shows on the desktop is checked from outside in HudProgramTest.
#include "app/GestureHUD.h"
#include "app/ToggleHUD.h"
#include "base/Scheduler.h"
#include "model/Runtime.h"
#include "model/Settings.h"
#include "motion/Animator.h"
#include "motion/FrameTimer.h"
#include "platform/FloatingPanel.h"
#include "support/TempDefaults.h"
#include "theme/Icons.h"
#include "theme/Theme.h"

#include <QFontMetricsF>
#include <QImage>

#include <gtest/gtest.h>

#include <cmath>
#include <memory>

namespace {

using RecorderState = GestureHUD::RecorderState;

// A 1920 × 1080 screen with a 40-point panel at the bottom, and a second one to its right, higher up.
const QList<Screens::Area> kScreens {
    {QRectF(0, 0, 1920, 1080), QRectF(0, 0, 1920, 1040)},
    {QRectF(1920, -200, 1280, 1024), QRectF(1920, -172, 1280, 996)},
};

// Holds virtual time and frames for a HUD under test: nothing moves unless a test calls advance,
// so every opacity and timeout check depends only on the seconds passed in. The stage must not be
// copied or moved once install has run, because the hooks it sets capture this.
struct Stage
{
    VirtualScheduler scheduler;
    ManualFrameTimer timer;
    // Built from the scheduler's clock and the timer, so it relies on those two members being
    // declared, and therefore constructed, before it.
    Animator animator {scheduler.clock(), timer};
    QPointF pointer {400, 300};

    // Points the HUD's pointer and screen hooks at this stage, so a test moves the HUD's pointer
    // by assigning `pointer` and always gets the two screens of kScreens.
    void install(std::function<QPointF()> &pointerSource, std::function<QList<Screens::Area>()> &screens)
    {
        pointerSource = [this] { return pointer; };
        screens = [] { return kScreens; };
    }
    // Moves virtual time and paints a frame at the new time.
    void advance(double seconds)
    {
        // The clock moves first and the frame is painted after, so the painted frame shows the
        // state at the new time; swapping the two would paint one step late.
        scheduler.advance(seconds);
        timer.step();
    }
};

struct ToggleStage : Stage
{
    // Constructed after the base Stage, so the scheduler and animator it is given already exist.
    ToggleHUD hud {scheduler, animator};
    // The hooks are set in the constructor body because the HUD must exist before its members can
    // be assigned.
    ToggleStage() { install(hud.pointer, hud.screens); }
};

struct GestureStage : Stage
{
    GestureHUD hud {scheduler, animator};
    int ticks = 0;
    GestureStage()
    {
        install(hud.pointer, hud.screens);
        // Swaps the sound for a counter, so tests can check that each show plays exactly one tick
        // without any audio.
        hud.playTick = [this] { ++ticks; };
    }
};

// Pixels of the panel's picture near `color` (each channel within 40), over the capsule at full opacity.
int pixelsNear(HudPanel &hud, const QColor &color)
{
    const QImage image = hud.panel()->grab().toImage();
    int count = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x) {
            const QColor c = image.pixelColor(x, y);
            // Each channel must differ by less than 40 and alpha must be above 150; for example
            // (60, 60, 60) counts as near (28, 28, 30), since every difference is at most 32, but
            // a half-faded pixel does not.
            count += std::abs(c.red() - color.red()) < 40 && std::abs(c.green() - color.green()) < 40
                    && std::abs(c.blue() - color.blue()) < 40 && c.alpha() > 150
                ? 1
                : 0;
        }
    return count;
}

// Colours are compared as resolved for the dark scheme, because the capsules are drawn on dark
// material.
QColor dark(const DynamicColor &color)
{
    return color.resolve(ColorScheme::Dark);
}

} // namespace

TEST(ToggleHUD, SitsAtTheBottomCentreOfTheScreenUnderThePointer)
{
    struct Case
    {
        const char *name;
        QPointF pointer;
        QPointF origin;
    };
    // The capsule is 190 wide and 48 high, so x is the centre of the visible area minus 95 and y
    // is the visible bottom minus 90 minus 48; on the second screen the centre is 1920 + 640 =
    // 2560 and the bottom is -172 + 996 = 824. A pointer at (500, -100) is on no screen, so the
    // primary screen is used.
    const Case cases[] = {
        {"on the primary screen, above its panel", {400, 300}, {960 - 95, 1040 - 90 - 48}},
        {"on the second screen", {2500, 100}, {2560 - 95, 824 - 90 - 48}},
        {"in the gap above the primary screen: the main screen", {500, -100}, {960 - 95, 1040 - 90 - 48}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(ToggleHUD::origin(c.pointer, kScreens), c.origin);
    }
    // An empty screen list gives no origin at all, rather than a guessed position.
    EXPECT_FALSE(ToggleHUD::origin({400, 300}, {}).has_value()) << "no screen: the place is left as it was";

    ToggleStage stage;
    stage.pointer = {2500, 100};
    // The panel is placed on the screen the pointer is on, which here is the second screen.
    stage.hud.show(true);
    FloatingPanel *panel = stage.hud.panel().panel();
    ASSERT_NE(panel, nullptr);
    EXPECT_EQ(panel->geometry(), QRect(2560 - 95, 824 - 90 - 48, 190, 48));
    EXPECT_EQ(panel->windowTitle(), QStringLiteral("Zinnet on/off indicator"));
}

TEST(ToggleHUD, SaysOnOrOffWithItsSpeakerInTheStatesTint)
{
    ToggleStage stage;
    const HudPanel::Look on = ToggleHUD::look(true);
    EXPECT_EQ(on.text, QStringLiteral("Zinnet On"));
    EXPECT_EQ(on.symbol, QStringLiteral("speaker.wave.2.fill"));
    EXPECT_EQ(on.symbolColor, dark(Theme::accent()));
    const HudPanel::Look off = ToggleHUD::look(false);
    EXPECT_EQ(off.text, QStringLiteral("Zinnet Off"));
    EXPECT_EQ(off.symbol, QStringLiteral("speaker.slash.fill"));
    EXPECT_EQ(off.symbolColor, dark(Theme::text(Theme::TextRole::Secondary)));
    // Both symbol names must exist in the icon set, otherwise the capsule would be drawn without a
    // speaker.
    EXPECT_TRUE(Icons::exists(on.symbol) && Icons::exists(off.symbol));

    // Drawn: the accent only in the "on" capsule, the text in light letters on the dark material.
    stage.hud.show(true);
    stage.advance(0.05);
    HudPanel &hud = stage.hud.panel();
    EXPECT_EQ(hud.panel()->size(), QSize(190, 48));
    EXPECT_GT(pixelsNear(hud, dark(Theme::accent())), 30);
    EXPECT_GT(pixelsNear(hud, QColor(220, 220, 220)), 30) << "the text";
    // More than half of the 190 × 48 pixels must carry the material's tone.
    EXPECT_GT(pixelsNear(hud, QColor(28, 28, 30)), 190 * 48 / 2) << "the material";
    stage.hud.show(false);
    stage.advance(0.05);
    EXPECT_EQ(pixelsNear(hud, dark(Theme::accent())), 0);
    EXPECT_EQ(hud.look(), off);
}

// Times are counted from the last show: it holds for 1.1 s, then fades for 0.25 s. The second show
// at 0.5 s replaces the first show's hide, which would otherwise have come at 1.35 s.
TEST(ToggleHUD, StaysOneAndAQuarterSecondsAfterTheLastToggle)
{
    ToggleStage stage;
    HudPanel &hud = stage.hud.panel();
    stage.hud.show(false);
    FloatingPanel *panel = hud.panel();
    EXPECT_TRUE(hud.isShown());
    EXPECT_DOUBLE_EQ(hud.opacity(), 1) << "no fade in";

    // A second toggle 0.5 s later changes the same capsule in place.
    stage.advance(0.5);
    stage.hud.show(true);
    EXPECT_EQ(hud.panel(), panel);
    EXPECT_EQ(hud.look().text, QStringLiteral("Zinnet On"));
    stage.advance(1.09);
    EXPECT_DOUBLE_EQ(hud.opacity(), 1) << "the first toggle's hide was cancelled";
    // This is 1.225 s after the last toggle, 0.125 s into the 0.25 s fade, so opacity is about one
    // half.
    stage.advance(0.135); // halfway through the fade
    EXPECT_TRUE(hud.isShown());
    EXPECT_NEAR(hud.opacity(), 0.5, 0.1);
    stage.advance(0.12);
    EXPECT_TRUE(hud.isShown()) << "1.345 s after the last toggle";
    stage.advance(0.01);
    EXPECT_FALSE(hud.isShown()) << "gone 1.35 s after the last toggle";
}

TEST(ToggleHUD, AToggleDuringTheFadeComesBackAtFullOpacityAndStays)
{
    ToggleStage stage;
    HudPanel &hud = stage.hud.panel();
    stage.hud.show(true);
    // That is 0.1 s into the fade.
    stage.advance(1.2); // fading
    ASSERT_LT(hud.opacity(), 1);
    stage.hud.show(false);
    EXPECT_DOUBLE_EQ(hud.opacity(), 1) << "at once";
    // Now at 1.4 s, past the old fade's end at 1.35 s; the panel stays up only if the new show
    // cancelled that fade.
    stage.advance(0.2); // the old fade's end: it must not order the panel out
    EXPECT_TRUE(hud.isShown());
    EXPECT_DOUBLE_EQ(hud.opacity(), 1);
    // 1.34 s after the second show the panel is still up, and at 1.36 s it is gone.
    stage.advance(1.14);
    EXPECT_TRUE(hud.isShown());
    stage.advance(0.02);
    EXPECT_FALSE(hud.isShown());
}

TEST(HudPanel, IsClickThroughAndNeverFocused)
{
    ToggleStage stage;
    stage.hud.show(true);
    FloatingPanel *panel = stage.hud.panel().panel();
    ASSERT_NE(panel, nullptr);
    const Qt::WindowFlags flags = panel->windowFlags();
    EXPECT_TRUE(flags.testFlag(Qt::WindowTransparentForInput));
    EXPECT_TRUE(flags.testFlag(Qt::WindowDoesNotAcceptFocus));
    EXPECT_TRUE(flags.testFlag(Qt::WindowStaysOnTopHint));
    // Masking the flags isolates the window type, which must be a tool window and not merely carry
    // the Tool bit.
    EXPECT_EQ(flags & Qt::WindowType_Mask, Qt::Tool);
    EXPECT_FALSE(panel->canBecomeKey());
    EXPECT_FALSE(panel->isActiveWindow());
    EXPECT_TRUE(panel->testAttribute(Qt::WA_TranslucentBackground));
}

TEST(HudPanel, WithoutCompositingIsShapedAndDoesNotFade)
{
    GestureStage stage;
    HudPanel &hud = stage.hud.panel();
    bool composited = false;
    // The compositing check is a hook, so the test decides whether a compositing manager is
    // present.
    hud.composited = [&composited] { return composited; };
    stage.hud.show({QStringLiteral("trash.fill"), QStringLiteral("Recording discarded"), Qt::gray});
    ASSERT_TRUE(hud.isShaped());
    EXPECT_FALSE(hud.panel()->testAttribute(Qt::WA_TranslucentBackground));
    EXPECT_DOUBLE_EQ(hud.opacity(), 1) << "no fade in";
    EXPECT_GT(pixelsNear(hud, QColor(28, 28, 30)), 100) << "the material's opaque tone, not black";
    // At 1.3 s the 1.2 s hold is over, yet opacity is still 1 because a shaped panel does not
    // fade; it is removed at 1.45 s, when the fade would have ended.
    stage.advance(1.3);
    EXPECT_DOUBLE_EQ(hud.opacity(), 1) << "no fade out";
    EXPECT_TRUE(hud.isShown());
    stage.advance(0.2);
    EXPECT_FALSE(hud.isShown()) << "ordered out when the fade would have ended";

    // The next show reads the hook again and switches to a translucent, unshaped panel on the same
    // HudPanel.
    composited = true; // a compositing manager came: a translucent panel from now on
    stage.hud.show({QStringLiteral("trash.fill"), QStringLiteral("Recording discarded"), Qt::gray});
    EXPECT_FALSE(hud.isShaped());
    EXPECT_TRUE(hud.panel()->testAttribute(Qt::WA_TranslucentBackground));
}

TEST(GestureHUD, ConfirmsEachActionWithTheStateItLeft)
{
    const QColor red = QColor::fromRgbF(1.0f, 0.27f, 0.23f);
    const QColor gray = dark(Theme::system(Theme::SystemColor::Gray));
    const QColor accent = dark(Theme::accent());
    using Message = GestureHUD::Message;
    const Message recording {QStringLiteral("record.circle.fill"), QStringLiteral("Recording"), red};
    const Message stopped {QStringLiteral("stop.circle.fill"), QStringLiteral("Recording stopped"), red};
    const Message discarded {QStringLiteral("trash.fill"), QStringLiteral("Recording discarded"), gray};
    const Message on {QStringLiteral("speaker.wave.2.fill"), QStringLiteral("Zinnet On"), accent};
    const Message off {QStringLiteral("speaker.slash.fill"), QStringLiteral("Zinnet Off"), gray};

    // Without live settings (and without a recorder).
    ASSERT_EQ(Runtime::settings(), nullptr);
    EXPECT_EQ(GestureHUD::confirmation(ClickShortcutAction::ToggleRecording, std::nullopt), recording);
    EXPECT_EQ(GestureHUD::confirmation(ClickShortcutAction::ToggleZinnet, std::nullopt), on);
    EXPECT_EQ(
        GestureHUD::confirmation(ClickShortcutAction::NextSound, std::nullopt).text, QStringLiteral("Next sound"));

    struct RecorderCase
    {
        std::optional<RecorderState> state;
        Message message;
    };
    // Only Idle leads to "Recording stopped"; every other state, and having no recorder state at
    // all, leads to "Recording". Discarding always shows the same message, whatever the state.
    const RecorderCase recorderCases[] = {
        {RecorderState::Idle, stopped},
        {RecorderState::Preparing, recording},
        {RecorderState::Ready, recording},
        {RecorderState::Starting, recording},
        {RecorderState::Recording, recording},
        {RecorderState::Stopping, recording},
        {std::nullopt, recording},
    };
    for (const RecorderCase &c : recorderCases) {
        // A missing state is traced as -1.
        SCOPED_TRACE(c.state ? int(*c.state) : -1);
        EXPECT_EQ(GestureHUD::confirmation(ClickShortcutAction::ToggleRecording, c.state), c.message);
        EXPECT_EQ(GestureHUD::confirmation(ClickShortcutAction::DiscardRecording, c.state), discarded);
    }

    // From here on the expected messages follow this Settings object's switch and sound, even
    // though no state is passed to confirmation.
    TempDefaults file;
    Settings settings(file.defaults());
    settings.setEnabled(false);
    EXPECT_EQ(GestureHUD::confirmation(ClickShortcutAction::ToggleZinnet, std::nullopt), off);
    settings.setEnabled(true);
    EXPECT_EQ(GestureHUD::confirmation(ClickShortcutAction::ToggleZinnet, std::nullopt), on);
    settings.setSound(SoundChoice::builtin(SoundProfile::ID::Blitz));
    EXPECT_EQ(GestureHUD::confirmation(ClickShortcutAction::NextSound, std::nullopt),
        (Message {QStringLiteral("speaker.wave.2.fill"), QStringLiteral("Blitz"), accent}));
    settings.setSound(SoundChoice::custom());
    // A custom sound is named "Custom" rather than by its file.
    EXPECT_EQ(GestureHUD::confirmation(ClickShortcutAction::NextSound, std::nullopt).text, QStringLiteral("Custom"));
}

TEST(GestureHUD, SitsBelowRightOfThePointerInsideTheVisibleArea)
{
    const QSizeF size(120, 30);
    struct Case
    {
        const char *name;
        QPointF mouse;
        QPointF origin;
    };
    // The capsule goes 18 right and 14 below the pointer, and is kept 4 inside the visible area.
    // When it would cross the bottom, it moves to 18 + 30 above the pointer: for a pointer at y
    // 1000, 1000 + 14 + 30 = 1044 is past 1040 - 4, so y becomes 952. At y 992 its bottom lands
    // exactly on 1036, which still fits.
    const Case cases[] = {
        {"in the open", {400, 300}, {418, 314}},
        {"at the right edge: pulled left to stay 4 inside", {1900, 300}, {1920 - 120 - 4, 314}},
        {"above the bottom panel: above the pointer", {400, 1000}, {418, 1000 - 18 - 30}},
        {"just fitting above the panel", {400, 1040 - 4 - 30 - 14}, {418, 1040 - 4 - 30}},
        {"at the second screen's right edge and bottom", {3190, 820}, {3200 - 120 - 4, 820 - 18 - 30}},
        {"outside every screen: as it comes", {500, -100}, {518, -86}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(GestureHUD::origin(c.mouse, size, kScreens), c.origin);
    }
    // A screen whose visible area starts right of the pointer's reach (a panel on its left side).
    const QList<Screens::Area> leftPanel {{QRectF(0, 0, 1920, 1080), QRectF(100, 0, 1820, 1080)}};
    // 10 + 18 = 28 is left of the visible area's edge at 100, so the capsule is pushed to 100 + 4.
    EXPECT_EQ(GestureHUD::origin({10, 300}, size, leftPanel), QPointF(104, 314));
}

TEST(GestureHUD, CapsuleFitsItsWordsThirtyPointsHigh)
{
    GestureStage stage;
    stage.pointer = {400, 300};
    const GestureHUD::Message message {
        QStringLiteral("speaker.wave.2.fill"), QStringLiteral("Blitz"), dark(Theme::accent())};
    stage.hud.show(message);
    HudPanel &hud = stage.hud.panel();
    EXPECT_EQ(stage.ticks, 1) << "a tick with every show";
    const qreal text = QFontMetricsF(Theme::font(12, QFont::DemiBold)).horizontalAdvance(message.text);
    // The width is the padding, the icon side, a 7 gap, the text's advance and the padding again,
    // rounded up. The panel sits at the pointer offset by (18, 14).
    const int width = int(std::ceil(12 + Icons::sideForFontSize(12) + 7 + text + 12));
    EXPECT_EQ(hud.panel()->geometry(), QRect(418, 314, width, 30));
    EXPECT_EQ(hud.panel()->windowTitle(), QStringLiteral("Zinnet shortcut indicator"));
    EXPECT_EQ(hud.look().textColor, QColor(Qt::white));
    EXPECT_EQ(hud.look().rimColor, QColor(255, 255, 255, 36));
    // 0.2 s is past the fade-in, so the pixels below are counted at full opacity.
    stage.advance(0.2);
    EXPECT_GT(pixelsNear(hud, dark(Theme::accent())), 20) << "the symbol in its tint";
    EXPECT_GT(pixelsNear(hud, QColor(Qt::white)), 20) << "the words";

    // A longer text makes a wider capsule.
    stage.hud.show({message.symbol, QStringLiteral("Recording discarded"), message.tint});
    EXPECT_GT(hud.panel()->width(), width + 40);
    EXPECT_EQ(hud.panel()->height(), 30);
}

TEST(GestureHUD, FadesInStaysAndFadesOutAfterTheLastShow)
{
    GestureStage stage;
    HudPanel &hud = stage.hud.panel();
    stage.hud.show({QStringLiteral("trash.fill"), QStringLiteral("Recording discarded"), Qt::gray});
    // The fade-in takes 0.12 s, so the capsule is about half opaque at 0.06 s and fully opaque at
    // 0.12 s.
    EXPECT_NEAR(hud.opacity(), 0, 1e-9) << "fades in from transparent";
    stage.advance(0.06);
    EXPECT_NEAR(hud.opacity(), 0.5, 0.1);
    stage.advance(0.06);
    EXPECT_DOUBLE_EQ(hud.opacity(), 1);

    // A second shortcut 0.5 s after the first shows its message; the capsule stays 1.2 s after it.
    stage.advance(0.38);
    stage.hud.show({QStringLiteral("speaker.slash.fill"), QStringLiteral("Zinnet Off"), Qt::gray});
    EXPECT_EQ(stage.ticks, 2);
    EXPECT_EQ(hud.look().text, QStringLiteral("Zinnet Off"));
    // 1.19 s after the second show, still inside the 1.2 s hold; the fade then ends at 1.45 s.
    stage.advance(1.19);
    EXPECT_DOUBLE_EQ(hud.opacity(), 1);
    stage.advance(0.135);
    EXPECT_NEAR(hud.opacity(), 0.5, 0.1) << "fading out";
    stage.advance(0.12);
    EXPECT_TRUE(hud.isShown());
    stage.advance(0.01);
    EXPECT_FALSE(hud.isShown()) << "gone 1.45 s after the last show";
}

TEST(GestureHUD, AShowDuringTheFadeKeepsThePanelUp)
{
    GestureStage stage;
    HudPanel &hud = stage.hud.panel();
    const GestureHUD::Message message {QStringLiteral("trash.fill"), QStringLiteral("Recording discarded"), Qt::gray};
    stage.hud.show(message);
    FloatingPanel *panel = hud.panel();
    stage.advance(1.3); // fading out
    // Each show raises the generation by one; the test checks this, and the expectations after it
    // rely on the old fade's end leaving the newer show alone.
    const int generation = hud.generation();
    stage.hud.show(message);
    EXPECT_EQ(hud.generation(), generation + 1);
    EXPECT_EQ(hud.panel(), panel) << "made once";
    // Now at 1.5 s, past the first show's end at 1.45 s. The 0.2 s since the second show is longer
    // than the 0.12 s fade-in, so opacity is back to 1.
    stage.advance(0.2); // past the old fade's end
    EXPECT_TRUE(hud.isShown());
    EXPECT_DOUBLE_EQ(hud.opacity(), 1) << "faded back in";
    // The panel is still up 1.44 s after the second show, and gone by 1.46 s.
    stage.advance(1.24);
    EXPECT_TRUE(hud.isShown());
    stage.advance(0.02);
    EXPECT_FALSE(hud.isShown());
}

TEST(GestureHUD, ConfirmReadsTheRecorderWhenOneIsThere)
{
    GestureStage stage;
    // With no recorderState hook set, confirm passes no state, which gives "Recording".
    stage.hud.confirm(ClickShortcutAction::ToggleRecording);
    EXPECT_EQ(stage.hud.panel().look().text, QStringLiteral("Recording")) << "no recorder yet";
    // Once the hook reports Idle, confirm reads it and shows the stopped message with its own
    // symbol.
    stage.hud.recorderState = [] { return std::optional<RecorderState>(RecorderState::Idle); };
    stage.hud.confirm(ClickShortcutAction::ToggleRecording);
    EXPECT_EQ(stage.hud.panel().look().text, QStringLiteral("Recording stopped"));
    EXPECT_EQ(stage.hud.panel().look().symbol, QStringLiteral("stop.circle.fill"));
}
