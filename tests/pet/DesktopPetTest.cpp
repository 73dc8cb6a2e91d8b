// The pet controller offscreen in virtual time: its windows come and go with the settings, sit where the
// placement puts them (the effects window at the pet window's origin plus the offset between the two trees),
// are rebuilt only for a new size, skin or scale; the menus write the settings; a rebuild ends a drag and keeps
// where the tile is; locking, sleeping screens, a switched-away session and hiding for a capture stop the
// pet's life and the frames; it dozes at once when it comes back long after the last click; the badge follows
// the recorder and "Hide in Recordings" takes both windows away while a capture runs.
#include "pet/DesktopPet.h"

#include "base/Scheduler.h"
#include "input/Input.h"
#include "motion/Animator.h"
#include "motion/FrameTimer.h"
#include "pet/NibboRig.h"
#include "pet/PetView.h"
#include "support/TempDefaults.h"

#include <QAction>
#include <QMenu>
#include <QWindow>

#include <deque>

#include <gtest/gtest.h>

namespace {

struct PetFixture : ::testing::Test
{
    TempDefaults temp;
    VirtualScheduler scheduler;
    ManualFrameTimer timer;
    Animator animator {scheduler.clock(), timer};
    std::unique_ptr<DesktopPet> pet;

    void make(bool enabled = true)
    {
        if (enabled)
            temp.writeRaw(QStringLiteral("petEnabled"), true);
        pet = std::make_unique<DesktopPet>(temp.reopen(), scheduler, animator);
        // One 1440 × 900 screen with a 25-pixel panel at the top.
        pet->screens = [] {
            return std::vector<DesktopPet::ScreenArea> {{QRectF(0, 0, 1440, 900), QRectF(0, 25, 1440, 875)}};
        };
        pet->backingScale = [this] { return scale; };
        pet->start();
    }
    // Lets the settings' change reach the controller (one turn later) and a frame pass.
    void settle()
    {
        scheduler.runDue();
        timer.step();
    }
    QRect petFrame() const { return pet->petWindow()->geometry(); }
    QRect fxFrame() const { return pet->effectsWindow()->geometry(); }
    QAction *menuItem(QMenu *menu, const QString &title)
    {
        for (QAction *item : menu->actions()) {
            if (item->text() == title)
                return item;
            if (item->menu())
                if (QAction *inner = menuItem(item->menu(), title))
                    return inner;
        }
        return nullptr;
    }

    double scale = 1;
};

} // namespace

TEST_F(PetFixture, WindowsFollowTheSettings)
{
    make(false);
    EXPECT_EQ(pet->petWindow(), nullptr) << "no pet while it is off";
    EXPECT_FALSE(pet->isWatchingDesktop()) << "a user without the pet pays nothing for it";
    QAction *item = pet->makeMenuItem(nullptr);
    std::unique_ptr<QAction> owner(item);
    EXPECT_EQ(item->text(), QStringLiteral("Nibbo on Desktop"));
    EXPECT_FALSE(item->isChecked());

    item->trigger();
    settle();
    ASSERT_NE(pet->petWindow(), nullptr);
    EXPECT_TRUE(pet->isWatchingDesktop());
    EXPECT_TRUE(item->isChecked());
    EXPECT_TRUE(temp.readRaw(QStringLiteral("petEnabled")).toBool());
    // The default corner of the visible frame: (1440 − 36 − 36, 900 − 36 − 36), the tile centre at
    // (pad + 36, 0.7·pad + 36) in the window.
    EXPECT_EQ(petFrame(), QRect(1320, 784, 96, 96));
    EXPECT_EQ(fxFrame(), QRect(1289, 753, 158, 158));
    EXPECT_EQ(pet->nibboCenter(), QPointF(1368, 828.4));
    EXPECT_EQ(pet->petWindow()->windowTitle(), QStringLiteral("Nibbo"));
    EXPECT_EQ(pet->effectsWindow()->windowTitle(), QStringLiteral("Nibbo"));
    EXPECT_TRUE(pet->effectsWindow()->testAttribute(Qt::WA_TransparentForMouseEvents));

    // Only a new size, skin or scale makes a new rig; the layer changes on the same windows.
    const NibboRig *rig = pet->rig();
    const PetView *window = pet->petWindow();
    pet->settings().setAlwaysOnTop(true);
    settle();
    EXPECT_EQ(pet->rig(), rig);
    EXPECT_EQ(pet->petWindow(), window);
    EXPECT_TRUE(window->windowHandle()->flags() & Qt::WindowStaysOnTopHint);
    pet->settings().setAlwaysOnTop(false);
    settle();
    EXPECT_TRUE(window->windowHandle()->flags() & Qt::WindowStaysOnBottomHint);
    EXPECT_FALSE(window->windowHandle()->flags() & Qt::WindowStaysOnTopHint);

    scale = 2;
    pet->screensChanged();
    // (A new rig may take the freed one's address: its scale tells.)
    EXPECT_EQ(pet->rig()->scale(), 2) << "a new scale rebuilds the pet sharp";
    EXPECT_EQ(petFrame().topLeft(), QPoint(1320, 784)) << "in the same place";

    item->trigger();
    settle();
    EXPECT_EQ(pet->petWindow(), nullptr);
    EXPECT_FALSE(pet->isWatchingDesktop());
    EXPECT_FALSE(item->isChecked());
}

