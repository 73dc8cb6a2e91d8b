// The window coordinator's bookkeeping: the regular state while windows are open (kept when one opens
// right after the last closed), and hiding every tracked window while a recording runs; the floating
// panel's focus rules.
#include "model/WindowCoordinator.h"
#include "platform/FloatingPanel.h"

#include <QCloseEvent>
#include <QCoreApplication>
#include <QSignalSpy>
#include <QWidget>

#include <gtest/gtest.h>

#include <memory>

namespace {

void settle()
{
    for (int i = 0; i < 3; ++i)
        QCoreApplication::processEvents();
}

} // namespace

TEST(WindowCoordinator, RegularWhileAnyWindowIsOpen)
{
    WindowCoordinator coordinator;
    auto settings = std::make_unique<QWidget>();
    auto recordings = std::make_unique<QWidget>();
    coordinator.present(settings.get());
    coordinator.present(recordings.get());
    coordinator.present(settings.get()); // already tracked: only brought forward
    EXPECT_EQ(coordinator.windows(), (QList<QWidget *> {settings.get(), recordings.get()}));
    EXPECT_TRUE(coordinator.isRegular());

    settings->close();
    settle();
    EXPECT_EQ(coordinator.windows(), QList<QWidget *> {recordings.get()});
    EXPECT_TRUE(coordinator.isRegular());

    recordings->close();
    auto tour = std::make_unique<QWidget>();
    coordinator.present(tour.get()); // opens at once: stays regular
    settle();
    EXPECT_TRUE(coordinator.isRegular());

    QSignalSpy spy(&coordinator, &WindowCoordinator::regularChanged);
    tour.reset(); // a destroyed window is untracked too
    settle();
    EXPECT_TRUE(coordinator.windows().isEmpty());
    EXPECT_FALSE(coordinator.isRegular());
    EXPECT_EQ(spy.count(), 1);
}

TEST(WindowCoordinator, HiddenFromCaptureWhileRecording)
{
    WindowCoordinator coordinator;
    QWidget settings;
    coordinator.present(&settings);
    ASSERT_TRUE(settings.isVisible());

    coordinator.setHiddenFromCapture(true);
    coordinator.setHiddenFromCapture(true); // twice: nothing more happens
    EXPECT_FALSE(settings.isVisible());
    settle();
    EXPECT_EQ(coordinator.windows(), QList<QWidget *> {&settings}) << "hidden is not closed";

    QWidget recordings;
    coordinator.present(&recordings);
    EXPECT_FALSE(recordings.isVisible()) << "a window opened during a recording stays out of it";

    coordinator.setHiddenFromCapture(false);
    EXPECT_TRUE(settings.isVisible());
    EXPECT_TRUE(recordings.isVisible());
}

// A window that closes itself while hidden for a recording stays closed when the recording ends; one that
// refuses its close comes back.
TEST(WindowCoordinator, AWindowClosedDuringARecordingStaysClosed)
{
    class Stubborn : public QWidget
    {
    protected:
        void closeEvent(QCloseEvent *event) override { event->ignore(); }
    };
    WindowCoordinator coordinator;
    QWidget tour;
    Stubborn editor;
    coordinator.present(&tour);
    coordinator.present(&editor);
    coordinator.setHiddenFromCapture(true);

    EXPECT_TRUE(tour.close());
    EXPECT_FALSE(editor.close());
    settle();
    EXPECT_EQ(coordinator.windows(), QList<QWidget *> {&editor});

    coordinator.setHiddenFromCapture(false);
    EXPECT_FALSE(tour.isVisible());
    EXPECT_TRUE(editor.isVisible());
}

TEST(FloatingPanel, TakesFocusOnlyWhileItTakesClicks)
{
    FloatingPanel panel;
    EXPECT_TRUE(panel.ignoresMouseEvents());
    EXPECT_FALSE(panel.canBecomeKey());
    EXPECT_TRUE(panel.windowFlags().testFlag(Qt::WindowTransparentForInput));
    EXPECT_TRUE(panel.windowFlags().testFlag(Qt::WindowDoesNotAcceptFocus));
    EXPECT_TRUE(panel.windowFlags().testFlag(Qt::WindowStaysOnTopHint));
    EXPECT_EQ(panel.windowFlags() & Qt::WindowType_Mask, Qt::Tool) << "never a main window, no taskbar entry";

    panel.setIgnoresMouseEvents(false);
    EXPECT_TRUE(panel.canBecomeKey());
    EXPECT_FALSE(panel.windowFlags().testFlag(Qt::WindowTransparentForInput));
    EXPECT_FALSE(panel.windowFlags().testFlag(Qt::WindowDoesNotAcceptFocus));
    EXPECT_EQ(panel.windowFlags() & Qt::WindowType_Mask, Qt::Tool);
}
