// The compositing-manager watch on a private X server: none at first, noticed when xcompmgr starts and
// when it stops again.
#include "platform/CompositingWatcher.h"

#include "support/PrivateDisplay.h"

#include <QSignalSpy>
#include <QTest>

#include <gtest/gtest.h>

TEST(CompositingWatcher, FollowsTheCompositingManager)
{
    PrivateDisplay display;
    ASSERT_TRUE(display.isRunning()) << qPrintable(display.error());
    CompositingWatcher watcher(display.name());
    QSignalSpy changes(&watcher, &CompositingWatcher::activeChanged);
    EXPECT_FALSE(watcher.isActive());

    ASSERT_TRUE(display.startCompositor());
    EXPECT_TRUE(QTest::qWaitFor([&watcher] { return watcher.isActive(); }, 5000));
    display.stopCompositor();
    EXPECT_TRUE(QTest::qWaitFor([&watcher] { return !watcher.isActive(); }, 5000));
    ASSERT_EQ(changes.size(), 2);
    EXPECT_TRUE(changes[0][0].toBool());
    EXPECT_FALSE(changes[1][0].toBool());
}