TEST_F(PetFixture, SizesRebuildAroundTheSameCentre)
{
    struct Case
    {
        const char *title;
        const char *stored;
        QRect pet;
        QRect fx;
    };
    // Centres at 500,400: the pet window's origin is the centre less (pad + B/2, 0.7·pad + B/2).
    const Case cases[] = {
        {"Medium", "medium", QRect(445, 349, 110, 110), QRect(408, 312, 185, 185)},
        {"Large", "large", QRect(437, 342, 126, 126), QRect(395, 300, 211, 211)},
        {"Small", "small", QRect(452, 356, 96, 96), QRect(421, 325, 158, 158)},
    };
    temp.writeRaw(QStringLiteral("petCenter"), QStringLiteral("500,400"));
    make();
    EXPECT_EQ(petFrame(), QRect(452, 356, 96, 96));
    for (const Case &c : cases) {
        SCOPED_TRACE(c.title);
        const std::unique_ptr<QMenu> menu = pet->contextMenu();
        menuItem(menu.get(), QString::fromLatin1(c.title))->trigger();
        settle();
        EXPECT_EQ(temp.readRaw(QStringLiteral("petSize")).toString(), QString::fromLatin1(c.stored));
        EXPECT_EQ(petFrame(), c.pet);
        EXPECT_EQ(fxFrame(), c.fx);
        const std::unique_ptr<QMenu> after = pet->contextMenu();
        EXPECT_TRUE(menuItem(after.get(), QString::fromLatin1(c.title))->isChecked());
    }
}

TEST_F(PetFixture, ContextMenuInOrderWritesTheSettings)
{
    make();
    const std::unique_ptr<QMenu> menu = pet->contextMenu();
    QStringList titles;
    for (const QAction *item : menu->actions())
        titles << (item->isSeparator() ? QStringLiteral("-") : item->text());
    EXPECT_EQ(titles, QStringList({"Size", "Always on Top", "Hide in Recordings", "-", "Put Nibbo Away"}));
    QStringList sizes;
    for (const QAction *item : menu->actions().front()->menu()->actions())
        sizes << item->text() + (item->isChecked() ? QStringLiteral(" ✓") : QString());
    EXPECT_EQ(sizes, QStringList({"Small ✓", "Medium", "Large"}));

    menuItem(menu.get(), QStringLiteral("Always on Top"))->trigger();
    menuItem(menu.get(), QStringLiteral("Hide in Recordings"))->trigger();
    EXPECT_TRUE(pet->settings().alwaysOnTop());
    EXPECT_TRUE(pet->settings().hideInRecordings());
    const std::unique_ptr<QMenu> again = pet->contextMenu();
    EXPECT_TRUE(menuItem(again.get(), QStringLiteral("Always on Top"))->isChecked());
    EXPECT_TRUE(menuItem(again.get(), QStringLiteral("Hide in Recordings"))->isChecked());

    menuItem(again.get(), QStringLiteral("Put Nibbo Away"))->trigger();
    settle();
    EXPECT_EQ(pet->petWindow(), nullptr);
    EXPECT_FALSE(temp.readRaw(QStringLiteral("petEnabled")).toBool());
}

