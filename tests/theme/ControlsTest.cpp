// The everyday controls: the switch (sizes, clicking and the space bar, the sliding knob, a disabled switch),
// the segmented control (choosing by click and keys, the pill's spring and its Reduce Motion ease-out, choices
// made elsewhere that jump), the pop-up picker (the menu, choosing, separators, values) and the link button.
#include "ThemeTestSupport.h"

#include "theme/LinkButton.h"
#include "theme/PopUpPicker.h"
#include "theme/SegmentedControl.h"
#include "theme/SwitchToggle.h"
#include "theme/Theme.h"

#include <QFontMetricsF>
#include <QMenu>
#include <QImage>
#include <QSignalSpy>
#include <QTest>

class ControlsTest : public ThemeFixture
{
};

TEST_F(ControlsTest, SwitchTogglesAndSlidesItsKnob)
{
    // The small switch is 32 by 18 and the large one 42 by 24.
    EXPECT_EQ(SwitchToggle(SwitchToggle::Size::Small).sizeHint(), QSize(32, 18));
    EXPECT_EQ(SwitchToggle(SwitchToggle::Size::Large).sizeHint(), QSize(42, 24));

    SwitchToggle toggle;
    toggle.setChecked(true); // before it is shown: no slide
    // The knob is already at 1, the checked end, with no animation before the switch is shown.
    EXPECT_EQ(toggle.knobPosition(), 1);
    toggle.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&toggle));

    QSignalSpy toggled(&toggle, &QAbstractButton::toggled);
    QTest::mouseClick(&toggle, Qt::LeftButton, {}, toggle.rect().center());
    ASSERT_EQ(toggled.size(), 1);
    // A click on a checked switch emits toggled(false) once.
    EXPECT_FALSE(toggled[0][0].toBool());
    // After 0.09 s the knob, sliding from 1 toward 0, has covered more than half the way but not
    // all of it. By 0.19 s it has arrived at exactly 0.
    advance(0.09);
    EXPECT_GT(toggle.knobPosition(), 0);
    EXPECT_LT(toggle.knobPosition(), 0.5);
    advance(0.1);
    EXPECT_EQ(toggle.knobPosition(), 0);

    QTest::keyClick(&toggle, Qt::Key_Space);
    EXPECT_TRUE(toggle.isChecked());

    toggle.setEnabled(false);
    // A disabled switch ignores the click and stays checked.
    QTest::mouseClick(&toggle, Qt::LeftButton, {}, toggle.rect().center());
    EXPECT_TRUE(toggle.isChecked());
}

TEST_F(ControlsTest, ASwitchInADisabledGroupIsDimmedOnlyOnce)
{
    // The accent of a checked switch's track, in a picture of `widget`.
    const auto trackColour = [](QWidget &widget, SwitchToggle &toggle) {
        // An opaque image filled with white gives the sampled pixel no transparency to blend.
        QImage image(widget.size(), QImage::Format_RGB32);
        image.fill(Qt::white);
        widget.render(&image, QPoint(), QRegion(), QWidget::DrawChildren);
        // The sample is taken 9 pixels left of the switch's centre, mapped into the group's
        // coordinates, as a point on the track.
        return image.pixelColor(toggle.mapTo(&widget, toggle.rect().center() - QPoint(9, 0)));
    };
    QWidget group;
    auto *toggle = new SwitchToggle(SwitchToggle::Size::Small, &group);
    toggle->setChecked(true);
    toggle->resize(toggle->sizeHint());
    group.resize(60, 30);
    const QColor enabled = trackColour(group, *toggle);
    group.setEnabled(false);
    // Disabling the parent must leave the switch's own colour unchanged.
    EXPECT_EQ(trackColour(group, *toggle), enabled) << "the group's own look dims it, not the switch again";
    group.setEnabled(true);
    toggle->setEnabled(false);
    // Disabling the switch itself must change the track colour.
    EXPECT_NE(trackColour(group, *toggle), enabled) << "a switch turned off by itself looks disabled";
}

TEST_F(ControlsTest, SegmentsChooseAndThePillSlides)
{
    SegmentedControl stereo({QStringLiteral("Off"), QStringLiteral("Subtle"), QStringLiteral("Wide")});
    stereo.setFixedWidth(190);
    stereo.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&stereo));
    EXPECT_EQ(stereo.currentIndex(), 0);
    // Worked numbers: the 190 pixels less 4 are split evenly among three segments, which gives 62
    // each.
    EXPECT_NEAR(stereo.segmentRect(1).width(), (190 - 4) / 3.0, 1e-9);

    QSignalSpy changed(&stereo, &SegmentedControl::currentIndexChanged);
    QSignalSpy activated(&stereo, &SegmentedControl::activated);
    // A click on segment 2 emits both currentIndexChanged(2) and activated, because it is a user's
    // choice.
    QTest::mouseClick(&stereo, Qt::LeftButton, {}, stereo.segmentRect(2).center().toPoint());
    ASSERT_EQ(changed.size(), 1);
    EXPECT_EQ(changed[0][0].toInt(), 2);
    EXPECT_EQ(activated.size(), 1);
    // The pill position is measured in segments. After 0.1 s it has left 0 but not settled, and
    // the spring may overshoot 2, hence the 2.5 bound.
    advance(0.1);
    EXPECT_GT(stereo.pillPosition(), 0.5);
    EXPECT_LT(stereo.pillPosition(), 2.5);
    // Once the spring's full duration has passed, the pill rests exactly on segment 2.
    advance(Theme::segmentSpring().duration());
    EXPECT_EQ(stereo.pillPosition(), 2);

    // The Left key steps from 2 to 1 and counts as the user's choice, so activated rises to 2.
    QTest::keyClick(&stereo, Qt::Key_Left);
    EXPECT_EQ(stereo.currentIndex(), 1);
    EXPECT_EQ(activated.size(), 2);

    // A choice made elsewhere jumps and is not the user's.
    stereo.setCurrentIndex(0);
    // The pill jumps to 0 at once. changed reaches 3 (click, key, this call), while activated
    // stays at 2.
    EXPECT_EQ(stereo.pillPosition(), 0);
    EXPECT_EQ(activated.size(), 2);
    EXPECT_EQ(changed.size(), 3);
}

