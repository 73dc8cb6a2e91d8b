// Screenshots of the tour window's content and of the what's-new window on the test desktop, light and dark,
// saved as test artefacts for people to look at; each also checks that the screen shows what the widgets
// painted.
#include "tour/OnboardingView.h"

#include "theme/BrandImages.h"
#include "tour/FrozenTime.h"
#include "tour/PointerPanel.h"
#include "tour/WhatsNew.h"
#include "tour/WhatsNewView.h"

#include "TourTestSupport.h"
#include "platform/Paths.h"
#include "theme/ScreenshotSupport.h"

#include <QApplication>

using Step = OnboardingModel::Step;

namespace {

// Fixture for the screenshot tests. It gets the application model and virtual time from
// TourFixture, where advance moves the clock that drives the rise animations.
class TourScreenshotTest : public TourFixture
{
protected:
    // Builds a fresh view for each colour scheme over the same model, so any step, icon frame or
    // permission phase set on the model before the call shows up in both the light and the dark
    // picture. The tray flag is handed to the view through a lambda, and frozenTime pins the
    // view's animation clock.
    void shoot(OnboardingModel &model, const QString &name, bool tray = true, double frozenTime = 0.2)
    {
        // Set application-wide before any view is built, so both views of the loop carry the brand
        // icon.
        QApplication::setWindowIcon(BrandImages::appIcon());
        for (const ColorScheme scheme : {ColorScheme::Light, ColorScheme::Dark}) {
            SCOPED_TRACE(schemeName(scheme));
            OnboardingView view(model, *appModel, nullptr, [tray] { return tray; });
            FrozenTime::set(&view, frozenTime);
            Theme::setColorScheme(&view, scheme);
            // Same fixed 560 by 440 that the desktop test expects of the real tour window.
            view.setFixedSize(560, 440);
            view.show();
            ASSERT_TRUE(QTest::qWaitForWindowExposed(&view));
            advance(1); // every element has risen
            const QImage image = screenshot(view);
            // The capture is in device pixels: at a ratio of 2 it must be 1120 by 880.
            EXPECT_EQ(image.size(), QSize(560, 440) * view.devicePixelRatio());
            // The file name joins the case name and the scheme's name, so each call leaves one
            // file per scheme.
            saveArtefact(image, QStringLiteral("tour-%1-%2.png").arg(name, QLatin1String(schemeName(scheme))));
        }
    }
};

} // namespace

TEST_F(TourScreenshotTest, Window)
{
    // No starting step is given, so the view opens on the first one, Welcome.
    OnboardingModel model({Step::Welcome, Step::TryIt, Step::Finish});
    shoot(model, QStringLiteral("window"));
}

TEST_F(TourScreenshotTest, WelcomePageAtAFrozenMoment)
{
    OnboardingModel model({Step::Welcome, Step::TryIt, Step::Finish});
    shoot(model, QStringLiteral("welcome"));
}

TEST_F(TourScreenshotTest, FinishPageInEachTrayCase)
{
    // The flow has two steps, and move(1) goes from TryIt to Finish. This model gets an icon frame
    // near the top right, so the finish page has a place to point at.
    OnboardingModel withPlace({Step::TryIt, Step::Finish});
    withPlace.move(1);
    withPlace.setIconFrame(QRect(1800, 0, 24, 24));
    shoot(withPlace, QStringLiteral("finish-tray"));
    // A tray but no icon frame: the finish page with nowhere known to point.
    OnboardingModel withoutPlace({Step::TryIt, Step::Finish});
    withoutPlace.move(1);
    shoot(withoutPlace, QStringLiteral("finish-tray-without-place"));
    OnboardingModel noTray({Step::TryIt, Step::Finish});
    noTray.move(1);
    // The tray lambda reports false, for the page shown when there is no tray at all.
    shoot(noTray, QStringLiteral("finish-no-tray"), false);
}

TEST_F(TourScreenshotTest, InputAccessPageExplainingAndGranted)
{
    // The second argument opens the flow on Permission rather than on Welcome.
    OnboardingModel explaining({Step::Welcome, Step::Permission, Step::TryIt, Step::Finish}, Step::Permission);
    shoot(explaining, QStringLiteral("permission-explain"));
    OnboardingModel granted({Step::Welcome, Step::Permission, Step::TryIt, Step::Finish}, Step::Permission);
    granted.setPermissionPhase(OnboardingModel::PermissionPhase::Granted);
    // The granted phase is taken at frozen time 0.6 rather than the default 0.2.
    shoot(granted, QStringLiteral("permission-granted"), true, 0.6);
}

TEST_F(TourScreenshotTest, PointerPanelBothWays)
{
    for (const bool up : {true, false}) {
        for (const ColorScheme scheme : {ColorScheme::Light, ColorScheme::Dark}) {
            PointerPanel panel;
            Theme::setColorScheme(&panel, scheme);
            panel.setPointsUp(up);
            panel.show();
            ASSERT_TRUE(QTest::qWaitForWindowExposed(&panel));
            // An opaque image filled with the paper colour: the panel's grab is drawn over it, so
            // whatever the panel leaves transparent comes out as the theme's paper.
            QImage image(panel.size() * panel.devicePixelRatio(), QImage::Format_RGB32);
            image.setDevicePixelRatio(panel.devicePixelRatio());
            image.fill(Theme::paper().resolve(scheme));
            {
                // The painter lives only in this block, so it has finished drawing before the
                // image is saved.
                QPainter painter(&image);
                painter.drawPixmap(0, 0, panel.grab());
            }
            // A panel that points up hangs below what it points at, hence "below" for up.
            saveArtefact(image,
                QStringLiteral("tour-pointer-%1-%2.png")
                    .arg(up ? QStringLiteral("below") : QStringLiteral("above"), QLatin1String(schemeName(scheme))));
        }
    }
}

TEST_F(TourScreenshotTest, WhatsNewWindowWithTheShippedNotes)
{
    // Reads the notes file that ships with the program. The test fails if it cannot be loaded or
    // has no release for the built version.
    const std::optional<WhatsNewNotes> notes = WhatsNewNotes::load(Paths::resource(QStringLiteral("WhatsNew.json")));
    ASSERT_TRUE(notes.has_value());
    const std::optional<WhatsNewNotes::Release> release = notes->release(QStringLiteral(ZINNET_VERSION));
    ASSERT_TRUE(release.has_value());
    QApplication::setWindowIcon(BrandImages::appIcon());
    for (const ColorScheme scheme : {ColorScheme::Light, ColorScheme::Dark}) {
        SCOPED_TRACE(schemeName(scheme));
        WhatsNewView view(*release, WhatsNew::builtWebAddress());
        FrozenTime::set(&view, 0.2);
        Theme::setColorScheme(&view, scheme);
        // The window height depends on how many items the release has.
        view.setFixedSize(WhatsNew::kWidth, WhatsNew::windowHeight(int(release->items.size())));
        view.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&view));
        advance(3); // the header has risen and every row slid in
        // Lets events queued by the advance, such as repaints, run before the capture.
        QCoreApplication::processEvents();
        const QImage image = screenshot(view);
        saveArtefact(image, QStringLiteral("whats-new-%1.png").arg(QLatin1String(schemeName(scheme))));
    }
}
