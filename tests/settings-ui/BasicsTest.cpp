// The Basics tab offscreen in virtual time: the sliders' numbers and words (digits of one width), let-go once
// per interaction (drag, track click, held key) with a write per move and none on a refresh, the volume's
// let-go preview in each state, the call banner, every switch writing its key once per click, the ripple size
// row greyed and inert while ripples are off, the login switch over a real autostart file, and the input-access
// row.
// The real program's volume drag and login click are checked by the desktop test.
#include "base/Scheduler.h"
#include "input/MicWatcher.h"
#include "model/AppModel.h"
#include "model/LaunchAtLogin.h"
#include "model/Settings.h"
#include "platform/Autostart.h"
#include "settings-ui/CallQuietBanner.h"
#include "settings-ui/ControlsPane.h"
#include "settings-ui/LabeledSlider.h"
#include "settings-ui/LaunchAtLoginRow.h"
#include "settings-ui/PercentSlider.h"
#include "settings-ui/PermissionRow.h"
#include "settings-ui/RippleSizeSlider.h"
#include "settings-ui/SettingSwitch.h"
#include "settings-ui/SettingsContext.h"
#include "settings-ui/VolumeRow.h"
#include "support/TempDefaults.h"
#include "theme/PlayButton.h"
#include "theme/SecondaryButton.h"
#include "theme/SectionTitle.h"
#include "theme/SettingRow.h"
#include "theme/SymbolImage.h"
#include "theme/TextLabel.h"
#include "theme/Theme.h"
#include "theme/ThemeSlider.h"
#include "../theme/ThemeTestSupport.h"

#include <QAccessible>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSignalSpy>
#include <QTest>

#include <gtest/gtest.h>

#include <vector>

namespace {

// Each test gets a fresh AppModel built from a temporary Settings store, a LaunchAtLogin for a
// fixed executable path, and the fixture's scheduler. The model's press, release and tick sounds
// are replaced by recorders that append the scheduler's current time and a letter ('p', 'r' or
// 't') to played. Tests build a row or pane over the model or over context, then drive it with
// synthetic mouse and key events or direct setting writes. After advancing virtual time they
// compare the played log, the Settings values, the count of changed signals and the accessibility
// text. The constructor also deletes any autostart file, so the login row starts with no entry.
class BasicsTest : public ThemeFixture
{
protected:
    BasicsTest()
    {
        model.playPress = [this](const SoundChoice &) { played.push_back({scheduler.now(), 'p'}); };
        model.playRelease = [this](const SoundChoice &) { played.push_back({scheduler.now(), 'r'}); };
        model.playTick = [this] { played.push_back({scheduler.now(), 't'}); };
        QFile::remove(Autostart::filePath());
    }

    // One recorded sound: the scheduler time of the call and the letter of the sound that played.
    struct Played
    {
        double at;
        char what;
    };

    // The press x of a value on a slider.
    static QPoint at(ThemeSlider *slider, double value) { return slider->knobCentre(value).toPoint(); }

    // A press at `from`, moves to each of `through`, a release at the last.
    static void drag(ThemeSlider *slider, double from, std::initializer_list<double> through)
    {
        // Each move carries LeftButton in its held buttons so the slider treats it as a drag. The
        // release lands where the last move ended, or at the press point when through is empty.
        QTest::mousePress(slider, Qt::LeftButton, {}, at(slider, from));
        QPoint last = at(slider, from);
        for (double v : through) {
            last = at(slider, v);
            QMouseEvent move(QEvent::MouseMove, QPointF(last), slider->mapToGlobal(QPointF(last)), Qt::NoButton,
                Qt::LeftButton, Qt::NoModifier);
            QCoreApplication::sendEvent(slider, &move);
        }
        QTest::mouseRelease(slider, Qt::LeftButton, {}, last);
    }

    // Returns the first child of type W whose accessible name matches, or null when none does.
    template <class W>
    W *named(QWidget &root, const QString &name)
    {
        for (W *w : root.findChildren<W *>())
            if (w->accessibleName() == name)
                return w;
        return nullptr;
    }

    // Members are built in declaration order, so temp exists before settings reads its defaults,
    // and settings and login exist before model takes them; context is built last, from the
    // finished model.
    TempDefaults temp;
    Settings settings {temp.defaults()};
    LaunchAtLogin login {QStringLiteral("/usr/bin/zinnet")};
    AppModel model {settings, login, scheduler};
    SettingsContext context {model};
    std::vector<Played> played;
};

} // namespace