TEST_F(PetFixture, DragMovesBothWindowsAndEndsSnappedOntoTheScreen)
{
    make();
    pet->dragStarted();
    EXPECT_EQ(pet->rig()->lift(), 1) << "the cap rises while dragged";
    pet->moveTo(QPointF(1382.4, 455.5));
    EXPECT_EQ(petFrame().topLeft(), QPoint(1382, 456));
    EXPECT_EQ(fxFrame().topLeft(), QPoint(1351, 425));
    pet->dragEnded();
    // Half off the right edge: pulled back inside the visible frame, and that is what is stored.
    EXPECT_EQ(petFrame().topLeft(), QPoint(1356, 456));
    EXPECT_EQ(temp.readRaw(QStringLiteral("petCenter")).toString(), QStringLiteral("1404,500"));
    EXPECT_EQ(pet->rig()->lift(), 0);
    EXPECT_FALSE(pet->isDragging());
}

TEST_F(PetFixture, RebuildDuringADragEndsItAndKeepsThePlace)
{
    make();
    pet->dragStarted();
    pet->moveTo(QPointF(700, 300));
    pet->settings().setSize(PetSettings::Size::Large);
    settle();
    EXPECT_FALSE(pet->isDragging());
    // The large pet around the dragged centre (748, 344.4), to the pixel, and that is what is stored.
    EXPECT_EQ(temp.readRaw(QStringLiteral("petCenter")).toString(), QStringLiteral("748,345"));
    EXPECT_NEAR(pet->nibboCenter()->x(), 748, 0.5);
    EXPECT_NEAR(pet->nibboCenter()->y(), 344.4, 0.5);
    EXPECT_EQ(pet->petWindow()->width(), 126);
    // Hover works again on the new pet.
    pet->hoverChanged(true);
    EXPECT_EQ(pet->rig()->lift(), 1);
}

TEST_F(PetFixture, LifeStopsWhileItCannotBeSeen)
{
    make();
    settle();
    ASSERT_TRUE(pet->isLive());
    EXPECT_TRUE(pet->rig()->loopsOn());
    struct Condition
    {
        const char *name;
        std::function<void(bool)> set;
    };
    const Condition conditions[] = {
        {"locked", [this](bool on) { pet->setScreenLocked(on); }},
        {"session switched away", [this](bool on) { pet->setSessionInactive(on); }},
        {"screens asleep", [this](bool on) { pet->setScreensAsleep(on); }},
    };
    for (const Condition &c : conditions) {
        SCOPED_TRACE(c.name);
        c.set(true);
        EXPECT_FALSE(pet->isLive());
        EXPECT_FALSE(pet->rig()->loopsOn());
        timer.step();
        timer.step();
        EXPECT_FALSE(animator.isRunning()) << "no frames while nothing can be seen";
        c.set(false);
        EXPECT_TRUE(pet->isLive());
        EXPECT_TRUE(pet->rig()->loopsOn());
        EXPECT_FALSE(pet->rig()->dozing());
    }

    // Back more than 120 s after the last click: asleep at once.
    pet->setScreenLocked(true);
    scheduler.advance(121);
    pet->setScreenLocked(false);
    EXPECT_TRUE(pet->isLive());
    EXPECT_TRUE(pet->rig()->dozing());
}

