// An overlay window on the test desktop's X server (with its compositing manager): a translucent window's
// retained frames go straight into the X window, the frames of its loops are shown by the server at their
// moments, and what the window shows, read back from the server, is the layer tree as it stands, also after the
// server asks for the window to be drawn again (an expose).
#include "base/Scheduler.h"
#include "motion/Animator.h"
#include "motion/OverlayWindow.h"
#include "motion/ShapeLayer.h"

#include <QGuiApplication>
#include <QPainter>
#include <QPainterPath>
#include <QScreen>
#include <QTest>

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>
#include <memory>
#include <vector>

// X11 last: its macros collide with Qt names.
#include <X11/Xlib.h>

namespace {

// The window's pixels as the X server holds them.
QImage shown(OverlayWindow &window)
{
    return window.screen()->grabWindow(window.winId()).toImage().convertToFormat(QImage::Format_ARGB32);
}

} // namespace

TEST(OverlayWindow, RetainedFramesReachTheWindowDirectlyAndSurviveAnExpose)
{
    VirtualScheduler scheduler;
    ManualFrameTimer timer;
    Animator animator(scheduler.clock(), timer);
    OverlayWindow window(animator, QRect(200, 200, 160, 80), OverlayWindow::Kind::Translucent);
    window.setRetainsFrame(true);
    ShapeLayer dot;
    QPainterPath path;
    path.addRect(-10, -10, 20, 20);
    dot.setPath(path);
    dot.setFillColor(Qt::blue);
    dot.setPosition({30, 40});
    window.rootLayer().addSublayer(&dot);
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    const auto step = [&] {
        scheduler.advance(0.05);
        timer.step();
        QTest::qWait(50); // the server has the requests, and the program any events they bring
    };
    step();
    QRegion put;
    int puts = 0;
    window.onPutDirectly = [&](const QRegion &pixels) {
        ++puts;
        put += pixels;
    };

    // The dot moves right: only the pixels where it was and is go, straight into the window.
    dot.setPosition({120, 40});
    step();
    ASSERT_EQ(puts, 1) << "the translucent window's frames should not go through a paint";
    EXPECT_TRUE(QRect(19, 29, 112, 22).contains(put.boundingRect()));
    const QRgb blue = qRgb(0, 0, 255);
    QImage pixels = shown(window);
    EXPECT_EQ(pixels.pixel(120, 40), blue);
    EXPECT_NE(pixels.pixel(30, 40), blue);

    // The server asks for the whole window again (as when it is mapped anew): Qt's copy of the window still has
    // the dot where it first was, and must not come back.
    Display *display = qGuiApp->nativeInterface<QNativeInterface::QX11Application>()->display();
    XClearArea(display, ::Window(window.winId()), 0, 0, 0, 0, True);
    XFlush(display);
    QTest::qWait(300);
    pixels = shown(window);
    EXPECT_EQ(pixels.pixel(120, 40), blue);
    EXPECT_NE(pixels.pixel(30, 40), blue) << "the window showed a frame from before the expose";

    // Frames go on straight into the window afterwards.
    dot.setPosition({60, 40});
    step();
    EXPECT_EQ(puts, 2);
    pixels = shown(window);
    EXPECT_EQ(pixels.pixel(60, 40), blue);
    EXPECT_NE(pixels.pixel(120, 40), blue);
}