TEST(SliderTexts, NumbersAndWords)
{
    struct Percent { double level; int shown; };
    // Whole percents round half up: 0.125 is 12.5 and shows 13, while 0.005 is 0.5 and shows 1.
    for (const Percent c : {Percent {0.125, 13}, Percent {0.005, 1}, Percent {0, 0}, Percent {1, 100}, Percent {0.7, 70}}) {
        SCOPED_TRACE(c.level);
        EXPECT_EQ(PercentSlider::wholePercent(c.level), c.shown);
        EXPECT_EQ(PercentSlider::percentText(c.level), QString::number(c.shown) + QLatin1Char('%'));
        EXPECT_EQ(PercentSlider::percentWords(c.level), QString::number(c.shown) + QStringLiteral(" percent"));
    }
    EXPECT_EQ(PercentSlider::wholePercent(33.5 / 100), 34) << "halves round away from zero";
    EXPECT_EQ(PercentSlider::wholePercent(32.5 / 100), 33) << "not to the even neighbour";

    struct Detent { double moved, written; };
    // With the detent on a -1..1 range, moves of 0.07 either way snap to 0 while 0.08 is kept, so
    // the snap band ends between those two values.
    for (const Detent c : {Detent {0.07, 0}, Detent {-0.07, 0}, Detent {0.08, 0.08}, Detent {-0.5, -0.5}}) {
        SCOPED_TRACE(c.moved);
        EXPECT_DOUBLE_EQ(LabeledSlider::detented(c.moved, -1, 1, true), c.written);
    }
    EXPECT_DOUBLE_EQ(LabeledSlider::detented(0.07, -1, 1, false), 0.07) << "no detent, no snap";

    struct Tone { double value; const char *words; };
    // 0.004 rounds to 0 percent yet is still called brighter, so Neutral is not chosen from the
    // rounded number.
    for (const Tone c : {Tone {0, "Neutral"}, Tone {0.5, "50 percent brighter"}, Tone {-0.25, "25 percent deeper"},
             Tone {0.004, "0 percent brighter"}}) {
        SCOPED_TRACE(c.value);
        EXPECT_EQ(LabeledSlider::valueWords(c.value), QString::fromLatin1(c.words));
    }
    EXPECT_EQ(RippleSizeSlider::sizeText(140), QStringLiteral("140 pt"));
    EXPECT_EQ(RippleSizeSlider::sizeWords(140), QStringLiteral("140 points"));
    // 71.5 rounds up to 72 in the shown text.
    EXPECT_EQ(RippleSizeSlider::sizeText(71.5), QStringLiteral("72 pt"));
}

TEST_F(BasicsTest, SliderValueTextsKeepTheirDigitsInPlace)
{
    // Every slider's number is drawn with tabular digits...
    VolumeRow volume(model);
    PercentSlider opacity({settings, &Settings::rippleOpacity, &Settings::setRippleOpacity}, QStringLiteral("Opacity"));
    RippleSizeSlider size(settings, 130, true);
    for (TextLabel *label : {volume.percentage(), opacity.percentage(), size.valueLabel()})
        EXPECT_TRUE(label->tabularDigits()) << label->text().toStdString();

    // ...which in a font whose digits differ in width keeps a number as wide, and what follows it in place,
    // whatever its digits. The desktops here set their text in fonts with even digits already; the URW
    // dingbats' digits are glyphs of very different widths.
    QFont uneven(QStringLiteral("D050000L"));
    uneven.setPixelSize(14);
    const QFontMetricsF metrics(uneven);
    // If '1' and '8' have the same advance, the check below cannot tell tabular digits from
    // proportional ones, so the test is skipped.
    if (metrics.horizontalAdvance(QLatin1Char('1')) == metrics.horizontalAdvance(QLatin1Char('8')))
        GTEST_SKIP() << "no font with digits of different widths is installed";
    // Renders the label 20 px wider than its hint into a transparent image and returns the
    // rightmost column that holds any non-zero alpha, or -1 when nothing is drawn.
    const auto inkRight = [](TextLabel &label) {
        label.resize(label.sizeHint().width() + 20, label.sizeHint().height());
        QImage image(label.size(), QImage::Format_ARGB32_Premultiplied);
        image.fill(Qt::transparent);
        label.render(&image);
        int right = -1;
        for (int y = 0; y < image.height(); ++y)
            for (int x = 0; x < image.width(); ++x)
                if (qAlpha(image.pixel(x, y)) > 0)
                    right = std::max(right, x);
        return right;
    };
    // Checked both ways: with proportional digits, 11%, 88% and 40% must differ in width or in
    // where their ink ends; with tabular digits all three must agree. Comparing even with tabular
    // covers both cases.
    for (const bool tabular : {false, true}) {
        SCOPED_TRACE(tabular);
        std::vector<int> widths, rights;
        for (const QString &text : {QStringLiteral("11%"), QStringLiteral("88%"), QStringLiteral("40%")}) {
            TextLabel label(text, uneven, Theme::text(Theme::TextRole::Primary));
            label.setTabularDigits(tabular);
            widths.push_back(label.sizeHint().width());
            rights.push_back(inkRight(label));
        }
        const bool even = widths[0] == widths[1] && widths[1] == widths[2] && rights[0] == rights[1]
            && rights[1] == rights[2];
        EXPECT_EQ(even, tabular) << widths[0] << " " << widths[1] << " " << widths[2];
    }
}

