// The welcome, input-access and finish pages and the tray pointer, offscreen: the hero icon's loop at frozen
// times and its frames, the input-access page's texts by phase and its switch's loop, the finish page in each
// tray case, the launch row, and where the pointer panel goes.
#include "tour/ExplainRow.h"
#include "tour/FakeSwitch.h"
#include "tour/FinishStep.h"
#include "tour/FrozenTime.h"
#include "tour/HeroIcon.h"
#include "tour/LaunchRow.h"
#include "tour/MenuBarIllustration.h"
#include "tour/OnboardingController.h"
#include "tour/PermissionIllustration.h"
#include "tour/PermissionStep.h"
#include "tour/PointerPanel.h"
#include "tour/PrivacyPill.h"
#include "tour/StepBody.h"
#include "tour/StepTitle.h"
#include "tour/WelcomeStep.h"

#include "TourTestSupport.h"
#include "theme/BrandImages.h"
#include "theme/DotGrid.h"
#include "theme/IconTile.h"
#include "theme/Icons.h"
#include "theme/TextLabel.h"
#include "theme/SwitchToggle.h"

#include <QApplication>
#include <QBackingStore>
#include <QPaintEvent>
#include <QTest>

#include <optional>

using Step = OnboardingModel::Step;
using Ring = HeroIcon::Ring;

namespace {

class TourPagesTest : public TourFixture
{
};

void expectRing(const Ring &ring, double diameter, double lineWidth, double opacity, double tolerance = 1e-3)
{
    EXPECT_NEAR(ring.diameter, diameter, tolerance * std::max(1.0, diameter));
    EXPECT_NEAR(ring.lineWidth, lineWidth, tolerance * 10);
    EXPECT_NEAR(ring.opacity, opacity, tolerance);
}

} // namespace

TEST(HeroIconLoop, RingsAndPressAtFrozenTimes)
{
    std::vector<Ring> rings = HeroIcon::rings(0);
    ASSERT_EQ(rings.size(), 1u) << "no echo at the press";
    expectRing(rings[0], 60, 4.8, 0.95);
    EXPECT_NEAR(rings[0].underWidth(), 6.3, 1e-9);
    EXPECT_NEAR(rings[0].underOpacity(), 0.095, 1e-9);
    EXPECT_DOUBLE_EQ(HeroIcon::pressScale(0), 1);

    // Both opacity formulas meet at p = 0.25.
    EXPECT_NEAR(HeroIcon::rings(0.115 - 1e-9)[0].opacity, 0.9, 1e-6);
    EXPECT_NEAR(HeroIcon::rings(0.115)[0].opacity, 0.9, 1e-6);

    // The held and the spring formula agree at 0.14; the echo starts just after it.
    EXPECT_NEAR(HeroIcon::pressScale(0.14 - 1e-9), 0.94, 1e-6);
    EXPECT_NEAR(HeroIcon::pressScale(0.14), 0.94, 1e-9);
    EXPECT_EQ(HeroIcon::rings(0.14).size(), 1u);
    rings = HeroIcon::rings(0.14 + 1e-6);
    ASSERT_EQ(rings.size(), 2u);
    expectRing(rings[1], 112.5, 1.6, 0.5);

    rings = HeroIcon::rings(0.2);
    ASSERT_EQ(rings.size(), 2u);
    EXPECT_NEAR(rings[0].diameter, 241.1, 0.1);
    EXPECT_NEAR(rings[0].opacity, 0.817, 0.001);
    EXPECT_NEAR(rings[1].diameter, 179.4, 0.1);
    EXPECT_NEAR(rings[1].opacity, 0.118, 0.001);
    EXPECT_NEAR(HeroIcon::pressScale(0.2), 0.9932, 0.0001);
    EXPECT_NEAR(HeroIcon::pressScale(0.26), 1.0111, 0.0001);

    EXPECT_EQ(HeroIcon::rings(0.38).size(), 1u) << "no echo at 0.38";
    for (const double t : {0.46, 0.5, 1.0, 2.39})
        EXPECT_TRUE(HeroIcon::rings(t).empty()) << t;

    const std::vector<Ring> still = HeroIcon::stillRings();
    ASSERT_EQ(still.size(), 2u);
    expectRing(still[0], 155, 1.5, 0.35);
    expectRing(still[1], 215, 1.25, 0.18);
}