TEST_F(ControlsTest, UnderReduceMotionThePillEasesOut)
{
    Appearance::shared().overrideReduceMotion(true);
    SegmentedControl tabs(
        {QStringLiteral("Basics"), QStringLiteral("Customize"), QStringLiteral("Stats")}, SegmentedControl::Look::Tabs);
    tabs.resize(tabs.sizeHint());
    tabs.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&tabs));
    QTest::mouseClick(&tabs, Qt::LeftButton, {}, tabs.segmentRect(2).center().toPoint());
    // 0.06 s into the move from 0 to 2, an ease-out has covered more than half the way.
    advance(0.06);
    EXPECT_GT(tabs.pillPosition(), 1);
    EXPECT_LT(tabs.pillPosition(), 2); // an ease-out never overshoots
    advance(0.07);
    EXPECT_EQ(tabs.pillPosition(), 2);

    // Tabs are as wide as their titles plus the padding.
    const qreal title = QFontMetricsF(Theme::font(12, QFont::DemiBold)).horizontalAdvance(QStringLiteral("Customize"));
    // The Customize tab is its DemiBold 12 advance rounded up plus 28, within a pixel.
    EXPECT_NEAR(tabs.segmentRect(1).width(), std::ceil(title) + 28, 1.0);
}

TEST_F(ControlsTest, PickerOffersItsItemsInAMenu)
{
    PopUpPicker picker;
    picker.addItem(QStringLiteral("Same as left"), QStringLiteral("same"));
    picker.addSeparator();
    picker.addItem(QStringLiteral("Crisp"), QStringLiteral("crisp"));
    picker.addItem(QStringLiteral("Soft"), QStringLiteral("soft"));
    picker.setCurrentIndex(0);
    // The width must fit the longest title plus at least 36 pixels.
    EXPECT_GE(
        picker.sizeHint().width(), QFontMetricsF(picker.font()).horizontalAdvance(QStringLiteral("Same as left")) + 36);
    picker.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&picker));

    QSignalSpy activated(&picker, &PopUpPicker::activated);
    // Clicking the picker opens its menu, which picker.menu() then returns.
    QTest::mouseClick(&picker, Qt::LeftButton, {}, picker.rect().center());
    QMenu *menu = picker.menu();
    ASSERT_NE(menu, nullptr);
    const QList<QAction *> actions = menu->actions();
    // The separator takes up index 1 in the menu, so item indices count separators: Soft is index
    // 3.
    ASSERT_EQ(actions.size(), 4);
    EXPECT_TRUE(actions[1]->isSeparator());
    EXPECT_TRUE(actions[0]->isChecked());
    actions[3]->trigger();
    menu->close();
    EXPECT_EQ(picker.currentIndex(), 3);
    EXPECT_EQ(picker.currentValue().toString(), QStringLiteral("soft"));
    ASSERT_EQ(activated.size(), 1);
    EXPECT_EQ(activated[0][0].toInt(), 3);
    // Flushing deferred deletes removes the closed menu, after which menu() is null.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(picker.menu(), nullptr);

    picker.setCurrentIndex(1); // a separator is no choice
    // Choosing the separator leaves no current item: the index is -1 and the text is empty.
    EXPECT_EQ(picker.currentIndex(), -1);
    EXPECT_EQ(picker.currentText(), QString());
    // findValue also counts the separator, so "crisp" is at 2, and an unknown value gives -1.
    EXPECT_EQ(picker.findValue(QStringLiteral("crisp")), 2);
    EXPECT_EQ(picker.findValue(QStringLiteral("loud")), -1);
}

TEST_F(ControlsTest, LinkButtonClicks)
{
    LinkButton link(QStringLiteral("About Zinnet"), 11);
    link.resize(link.sizeHint());
    QSignalSpy clicked(&link, &QAbstractButton::clicked);
    QTest::mouseClick(&link, Qt::LeftButton, {}, link.rect().center());
    EXPECT_EQ(clicked.size(), 1);
    // The link shows a pointing-hand cursor as well as clicking.
    EXPECT_EQ(link.cursor().shape(), Qt::PointingHandCursor);
}
