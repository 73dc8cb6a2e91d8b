// Ripples on a real X server. On the test desktop (with its compositing manager): a click made with
// xdotool still reaches the window under the overlay, and a screenshot of the root window shows the ring
// in the left colour at the click point; with ripples off no overlay window exists in the window tree.
// On a private X server without a compositing manager, the same ring shows as a ring on the white desktop,
// not as a black square. Screenshots go to $ZINNET_TEST_ARTIFACTS.
#include "feedback/RippleOverlay.h"
#include "support/BuildTree.h"

#include "base/Scheduler.h"
#include "feedback/RippleUnit.h"
#include "motion/Animator.h"
#include "motion/OverlayWindow.h"
#include "support/DesktopTools.h"
#include "support/PrivateDisplay.h"

#include <QDir>
#include <QGuiApplication>
#include <QImage>
#include <QMouseEvent>
#include <QProcess>
#include <QScreen>
#include <QTest>
#include <QWidget>

#include <gtest/gtest.h>

#include <cmath>

namespace {

// A plain white window that counts the presses it receives.
class ClickTarget : public QWidget
{
public:
    ClickTarget()
    {
        setWindowFlags(Qt::Window | Qt::FramelessWindowHint);
        setAutoFillBackground(true);
        QPalette p = palette();
        p.setColor(QPalette::Window, Qt::white);
        setPalette(p);
        setGeometry(200, 150, 600, 400);
    }
    int presses = 0;

protected:
    void mousePressEvent(QMouseEvent *) override { ++presses; }
};

QString artifactPath(const QString &name)
{
    QString dir = qEnvironmentVariable("ZINNET_TEST_ARTIFACTS");
    if (dir.isEmpty())
        dir = QDir::tempPath();
    QDir().mkpath(dir);
    return dir + QLatin1Char('/') + name;
}

int overlayWindowsInTree()
{
    // Mapped or not: a panel must not exist at all while ripples are off.
    return DesktopTools::run(QStringLiteral("xwininfo"), {QStringLiteral("-root"), QStringLiteral("-tree")})
        .count(QStringLiteral("\"Zinnet ripples\""));
}

// The colour `colour` laid over white at `alpha`.
QColor overWhite(QColor colour, double alpha)
{
    const auto mix = [alpha](int c) { return int(std::lround(alpha * c + (1 - alpha) * 255)); };
    return QColor(mix(colour.red()), mix(colour.green()), mix(colour.blue()));
}

bool near(QColor a, QColor b, int tolerance)
{
    return std::abs(a.red() - b.red()) <= tolerance && std::abs(a.green() - b.green()) <= tolerance
        && std::abs(a.blue() - b.blue()) <= tolerance;
}

} // namespace

TEST(RippleDesktop, ClickPassesThroughAndTheRingShowsInTheLeftColour)
{
    ClickTarget target;
    target.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&target, 5000));

    VirtualScheduler scheduler;
    ManualFrameTimer timer;
    Animator animator(scheduler.clock(), timer);
    RippleOverlay overlay(scheduler, animator);
    overlay.setEnabled(true);
    ASSERT_EQ(overlay.panelCount(), 1u);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(overlay.panel(0), 5000));
    EXPECT_FALSE(overlay.panel(0)->isShaped()); // xcompmgr runs on the test desktop

    const QPoint click(500, 350);
    DesktopTools::run(QStringLiteral("xdotool"),
        {QStringLiteral("mousemove"), QString::number(click.x()), QString::number(click.y()), QStringLiteral("click"),
            QStringLiteral("1")});
    EXPECT_TRUE(QTest::qWaitFor([&target] { return target.presses > 0; }, 5000)) << "the click did not go through";

    const double pressed = scheduler.now();
    overlay.press(click, Button::Left);
    scheduler.advance(0.23);
    timer.step();
    const RippleUnit &unit = *overlay.renderer().activeUnits().front();
    // Where the ring's line lies now, and how opaque the ring is.
    const double radius = unit.ring.presentation(pressed + 0.23).path.boundingRect().width() / 2;
    const double alpha = unit.ringGroup.presentation(pressed + 0.23).opacity;
    const QColor expected = overWhite(QColor(RippleRenderer::kLeftColor), alpha);
    const QPoint onRing(int(std::floor(click.x() + radius - 0.5)), click.y());

    QImage shot;
    const bool shown = QTest::qWaitFor(
        [&] {
            shot = QGuiApplication::primaryScreen()->grabWindow(0).toImage();
            return near(shot.pixelColor(onRing), expected, 24);
        },
        5000);
    shot.save(artifactPath(QStringLiteral("ripple-click-composited.png")));
    EXPECT_TRUE(shown) << "found " << qPrintable(shot.pixelColor(onRing).name()) << ", expected "
                       << qPrintable(expected.name());
    // Between the held dot and the ring the window below shows unchanged.
    EXPECT_EQ(shot.pixelColor(click + QPoint(int(radius * 0.6), 0)), QColor(Qt::white));
    EXPECT_EQ(shot.pixelColor(click + QPoint(int(radius + 12), 0)), QColor(Qt::white));
}