TEST_F(BasicsTest, SliderWritesEachMoveAndLetsGoOncePerInteraction)
{
    PercentSlider level({settings, &Settings::volume, &Settings::setVolume}, QStringLiteral("Press level"));
    level.show();
    int releases = 0;
    level.onRelease = [&] { ++releases; };
    QSignalSpy writes(&settings, &Settings::changed);

    // The press at 0.2 plus three moves makes four writes; the release adds no write and fires
    // onRelease once.
    drag(level.slider(), 0.2, {0.3, 0.4, 0.5});
    EXPECT_EQ(writes.count(), 4) << "the press and each move write";
    EXPECT_NEAR(settings.volume(), 0.5, 0.01);
    EXPECT_EQ(releases, 1);
    EXPECT_EQ(level.percentage()->text(), PercentSlider::percentText(settings.volume()));

    QTest::mouseClick(level.slider(), Qt::LeftButton, {}, at(level.slider(), 0.9));
    EXPECT_EQ(releases, 2) << "a click on the track is one interaction";
    EXPECT_NEAR(settings.volume(), 0.9, 0.01);

    // A held arrow key: presses with auto-repeat, one real release.
    writes.clear();
    level.slider()->setFocus();
    QKeyEvent first(QEvent::KeyPress, Qt::Key_Left, Qt::NoModifier);
    QCoreApplication::sendEvent(level.slider(), &first);
    // Auto-repeat arrives as pairs of release and press events flagged as repeats, and none of
    // those releases may count as a let-go.
    for (int i = 0; i < 3; ++i) {
        QKeyEvent repeatUp(QEvent::KeyRelease, Qt::Key_Left, Qt::NoModifier, QString(), true);
        QCoreApplication::sendEvent(level.slider(), &repeatUp);
        QKeyEvent repeatDown(QEvent::KeyPress, Qt::Key_Left, Qt::NoModifier, QString(), true);
        QCoreApplication::sendEvent(level.slider(), &repeatDown);
    }
    EXPECT_EQ(releases, 2) << "nothing while the key repeats";
    QKeyEvent up(QEvent::KeyRelease, Qt::Key_Left, Qt::NoModifier);
    QCoreApplication::sendEvent(level.slider(), &up);
    EXPECT_EQ(releases, 3);
    // The first press plus three repeated presses makes four steps and four writes. From 0.9, four
    // steps reach about 0.86, so each step is about 0.01.
    EXPECT_EQ(writes.count(), 4);
    EXPECT_NEAR(settings.volume(), 0.86, 0.011);

    // Changed elsewhere: the knob and the number follow, nothing is written or played.
    writes.clear();
    // The one change counted is the setter's own; the knob and the label follow it, but the
    // release hook does not run.
    settings.setVolume(0.125);
    EXPECT_EQ(writes.count(), 1);
    EXPECT_DOUBLE_EQ(level.slider()->doubleValue(), 0.125);
    EXPECT_EQ(level.percentage()->text(), QStringLiteral("13%"));
    EXPECT_EQ(releases, 3);

    // The slider speaks its value in words, while the number label is static text hidden from
    // accessibility, which leaves the slider's Value as the only spoken number.
    QAccessibleInterface *slider = QAccessible::queryAccessibleInterface(level.slider());
    EXPECT_EQ(slider->text(QAccessible::Name), QStringLiteral("Press level"));
    EXPECT_EQ(slider->text(QAccessible::Value), QStringLiteral("13 percent"));
    QAccessibleInterface *shown = QAccessible::queryAccessibleInterface(level.percentage());
    EXPECT_EQ(shown->role(), QAccessible::StaticText);
    EXPECT_TRUE(shown->state().invisible);
}