TEST(HeroIconLoop, SharesOnePhaseAndRestsBetweenPresses)
{
    EXPECT_NEAR(HeroIcon::loopTime(1'700'000'000.0), std::fmod(1'700'000'000.0, 2.4), 1e-9);
    EXPECT_NEAR(HeroIcon::loopTime(2.4 * 1000 + 0.2), 0.2, 1e-6);
    EXPECT_NEAR(HeroIcon::nextFrameDelay(0.1), 1.0 / 60, 1e-9);
    EXPECT_NEAR(HeroIcon::nextFrameDelay(0.7), 1.7, 1e-9) << "the still part waits for the next press";
    EXPECT_NEAR(HeroIcon::nextFrameDelay(0.1, 0.52), 1.0 / 60 / 0.52, 1e-9) << "fewer frames for a smaller picture";
    EXPECT_NEAR(HeroIcon::nextFrameDelay(0.7, 0.52), 1.7, 1e-9);
}

// The frames of one loop as the hero asks for them, at the welcome page's size and at the what's-new window's,
// checked against the picture itself: it rests once frames stop, and no frame is held back while the picture
// moves by a pixel.
TEST(HeroIconLoop, FramesStopOnlyAtRestAndFollowEveryVisibleMove)
{
    const std::pair<double, std::optional<double>> pictures[] = {{1.0, std::nullopt}, {0.52, 68.0}};
    for (const auto &[scale, fade] : pictures) {
        SCOPED_TRACE(scale);
        const double still = HeroIcon::stillAfter(scale);
        for (double t = still; t < HeroIcon::kLoop; t += 0.001) {
            ASSERT_TRUE(HeroIcon::rings(t).empty()) << t;
            ASSERT_LE(std::abs(1 - HeroIcon::pressScale(t)) * HeroIcon::kIconSide / 2 * scale, 0.05) << t;
        }
        // Where each ring shows and the icon's edge, at loop time t, in pixels of the picture as drawn.
        const auto edge = [scale](double t) { return HeroIcon::kIconSide / 2 * scale * HeroIcon::pressScale(t); };
        const auto radii = [scale](double t) {
            std::vector<double> out;
            for (const Ring &ring : HeroIcon::rings(t))
                out.push_back(ring.diameter / 2 * scale);
            return out;
        };
        const double least = 1.0 / 60 / std::min(scale, 1.0);
        std::vector<double> frames {0};
        while (frames.back() < still) {
            const double t = frames.back();
            const double next = t + HeroIcon::nextFrameDelay(t, scale, fade);
            ASSERT_GE(next - t, least - 1e-9) << t;
            // Until the next frame the picture drawn at t stays within a pixel of what it shows.
            for (double u = t + least; u < next - 1e-9; u += 0.001) {
                ASSERT_LE(std::abs(edge(u) - edge(t)), 0.25 + 1e-9) << t << " to " << u;
                const std::vector<double> shown = radii(t), now = radii(u);
                for (std::size_t i = 0; i < std::min(shown.size(), now.size()); ++i)
                    ASSERT_LE(std::abs(now[i] - shown[i]), 0.5 + 1e-9) << t << " to " << u;
            }
            frames.push_back(next);
        }
        EXPECT_LT(frames.back(), still + least + 1e-9) << "one frame where the picture comes to rest";
        // The small hero's rings fade out at its edge: the tail of a press there takes fewer frames than the
        // pace of its start would.
        if (fade) {
            EXPECT_LT(double(frames.size()), still / least) << "frames at " << ::testing::PrintToString(frames);
        }
    }
}