TEST_F(PetFixture, BadgeAndHidingFollowTheRecorder)
{
    make();
    pet->setRecording(true);
    EXPECT_TRUE(pet->rig()->recording());
    pet->settings().setSize(PetSettings::Size::Medium);
    settle();
    EXPECT_TRUE(pet->rig()->recording()) << "a rebuilt pet wears the badge too";
    pet->setRecording(false);
    EXPECT_FALSE(pet->rig()->recording());

    // Without "Hide in Recordings" a capture leaves the pet alone.
    pet->setCaptureRunning(true);
    EXPECT_TRUE(pet->petWindow()->isVisible());
    pet->setCaptureRunning(false);

    pet->settings().setHideInRecordings(true);
    settle();
    const QRect before = petFrame();
    pet->setCaptureRunning(true);
    EXPECT_FALSE(pet->petWindow()->isVisible());
    EXPECT_FALSE(pet->effectsWindow()->isVisible());
    EXPECT_FALSE(pet->isLive()) << "hidden, the pet is not live";
    pet->setCaptureRunning(false);
    EXPECT_TRUE(pet->petWindow()->isVisible());
    EXPECT_TRUE(pet->effectsWindow()->isVisible());
    EXPECT_EQ(petFrame(), before) << "back in place";
    EXPECT_TRUE(pet->isLive());
}

// Reactions and idle life, in virtual time with a fake pointer, fixed random numbers and a sound recorder.
namespace {

struct LifeFixture : PetFixture
{
    std::deque<double> randoms;
    QPointF mouse {0, 0};
    QStringList sounds;
    bool soundAllowed = true;

    void makeLive()
    {
        make(false);
        pet->random = [this] {
            if (randoms.empty())
                return 0.5;
            const double r = randoms.front();
            randoms.pop_front();
            return r;
        };
        pet->pointer = [this] { return mouse; };
        pet->playClick = [this](bool down) {
            sounds << QStringLiteral("%1 %2").arg(down ? "down" : "up").arg(scheduler.now() - start, 0, 'f', 2);
        };
        pet->soundAllowed = [this] { return soundAllowed; };
        pet->settings().setEnabled(true);
        settle();
        start = scheduler.now();
    }
    QPointF centre() const { return *pet->nibboCenter(); }
    void press(Button b = Button::Left, QPointF at = {0, 0}) { pet->input(Input::press(b, at)); }
    void release(Button b = Button::Left) { pet->input(Input::release(b, {0, 0})); }

    double start = 0;
};

} // namespace

TEST_F(LifeFixture, AStreakOfFiveMakesItGiddy)
{
    makeLive();
    for (int i = 0; i < 4; ++i) {
        press();
        EXPECT_EQ(pet->rig()->faceState(), NibboFace::Squeeze);
        release();
        scheduler.advance(0.4);
    }
    press();
    EXPECT_EQ(pet->rig()->faceState(), NibboFace::Star) << "giddy on the fifth";
    EXPECT_EQ(pet->streak(), 0);
    EXPECT_DOUBLE_EQ(pet->excitedUntil(), scheduler.now() + 1.5);
    release();
    scheduler.advance(0.3);
    press();
    EXPECT_EQ(pet->rig()->faceState(), NibboFace::Star) << "a press during the spin only presses the cap";
    EXPECT_DOUBLE_EQ(pet->rig()->pressed(), 0.55);
    release();
    scheduler.advance(0.1);
    EXPECT_EQ(pet->rig()->faceState(), NibboFace::Star) << "no face restore during the spin";
    scheduler.advance(1.2);
    EXPECT_EQ(pet->rig()->faceState(), NibboFace::Open);
    EXPECT_EQ(pet->excitedUntil(), 0);

    // The next streak of five spins again.
    scheduler.advance(1);
    for (int i = 0; i < 5; ++i) {
        press();
        release();
        scheduler.advance(0.3);
    }
    EXPECT_EQ(pet->rig()->faceState(), NibboFace::Star);
}

