// The button styles: sizes, the capsule hit area (padding included, corners excluded), the press that eases
// over 0.12 s to a 0.97 scale and not under Reduce Motion, the quiet style's instant shade, and disabled
// buttons that ignore presses.
#include "ThemeTestSupport.h"

#include "theme/PrimaryButton.h"
#include "theme/QuietButton.h"
#include "theme/SecondaryButton.h"
#include "theme/Theme.h"

#include <QFontMetricsF>
#include <QSignalSpy>
#include <QTest>

namespace {

// A custom-drawn button that keeps its own look and only gives way when pressed.
class Card : public PressableButton
{
public:
    // The card gets a fixed size of its own; the press test falls back to this size whenever the
    // card's sizeHint is not valid.
    Card() { resize(80, 60); }

protected:
    // An empty face is enough, since these tests read only the card's hit shape, press progress
    // and scale, never its pixels.
    void paintFace(QPainter &) override { }
};

} // namespace

class ButtonsTest : public ThemeFixture
{
};

// Worked numbers: "OK" yields 112 by 36, while the long label yields its DemiBold 14 advance
// rounded up plus 44. Secondary buttons are 28 high with 28 added to a Medium 12.5 advance. Quiet
// buttons are 32 high.
TEST_F(ButtonsTest, StylesHaveTheirSizes)
{
    PrimaryButton shortLabel(QStringLiteral("OK"));
    EXPECT_EQ(shortLabel.sizeHint(), QSize(112, 36));

    const QString longText = QStringLiteral("Allow input access and continue");
    PrimaryButton longLabel(longText);
    // The fractional advance is rounded up so the expectation matches a width in whole pixels.
    const int text = int(std::ceil(QFontMetricsF(Theme::font(14, QFont::DemiBold)).horizontalAdvance(longText)));
    EXPECT_EQ(longLabel.sizeHint(), QSize(text + 44, 36));

    SecondaryButton secondary(QStringLiteral("Back"));
    EXPECT_EQ(secondary.sizeHint().height(), 28);
    EXPECT_EQ(secondary.sizeHint().width(),
        int(std::ceil(QFontMetricsF(Theme::font(12.5, QFont::Medium)).horizontalAdvance(QStringLiteral("Back")))) + 28);
    QuietButton quiet(QStringLiteral("Reset All Settings…"));
    EXPECT_EQ(quiet.sizeHint().height(), 32);
}

TEST_F(ButtonsTest, CapsuleTakesPressesEverywhereButItsCorners)
{
    PrimaryButton primary(QStringLiteral("OK"));
    QuietButton quiet(QStringLiteral("Skip"));
    Card card;
    for (PressableButton *button : std::initializer_list<PressableButton *> {&primary, &quiet}) {
        button->resize(button->sizeHint());
        const int h = button->height();
        // x = 3 lies in the straight middle band of the capsule, left of any text, so the padding
        // counts as hit area.
        EXPECT_TRUE(button->hitShape().contains(QPointF(3, h / 2.0))); // in the empty padding
        // (0.5, 0.5) sits in the corner square that a rounded end of radius h/2 cuts away.
        EXPECT_FALSE(button->hitShape().contains(QPointF(0.5, 0.5))); // outside the rounded end
        EXPECT_FALSE(button->hitShape().contains(QPointF(button->width() - 0.5, 0.5)));
    }
    // The card does not narrow its hit area, so even its very corner is hit.
    EXPECT_TRUE(card.hitShape().contains(QPointF(0.5, 0.5))); // a pressable's hit area is its own rectangle

    QSignalSpy clicked(&quiet, &QAbstractButton::clicked);
    // A click 2 pixels in from the left, at half height, lands in the capsule and is counted.
    QTest::mouseClick(&quiet, Qt::LeftButton, {}, QPoint(2, quiet.height() / 2));
    EXPECT_EQ(clicked.size(), 1);
    // (1, 1) falls outside the rounded end, so the press is refused and the count stays at one.
    QTest::mouseClick(&quiet, Qt::LeftButton, {}, QPoint(1, 1)); // (0, 0) would mean the centre
    EXPECT_EQ(clicked.size(), 1);
}

