// RippleProbe.cpp: a helper program for the desktop tests. On the X display it is started on, it turns
// the ripple overlay on, presses the left button at the given point, shows the ripple 0.23 s into its
// press (virtual time, frames stepped by hand), saves a screenshot of the root window and exits. It prints
// "shaped=1" when the overlay drew shaped (no compositing manager), else "shaped=0".
//   ripple_probe <screenshot.png> <x> <y>
#include "base/Scheduler.h"
#include "feedback/RippleOverlay.h"
#include "motion/Animator.h"
#include "motion/OverlayWindow.h"

#include <QApplication>
#include <QImage>
#include <QPixmap>
#include <QScreen>
#include <QTest>

#include <cstdio>

int main(int argc, char **argv)
{
    qputenv("QT_QPA_PLATFORM", "xcb");
    QApplication app(argc, argv);
    if (argc != 4) {
        std::fprintf(stderr, "usage: ripple_probe <screenshot.png> <x> <y>\n");
        return 2;
    }
    const QPointF point(QByteArray(argv[2]).toDouble(), QByteArray(argv[3]).toDouble());

    VirtualScheduler scheduler;
    ManualFrameTimer timer;
    Animator animator(scheduler.clock(), timer);
    RippleOverlay overlay(scheduler, animator);
    overlay.setEnabled(true);
    if (overlay.panelCount() == 0 || !QTest::qWaitForWindowExposed(overlay.panel(0), 5000)) {
        std::fprintf(stderr, "ripple_probe: no overlay panel was shown\n");
        return 1;
    }
    overlay.press(point, Button::Left);
    scheduler.advance(0.23);
    timer.step();
    // The repaint and the new shape reach the server a moment later: wait until the centre of the ripple
    // shows something and two screenshots in a row agree.
    QImage shot;
    const bool settled = QTest::qWaitFor(
        [&] {
            const QImage previous = shot;
            shot = QGuiApplication::primaryScreen()->grabWindow(0).toImage();
            return shot.pixel(point.toPoint()) != qRgb(255, 255, 255) && shot == previous;
        },
        5000);
    if (!settled)
        std::fprintf(stderr, "ripple_probe: the ripple did not settle on the screen\n");
    if (!shot.save(QString::fromLocal8Bit(argv[1]))) {
        std::fprintf(stderr, "ripple_probe: cannot save the screenshot\n");
        return 1;
    }
    std::printf("shaped=%d\n", overlay.panel(0)->isShaped() ? 1 : 0);
    return 0;
}