TEST_F(BasicsTest, ToneSliderSnapsToTheMiddleOnTheWrite)
{
    LabeledSlider tone({settings, &Settings::tone, &Settings::setTone}, -1, 1, QStringLiteral("Deeper"),
        QStringLiteral("Brighter"), true, QStringLiteral("Tone"));
    tone.show();
    // 0.05 lies inside the 0.07 snap band, so the stored tone is exactly 0 and reads Neutral.
    QTest::mouseClick(tone.slider(), Qt::LeftButton, {}, at(tone.slider(), 0.05));
    EXPECT_DOUBLE_EQ(settings.tone(), 0.0);
    EXPECT_EQ(QAccessible::queryAccessibleInterface(tone.slider())->text(QAccessible::Value), QStringLiteral("Neutral"));
    QTest::mouseClick(tone.slider(), Qt::LeftButton, {}, at(tone.slider(), 0.5));
    EXPECT_NEAR(settings.tone(), 0.5, 0.02);
}

TEST_F(BasicsTest, ToneIsStoredAsTheStepTheSliderShows)
{
    // A range that starts below zero used to store values such as 0.5089999999999999.
    LabeledSlider tone({settings, &Settings::tone, &Settings::setTone}, -1, 1, QStringLiteral("Deeper"),
        QStringLiteral("Brighter"), true, QStringLiteral("Tone"));
    tone.show();
    // 41 clicks at values 0, 0.025, ... 1. Each stored tone must print with at most three decimals
    // and equal the slider's value exactly.
    for (int i = 0; i <= 40; ++i) {
        QTest::mouseClick(tone.slider(), Qt::LeftButton, {}, at(tone.slider(), i / 40.0));
        const QString stored = QString::number(settings.tone(), 'g', QLocale::FloatingPointShortest);
        SCOPED_TRACE(stored.toStdString());
        EXPECT_LE(stored.section(QLatin1Char('.'), 1).size(), 3) << "at most the slider's three decimals";
        EXPECT_DOUBLE_EQ(settings.tone(), tone.slider()->doubleValue());
    }
}

TEST_F(BasicsTest, VolumeLetGoPreviewsUnlessTheUsersOwnReleaseSounds)
{
    struct Case
    {
        const char *name;
        bool enabled, missing, release;
        std::vector<std::pair<double, char>> expected;
    };
    // Nothing plays when the app is listening with release sounds on. With release sounds off, or
    // while input access is missing, only a press plays at once. With the app off and release
    // sounds on, a press plays and then a release 0.08 s later.
    const Case cases[] = {
        {"listening, release on", true, false, true, {}},
        {"listening, release off", true, false, false, {{0, 'p'}}},
        {"off, release on", false, false, true, {{0, 'p'}, {0.08, 'r'}}},
        {"needs access, release off", true, true, false, {{0, 'p'}}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        settings.setEnabled(c.enabled);
        model.setPermissionMissing(c.missing);
        settings.setReleaseSoundsEnabled(c.release);
        VolumeRow row(model);
        row.show();
        played.clear();
        const double start = scheduler.now();
        drag(row.slider(), 0.3, {0.4, 0.6});
        EXPECT_NEAR(settings.volume(), 0.6, 0.01);
        // Half a second is long enough for the 0.08 s delayed release to fire.
        advance(0.5);
        ASSERT_EQ(played.size(), c.expected.size());
        for (size_t i = 0; i < played.size(); ++i) {
            EXPECT_NEAR(played[i].at - start, c.expected[i].first, 1e-6);
            EXPECT_EQ(played[i].what, c.expected[i].second);
        }
        EXPECT_EQ(row.percentage()->text(), QStringLiteral("60%"));
        EXPECT_EQ(row.slider()->width(), 140);
    }
}

TEST_F(BasicsTest, CallBannerShowsOnlyWhileBothHold)
{
    MicWatcher mic(scheduler);
    context.micWatcher = &mic;
    ControlsPane pane(context);
    pane.resize(439, 440);
    pane.show();
    CallQuietBanner *banner = pane.callBanner();
    const int titleBottom = pane.soundTitle()->geometry().bottom();
    // Flushes pending layout requests before reading the volume row's top inside the pane's
    // content widget, so a banner that was just shown or hidden has already moved it.
    const auto nextTop = [&] {
        QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
        return pane.volumeRow()->mapTo(pane.widget(), QPoint(0, 0)).y();
    };
    const int without = nextTop();

    struct Case { bool quiet, inUse, shown; };
    // The banner shows only when quiet-during-calls is on and the mic is in use. When shown it
    // pushes the volume row down by its height plus 10; when hidden it takes no room.
    for (const Case c : {Case {true, true, true}, Case {false, true, false}, Case {true, false, false}}) {
        SCOPED_TRACE(testing::Message() << c.quiet << c.inUse);
        settings.setQuietDuringCalls(c.quiet);
        Q_EMIT mic.inUseChanged(c.inUse);
        EXPECT_EQ(banner->isVisible(), c.shown);
        if (c.shown)
            EXPECT_EQ(nextTop(), without + CallQuietBanner::kHeight + 10);
        else
            EXPECT_EQ(nextTop(), without) << "no room taken";
    }
    EXPECT_GT(titleBottom, 0);
}

TEST_F(BasicsTest, EachSwitchWritesItsKeyOncePerClick)
{
    ControlsPane pane(context);
    pane.show();
    struct Case
    {
        const char *name;
        bool (Settings::*get)() const;
    };
    // Each switch is found by its accessible name. One click must flip its key with exactly one
    // changed signal, and the switch's checked state must follow the new value.
    const Case cases[] = {{"Release sound", &Settings::releaseSoundsEnabled}, {"Scroll ticks", &Settings::scrollTicksEnabled},
        {"Click ripples", &Settings::ripplesEnabled}, {"Seasonal looks", &Settings::seasonalLooks}};
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        SettingSwitch *toggle = named<SettingSwitch>(pane, QString::fromLatin1(c.name));
        ASSERT_NE(toggle, nullptr);
        const bool before = (settings.*c.get)();
        EXPECT_EQ(toggle->isChecked(), before);
        QSignalSpy writes(&settings, &Settings::changed);
        QTest::mouseClick(toggle, Qt::LeftButton);
        EXPECT_EQ(writes.count(), 1);
        EXPECT_EQ((settings.*c.get)(), !before);
        EXPECT_EQ(toggle->isChecked(), !before);
    }
}