TEST_F(TourPagesTest, HeroIconsAskForFramesOnlyWhileTheyShowAndMove)
{
    QWidget page;
    page.resize(560, 400);
    auto *first = new HeroIcon(&page);
    auto *second = new HeroIcon(&page);
    first->setGeometry(0, 0, 560, 290);
    EXPECT_FALSE(first->wantsFrames()) << "hidden";
    page.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&page));
    QCoreApplication::processEvents(); // the window's sight is told a turn later
    EXPECT_TRUE(first->wantsFrames());
    EXPECT_NEAR(first->currentTime(), second->currentTime(), 0.005) << "one phase";
    page.hide();
    EXPECT_FALSE(first->wantsFrames());

    FrozenTime::set(&page, 0.2);
    page.show();
    EXPECT_FALSE(first->wantsFrames()) << "frozen";
    EXPECT_DOUBLE_EQ(first->currentTime(), 0.2);
    page.hide();
    FrozenTime::set(&page, std::nullopt);
    Appearance::shared().overrideReduceMotion(true);
    page.show();
    EXPECT_FALSE(first->wantsFrames()) << "Reduce Motion";
    // Reduce Motion changed while it shows: followed at once, both ways.
    Appearance::shared().overrideReduceMotion(false);
    EXPECT_TRUE(first->wantsFrames()) << "Reduce Motion off again";
    Appearance::shared().overrideReduceMotion(true);
    EXPECT_FALSE(first->wantsFrames()) << "Reduce Motion on again";
    Appearance::shared().overrideReduceMotion(false);

    // A minimised window shows nothing: no frames until it comes back.
    ASSERT_TRUE(first->wantsFrames());
    page.showMinimized();
    QCoreApplication::processEvents();
    ASSERT_TRUE(first->isVisible());
    EXPECT_FALSE(first->wantsFrames()) << "minimised";
    page.showNormal();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&page));
    QCoreApplication::processEvents();
    EXPECT_TRUE(first->wantsFrames());
}

// The what's-new window's hero: the same picture at 0.52, faded out from 0.72 of 68 px to 68 px off its centre.
TEST_F(TourPagesTest, TheSmallHeroFadesOutAtItsEdge)
{
    const std::pair<double, double> fades[] = {{0, 1}, {48.96, 1}, {58.48, 0.5}, {68, 0}, {90, 0}};
    for (const auto &[distance, shown] : fades)
        EXPECT_NEAR(HeroIcon::edgeFade(distance, 68), shown, 1e-9) << distance;

    const QIcon before = QApplication::windowIcon();
    QApplication::setWindowIcon(BrandImages::appIcon());
    HeroIcon hero;
    hero.setScale(0.52, 68);
    hero.setFixedSize(200, 136);
    EXPECT_EQ(hero.sizeHint(), QSize(151, 151));
    FrozenTime::set(&hero, 0.2); // both rings show
    QImage image(hero.size(), QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    hero.render(&image, QPoint(), QRegion(), QWidget::RenderFlags());
    EXPECT_EQ(qAlpha(image.pixel(100, 68)), 255) << "the icon in the middle";
    int beyond = 0, within = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x) {
            const double d = std::hypot(x + 0.5 - 100, y + 0.5 - 68);
            if (d > 69)
                beyond += qAlpha(image.pixel(x, y)) > 0;
            else if (d > 35 && d < 48)
                within += qAlpha(image.pixel(x, y)) > 0;
        }
    EXPECT_EQ(beyond, 0) << "nothing beyond the fade";
    EXPECT_GT(within, 100) << "the grid and the rings around the icon";
    QApplication::setWindowIcon(before);
}

namespace {

// A hero that keeps what each of its frames left in the window, with the loop time it was drawn at.
class RecordedHero : public HeroIcon
{
public:
    using HeroIcon::HeroIcon;
    std::vector<std::pair<double, QImage>> frames;

protected:
    void paintEvent(QPaintEvent *event) override
    {
        HeroIcon::paintEvent(event);
        if (!FrozenTime::of(this))
            frames.emplace_back(shownTime(), static_cast<QImage *>(window()->backingStore()->paintDevice())->copy());
    }
};

// The largest difference of a channel between two pictures, in shades.
int shadesApart(const QImage &a, const QImage &b)
{
    const QImage p = a.convertToFormat(QImage::Format_ARGB32_Premultiplied);
    const QImage q = b.convertToFormat(QImage::Format_ARGB32_Premultiplied);
    int most = 0;
    for (int y = 0; y < p.height(); ++y) {
        for (int x = 0; x < p.width(); ++x) {
            const QRgb c = p.pixel(x, y), d = q.pixel(x, y);
            most = std::max({most, std::abs(qRed(c) - qRed(d)), std::abs(qGreen(c) - qGreen(d)),
                std::abs(qBlue(c) - qBlue(d)), std::abs(qAlpha(c) - qAlpha(d))});
        }
    }
    return most;
}

} // namespace

