// Pattern dots and the click catcher on the offscreen platform: where the dots of a rhythm lie on the time
// line in both forms (short rhythms leave room after the last dot, long ones stretch to the end), their
// colours and letters, the accessible label, new dots growing in and old ones fading out, and the catcher's
// raw button numbers without a context menu. Painting is checked at a dot's centre.
#include "ClickShortcutsTestSupport.h"

#include "settings-ui/PatternDots.h"
#include "theme/Theme.h"

#include <QApplication>
#include <QContextMenuEvent>
#include <QImage>

class PatternDotsTest : public ThemeFixture
{
};

TEST_F(PatternDotsTest, PlacesDotsOnTheTimeLine)
{
    struct Case
    {
        PatternDots::Form form;
        QSize size;
        ClickPattern pattern;
        std::vector<double> xs;
    };
    const Case cases[] = {
        // 0.4 s of a 0.6 s line: the last dot two thirds of the way along (5 + 140 × 2/3).
        {PatternDots::Form::Compact, {150, 14}, strict({1, 1, 1}, {0.2, 0.2}), {5, 5 + 140 / 3.0, 5 + 280 / 3.0}},
        // 1.2 s is longer than the shortest span: stretched so the last dot touches the end.
        {PatternDots::Form::Compact, {150, 14}, strict({0, 2}, {1.2}), {5, 145}},
        // The large form's line covers at least a second.
        {PatternDots::Form::Large, {384, 84}, strict({1, 3}, {0.5}), {11, 11 + 362 * 0.5}},
        {PatternDots::Form::Large, {384, 84}, strict({}, {}), {}},
    };
    for (const Case &c : cases) {
        PatternDots dots(c.form);
        dots.resize(c.size);
        dots.setPattern(c.pattern, false);
        ASSERT_EQ(dots.dotCount(), int(c.xs.size()));
        for (size_t i = 0; i < c.xs.size(); ++i) {
            EXPECT_NEAR(dots.restingCentre(int(i)).x(), c.xs[i], 1e-9) << "dot " << i;
            EXPECT_EQ(dots.restingCentre(int(i)).y(), c.size.height() / 2.0);
        }
    }
}

TEST_F(PatternDotsTest, ColoursLettersAndLabel)
{
    EXPECT_EQ(PatternDots::color(0), Theme::accent());
    EXPECT_EQ(PatternDots::color(1), Theme::orange());
    EXPECT_EQ(PatternDots::color(2), Theme::green());
    EXPECT_EQ(PatternDots::color(3), Theme::system(Theme::SystemColor::Purple));
    EXPECT_EQ(PatternDots::color(5), Theme::system(Theme::SystemColor::Purple));
    const QStringList letters = {"L", "R", "M", "B", "F", "B", "B"};
    for (int button = 0; button < letters.size(); ++button)
        EXPECT_EQ(PatternDots::letter(button), letters[button]) << button;

    PatternDots dots(PatternDots::Form::Large);
    dots.resize(300, 84);
    dots.setPattern(strict({1, 1, 5}, {0.2, 0.2}), false);
    EXPECT_EQ(dots.accessibleName(), "Right, Right, Button 6");

    // The purple dot is painted where it rests.
    const QImage image = dots.grab().toImage();
    const QPointF centre = dots.restingCentre(2);
    const QColor purple = Theme::system(Theme::SystemColor::Purple).resolve(ColorScheme::Light);
    EXPECT_TRUE(sameColor(image.pixelColor(centre.toPoint() + QPoint(0, 7)), purple, 6));
}

TEST_F(PatternDotsTest, NewDotsGrowInAndOldOnesFadeOut)
{
    PatternDots dots(PatternDots::Form::Large);
    dots.resize(300, 84);
    dots.setPattern(strict({1, 1, 1}, {0.2, 0.2}), true);
    EXPECT_EQ(dots.dotCount(), 3);
    dots.setPattern(strict({2}, {}), true);
    EXPECT_EQ(dots.dotCount(), 1);
    advance(1.0);
    dots.setPattern(strict({2, 2}, {0.3}), true); // the faded dots are dropped; one new comes in
    EXPECT_EQ(dots.dotCount(), 2);
    EXPECT_NEAR(dots.restingCentre(1).x(), 11 + 278 * 0.3, 1e-9);
    advance(1.0);
}

TEST_F(PatternDotsTest, CatcherReportsRawButtonsAndOpensNoMenu)
{
    const std::pair<Qt::MouseButton, int> buttons[] = {{Qt::LeftButton, 0}, {Qt::RightButton, 1}, {Qt::MiddleButton, 2},
        {Qt::BackButton, 3}, {Qt::ForwardButton, 4}, {Qt::ExtraButton3, 5}};
    ClickCatcher catcher;
    catcher.resize(200, 84);
    catcher.show();
    std::vector<int> reported;
    catcher.onClick = [&reported](int button) { reported.push_back(button); };
    std::vector<int> expected;
    for (const auto &[button, raw] : buttons) {
        QTest::mouseClick(&catcher, button, {}, QPoint(100, 40));
        expected.push_back(raw);
    }
    EXPECT_EQ(reported, expected);

    EXPECT_EQ(catcher.contextMenuPolicy(), Qt::PreventContextMenu);
    QContextMenuEvent menuEvent(QContextMenuEvent::Mouse, QPoint(100, 40), catcher.mapToGlobal(QPoint(100, 40)));
    QCoreApplication::sendEvent(&catcher, &menuEvent);
    EXPECT_EQ(QApplication::activePopupWidget(), nullptr);
}
