// "Reset to Defaults…" in the real program on the test desktop: the settings window opened by a second copy,
// the Customize tab scrolled to its end, the button clicked, and "Reset" chosen in the window-modal question.
// The stored quiet apps, shortcut and press level go back to their defaults; the custom press sound stays.
// Where the button and the question's "Reset" are comes from the same widgets built in this process.
#include "feedback/CustomAudio.h"
#include "settings-ui/ResetRow.h"
#include "support/DesktopTools.h"
#include "support/ZinnetProcess.h"
#include "theme/ApplicationLook.h"
#include "theme/QuietButton.h"
#include "theme/SegmentedControl.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMessageBox>
#include <QTest>

#include <gtest/gtest.h>

namespace {

// The settings window's pane: its place in the window and its size.
constexpr QRect kPane(281, 52, 439, 448);
constexpr int kColumnBottomPadding = 24;

void clickAt(QPoint global)
{
    DesktopTools::run(QStringLiteral("xdotool"),
        {QStringLiteral("mousemove"), QStringLiteral("--sync"), QString::number(global.x()),
            QString::number(global.y()), QStringLiteral("click"), QStringLiteral("1")});
}

} // namespace

TEST(ResetProgram, ResetsTheStoredSettingsAndKeepsCustomSounds)
{
    ApplicationLook::install(); // the question built here is laid out as the program lays it out
    ZinnetProcess zinnet;
    zinnet.writeSettings({{QStringLiteral("enabled"), false},
        {QStringLiteral("quietApps"), QStringLiteral("[{\"bundleID\":\"org.example.Gamma\",\"mute\":\"sounds\",\"name\":\"Gamma\"}]")},
        {QStringLiteral("toggleShortcut"), QStringLiteral("controlOptionC")}, {QStringLiteral("pressLevel"), 0.3}});
    const QString press = zinnet.home() + QStringLiteral("/.local/share/Zinnet/CustomSounds/press.wav");
    ASSERT_TRUE(QDir().mkpath(QFileInfo(press).path()));
    ASSERT_TRUE(CustomAudio::write(std::vector<float>(4800, 0.5f), press));
    ASSERT_TRUE(zinnet.start() && zinnet.waitForLog(QStringLiteral("Zinnet started")));
    ASSERT_EQ(zinnet.runSecondCopy(), 0);
    const QList<quint64> windows = DesktopTools::waitForWindows(QStringLiteral("Zinnet Settings"), 1);
    ASSERT_EQ(windows.size(), 1);
    const QRect frame = DesktopTools::geometry(windows[0]);

    // The Customize tab, where the header puts it.
    SegmentedControl header({QStringLiteral("Basics"), QStringLiteral("Customize"), QStringLiteral("Stats")},
        SegmentedControl::Look::Tabs);
    header.resize(kPane.width(), header.sizeHint().height());
    clickAt(frame.topLeft() + QPoint(kPane.left(), 14) + header.segmentRect(1).center().toPoint());

    // Scrolled to its end, the column's last piece, the reset row, sits on its bottom padding. The wheel's
    // notches are taken in turn; the picture stops changing once the end is reached.
    const QPoint paneCentre = frame.topLeft() + kPane.center();
    DesktopTools::run(QStringLiteral("xdotool"),
        {QStringLiteral("mousemove"), QStringLiteral("--sync"), QString::number(paneCentre.x()),
            QString::number(paneCentre.y()), QStringLiteral("click"), QStringLiteral("--repeat"),
            QStringLiteral("150"), QStringLiteral("--delay"), QStringLiteral("2"), QStringLiteral("5")});
    ASSERT_FALSE(DesktopTools::waitUntilStill(kPane.translated(frame.topLeft()), 1000, 20000).isNull())
        << "the column came to rest";
    QuietButton button(QStringLiteral("Reset to Defaults…"));
    const int buttonCentreY = kPane.bottom() + 1 - kColumnBottomPadding - button.sizeHint().height() / 2;
    clickAt(frame.topLeft() + QPoint(kPane.left() + kPane.width() / 2, buttonCentreY));

    // The question, and its "Reset" where the same question built here has it.
    const QList<quint64> questions = DesktopTools::waitForWindows(QStringLiteral("Reset Zinnet's settings\\?"), 1, 10000);
    ASSERT_EQ(questions.size(), 1) << "the reset button asked";
    const QRect asked = DesktopTools::geometry(questions[0]);
    QAbstractButton *reset = nullptr;
    std::unique_ptr<QMessageBox> replica(ResetRow::makeQuestion(nullptr, &reset));
    replica->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(replica.get()));
    ASSERT_EQ(replica->size(), asked.size()) << "the question is laid out as here";
    const QPoint resetCentre = reset->mapTo(replica.get(), reset->rect().center());
    replica->hide();
    clickAt(asked.topLeft() + resetCentre);

    // The file is written as the settings change; wait until it holds the whole reset.
    const auto isDefault = [&](const char *key, const QString &value) {
        const QVariant stored = zinnet.storedSetting(QString::fromLatin1(key));
        return !stored.isValid() || stored.toString() == value;
    };
    EXPECT_TRUE(QTest::qWaitFor(
        [&] {
            return isDefault("quietApps", QStringLiteral("[]")) && isDefault("toggleShortcut", QStringLiteral("none"))
                && isDefault("pressLevel", QStringLiteral("1"));
        },
        10000))
        << "the quiet apps, the shortcut and the press level went back to their defaults";
    EXPECT_EQ(zinnet.storedSetting(QStringLiteral("enabled")).toBool(), false) << "the master switch keeps its value";
    EXPECT_TRUE(QFile::exists(press)) << "the custom sound stays";
    EXPECT_EQ(zinnet.stop(), 0);
}
