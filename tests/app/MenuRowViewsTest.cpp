// The header and volume rows on their own: what update() shows, the switch with and without a listener, a long
// status cut at the end while the switch keeps its place, and the slider's start and range.
#include "app/MenuHeaderView.h"
#include "app/MenuVolumeView.h"
#include "theme/SwitchToggle.h"
#include "theme/TextLabel.h"
#include "theme/Theme.h"

#include <QLayout>
#include <QSignalSpy>
#include <QSlider>

#include <gtest/gtest.h>

TEST(MenuHeaderView, UpdateShowsSwitchStatusColourAndIconOpacity)
{
    MenuHeaderView header;
    // With the switch off and the third argument false, the status is drawn in the secondary text
    // colour and the icon at 0.55 opacity.
    header.update(false, QStringLiteral("Paused"), false);
    EXPECT_FALSE(header.toggle()->isChecked());
    EXPECT_EQ(header.status(), QStringLiteral("Paused"));
    EXPECT_EQ(header.statusLabel()->color(), Theme::text(Theme::TextRole::Secondary));
    EXPECT_DOUBLE_EQ(header.iconOpacity(), 0.55);

    // The third argument set to true turns the status orange, and the switch on brings the icon to
    // full opacity; the switch's accessible name stays the same whatever update() is given.
    header.update(true, QStringLiteral("Needs input access"), true);
    EXPECT_TRUE(header.toggle()->isChecked());
    EXPECT_EQ(header.statusLabel()->color(), Theme::orange());
    EXPECT_DOUBLE_EQ(header.iconOpacity(), 1.0);
    EXPECT_EQ(header.toggle()->accessibleName(), QStringLiteral("Zinnet on or off"));
}

TEST(MenuHeaderView, SwitchReportsOnlyWhenSomeoneListens)
{
    MenuHeaderView header;
    header.update(true, QStringLiteral("Crisp · 70%"), false);
    // With onToggle unset, a click still flips the switch from on to off, but nothing is told.
    header.toggle()->click();
    EXPECT_FALSE(header.toggle()->isChecked()) << "without a listener the switch only moves";

    std::vector<bool> told;
    // Each click reports the switch's new state: the first flips it back on (true), the second off
    // (false).
    header.onToggle = [&](bool on) { told.push_back(on); };
    header.toggle()->click();
    header.toggle()->click();
    EXPECT_EQ(told, (std::vector<bool> {true, false}));
    // update() sets the switch without going through a click, so onToggle is not called again.
    header.update(true, QStringLiteral("Crisp · 70%"), false);
    EXPECT_EQ(told.size(), 2u) << "update() is not a flip";
}

TEST(MenuHeaderView, LongStatusIsCutAndTheSwitchKeepsItsPlace)
{
    MenuHeaderView header;
    // Sized to kSize so the layout places the status and switch at the menu's own width.
    header.resize(MenuHeaderView::kSize);
    header.update(
        true, QStringLiteral("A status far too long to fit beside the switch in a menu of this width"), false);
    header.show();
    // activate() lays the children out now, so the geometries read below are final.
    header.layout()->activate();
    const QRect toggle = header.toggle()->geometry();
    // QRect::right() is left + width - 1, so this is the gap to the right edge: with a width of
    // 300 and a right of 283, 300 - 283 - 1 = 16.
    EXPECT_EQ(header.width() - toggle.right() - 1, 16);
    // The long status ends at least 12 pixels before the switch instead of pushing it aside.
    EXPECT_LE(header.statusLabel()->geometry().right(), toggle.left() - 12);
    EXPECT_EQ(header.height(), 50);
}

TEST(MenuVolumeView, StartsAtSeventyPercentAndReportsEveryMovement)
{
    MenuVolumeView row;
    EXPECT_DOUBLE_EQ(row.volume(), 0.7);
    EXPECT_EQ(row.slider()->accessibleName(), QStringLiteral("Volume"));
    EXPECT_TRUE(row.slider()->hasTracking());
    QSignalSpy moved(&row, &MenuVolumeView::volumeChanged);
    // setVolume() is a programmatic change, so volumeChanged must stay silent.
    row.setVolume(0.25);
    EXPECT_EQ(moved.count(), 0) << "setting the value is not a movement";
    // Slider steps are thousandths of the volume, and tracking is on, so each changed value is one
    // signal: 401 becomes 0.401.
    row.slider()->setValue(400);
    row.slider()->setValue(401);
    ASSERT_EQ(moved.count(), 2);
    EXPECT_DOUBLE_EQ(moved.at(1).at(0).toDouble(), 0.401);
}