// A frame repaints only the square around the middle that the shown frame and the next one draw into. Every
// frame of a press, as the window holds it, is the whole picture of its time: no ring cut off at the edge of
// what was repainted, no arc of an earlier ring or edge of the pressed icon left behind outside it.
TEST_F(TourPagesTest, FramesRepaintedAroundTheMiddleShowTheWholePicture)
{
    const QIcon before = QApplication::windowIcon();
    QApplication::setWindowIcon(BrandImages::appIcon());
    // The welcome page's hero and the what's-new window's side by side; they share one phase.
    QWidget window;
    window.resize(760, 290);
    auto *large = new RecordedHero(&window);
    large->setGeometry(0, 0, 560, 290);
    auto *small = new RecordedHero(&window);
    small->setScale(0.52, 68);
    small->setGeometry(560, 77, 200, 136);
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    ASSERT_EQ(window.backingStore()->paintDevice()->devType(), int(QInternal::Image));

    ASSERT_TRUE(QTest::qWaitFor([&] { return large->currentTime() < 0.1; }, 3000)) << "a press starts";
    large->frames.clear();
    small->frames.clear();
    ASSERT_TRUE(QTest::qWaitFor([&] { return large->currentTime() > HeroIcon::stillAfter() + 0.05; }, 1000));
    for (RecordedHero *hero : {large, small}) {
        SCOPED_TRACE(hero->scale());
        const auto frames = std::move(hero->frames);
        EXPECT_GE(std::count_if(frames.begin(), frames.end(),
                      [](const auto &f) { return !HeroIcon::rings(f.first).empty(); }),
            3)
            << "the press showed";
        for (const auto &[t, shown] : frames) {
            FrozenTime::set(hero, t);
            EXPECT_LE(shadesApart(shown.copy(hero->geometry()), hero->grab().toImage()), 1) << "at " << t;
        }
        FrozenTime::set(hero, std::nullopt);
    }
    QApplication::setWindowIcon(before);
}

TEST(DotGridLayout, RowsScrollAndColumnsStartAtSeven)
{
    const QList<QPointF> dots = DotGrid::dotCentres(QSizeF(30, 20), 0);
    // Columns 7 and 21 (35 is outside 30); rows -14, 0, 14, 28 (28 < 20 + 14).
    EXPECT_EQ(dots, (QList<QPointF> {{7, -14}, {21, -14}, {7, 0}, {21, 0}, {7, 14}, {21, 14}, {7, 28}, {21, 28}}));
    const QList<QPointF> scrolled = DotGrid::dotCentres(QSizeF(10, 10), 31);
    EXPECT_EQ(scrolled.first(), QPointF(7, 3 - 14)) << "shifted by the offset modulo 14";
    EXPECT_TRUE(DotGrid::dotCentres(QSizeF(7, 20), 0).isEmpty()) << "no column in 7 px";
}