TEST_F(BasicsTest, RippleSizeRowGreysOutAndIgnoresClicksWhileRipplesAreOff)
{
    ControlsPane pane(context);
    pane.show();
    EXPECT_DOUBLE_EQ(pane.rippleSizeOpacity(), 1.0);
    settings.setRipplesEnabled(false);
    // Turning ripples off starts a 0.15 s fade: halfway through, the opacity lies strictly between
    // 0.5 and 1, and at the end it rests at 0.5.
    advance(0.075);
    EXPECT_GT(pane.rippleSizeOpacity(), 0.5);
    EXPECT_LT(pane.rippleSizeOpacity(), 1.0);
    advance(0.075);
    EXPECT_DOUBLE_EQ(pane.rippleSizeOpacity(), 0.5) << "half opacity after 0.15 s";

    const double diameter = settings.rippleDiameter();
    QSignalSpy writes(&settings, &Settings::changed);
    // While the row is greyed out, a click at 130 writes nothing and leaves the diameter
    // unchanged.
    QTest::mouseClick(pane.rippleSize()->slider(), Qt::LeftButton, {}, at(pane.rippleSize()->slider(), 130));
    EXPECT_EQ(writes.count(), 0);
    EXPECT_DOUBLE_EQ(settings.rippleDiameter(), diameter);
    EXPECT_EQ(pane.rippleSize()->slider()->width(), 130);
    EXPECT_EQ(pane.rippleSize()->valueLabel(), nullptr) << "no size text in the Basics tab";

    settings.setRipplesEnabled(true);
    // Once ripples are back on and the full 0.15 s fade has run, the same click sets the diameter
    // to about 130.
    advance(0.15);
    EXPECT_DOUBLE_EQ(pane.rippleSizeOpacity(), 1.0);
    QTest::mouseClick(pane.rippleSize()->slider(), Qt::LeftButton, {}, at(pane.rippleSize()->slider(), 130));
    EXPECT_NEAR(settings.rippleDiameter(), 130, 0.5);
}

