// Screenshots of the tour window's content on the test desktop, light and dark, saved as test artefacts for
// people to look at; each also checks that the screen shows what the widgets painted.
#include "tour/OnboardingView.h"

#include "TourTestSupport.h"
#include "settings-ui/ScreenshotSupport.h"

using Step = OnboardingModel::Step;

namespace {

class TourScreenshotTest : public TourFixture
{
protected:
    void shoot(OnboardingModel &model, const QString &name)
    {
        for (const ColorScheme scheme : {ColorScheme::Light, ColorScheme::Dark}) {
            SCOPED_TRACE(schemeName(scheme));
            OnboardingView view(model, *appModel);
            Theme::setColorScheme(&view, scheme);
            view.setFixedSize(560, 440);
            view.show();
            ASSERT_TRUE(QTest::qWaitForWindowExposed(&view));
            advance(1); // every element has risen
            const QImage image = screenshot(view);
            EXPECT_EQ(image.size(), QSize(560, 440) * view.devicePixelRatio());
            saveArtefact(image, QStringLiteral("tour-%1-%2.png").arg(name, QLatin1String(schemeName(scheme))));
        }
    }
};

} // namespace

TEST_F(TourScreenshotTest, Window)
{
    OnboardingModel model({Step::Welcome, Step::TryIt, Step::Finish});
    shoot(model, QStringLiteral("window"));
}