TEST_F(TourPagesTest, WelcomePageStacksItsElementsAroundTheHero)
{
    WelcomeStep page;
    page.resize(560, 368);
    page.show();
    advance(1);
    EXPECT_EQ(page.title()->text(), QStringLiteral("Welcome to Zinnet"));
    EXPECT_EQ(page.pill()->accessibleName(), QStringLiteral("Your clicks never leave your computer."));
    const QRect hero = page.hero()->parentWidget()->geometry();
    EXPECT_EQ(hero.height(), 290);
    EXPECT_EQ(QRectF(hero).center().y(), 30 + 98) << "centred on the 196-high band below 30 px";
    EXPECT_EQ(page.title()->parentWidget()->geometry().top(), 30 + 196 + 8);
    EXPECT_LE(page.body()->parentWidget()->width(), 400);

    // Between presses (no rings) the hero shows its dots and the icon only, and no dot lies outside the
    // band: none behind the title below it or the space above it.
    FrozenTime::set(&page, 1.0);
    const QImage picture = page.hero()->grab().toImage().convertToFormat(QImage::Format_ARGB32);
    const int bandTop = (picture.height() / int(page.hero()->devicePixelRatioF()) - 196) / 2;
    ASSERT_EQ(bandTop, 47);
    const QRgb background = picture.pixel(0, 0); // a corner, far from any dot that shows
    const auto inkRows = [&picture, background](int from, int to) {
        int rows = 0;
        for (int y = from; y < to; ++y)
            for (int x = 0; x < picture.width(); ++x)
                if (picture.pixel(x, y) != background) {
                    ++rows;
                    break;
                }
        return rows;
    };
    const int dpr = int(page.hero()->devicePixelRatioF());
    EXPECT_EQ(inkRows(0, bandTop * dpr), 0) << "above the band";
    EXPECT_EQ(inkRows((bandTop + 196) * dpr, picture.height()), 0) << "below the band";
    EXPECT_GT(inkRows(bandTop * dpr, (bandTop + 30) * dpr), 0) << "the band's own dots show";
}

TEST_F(TourPagesTest, FinishPageFollowsWhetherTheDesktopHasATray)
{
    struct Case
    {
        const char *name;
        bool tray;
        std::optional<QRect> icon;
        const char *title;
        const char *body;
        int top;
        int group;
    };
    const char *foundBody = "Click its icon for quick controls. Open Zinnet again any time to get to all its settings.";
    const Case cases[] = {
        {"tray with a place", true, QRect(1800, 0, 24, 24), "Zinnet lives in your system tray", foundBody, 36, 18},
        {"tray without one", true, std::nullopt, "Zinnet lives in your system tray", foundBody, 36, 18},
        {"no tray", false, std::nullopt, "Your desktop shows no system tray",
            "Zinnet's icon has nowhere to appear. Opening Zinnet again always brings up its settings.", 26, 14},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        OnboardingModel model({Step::TryIt, Step::Finish});
        model.setIconFrame(c.icon);
        FinishStep page(model, *launchAtLogin, [&] { return c.tray; });
        page.resize(560, 368);
        page.show();
        advance(1);
        EXPECT_EQ(page.iconFound(), c.tray);
        EXPECT_EQ(page.illustration()->iconVisible(), c.tray);
        EXPECT_EQ(page.title()->text(), QString::fromUtf8(c.title));
        EXPECT_EQ(page.body()->text(), QString::fromUtf8(c.body));
        EXPECT_EQ(page.topPadding(), c.top);
        EXPECT_EQ(page.groupSpacing(), c.group);
        EXPECT_EQ(page.illustration()->parentWidget()->geometry().top(), c.top);
        EXPECT_EQ(page.illustration()->size(), QSize(440, 56));
    }
    EXPECT_EQ(MenuBarIllustration::others().size(), 4);
    EXPECT_EQ(MenuBarIllustration::crowd().size(), 9);
    EXPECT_EQ(MenuBarIllustration::clock(), QStringLiteral("12:30"));
    // 3 on and 2.5 off at a 1.2-px line, in line widths.
    EXPECT_NEAR(MenuBarIllustration::slotDashes()[0] * 1.2, 3, 1e-9);
    EXPECT_NEAR(MenuBarIllustration::slotDashes()[1] * 1.2, 2.5, 1e-9);
}