TEST_F(ButtonsTest, PressEasesToTheSmallerScale)
{
    PrimaryButton primary(QStringLiteral("Continue"));
    SecondaryButton secondary(QStringLiteral("Back"));
    Card card;
    for (PressableButton *button : std::initializer_list<PressableButton *> {&primary, &secondary, &card}) {
        // This falls back to the current size for a button whose sizeHint is not valid.
        button->resize(button->sizeHint().isValid() ? button->sizeHint() : button->size());
        const QPoint centre = button->rect().center();
        QTest::mousePress(button, Qt::LeftButton, {}, centre);
        // Progress is still 0 right after the press, because nothing moves before the first frame.
        EXPECT_EQ(button->pressProgress(), 0);
        // At 0.06 s, half of the 0.12 s press, the ease-out is already past 0.3, so the scale sits
        // strictly between 1 and 0.97.
        advance(0.06);
        EXPECT_GT(button->pressProgress(), 0.3);
        EXPECT_LT(button->pressProgress(), 1);
        EXPECT_GT(button->currentScale(), 0.97);
        EXPECT_LT(button->currentScale(), 1);
        // 0.13 s in all passes the 0.12 s duration, so progress is exactly 1 and the scale exactly
        // 0.97.
        advance(0.07);
        EXPECT_EQ(button->pressProgress(), 1);
        EXPECT_DOUBLE_EQ(button->currentScale(), 0.97);

        // After release, 0.13 s brings progress back to 0 and the scale back to exactly 1.
        QTest::mouseRelease(button, Qt::LeftButton, {}, centre);
        advance(0.13);
        EXPECT_EQ(button->pressProgress(), 0);
        EXPECT_EQ(button->currentScale(), 1);
    }
}

TEST_F(ButtonsTest, ReduceMotionKeepsTheSizeButNotTheShade)
{
    Appearance::shared().overrideReduceMotion(true);
    PrimaryButton primary(QStringLiteral("Continue"));
    primary.resize(primary.sizeHint());
    QTest::mousePress(&primary, Qt::LeftButton, {}, primary.rect().center());
    // The wait goes past the whole press duration, so any scaling would have finished by now.
    advance(0.13);
    EXPECT_EQ(primary.pressProgress(), 1); // the shade and glow still change
    EXPECT_EQ(primary.currentScale(), 1);
    QTest::mouseRelease(&primary, Qt::LeftButton, {}, primary.rect().center());
}

TEST_F(ButtonsTest, QuietShadeShowsAtOnceWithoutScaling)
{
    QuietButton quiet(QStringLiteral("Skip"));
    quiet.resize(quiet.sizeHint());
    QTest::mousePress(&quiet, Qt::LeftButton, {}, quiet.rect().center());
    EXPECT_EQ(quiet.pressProgress(), 1);
    EXPECT_EQ(quiet.currentScale(), 1);
    // No frames are pending: the quiet shade is set directly on press and cleared on release,
    // never animated.
    EXPECT_EQ(scheduler.pendingCount(), 0u);
    QTest::mouseRelease(&quiet, Qt::LeftButton, {}, quiet.rect().center());
    EXPECT_EQ(quiet.pressProgress(), 0);
}

TEST_F(ButtonsTest, DisabledButtonsIgnorePresses)
{
    PrimaryButton primary(QStringLiteral("Continue"));
    primary.resize(primary.sizeHint());
    primary.setEnabled(false);
    QSignalSpy clicked(&primary, &QAbstractButton::clicked);
    QTest::mouseClick(&primary, Qt::LeftButton, {}, primary.rect().center());
    // The wait goes past the press duration, so any animation started by the click would show in
    // pressProgress.
    advance(0.2);
    EXPECT_EQ(clicked.size(), 0);
    EXPECT_EQ(primary.pressProgress(), 0);
}

TEST_F(ButtonsTest, SpaceBarPressesLikeTheMouse)
{
    SecondaryButton button(QStringLiteral("Back"));
    button.resize(button.sizeHint());
    QSignalSpy clicked(&button, &QAbstractButton::clicked);
    // The space bar drives the same press progress as a mouse press.
    QTest::keyPress(&button, Qt::Key_Space);
    advance(0.13);
    EXPECT_EQ(button.pressProgress(), 1);
    QTest::keyRelease(&button, Qt::Key_Space);
    // One click results from the full press and release of the space bar.
    EXPECT_EQ(clicked.size(), 1);
}
