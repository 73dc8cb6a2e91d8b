// The click-shortcut section on the test desktop's X server: real clicks made with xdotool on the recorder's
// pad are caught with their raw button numbers (middle 2, back 3, forward 4), a quick triple right-click
// counts three presses, the first click on a window in the background counts, and a right click opens no
// context menu; and screenshots of the section with a custom rhythm and an open recorder, light and dark,
// saved to $ZINNET_TEST_ARTIFACTS. Virtual time drives the animations, so all presses share one time.
#include "ClickShortcutsTestSupport.h"
#include "../theme/ScreenshotSupport.h"

#include "settings-ui/ClickShortcutsSection.h"
#include "settings-ui/PatternDots.h"
#include "support/DesktopTools.h"
#include "theme/CapsuleButton.h"
#include "theme/SlideReveal.h"

#include <QApplication>

namespace {

using Action = ClickShortcutAction;

// Moves the pointer to `point` (global), waiting until it is there.
void xMove(const QPoint &point)
{
    DesktopTools::run(QStringLiteral("xdotool"),
        {QStringLiteral("mousemove"), QStringLiteral("--sync"), QString::number(point.x()),
            QString::number(point.y())});
}

// Clicks X button `button` where the pointer is, `repeat` times.
void xClick(int button, int repeat = 1)
{
    DesktopTools::run(QStringLiteral("xdotool"),
        {QStringLiteral("click"), QStringLiteral("--repeat"), QString::number(repeat), QStringLiteral("--delay"),
            QStringLiteral("80"), QString::number(button)});
}

::testing::AssertionResult waitForButtons(const PatternRecorder &recorder, size_t count)
{
    if (QTest::qWaitFor([&] { return recorder.pattern().buttons.size() >= count; }, 5000))
        return ::testing::AssertionSuccess();
    QStringList buttons;
    for (const int button : recorder.pattern().buttons)
        buttons.append(QString::number(button));
    return ::testing::AssertionFailure() << "the pad holds [" << buttons.join(QStringLiteral(", ")).toStdString()
                                         << "]";
}

} // namespace

class ClickShortcutsDesktopTest : public ShortcutsFixture
{
};

TEST_F(ClickShortcutsDesktopTest, PadCatchesEveryButtonFromTheDesktop)
{
    Backdrop window;
    window.setWindowTitle(QStringLiteral("Rhythm pad"));
    PatternRecorder recorder(
        strict({}, {}), [](const ClickPattern &) { return std::nullopt; }, [](const std::optional<ClickPattern> &) {},
        scheduler);
    window.layout()->addWidget(&recorder);
    window.resize(480, 220);
    window.move(100, 100);
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));

    // Another window takes the focus, so the first click on the pad lands on a window in the background.
    QWidget other;
    other.setWindowTitle(QStringLiteral("Elsewhere"));
    other.setGeometry(700, 100, 200, 200);
    other.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&other));
    other.activateWindow();
    EXPECT_TRUE(QTest::qWaitFor([&] { return QApplication::activeWindow() == &other; }, 2000));
    ASSERT_NE(QApplication::activeWindow(), &window);

    const QPoint pad = recorder.catcher()->mapToGlobal(recorder.catcher()->rect().center());
    xMove(pad);
    xClick(2); // middle
    ASSERT_TRUE(waitForButtons(recorder, 1)) << "the first click on a window in the background was lost";
    xClick(8); // back
    xClick(9); // forward
    ASSERT_TRUE(waitForButtons(recorder, 3));
    EXPECT_EQ(recorder.pattern().buttons, std::vector<int>({2, 3, 4}));

    // A quick triple right-click is three presses (Qt's double-click is not a fourth one), and no menu opens.
    recorder.clearButton()->click();
    xClick(3, 3);
    xClick(2); // a last middle click: once it is in, everything the right clicks caused has arrived
    ASSERT_TRUE(waitForButtons(recorder, 4));
    EXPECT_EQ(recorder.pattern().buttons, std::vector<int>({1, 1, 1, 2}));
    EXPECT_EQ(QApplication::activePopupWidget(), nullptr);
}

TEST_F(ClickShortcutsDesktopTest, SectionInBothAppearances)
{
    store.set(strict({1, 2, 1, 3}, {0.18, 0.3, 0.25}), Action::DiscardRecording);
    store.set(ClickPattern::middleSingle(), Action::ToggleZinnet);
    store.setEnabled(true);
    for (const ColorScheme scheme : {ColorScheme::Light, ColorScheme::Dark}) {
        SCOPED_TRACE(schemeName(scheme));
        Backdrop window;
        Theme::setColorScheme(&window, scheme);
        auto *section = new ClickShortcutsSection(store, scheduler);
        section->setFixedWidth(400);
        window.layout()->addWidget(section);
        window.move(0, 0);

        // The recorder of the last row, holding a rhythm just clicked on its pad.
        section->setRecordingFor(Action::NextSound);
        advance(0.31);
        PatternRecorder &recorder = *section->recorder();
        pressRhythm(recorder, {0, 1, 2}, {0.22, 0.3});
        advance(PatternRecorder::kFinishDelay + 0.5);
        window.adjustSize();

        const QImage shot = screenshot(window);
        saveArtefact(shot, QStringLiteral("click-shortcuts-section-%1.png").arg(QLatin1String(schemeName(scheme))));
        EXPECT_TRUE(sameColor(shot.pixelColor(2, 2), Theme::paneBackground().resolve(scheme)));

        // The custom rhythm's first dot, right-button orange, in its row.
        PatternDots *dots = section->row(Action::DiscardRecording)->dots();
        ASSERT_TRUE(dots->isVisible());
        const QPoint dot = dots->mapTo(&window, dots->restingCentre(0).toPoint());
        EXPECT_TRUE(sameColor(shot.pixelColor(dot), Theme::orange().resolve(scheme), 8));
        // The recorder's first large dot, left-button accent, beside its letter.
        const QPoint large = recorder.dots()->mapTo(&window, recorder.dots()->restingCentre(0).toPoint());
        EXPECT_TRUE(sameColor(shot.pixelColor(large + QPoint(0, 8)), Theme::accent().resolve(scheme), 8));
    }
}