TEST_F(TourPagesTest, TheHaloPulsesOnlyWhenThingsMayMove)
{
    for (const bool reduceMotion : {false, true}) {
        Appearance::shared().overrideReduceMotion(reduceMotion);
        MenuBarIllustration drawing(true);
        drawing.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&drawing));
        QCoreApplication::processEvents(); // the window's sight is told a turn later
        EXPECT_EQ(drawing.pulsing(), !reduceMotion) << reduceMotion;
    }
    Appearance::shared().overrideReduceMotion(false);
    // Only while its window can be seen.
    QWidget window;
    auto *shown = new MenuBarIllustration(true, &window);
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    QCoreApplication::processEvents();
    EXPECT_TRUE(shown->pulsing());
    window.showMinimized();
    QCoreApplication::processEvents();
    ASSERT_TRUE(shown->isVisible());
    EXPECT_FALSE(shown->pulsing()) << "minimised";
    window.showNormal();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    QCoreApplication::processEvents();
    EXPECT_TRUE(shown->pulsing());

    // A frame repaints the halo, not the whole bar.
    struct Painted : QObject
    {
        QRect area;
        bool eventFilter(QObject *, QEvent *event) override
        {
            if (event->type() == QEvent::Paint)
                area |= static_cast<QPaintEvent *>(event)->rect();
            return false;
        }
    } painted;
    QTest::qWait(100); // the first whole paint is done
    shown->installEventFilter(&painted);
    QTest::qWait(200);
    ASSERT_FALSE(painted.area.isEmpty()) << "no frames";
    EXPECT_LE(painted.area.width(), 50) << "the halo's 48 px, on whole pixels";
    EXPECT_LE(painted.area.height(), 50);

    QWidget frozen;
    FrozenTime::set(&frozen, 0.2);
    auto *drawing = new MenuBarIllustration(true, &frozen);
    frozen.show();
    EXPECT_FALSE(drawing->pulsing());
    EXPECT_EQ(drawing->pulse(), 0);
}

TEST_F(TourPagesTest, TheLaunchSubtitleFollowsTheSwitchAtOnceAndTheEntryWaitsForDone)
{
    OnboardingModel model({Step::Finish});
    LaunchRow row(model, *launchAtLogin);
    EXPECT_TRUE(row.toggle()->isChecked());
    EXPECT_EQ(row.subtitle(), QStringLiteral("On. Switch it off to start Zinnet yourself."));
    row.toggle()->click();
    EXPECT_FALSE(model.launchAtLogin());
    EXPECT_EQ(row.subtitle(), QStringLiteral("Off. You can turn it on in Settings."));
    model.setLaunchAtLogin(true);
    EXPECT_TRUE(row.toggle()->isChecked()) << "bound both ways";
    EXPECT_FALSE(autostartWritten());
    EXPECT_EQ(row.title(), QStringLiteral("Open Zinnet at login"));
}

