// Long lists in menus, with the application's look installed as the program installs it: a list taller than
// two thirds of the screen opens one column that high, centred on its button and scrolled to the chosen item,
// and scrolls (by keys and the wheel) without the menu moving or growing; a short list opens as before, its
// chosen item over the button.
#include "ThemeTestSupport.h"

#include "theme/ApplicationLook.h"
#include "theme/MenuHeightLimit.h"
#include "theme/PopUpPicker.h"

#include <QApplication>
#include <QMenu>
#include <QScreen>
#include <QTest>
#include <QWheelEvent>

namespace {

class MenuHeightLimitTest : public ThemeFixture
{
protected:
    static void SetUpTestSuite() { ApplicationLook::install(); }

    static QRect screenArea() { return QGuiApplication::primaryScreen()->availableGeometry(); }

    // A picker of `count` sounds under a heading every ten, the one at `current` chosen, shown at `at`.
    static void fill(PopUpPicker &picker, int count, int current, const QPoint &at)
    {
        for (int i = 0; i < count; ++i) {
            if (i % 10 == 0)
                picker.addSection(QStringLiteral("Family %1").arg(i / 10 + 1));
            picker.addItem(QStringLiteral("Sound %1").arg(i + 1), i);
        }
        picker.setCurrentIndex(picker.findValue(current));
        picker.resize(picker.sizeHint());
        picker.move(at);
        picker.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&picker));
    }

    static QAction *action(QMenu &menu, const QString &text)
    {
        for (QAction *a : menu.actions())
            if (a->text() == text)
                return a;
        ADD_FAILURE() << "no item " << text.toStdString();
        return nullptr;
    }

    // Whether the item is wholly inside the menu's visible list.
    static bool inView(QMenu &menu, const QString &text)
    {
        QAction *a = action(menu, text);
        return a && menu.rect().contains(menu.actionGeometry(a));
    }

    static void wheel(QMenu &menu, int notches)
    {
        const QPointF at = QRectF(menu.rect()).center();
        QWheelEvent event(
            at, menu.mapToGlobal(at), {}, {0, -120 * notches}, Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
        QApplication::sendEvent(&menu, &event);
    }
};

} // namespace

TEST_F(MenuHeightLimitTest, LongListScrollsInOneColumnTwoThirdsOfTheScreenHigh)
{
    const QRect area = screenArea();
    const int limit = MenuHeightLimit::limitFor(area);
    ASSERT_EQ(limit, area.height() * 2 / 3);

    // A table: the chosen sound near the end, in the middle and at the start, the button high and low.
    struct Case
    {
        int current;
        QPoint at;
    };
    for (const Case &c :
        {Case {55, {100, 120}}, Case {30, {100, area.height() / 2}}, Case {0, {100, area.bottom() - 60}}}) {
        SCOPED_TRACE(c.current);
        PopUpPicker picker;
        fill(picker, 60, c.current, c.at);
        picker.showMenu();
        QMenu *menu = picker.menu();
        ASSERT_NE(menu, nullptr);
        ASSERT_TRUE(menu->isVisible());
        const int extent = menu->actionGeometry(menu->actions().last()).bottom()
            - menu->actionGeometry(menu->actions().first()).top();
        ASSERT_GT(extent, 2 * limit) << "the list must be far longer than the limit";

        const QRect geometry = menu->geometry();
        EXPECT_EQ(geometry.height(), limit);
        EXPECT_TRUE(area.contains(geometry)) << geometry.y() << "+" << geometry.height();
        int x = -1;
        for (QAction *a : menu->actions()) {
            if (a->isSeparator())
                continue;
            const int left = menu->actionGeometry(a).left();
            EXPECT_TRUE(x < 0 || left == x) << a->text().toStdString() << " sits in a second column";
            x = left;
        }
        // Centred on the button where the screen has room, and over it always.
        const int buttonCentre = picker.mapToGlobal(picker.rect().center()).y();
        EXPECT_TRUE(geometry.top() <= buttonCentre && buttonCentre <= geometry.bottom());
        if (buttonCentre - limit / 2 >= area.top() && buttonCentre + limit / 2 <= area.bottom()) {
            EXPECT_NEAR(geometry.center().y(), buttonCentre, 1);
        }
        const QString chosen = QStringLiteral("Sound %1").arg(c.current + 1);
        EXPECT_TRUE(inView(*menu, chosen));
        EXPECT_EQ(menu->activeAction(), nullptr) << "it opens with no item active, as a short list does";

        // Scrolling moves the items, not the menu.
        QTest::keyClick(menu, Qt::Key_End);
        EXPECT_TRUE(inView(*menu, QStringLiteral("Sound 60")));
        EXPECT_FALSE(inView(*menu, QStringLiteral("Sound 1")));
        EXPECT_EQ(menu->geometry(), geometry);
        QTest::keyClick(menu, Qt::Key_Home);
        EXPECT_TRUE(inView(*menu, QStringLiteral("Sound 1")));
        EXPECT_EQ(menu->geometry(), geometry);
        for (int i = 0; i < 80; ++i) // a notch moves the list by an item
            wheel(*menu, 1);
        EXPECT_TRUE(inView(*menu, QStringLiteral("Sound 60")));
        EXPECT_EQ(menu->geometry(), geometry);
        menu->close();
    }
}

TEST_F(MenuHeightLimitTest, ShortListOpensWholeWithTheChosenItemOverTheButton)
{
    PopUpPicker picker;
    fill(picker, 6, 4, {100, screenArea().height() / 2});
    picker.showMenu();
    QMenu *menu = picker.menu();
    ASSERT_NE(menu, nullptr);
    EXPECT_EQ(menu->height(), menu->sizeHint().height());
    EXPECT_EQ(MenuHeightLimit::screenMargin(menu), -1);
    QAction *chosen = action(*menu, QStringLiteral("Sound 5"));
    ASSERT_NE(chosen, nullptr);
    EXPECT_EQ(menu->mapToGlobal(menu->actionGeometry(chosen).topLeft()).y(), picker.mapToGlobal(QPoint(0, 0)).y());
    menu->close();
}