TEST_F(LifeFixture, ButtonsAndReleases)
{
    makeLive();
    press(Button::Right);
    EXPECT_TRUE(pet->rig()->winking());
    EXPECT_EQ(pet->rig()->faceState(), NibboFace::Open);
    release(Button::Right);
    scheduler.advance(1);
    press(Button::Other);
    EXPECT_EQ(pet->rig()->faceState(), NibboFace::Squeeze);
    release(Button::Other);
    EXPECT_EQ(pet->rig()->pressed(), 0);
    scheduler.advance(0.08);
    EXPECT_EQ(pet->rig()->faceState(), NibboFace::Squeeze);
    scheduler.advance(0.02);
    EXPECT_EQ(pet->rig()->faceState(), NibboFace::Open) << "the face reopens 0.09 s after the release";
    pet->input(Input::scrollNotch({0, 0}));
    EXPECT_EQ(pet->rig()->faceState(), NibboFace::Open) << "a scroll notch does nothing";

    // Not live: a press only wakes a dozing pet, a release does nothing.
    pet->rig()->setDozing(true);
    pet->setScreenLocked(true);
    const int streak = pet->streak();
    press();
    EXPECT_FALSE(pet->rig()->dozing());
    EXPECT_EQ(pet->rig()->lids(), NibboLids::Happy);
    EXPECT_EQ(pet->rig()->pressed(), 0);
    EXPECT_EQ(pet->streak(), streak);
    pet->rig()->press(0.55);
    release();
    EXPECT_EQ(pet->rig()->pressed(), 0.55);
}

TEST_F(LifeFixture, FollowsThePointerNearby)
{
    makeLive();
    const QPointF c = centre();
    press(Button::Left, c + QPointF(300, 0));
    EXPECT_FALSE(pet->isFollowing()) << "300 px is out of a small pet's reach (288)";
    release();
    mouse = c;
    press(Button::Left, c + QPointF(200, 0));
    EXPECT_TRUE(pet->isFollowing());
    release();
    // Still pointer: stops on the 61st still tick.
    scheduler.advance(0.05 * 60);
    EXPECT_TRUE(pet->isFollowing());
    scheduler.advance(0.05);
    EXPECT_FALSE(pet->isFollowing());

    // Moving out of reach: stops on the 21st far tick.
    press(Button::Left, c);
    release();
    for (int i = 1; i <= 21; ++i) {
        EXPECT_TRUE(pet->isFollowing()) << i;
        mouse = c + QPointF(400 + i, 0);
        scheduler.advance(0.05);
    }
    EXPECT_FALSE(pet->isFollowing());

    // Never with motion or rich effects off.
    for (const bool motion : {false, true}) {
        pet->rig()->setMotion(motion);
        pet->rig()->setRich(!motion);
        press(Button::Left, c);
        release();
        EXPECT_FALSE(pet->isFollowing());
    }
}

TEST_F(LifeFixture, IdlesDozesAndWakes)
{
    makeLive();
    // Glance (r < 0.14), twinkle (< 0.32), blink with a second blink (second draw < 0.22).
    randoms = {0.0 /* first delay: 2.2 s */};
    pet->hoverChanged(false);
    EXPECT_TRUE(pet->isLive());
    // More than 120 s after the last click, not hovered: the next tick dozes and no further tick comes.
    scheduler.advance(125);
    EXPECT_TRUE(pet->rig()->dozing());
    const std::size_t pending = scheduler.pendingCount();
    scheduler.advance(30);
    EXPECT_TRUE(pet->rig()->dozing());
    EXPECT_LE(scheduler.pendingCount(), pending);

    // A press anywhere wakes it: happy lids, open 1.2 s later, then a blink, and ticks again.
    press(Button::Left, {5, 5});
    EXPECT_FALSE(pet->rig()->dozing());
    EXPECT_EQ(pet->rig()->lids(), NibboLids::Happy);
    release();
    scheduler.advance(1.19);
    EXPECT_EQ(pet->rig()->lids(), NibboLids::Happy);
    scheduler.advance(0.02);
    EXPECT_EQ(pet->rig()->lids(), NibboLids::Open);

    // Woken by hovering, the happy lids stay while the pointer rests on it.
    pet->rig()->setDozing(true);
    pet->hoverChanged(true);
    EXPECT_FALSE(pet->rig()->dozing());
    scheduler.advance(2);
    EXPECT_EQ(pet->rig()->lids(), NibboLids::Happy);
    pet->hoverChanged(false);
    EXPECT_EQ(pet->rig()->lids(), NibboLids::Open);
}