TEST(PointerPlacement, CentredUnderOrOverTheIconAndKeptOnItsScreen)
{
    const QList<QRect> screens {QRect(0, 0, 1920, 1080), QRect(1920, 0, 1280, 1024)};
    struct Case
    {
        const char *name;
        QRect icon;
        PointerPanel::Placement expected;
    };
    const Case cases[] = {
        {"top, middle", QRect(900, 0, 24, 24), {QPoint(912 - 100, 26), true}},
        {"top, near the right edge", QRect(1900, 2, 20, 20), {QPoint(1920 - 204, 24), true}},
        {"top, near the left edge", QRect(0, 0, 24, 24), {QPoint(4, 26), true}},
        {"bottom tray: above, mirrored", QRect(1000, 1056, 24, 24), {QPoint(912, 1056 - 76 - 2), false}},
        {"second screen, right edge", QRect(3190, 1000, 10, 24), {QPoint(3200 - 204, 1000 - 78), false}},
        {"on no screen: not held", QRect(5000, 10, 24, 24), {QPoint(4912, 36), true}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        const PointerPanel::Placement got = PointerPanel::place(c.icon, screens);
        EXPECT_EQ(got.origin, c.expected.origin);
        EXPECT_EQ(got.pointsUp, c.expected.pointsUp);
    }
}

TEST(PointerPlacement, TheBobEndsFourPixelsOut)
{
    EXPECT_EQ(PointerPanel::bobAt(0), 0);
    EXPECT_NEAR(PointerPanel::bobAt(0.45), 4, 1e-9);
    EXPECT_NEAR(PointerPanel::bobAt(0.9), 0, 1e-9);
    EXPECT_NEAR(PointerPanel::bobAt(0.225), 2, 1e-6) << "eased in and out";
    EXPECT_EQ(PointerPanel::bobAt(2.25), 4);
    EXPECT_EQ(PointerPanel::bobAt(10), 4);
}

TEST_F(TourPagesTest, ThePointerShowsOnTheFinishPageWhileTheWindowIsActive)
{
    std::optional<QRect> icon = QRect(900, 0, 24, 24);
    int flashes = 0;
    OnboardingController tour(
        OnboardingModel::Mode::ResumeTour, *appModel, coordinator, [&] { return icon; }, [&] { ++flashes; });
    tour.show();
    QWidget *window = tour.window();
    window->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(window));
    scheduler.runDue();
    EXPECT_FALSE(tour.pointerPanel()) << "not on the try-it page";

    tour.model().advance();
    scheduler.runDue();
    ASSERT_TRUE(tour.pointerPanel());
    EXPECT_EQ(tour.pointerPanel()->pos(), QPoint(812, 26));
    EXPECT_EQ(tour.pointerPanel()->size(), QSize(200, 76));
    EXPECT_TRUE(tour.pointerPanel()->ignoresMouseEvents());
    EXPECT_EQ(flashes, 1);
    icon = QRect(1000, 0, 24, 24);
    advance(0.7);
    EXPECT_EQ(tour.pointerPanel()->pos(), QPoint(912, 26)) << "moved by the second look";
    EXPECT_EQ(flashes, 1) << "a move does not flash";

    tour.model().back();
    scheduler.runDue();
    EXPECT_FALSE(tour.pointerPanel()) << "another page drops it";
    tour.model().advance();
    scheduler.runDue();
    EXPECT_TRUE(tour.pointerPanel());
    EXPECT_EQ(flashes, 2) << "a new panel flashes again";

    icon.reset();
    tour.model().setIconFrame(std::nullopt);
    advance(0.7);
    tour.model().back();
    scheduler.runDue();
    tour.model().advance();
    scheduler.runDue();
    EXPECT_FALSE(tour.pointerPanel()) << "no place, no panel";
}

// The title follows the phase; the three rows, their symbols and the picture's sizes stay the same.
TEST_F(TourPagesTest, InputAccessPageTitlesByPhaseAndItsFixedRows)
{
    using Phase = OnboardingModel::PermissionPhase;
    OnboardingModel model({Step::Permission, Step::TryIt});
    PermissionStep page(model);
    page.resize(560, 368);
    page.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&page));
    advance(1);
    const struct
    {
        Phase phase;
        const char *title;
    } titles[] = {
        {Phase::Explain, "Clicks can't be heard in this session"},
        {Phase::Waiting, "Clicks can't be heard in this session"},
        {Phase::NeedsRestart, "Almost there: restart Zinnet"},
        {Phase::Granted, "You're all set"},
        {Phase::Explain, "Clicks can't be heard in this session"},
    };
    const QStringList rowTitles {QStringLiteral("Zinnet listens through X11"),
        QStringLiteral("Zinnet only listens to buttons and scrolling"),
        QStringLiteral("Start an X11 session, then come back")};
    const QStringList symbols {
        QStringLiteral("hand.raised.fill"), QStringLiteral("computermouse.fill"), QStringLiteral("switch.2")};
    for (const auto &c : titles) {
        SCOPED_TRACE(c.title);
        model.setPermissionPhase(c.phase);
        EXPECT_EQ(page.title()->text(), QString::fromUtf8(c.title));
        EXPECT_EQ(page.illustration()->granted(), c.phase == Phase::Granted);
        ASSERT_EQ(page.rows().size(), 3);
        for (int i = 0; i < 3; ++i) {
            EXPECT_EQ(page.rows()[i]->title()->text(), rowTitles[i]);
            EXPECT_EQ(page.rows()[i]->findChild<IconTile *>()->symbol(), symbols[i]);
            EXPECT_TRUE(Icons::exists(symbols[i])) << symbols[i].toStdString();
        }
    }
    EXPECT_EQ(page.rows()[1]->detail()->text(), QStringLiteral("Your clicks never leave your computer."));
    EXPECT_EQ(page.rows()[0]->accessibleDescription(), page.rows()[0]->detail()->text()) << "read as one";

    // The row of the picture sits 46 px down, the title 18 px under it, the rows 20 px under that, 400 wide;
    // nothing is cut at the bottom of the page area.
    const PermissionIllustration *picture = page.illustration();
    const QRect pictureBox(picture->mapTo(&page, QPoint()), picture->size());
    EXPECT_EQ(picture->row().size(), QSizeF(300, 46));
    EXPECT_EQ(pictureBox.top() + int(picture->row().top()), PermissionStep::kTop);
    EXPECT_EQ(picture->fakeSwitch()->size(), QSize(34, 20));
    const QRect titleBox(page.title()->mapTo(&page, QPoint()), page.title()->size());
    EXPECT_EQ(titleBox.top(), pictureBox.top() + int(picture->row().bottom()) + 18);
    const QWidget *firstRow = page.rows()[0];
    EXPECT_EQ(firstRow->mapTo(&page, QPoint()).y(), titleBox.bottom() + 1 + 20);
    EXPECT_EQ(firstRow->width(), 400);
    const QWidget *lastRow = page.rows()[2];
    EXPECT_LE(lastRow->mapTo(&page, QPoint()).y() + lastRow->height(), page.height());
    EXPECT_GE(lastRow->height(), lastRow->heightForWidth(400)) << "the detail wraps and is never cut";
}