namespace {

// What each pixel shows, as one of the test's opaque colours or none of them: read back from the server and
// drawn afresh, the two are compared this way, free of how each keeps transparent pixels.
std::vector<int> inks(const QImage &image)
{
    std::vector<int> out;
    out.reserve(std::size_t(image.width()) * std::size_t(image.height()));
    const QImage argb = image.convertToFormat(QImage::Format_ARGB32);
    for (int y = 0; y < argb.height(); ++y)
        for (int x = 0; x < argb.width(); ++x) {
            const QRgb p = argb.pixel(x, y);
            const bool opaque = qAlpha(p) == 255;
            int ink = 0;
            if (opaque && p == qRgb(0, 0, 255))
                ink = 1;
            else if (opaque && p == qRgb(255, 0, 0))
                ink = 2;
            else if (opaque && p == qRgb(0, 160, 0))
                ink = 3;
            out.push_back(ink);
        }
    return out;
}

// The test's squares drawn by hand where they stand at `time`, from their layers' values alone.
QImage expectedAt(QSize size, const std::vector<const ShapeLayer *> &squares, double time)
{
    QImage image(size, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    for (const ShapeLayer *square : squares) {
        const LayerState state = square->presentation(time);
        if (square->isHidden() || state.opacity <= 0)
            continue;
        const QPointF at = state.position + QPointF(state.transform.translateX, state.transform.translateY);
        painter.fillRect(QRectF(at - QPointF(8, 8), QSizeF(16, 16)), state.fillColor);
    }
    return image;
}

std::unique_ptr<ShapeLayer> square(QColor color, QPointF at)
{
    auto layer = std::make_unique<ShapeLayer>();
    QPainterPath path;
    path.addRect(-8, -8, 16, 16);
    layer->setPath(path);
    layer->setFillColor(color);
    layer->setPosition(at);
    return layer;
}

// An endless loop of five frames a second, ten a cycle, each a whole number of pixels along.
BasicAnimation swing(double distance)
{
    BasicAnimation swing(LayerProperty::TranslationX, 0.0, distance, 1.0);
    swing.autoreverses = true;
    swing.repeatCount = std::numeric_limits<double>::infinity();
    swing.preferredFrameRate = 5;
    return swing;
}

} // namespace

// While only a loop of repeating frames moves, the X server shows its frames by itself at their moments and the
// program sleeps. Any other change (a colour, a hidden layer, a move, an animation that is not the loop, come
// and gone) must show at once and in every frame of the loop after it, never a frame handed over before.
TEST(OverlayWindow, LoopFramesShownAheadGiveWayToEveryOtherChange)
{
    SystemClock clock;
    QtFrameTimer timer(60);
    Animator animator(clock, timer);
    OverlayWindow window(animator, QRect(200, 300, 240, 80), OverlayWindow::Kind::Translucent);
    window.setRetainsFrame(true);
    const auto dot = square(Qt::blue, {20, 20});
    const auto mark = square(QColor(0, 160, 0), {40, 60});
    window.rootLayer().addSublayer(dot.get());
    window.rootLayer().addSublayer(mark.get());
    const std::vector<const ShapeLayer *> squares {dot.get(), mark.get()};
    double loopBegin = clock.now();
    dot->addAnimation(QStringLiteral("swing"), swing(100));
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));

    // Looks at the window in the middle of the loop's next five frames: each time it must show the tree as it
    // is then. A look that the busy machine delayed past the frame's middle by more than a quarter of a frame
    // proves nothing and is taken again at a later frame.
    int mismatches = 0;
    const auto look = [&](const char *after) {
        for (int i = 0, tries = 0; i < 5 && tries < 20; ++tries) {
            const double frame = 1 / 5.0;
            const double middle = loopBegin + (std::floor((clock.now() - loopBegin) / frame) + 1) * frame;
            QTest::qWait(int(std::ceil((middle - clock.now()) * 1000)));
            if (clock.now() < middle)
                continue;
            const std::vector<int> seen = inks(shown(window));
            if (clock.now() > middle + frame / 4)
                continue;
            ++i;
            if (seen != inks(expectedAt(window.size(), squares, middle))) {
                ADD_FAILURE() << "look " << i << " after " << after << " is not the tree as it stands";
                ++mismatches;
            }
        }
    };
    ASSERT_TRUE(QTest::qWaitFor([&] { return window.aheadFrames() > 0; }, 5000))
        << "the loop's frames were never handed to the X server";
    look("the start");
    look("the loop came round");
    // Ten frames a cycle, six of them apart: the way back shows the way out's.
    ASSERT_EQ(window.aheadFrames(), 6) << "the loop's frames should be kept in the server";
    ASSERT_EQ(mismatches, 0);

    // Two seconds of the loop, ten of its frames: the program wakes about once a second to hand over more.
    const long framesBefore = animator.frameCount();
    QTest::qWait(2000);
    EXPECT_LE(animator.frameCount() - framesBefore, 5);

    const struct
    {
        const char *change;
        std::function<void()> make;
    } changes[] {
        {"a colour set by hand", [&] { dot->setFillColor(Qt::red); }},
        {"a layer hidden", [&] { mark->setHidden(true); }},
        {"a layer shown again", [&] { mark->setHidden(false); }},
        {"a layer moved",
            [&] {
                mark->setPosition({120, 60});
            }},
        {"another animation running",
            [&] {
                // Long enough to run on through the looks below, and still to the eye.
                mark->addAnimation(QStringLiteral("still"), BasicAnimation(LayerProperty::Opacity, 1.0, 1.0, 5.0));
            }},
        {"that animation taken away", [&] { mark->removeAnimation(QStringLiteral("still")); }},
        {"the window drawn again (an expose) early in a frame",
            [&] {
                const double frame = 1 / 5.0;
                const double next = loopBegin + (std::floor((clock.now() - loopBegin) / frame + 0.5) + 0.5) * frame;
                QTest::qWait(int(std::ceil((next - clock.now()) * 1000)) + 10);
                Display *display = qGuiApp->nativeInterface<QNativeInterface::QX11Application>()->display();
                XClearArea(display, ::Window(window.winId()), 0, 0, 0, 0, True);
                XFlush(display);
            }},
        {"the loop replaced by a slower one",
            [&] {
                loopBegin = clock.now();
                dot->addAnimation(QStringLiteral("swing"), swing(60));
            }},
    };
    for (const auto &c : changes) {
        c.make();
        look(c.change);
    }
    EXPECT_EQ(window.aheadFrames(), 6);
}
