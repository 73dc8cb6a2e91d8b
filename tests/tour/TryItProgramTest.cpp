// The try-it page of the real program on the test desktop: clicks and a wheel notch on its pad, heard by the
// event tap, light the tiles (a left click also sounds at the null sink's monitor), the page is kept in light
// and dark as artefacts together with its hearing help, and the hearing help names the output the sound
// server plays through by its description. Where the pad is comes from the same page built in this process.
#include "model/Settings.h"
#include "platform/AudioOutput.h"
#include "support/DesktopTools.h"
#include "support/SoundCapture.h"
#include "support/ZinnetProcess.h"
#include "tour/CheckTile.h"
#include "theme/TextLabel.h"
#include "tour/HearingHelp.h"
#include "tour/OnboardingView.h"
#include "tour/TryPad.h"

#include "TourTestSupport.h"
#include "theme/ScreenshotSupport.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTest>
#include <QThread>

namespace {

const QString kTourTitle = QStringLiteral("Welcome to Zinnet");

void xdotool(const QStringList &arguments)
{
    DesktopTools::run(QStringLiteral("xdotool"), arguments);
}

class TryItProgramTest : public TourFixture
{
protected:
    // Where the pad and its tiles are in the tour window, from the page built here.
    void locate()
    {
        OnboardingModel model({OnboardingModel::Step::TryIt});
        OnboardingView view(model, *appModel);
        view.setFixedSize(560, 440);
        view.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&view));
        advance(2); // every element has risen
        QCoreApplication::processEvents();
        TryPad *pad = view.findChild<TryPad *>();
        ASSERT_NE(pad, nullptr);
        padRect = QRect(pad->mapTo(&view, QPoint(0, 0)), pad->size());
        for (int i = 0; i < 3; ++i)
            tiles[i] = pad->tile(i)->face().toAlignedRect().translated(pad->tile(i)->mapTo(&view, QPoint(0, 0)));
    }

    // Accent-blue pixels in a tile of the window's picture: a lit tile has its tint, text and check in it.
    static int lit(const QImage &image, const QRect &tile)
    {
        int count = 0;
        for (int y = tile.top() + 3; y < tile.bottom() - 3; ++y)
            for (int x = tile.left() + 3; x < tile.right() - 3; ++x) {
                const QRgb p = image.pixel(x, y);
                count += qBlue(p) - qRed(p) > 60;
            }
        return count;
    }

    QImage shot() const { return DesktopTools::grabScreen().copy(frame).convertToFormat(QImage::Format_RGB32); }

    void clickPad(const QString &button, QPoint local = QPoint(240, 50))
    {
        const QPoint g = frame.topLeft() + padRect.topLeft() + local;
        xdotool({QStringLiteral("mousemove"), QStringLiteral("--sync"), QString::number(g.x()), QString::number(g.y())});
        xdotool({QStringLiteral("click"), button});
        QThread::msleep(500);
    }

    QRect frame;
    QRect padRect;
    QRect tiles[3];
};

// The description the sound server gives the default sink.
QString sinkDescription()
{
    const QString json = DesktopTools::run(QStringLiteral("pactl"),
        {QStringLiteral("--format=json"), QStringLiteral("list"), QStringLiteral("sinks")});
    for (const QJsonValue &sink : QJsonDocument::fromJson(json.toUtf8()).array())
        if (sink[QStringLiteral("name")].toString() == QLatin1String("zinnet_null"))
            return sink[QStringLiteral("description")].toString();
    return {};
}

} // namespace

TEST_F(TryItProgramTest, PadClicksLightTheTilesAndSound)
{
    locate();
    ASSERT_EQ(padRect.size(), QSize(480, 196));
    SoundCapture capture {QStringLiteral("zinnet_null.monitor")};
    ASSERT_TRUE(capture.error().isEmpty()) << capture.error().toStdString();
    for (const char *scheme : {"light", "dark"}) {
        SCOPED_TRACE(scheme);
        ZinnetProcess zinnet;
        zinnet.environment().insert(QStringLiteral("ZINNET_COLOR_SCHEME"), QString::fromLatin1(scheme));
        zinnet.writeSettings({{QStringLiteral("onboardingVersion"), 1}, {QStringLiteral("ripples"), false}});
        zinnet.startWithTour();
        ASSERT_TRUE(zinnet.start({QStringLiteral("-onboardingResume"), QStringLiteral("tryIt")}));
        ASSERT_TRUE(zinnet.waitForLog(QStringLiteral("Tour opened at tryIt")));
        const QList<quint64> windows = DesktopTools::waitForWindows(kTourTitle, 1);
        ASSERT_EQ(windows.size(), 1);
        frame = DesktopTools::geometry(windows[0]);
        QThread::msleep(1200); // the page has risen
        const QImage before = shot();
        for (const QRect &tile : tiles)
            EXPECT_LT(lit(before, tile), 10) << "unlit before any input";

        capture.waitForFrames(capture.frames() + 480, 2);
        const std::size_t quiet = capture.frames();
        clickPad(QStringLiteral("1"));
        EXPECT_TRUE(capture.waitForSound(quiet, 0.01f, 3.0).has_value()) << "the click sounds at the sink";
        const QImage left = shot();
        EXPECT_GT(lit(left, tiles[0]), 40) << "Left click lit";
        EXPECT_LT(lit(left, tiles[1]), 10);
        clickPad(QStringLiteral("3"), QPoint(300, 60));
        EXPECT_GT(lit(shot(), tiles[1]), 40) << "Right click lit";
        clickPad(QStringLiteral("4"), QPoint(200, 70));
        const QImage all = shot();
        EXPECT_GT(lit(all, tiles[2]), 40) << "Scroll lit";
        saveArtefact(all, QStringLiteral("tour-try-it-%1.png").arg(QLatin1String(scheme)));

        // The hearing help under its link.
        QPoint link = frame.topLeft() + QPoint(280, padRect.bottom() + 20);
        xdotool({QStringLiteral("mousemove"), QStringLiteral("--sync"), QString::number(link.x()), QString::number(link.y())});
        xdotool({QStringLiteral("click"), QStringLiteral("1")});
        QThread::msleep(600);
        const QRect around = frame.adjusted(-100, 0, 100, 300);
        saveArtefact(DesktopTools::grabScreen().copy(around),
            QStringLiteral("tour-hearing-help-%1.png").arg(QLatin1String(scheme)));
        EXPECT_EQ(zinnet.stop(), 0);
    }
}

TEST_F(TryItProgramTest, HearingHelpNamesTheSinkByItsDescription)
{
    const QString description = sinkDescription();
    ASSERT_FALSE(description.isEmpty());
    const std::optional<AudioOutput::Info> output = AudioOutput::current();
    ASSERT_TRUE(output.has_value());
    HearingHelp help(*settings, output);
    EXPECT_EQ(help.outputTitleText()->text(), QStringLiteral("Your computer plays through ") + description);
}