// The switch turns on after 0.9 s and off after 1.9 s more, again and again while the picture shows, whether
// granted or not; a new picture starts from off. Reduce Motion keeps it on and still; a frozen time t shows it
// on exactly when t > 0.5.
TEST_F(TourPagesTest, ThePermissionSwitchCyclesWhileShown)
{
    for (const bool granted : {false, true}) {
        SCOPED_TRACE(granted);
        PermissionIllustration picture(granted);
        picture.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&picture));
        EXPECT_EQ(picture.fakeSwitch()->isOn(), false);
        advance(0.89);
        EXPECT_EQ(picture.fakeSwitch()->isOn(), false);
        EXPECT_EQ(picture.fakeSwitch()->position(), 0);
        advance(0.02);
        EXPECT_EQ(picture.fakeSwitch()->isOn(), true);
        advance(0.5);
        EXPECT_NEAR(picture.fakeSwitch()->position(), 1, 0.02) << "slid across";
        advance(1.9 - 0.52 - 0.01);
        EXPECT_EQ(picture.fakeSwitch()->isOn(), true);
        advance(0.02);
        EXPECT_EQ(picture.fakeSwitch()->isOn(), false);
        advance(0.25);
        EXPECT_EQ(picture.fakeSwitch()->position(), 0) << "0.2 s ease-out";
        advance(0.9 - 0.25 + 0.02);
        EXPECT_TRUE(picture.fakeSwitch()->isOn()) << "the second cycle";
        picture.hide();
        EXPECT_FALSE(picture.isCycling()) << "hidden: the loop stops";
    }

    PermissionIllustration again(false);
    again.show();
    advance(0.5);
    EXPECT_EQ(again.fakeSwitch()->isOn(), false);

    Appearance::shared().overrideReduceMotion(true);
    PermissionIllustration still(false);
    still.show();
    EXPECT_EQ(still.fakeSwitch()->isOn(), true);
    EXPECT_EQ(still.fakeSwitch()->position(), 1) << "on at once, no slide";
    EXPECT_FALSE(still.isCycling());
    advance(5);
    EXPECT_EQ(still.fakeSwitch()->isOn(), true);
    still.setGranted(true);
    advance(0.2);
    EXPECT_EQ(still.checkProgress(), 1) << "the check still appears";
    Appearance::shared().overrideReduceMotion(false);

    for (const auto &[t, on] : {std::pair {0.5, false}, std::pair {0.51, true}, std::pair {0.2, false}}) {
        QWidget frame;
        FrozenTime::set(&frame, t);
        auto *frozen = new PermissionIllustration(false, &frame);
        frame.show();
        EXPECT_FALSE(frozen->isCycling());
        advance(3);
        EXPECT_EQ(frozen->fakeSwitch()->isOn(), on);
    }
}