TEST_F(LifeFixture, IdleTicksChooseByChanceMotionAndPowerSaving)
{
    struct Case
    {
        bool motion;
        bool rich;
        double r; // the tick's draw
        double second; // the draw for a second blink
        bool glance;
        bool twinkle;
        int blinks;
    };
    const Case cases[] = {
        {true, true, 0.10, 0.9, true, false, 0},
        {true, true, 0.20, 0.9, false, true, 0},
        {true, true, 0.50, 0.10, false, false, 2},
        {true, true, 0.50, 0.22, false, false, 1},
        // Reduce Motion: the glance becomes a twinkle, which moves nothing; blinks stay.
        {false, true, 0.10, 0.9, false, false, 0},
        {false, true, 0.50, 0.9, false, false, 1},
        // Power saving: only blinks.
        {true, false, 0.10, 0.9, false, false, 1},
        {true, false, 0.20, 0.10, false, false, 2},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(testing::Message() << "motion " << c.motion << " rich " << c.rich << " r " << c.r);
        temp.writeRaw(QStringLiteral("petEnabled"), false); // the pet comes on in makeLive, with our draws
        makeLive(); // the first tick comes 4 s later (a draw of 0.5)
        NibboRig &rig = *pet->rig();
        rig.setMotion(c.motion);
        rig.setRich(c.rich);
        randoms = {c.r, c.second};
        scheduler.advance(3.99);
        EXPECT_EQ(rig.eyes()[0].animation(QStringLiteral("blink")), nullptr);
        scheduler.advance(0.02);
        EXPECT_EQ(rig.face().animation(QStringLiteral("look")) != nullptr, c.glance);
        EXPECT_EQ(rig.sparks()[0].animation(QStringLiteral("twinkle")) != nullptr, c.twinkle);
        EXPECT_EQ(rig.eyes()[0].animation(QStringLiteral("blink")) != nullptr, c.blinks > 0);
        // A blink is over in 0.18 s; a second one follows 0.24 s after the first.
        scheduler.advance(0.2);
        timer.step();
        EXPECT_EQ(rig.eyes()[0].animation(QStringLiteral("blink")), nullptr);
        scheduler.advance(0.04);
        EXPECT_EQ(rig.eyes()[0].animation(QStringLiteral("blink")) != nullptr, c.blinks > 1);
    }
}

TEST_F(LifeFixture, DoubleClickPlaysTheUsersSound)
{
    makeLive();
    pet->doubleClicked();
    EXPECT_EQ(pet->rig()->faceState(), NibboFace::Squeeze);
    EXPECT_EQ(pet->rig()->pressed(), 1);
    EXPECT_EQ(pet->rig()->ringCount(), 1u);
    scheduler.advance(0.14);
    EXPECT_EQ(pet->rig()->ringCount(), 2u);
    EXPECT_EQ(pet->rig()->pressed(), 0);
    scheduler.advance(0.2);
    EXPECT_EQ(sounds, QStringList({"down 0.14", "up 0.21"}));
    EXPECT_EQ(pet->rig()->faceState(), NibboFace::Open);

    sounds.clear();
    soundAllowed = false; // master switch off, or a call quieting sounds
    pet->doubleClicked();
    scheduler.advance(1);
    EXPECT_TRUE(sounds.isEmpty());
    EXPECT_EQ(pet->rig()->faceState(), NibboFace::Open) << "the whole animation all the same";
}
