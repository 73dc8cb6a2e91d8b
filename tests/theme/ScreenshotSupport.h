// ScreenshotSupport.h: screenshots of real widgets on the test desktop's X server, for the desktop tests of the
// settings window's pieces and the floating panels: what the server shows for a window (once it shows exactly
// what Qt painted) or for a rectangle of the screen (once it holds still), saved to $ZINNET_TEST_ARTIFACTS for
// people to look at, over a window in the settings pane's background.
#pragma once

#include "theme/Theme.h"

#include <QDir>
#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QScreen>
#include <QTest>
#include <QVBoxLayout>
#include <QWidget>

#include <gtest/gtest.h>

// A window in the pane background, like the settings window's right column.
class Backdrop : public QWidget
{
public:
    Backdrop()
    {
        setAttribute(Qt::WA_OpaquePaintEvent);
        new QVBoxLayout(this);
        layout()->setContentsMargins(30, 30, 30, 30);
    }

protected:
    void paintEvent(QPaintEvent *) override { QPainter(this).fillRect(rect(), Theme::paneBackground().resolve(this)); }
};

inline const char *schemeName(ColorScheme scheme)
{
    return scheme == ColorScheme::Dark ? "dark" : "light";
}

// Shows the window and takes what the X server has on screen for it. The server may still be behind the
// last paint for a moment, so this waits (by round trips, not by time) until it shows exactly what the
// widgets painted. The window system's events are delivered before each paint: until they are (a window
// manager's among them), the widgets may paint a picture the window no longer shows, and the comparison
// would never end.
inline QImage screenshot(QWidget &window)
{
    if (!window.isVisible()) {
        window.show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(&window));
    }
    QImage painted;
    QImage shown;
    for (int attempt = 0; attempt < 50 && (shown.isNull() || shown != painted); ++attempt) {
        QGuiApplication::sync();
        window.repaint();
        painted = window.grab().toImage().convertToFormat(QImage::Format_RGB32);
        shown = window.screen()->grabWindow(window.winId()).toImage().convertToFormat(QImage::Format_RGB32);
    }
    EXPECT_TRUE(shown == painted) << "the screen does not show what the widgets painted";
    return shown;
}

// The screen's pixels of a rectangle once they have settled: the compositing manager draws a little after the
// program, so this waits until two grabs in a row agree.
inline QImage screenPixels(const QRect &rect)
{
    QImage last;
    for (int attempt = 0; attempt < 40; ++attempt) {
        QGuiApplication::sync();
        QTest::qWait(50);
        const QImage shot = QGuiApplication::primaryScreen()
                                ->grabWindow(0, rect.x(), rect.y(), rect.width(), rect.height())
                                .toImage()
                                .convertToFormat(QImage::Format_RGB32);
        if (attempt > 0 && shot == last)
            return shot;
        last = shot;
    }
    ADD_FAILURE() << "the screen did not settle";
    return last;
}

inline void saveArtefact(const QImage &image, const QString &name)
{
    const QString folder = qEnvironmentVariable("ZINNET_TEST_ARTIFACTS");
    if (folder.isEmpty())
        return;
    QDir().mkpath(folder);
    EXPECT_TRUE(image.save(QDir(folder).filePath(name))) << name.toStdString();
}