TEST_F(BasicsTest, SoundHintFollowsHoverPreviewAndThePlayButtonPlaysTicks)
{
    ControlsPane pane(context);
    pane.show();
    EXPECT_EQ(pane.soundTitle()->detail(), QStringLiteral("Rest on a card to hear it"));
    settings.setHoverPreview(false);
    EXPECT_EQ(pane.soundTitle()->detail(), QStringLiteral("Press a card to hear it"));

    PlayButton *play = named<PlayButton>(pane, QStringLiteral("Play scroll ticks"));
    ASSERT_NE(play, nullptr);
    EXPECT_EQ(play->toolTip(), QStringLiteral("Play scroll ticks"));
    // One click on the play button records three sounds within 0.2 s, and the first is a tick.
    QTest::mouseClick(play, Qt::LeftButton);
    advance(0.2);
    ASSERT_EQ(played.size(), 3u);
    EXPECT_EQ(played[0].what, 't');
}

TEST_F(BasicsTest, SlotsPlaceTheirSectionsAndEmptySlotsNothing)
{
    // Each factory set on the context runs once while the pane is built. With both cleared, the
    // bare pane has one SettingRow fewer: the updates row, since the plain QWidget pet section is
    // not a SettingRow.
    int made = 0;
    context.petSection = [&](const SettingsContext &) -> QWidget * {
        ++made;
        return new QWidget;
    };
    context.updatesRow = [&](const SettingsContext &) -> QWidget * {
        ++made;
        return new SettingRow(QStringLiteral("gift"), Theme::accent(), QStringLiteral("Updates"));
    };
    ControlsPane pane(context);
    EXPECT_EQ(made, 2);
    context.petSection = nullptr;
    context.updatesRow = nullptr;
    ControlsPane bare(context);
    EXPECT_EQ(bare.findChildren<SettingRow *>().size(), pane.findChildren<SettingRow *>().size() - 1);
}

TEST_F(BasicsTest, LoginSwitchWritesAndRemovesTheAutostartEntry)
{
    LaunchAtLoginRow row(login);
    row.show();
    EXPECT_FALSE(row.toggle()->isChecked());
    QTest::mouseClick(row.toggle(), Qt::LeftButton);
    EXPECT_TRUE(QFile::exists(Autostart::filePath()));
    EXPECT_TRUE(row.toggle()->isChecked());
    QTest::mouseClick(row.toggle(), Qt::LeftButton);
    EXPECT_FALSE(QFile::exists(Autostart::filePath()));
    EXPECT_FALSE(row.toggle()->isChecked());

    // The autostart folder is a file: nothing can be written, the alert says so and the switch shows off.
    const QString folder = QFileInfo(Autostart::filePath()).absolutePath();
    // Replaces the autostart folder with a plain file at the same path, so creating the entry
    // inside it fails. showAlert is swapped for a lambda that captures the title instead of
    // showing a dialog.
    QDir(folder).removeRecursively();
    QFile blocker(folder);
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    QString title;
    login.showAlert = [&](const QString &t, const QString &) { title = t; };
    QTest::mouseClick(row.toggle(), Qt::LeftButton);
    EXPECT_FALSE(title.isEmpty());
    EXPECT_FALSE(row.toggle()->isChecked());
    // Deletes the blocking file so later tests can create the folder again.
    QFile::remove(folder);
}

TEST_F(BasicsTest, InputAccessRowFollowsTheModel)
{
    int asked = 0;
    model.showPermissionHelp = [&] { ++asked; };
    // Access is marked missing before the row is built, so the row starts with the Allow button,
    // and its click reaches showPermissionHelp once.
    model.setPermissionMissing(true);
    PermissionRow row(model);
    row.show();
    EXPECT_EQ(row.title(), QStringLiteral("Input access"));
    EXPECT_EQ(row.subtitle(), QStringLiteral("Needed to hear clicks in other apps"));
    ASSERT_TRUE(row.allowButton()->isVisible());
    EXPECT_EQ(row.allowButton()->text(), QStringLiteral("Allow…"));
    QTest::mouseClick(row.allowButton(), Qt::LeftButton);
    EXPECT_EQ(asked, 1);

    // Clearing the flag updates the live row: the subtitle changes, Allow hides, and the allowed
    // mark shows and is exposed to accessibility by name.
    model.setPermissionMissing(false);
    EXPECT_EQ(row.subtitle(), QStringLiteral("Allowed. Zinnet hears clicks in every app."));
    EXPECT_FALSE(row.allowButton()->isVisible());
    EXPECT_TRUE(row.allowedMark()->isVisible());
    QAccessibleInterface *mark = QAccessible::queryAccessibleInterface(row.allowedMark());
    EXPECT_EQ(mark->text(QAccessible::Name), QStringLiteral("Allowed"));
    EXPECT_FALSE(mark->state().invisible);
}
