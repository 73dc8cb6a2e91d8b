// An overlay window on the test desktop's X server (with its compositing manager): a translucent window's
// retained frames go straight into the X window, and what the window shows, read back from the server, is the
// layer tree as it stands, also after the server asks for the window to be drawn again (an expose).
#include "base/Scheduler.h"
#include "motion/Animator.h"
#include "motion/OverlayWindow.h"
#include "motion/ShapeLayer.h"

#include <QGuiApplication>
#include <QPainterPath>
#include <QScreen>
#include <QTest>

#include <gtest/gtest.h>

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