TEST(RippleDesktop, NoOverlayWindowExistsWhileRipplesAreOff)
{
    VirtualScheduler scheduler;
    ManualFrameTimer timer;
    Animator animator(scheduler.clock(), timer);
    RippleOverlay overlay(scheduler, animator);
    EXPECT_EQ(overlayWindowsInTree(), 0);
    overlay.setEnabled(true);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(overlay.panel(0), 5000));
    EXPECT_EQ(overlayWindowsInTree(), 1); // one per screen
    overlay.setEnabled(false);
    EXPECT_TRUE(QTest::qWaitFor([] { return overlayWindowsInTree() == 0; }, 5000));
}

TEST(RippleDesktop, WithoutACompositingManagerTheRingIsNoBlackSquare)
{
    PrivateDisplay display; // white root window, no compositing manager
    ASSERT_TRUE(display.isRunning()) << qPrintable(display.error());
    const QString path = artifactPath(QStringLiteral("ripple-click-shaped.png"));
    QFile::remove(path);
    const QPoint click(400, 300);
    QProcess probe;
    probe.setProcessEnvironment(display.environment());
    probe.start(BuildTree::path(ZINNET_RIPPLE_PROBE), {path, QString::number(click.x()), QString::number(click.y())});
    ASSERT_TRUE(probe.waitForFinished(20000));
    ASSERT_EQ(probe.exitCode(), 0) << probe.readAllStandardError().constData();
    EXPECT_TRUE(probe.readAllStandardOutput().contains("shaped=1"));

    const QImage shot(path);
    ASSERT_FALSE(shot.isNull());
    // The default ring (diameter 72) is about 35 pixels out by now; look for its colour on that circle.
    const QColor left(RippleRenderer::kLeftColor);
    int ringPixels = 0;
    int darkPixels = 0;
    for (int dy = -45; dy <= 45; ++dy) {
        for (int dx = -45; dx <= 45; ++dx) {
            const QColor c = shot.pixelColor(click + QPoint(dx, dy));
            const double r = std::hypot(dx, dy);
            if (r > 31 && r < 37 && near(c, left, 40))
                ++ringPixels;
            if (c.red() < 60 && c.green() < 60 && c.blue() < 60)
                ++darkPixels;
        }
    }
    EXPECT_GT(ringPixels, 100);
    EXPECT_LT(darkPixels, 20);
    // Inside the ring, outside the dot, and around it: the white desktop.
    for (const QPoint offset : {QPoint(20, 0), QPoint(0, -22), QPoint(44, 44), QPoint(-44, 44), QPoint(300, 200)})
        EXPECT_EQ(shot.pixelColor(click + offset), QColor(Qt::white)) << offset.x() << "," << offset.y();
}
