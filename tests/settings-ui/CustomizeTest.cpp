// The Customize tab offscreen in virtual time: the preset glyph's geometry and its opacity, the strip's active
// mark following the settings with its accessible state, a tap on the active card, equal card widths, the
// right-button picker's entries, text mapping and previews, every sound slider's let-go preview, the dimmed
// release and scroll rows, pop-up section headings, and the column's order and gaps.
#include "model/AppModel.h"
#include "model/LaunchAtLogin.h"
#include "model/Settings.h"
#include "feedback/CustomAudio.h"
#include "feedback/CustomSounds.h"
#include "feedback/ProfileCatalog.h"
#include "settings-ui/BehaviourSection.h"
#include "settings-ui/ClickShortcutsSection.h"
#include "settings-ui/ControlsPane.h"
#include "settings-ui/CustomizePane.h"
#include "settings-ui/LabeledSlider.h"
#include "theme/LinkButton.h"
#include "settings-ui/OffNote.h"
#include "settings-ui/PaneScrollArea.h"
#include "settings-ui/PercentSlider.h"
#include "settings-ui/PresetCard.h"
#include "settings-ui/PresetGlyph.h"
#include "settings-ui/PresetStrip.h"
#include "settings-ui/MomentsSection.h"
#include "settings-ui/RippleSection.h"
#include "settings-ui/ScrollSection.h"
#include "settings-ui/PrivacySection.h"
#include "settings-ui/ResetRow.h"
#include "settings-ui/RightSoundPicker.h"
#include "theme/SegmentedControl.h"
#include "settings-ui/SettingSwitch.h"
#include "settings-ui/SettingsContext.h"
#include "settings-ui/SoundSection.h"
#include "theme/Theme.h"
#include "theme/ThemeSlider.h"
#include "input/ClickShortcutStore.h"
#include "support/TempDefaults.h"
#include "../theme/ThemeTestSupport.h"

#include <QAccessible>
#include <QApplication>
#include <QImage>
#include <QMenu>
#include <QPainter>
#include <QScrollBar>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QVBoxLayout>

#include <gtest/gtest.h>

#include <vector>

namespace {

// Fixture for the Customize tab tests: the press, release and tick closures are replaced so each
// playback is recorded with its virtual time, its kind and, for press and release, the sound's id;
// custom sounds load from a temporary folder.
class CustomizeTest : public ThemeFixture
{
protected:
    CustomizeTest()
    {
        // Keeping the choice's id lets a test tell which sound a preview played, not only when.
        model.playPress = [this](const SoundChoice &c) { played.push_back({scheduler.now(), 'p', c.id()}); };
        model.playRelease = [this](const SoundChoice &c) { played.push_back({scheduler.now(), 'r', c.id()}); };
        model.playTick = [this] { played.push_back({scheduler.now(), 't', {}}); };
        // The section widgets reach the custom sounds through the context, so it is set before any
        // section is built.
        context.customSounds = &sounds;
    }

    struct Played
    {
        double at;
        char what;
        QString sound;
    };

    // What played, as "p@0 r@0.08": the kind and the time since `since`, in milliseconds.
    std::string sequence(double since = 0) const
    {
        std::string out;
        for (const Played &p : played) {
            if (!out.empty())
                out += ' ';
            out += p.what;
            // The offset from since is rounded to whole milliseconds: a release 0.08 s after the
            // start reads "@80".
            out += '@' + std::to_string(int(std::lround((p.at - since) * 1000)));
        }
        return out;
    }

    // The knob's centre for a value, rounded to whole pixels, so a press there lands on that
    // value's position.
    static QPoint at(ThemeSlider *slider, double value) { return slider->knobCentre(value).toPoint(); }

    // Press at one value, a single move event to the other with the button held, then release
    // there.
    static void drag(ThemeSlider *slider, double from, double to)
    {
        QTest::mousePress(slider, Qt::LeftButton, {}, at(slider, from));
        const QPoint end = at(slider, to);
        QMouseEvent move(QEvent::MouseMove, QPointF(end), slider->mapToGlobal(QPointF(end)), Qt::NoButton,
            Qt::LeftButton, Qt::NoModifier);
        QCoreApplication::sendEvent(slider, &move);
        QTest::mouseRelease(slider, Qt::LeftButton, {}, end);
    }

    void importPress()
    {
        // Writes 4800 samples at a constant 0.5 as press.wav in the folder, then reloads so the
        // sounds report a press; as a gtest assertion in a helper, a failure returns from this
        // helper only.
        ASSERT_TRUE(CustomAudio::write(std::vector<float>(4800, 0.5f), folder.filePath(QStringLiteral("press.wav"))));
        sounds.reload();
        ASSERT_TRUE(sounds.hasPress());
    }

    static bool selected(QWidget *widget)
    {
        QAccessibleInterface *a = QAccessible::queryAccessibleInterface(widget);
        return a && a->state().selected;
    }

    TempDefaults temp;
    Settings settings {temp.defaults()};
    LaunchAtLogin login {QStringLiteral("/usr/bin/zinnet")};
    AppModel model {settings, login, scheduler};
    // The folder is declared before sounds, which takes its path on construction.
    QTemporaryDir folder;
    CustomSounds sounds {folder.path()};
    SettingsContext context {model};
    std::vector<Played> played;
};

QColor pixel(const QImage &image, QPoint at)
{
    return image.pixelColor(at);
}

} // namespace

TEST(PresetGlyph, GeometryFollowsTheLook)
{
    struct Size { double diameter; qreal d; };
    // These cases hold the shape between 8 and 26: 12 and 0 both give 8, 76 gives 17, and 140 and
    // 200 both give 26.
    for (const Size c : {Size {12, 8}, Size {0, 8}, Size {76, 17}, Size {140, 26}, Size {200, 26}}) {
        SCOPED_TRACE(c.diameter);
        EXPECT_DOUBLE_EQ(PresetGlyph::shapeSize(c.diameter), c.d);
    }
    struct Line { Settings::RippleThickness thickness; qreal width; qreal halo; };
    // The expected halos equal three quarters of the line width held between 0.6 and 1.2: 1.04
    // gives 0.78, 0.64 gives 0.48 and reads 0.6, 2.56 reads 1.2.
    for (const Line c : {Line {Settings::RippleThickness::Hairline, 0.64, 0.6},
             Line {Settings::RippleThickness::Thin, 1.04, 0.78}, Line {Settings::RippleThickness::Regular, 1.6, 1.2},
             Line {Settings::RippleThickness::Bold, 2.56, 1.2}}) {
        SCOPED_TRACE(int(c.thickness));
        EXPECT_NEAR(PresetGlyph::lineWidth(c.thickness), c.width, 1e-9);
        EXPECT_NEAR(PresetGlyph::haloExtra(c.width), c.halo, 1e-9);
    }
    PresetLook look;
    look.colors[0] = QStringLiteral("#ff4fa3");
    // The glyph's colour reads lowercase hex; text that is no colour falls back to the blue.
    EXPECT_EQ(PresetGlyph::colour(look), QColor(0xFF, 0x4F, 0xA3));
    look.colors[0] = QStringLiteral("pink");
    EXPECT_EQ(PresetGlyph::colour(look), QColor(0x2F, 0x6B, 0xFF)) << "an unreadable colour draws the fallback blue";
}

TEST(PresetGlyph, OpacityFadesShapeAndDotButNotTheBackdrop)
{
    const QColor background(0x80, 0x80, 0x80);
    const auto draw = [&](double opacity) {
        // Each drawing starts from the same mid-grey image, so only what the glyph paints differs
        // between the two opacities.
        QImage image(40, 40, QImage::Format_ARGB32_Premultiplied);
        image.fill(background);
        QPainter painter(&image);
        PresetLook look;
        look.style = Settings::RippleStyle::Ring;
        look.diameter = 76; // 17 across
        look.colors[0] = QStringLiteral("#FF0000");
        look.opacity = opacity;
        // The 28 × 28 glyph sits at 6, 6 in the 40 × 40 image, its centre at 20, 20, with the box
        // colour as its backdrop.
        PresetGlyph::paint(painter, QRectF(6, 6, 28, 28), look, ColorScheme::Light);
        return image;
    };
    const QImage full = draw(1);
    const QImage faint = draw(0.6);
    const QColor box = Theme::box().resolve(ColorScheme::Light);
    const QPoint centre(20, 20); // the pixel right of and below the glyph's centre
    const QColor red(0xFF, 0, 0);
    auto alpha = [](const QColor &c, double a) {
        QColor out = c;
        out.setAlphaF(float(a));
        return out;
    };
    // The centre dot is red at 0.45 alpha over the box; at opacity 0.6 its alpha becomes 0.45 ×
    // 0.6 = 0.27.
    EXPECT_TRUE(sameColor(pixel(full, centre), over(alpha(red, 0.45), box))) << "centre dot";
    EXPECT_TRUE(sameColor(pixel(faint, centre), over(alpha(red, 0.45 * 0.6), box))) << "centre dot at 0.6";
    // The ring, 8.5 from the centre and 1.6 wide, covers this pixel: solid red at full opacity, 0.6 of it
    // over the backdrop at 0.6.
    const QPoint ring(28, 20);
    // The tolerance of 40 allows for antialiasing at the ring's edges.
    EXPECT_TRUE(sameColor(pixel(full, ring), red, 40));
    EXPECT_TRUE(sameColor(pixel(faint, ring), over(alpha(red, 0.6), box), 40)) << "the halo stays under the ring";
    // The backdrop between ring and rim stays opaque and the same.
    const QPoint backdrop(31, 20);
    EXPECT_TRUE(sameColor(pixel(full, backdrop), box));
    EXPECT_TRUE(sameColor(pixel(faint, backdrop), box));
    // Outside the glyph's rectangle the image keeps its original grey at any opacity.
    EXPECT_TRUE(sameColor(pixel(faint, QPoint(2, 2)), background));
}

TEST_F(CustomizeTest, TheMarkFollowsTheSettings)
{
    PresetStrip strip(model);
    strip.resize(472, strip.sizeHint().height());
    strip.show();
    PresetCard *quiet = strip.card(Preset::Quiet);
    ASSERT_NE(quiet, nullptr);
    ASSERT_EQ(strip.cards().size(), 5);
    EXPECT_EQ(quiet->accessibleName(), QStringLiteral("Quiet preset"));
    EXPECT_EQ(quiet->accessibleDescription(), QStringLiteral("Soft and small"));

    model.applyPreset(Preset::Quiet);
    // A second of virtual time lets the cards' animations finish before their state is read.
    advance(1);
    for (PresetCard *card : strip.cards()) {
        SCOPED_TRACE(presetTitle(card->preset()).toStdString());
        const bool isQuiet = card == quiet;
        EXPECT_EQ(card->isActive(), isQuiet);
        EXPECT_DOUBLE_EQ(card->activeProgress(), isQuiet ? 1 : 0);
        EXPECT_EQ(selected(card), isQuiet);
    }

    const double diameter = settings.rippleDiameter();
    // Changing one setting of the look leaves no preset matching, so every card loses its mark.
    settings.setRippleDiameter(diameter + 10); // one setting of its look
    advance(1);
    for (PresetCard *card : strip.cards()) {
        EXPECT_FALSE(card->isActive());
        EXPECT_DOUBLE_EQ(card->activeProgress(), 0) << "no accent fill or edge";
        EXPECT_DOUBLE_EQ(card->checkOpacity(), 0) << "no check mark";
        EXPECT_FALSE(selected(card));
    }

    // Putting the diameter back marks Quiet again, so the mark follows the current settings rather
    // than the last preset applied.
    settings.setRippleDiameter(diameter);
    advance(1);
    EXPECT_TRUE(quiet->isActive());
    EXPECT_DOUBLE_EQ(quiet->checkOpacity(), 1);
    EXPECT_TRUE(selected(quiet));
}

TEST_F(CustomizeTest, TappingTheActiveCardAppliesItAgain)
{
    PresetStrip strip(model);
    strip.resize(472, strip.sizeHint().height());
    strip.show();
    model.applyPreset(Preset::Quiet);
    advance(1);
    played.clear();
    // The ripple sample counter goes up by one for each preview the tap triggers.
    const int sample = model.rippleSample();
    QSignalSpy changes(&settings, &Settings::changed);

    const double start = scheduler.now();
    QTest::mouseClick(strip.card(Preset::Quiet), Qt::LeftButton);
    advance(0.5);
    EXPECT_EQ(model.rippleSample(), sample + 1);
    // Applying the same preset again may change nothing, so at most one change is allowed.
    EXPECT_LE(changes.count(), 1);
    EXPECT_TRUE(strip.card(Preset::Quiet)->isActive());
    // The expected preview depends on whether release sounds are on.
    const std::string expected = settings.releaseSoundsEnabled() ? "p@0 r@80" : "p@0";
    EXPECT_EQ(sequence(start), expected) << "one preview click";

    // The card's rounded corner is outside it.
    played.clear();
    // A click at 1, 1 falls in the card's rounded corner, so the counter stays and nothing plays.
    QTest::mouseClick(strip.card(Preset::Quiet), Qt::LeftButton, {}, QPoint(1, 1));
    advance(0.5);
    EXPECT_EQ(model.rippleSample(), sample + 1);
    EXPECT_TRUE(played.empty());

    // Another card moves the mark there.
    QTest::mouseClick(strip.card(Preset::Playful), Qt::LeftButton);
    advance(1);
    EXPECT_EQ(settings.activePreset(), Preset::Playful);
    EXPECT_TRUE(strip.card(Preset::Playful)->isActive());
    EXPECT_FALSE(strip.card(Preset::Quiet)->isActive());
}

TEST_F(CustomizeTest, ActiveChangeRidesTheSpringOrAShortFadeUnderReduceMotion)
{
    // A card on its own, without a strip or model, to test its animation alone.
    PresetCard card(Preset::Standard);
    card.setActive(true);
    // After 50 ms the progress has begun while the check mark is still below full size.
    advance(0.05);
    EXPECT_GT(card.activeProgress(), 0);
    EXPECT_LT(card.checkScale(), 1) << "the check mark grows in";
    advance(2);
    EXPECT_NEAR(card.activeProgress(), 1, 1e-9);

    Appearance::shared().overrideReduceMotion(true);
    card.setActive(false);
    advance(0.05);
    // Under Reduce Motion the check keeps its full size and only fades; after 0.15 s in all the
    // progress is back to 0.
    EXPECT_DOUBLE_EQ(card.checkScale(), 1) << "only a fade under Reduce Motion";
    EXPECT_GT(card.checkOpacity(), 0);
    advance(0.1);
    EXPECT_DOUBLE_EQ(card.activeProgress(), 0) << "done after 0.15 s";
}

TEST_F(CustomizeTest, FiveCardsShareTheRowEqually)
{
    QWidget window; // drawn as a child, so that only the cards paint over the background
    auto *strip = new PresetStrip(model, &window);
    window.resize(600, 300);
    window.show();
    // Magenta marks the pixels no card covers, so runs of other colours are the cards.
    const QColor background(0xFF, 0x00, 0xFF); // a colour no card draws
    for (const int width : {472, 473, 500}) {
        SCOPED_TRACE(width);
        strip->resize(width, strip->sizeHint().height());
        QCoreApplication::processEvents();
        QImage image(strip->size(), QImage::Format_ARGB32_Premultiplied);
        image.fill(background);
        // Renders only the strip and its children into the image, so the cards' edges stand out
        // against magenta.
        strip->render(&image, QPoint(), QRegion(), QWidget::DrawChildren);
        // Runs of card pixels along a line through the cards' middle.
        const PresetCard *first = strip->cards().first();
        const int y = first->mapTo(strip, QPoint(0, first->height() / 2)).y();
        std::vector<int> runs;
        int run = 0;
        // Counts runs of card pixels along one row through the first card's middle; a run ends at
        // the next magenta pixel.
        for (int x = 0; x < image.width(); ++x) {
            if (image.pixelColor(x, y) != background) {
                ++run;
            } else if (run) {
                runs.push_back(run);
                run = 0;
            }
        }
        // A card reaching the right edge ends its run without magenta after it, so it is added
        // here.
        if (run)
            runs.push_back(run);
        ASSERT_EQ(runs.size(), 5u);
        for (int r : runs)
            EXPECT_EQ(r, runs[0]);
        // Cards are kCardSpacing apart; right() is the last pixel inside, hence the minus one.
        EXPECT_EQ(strip->cards()[1]->x() - strip->cards()[0]->geometry().right() - 1, PresetStrip::kCardSpacing);
        // Five equal widths cannot always fill the row: 473 leaves some pixels over, and at most 4
        // may stay right of the last card.
        EXPECT_LE(width - (strip->cards().last()->geometry().right() + 1), 4);
    }
}

TEST_F(CustomizeTest, RightPickerMapsItsTextsBothWays)
{
    struct Case { std::optional<SoundChoice> choice; const char *text; };
    // Both directions must agree: no choice is the empty text, custom is "custom", and a built-in
    // sound is its own id, checked again for the catalogue's last profile.
    const Case cases[] = {
        {std::nullopt, ""},
        {SoundChoice::custom(), "custom"},
        {SoundChoice::builtin(SoundProfile::ID::Crisp), "crisp"},
        {SoundChoice::builtin(ProfileCatalog::families().back().profiles.back()), nullptr},
    };
    for (const Case &c : cases) {
        const QString text = c.text ? QString::fromLatin1(c.text) : c.choice->id();
        SCOPED_TRACE(text.toStdString());
        EXPECT_EQ(RightSoundPicker::textFor(c.choice), text);
        EXPECT_EQ(RightSoundPicker::choiceFor(text), c.choice);
    }
    // Text naming no sound maps to no choice.
    EXPECT_EQ(RightSoundPicker::choiceFor(QStringLiteral("no-such-sound")), std::nullopt);
}

TEST_F(CustomizeTest, RightPickerListsFamiliesAndCustomOnlyWithAPress)
{
    RightSoundPicker picker(model, &sounds);
    EXPECT_EQ(picker.accessibleName(), QStringLiteral("Right click"));
    EXPECT_EQ(picker.itemText(0), QStringLiteral("Same as left"));
    EXPECT_EQ(picker.itemValue(0).toString(), QString());
    EXPECT_EQ(picker.currentIndex(), 0);
    // The families start at index 2, each a section heading followed by its profiles; the entry at
    // 1 is not checked here.
    int index = 2;
    for (const ProfileCatalog::Family &family : ProfileCatalog::families()) {
        ASSERT_TRUE(picker.isSection(index)) << family.title.toStdString();
        EXPECT_EQ(picker.itemText(index), family.title);
        ++index;
        for (const SoundProfile::ID id : family.profiles) {
            EXPECT_EQ(picker.itemText(index), SoundProfile::profile(id).name);
            EXPECT_EQ(picker.itemValue(index).toString(), SoundProfile::idText(id));
            ++index;
        }
    }
    EXPECT_EQ(picker.count(), index) << "no Custom entry without a custom press sound";

    // A stored custom right sound without its press: nothing chosen.
    settings.setRightSound(SoundChoice::custom());
    EXPECT_EQ(picker.currentIndex(), -1);
    EXPECT_EQ(picker.findValue(QStringLiteral("custom")), -1);

    // Importing a press appends Custom as the last entry, and the stored custom choice then
    // selects it.
    importPress();
    EXPECT_EQ(picker.itemText(picker.count() - 1), QStringLiteral("Custom"));
    EXPECT_EQ(picker.currentText(), QStringLiteral("Custom"));

    settings.setRightSound(SoundChoice::builtin(SoundProfile::ID::Crisp));
    EXPECT_EQ(picker.currentValue().toString(), QStringLiteral("crisp"));
}

TEST_F(CustomizeTest, RightPickerStoresAndPlaysTheRightSound)
{
    RightSoundPicker picker(model, &sounds);
    const QString left = settings.sound().id();
    // The first profile of the catalogue's last family, to choose something other than the left
    // sound.
    const QString other = SoundProfile::idText(ProfileCatalog::families().back().profiles.front());

    const double first = scheduler.now();
    // Choosing stores the right sound and previews it as a press with its release 80 ms later.
    picker.choose(other);
    advance(0.2);
    EXPECT_EQ(settings.rightSound(), SoundChoice::fromId(other));
    EXPECT_EQ(sequence(first), "p@0 r@80");
    EXPECT_EQ(played[0].sound, other);
    EXPECT_EQ(played[1].sound, other);

    // "Same as left" from the menu: no right sound, the left one plays.
    played.clear();
    const double start = scheduler.now();
    // The menu is opened and its "Same as left" action triggered, as a user would choose it.
    picker.showMenu();
    ASSERT_NE(picker.menu(), nullptr);
    QAction *same = nullptr;
    for (QAction *action : picker.menu()->actions())
        if (action->text() == QStringLiteral("Same as left"))
            same = action;
    ASSERT_NE(same, nullptr);
    same->trigger();
    advance(0.2);
    EXPECT_EQ(settings.rightSound(), std::nullopt);
    EXPECT_EQ(sequence(start), "p@0 r@80");
    // With no right sound stored, the preview plays the left sound.
    EXPECT_EQ(played[0].sound, left);

    // Release sounds off: the press only; the current entry plays again too.
    settings.setReleaseSoundsEnabled(false);
    played.clear();
    // Choosing the entry that is already current still plays a preview; with release sounds off it
    // is the press alone.
    picker.choose(QString());
    advance(0.2);
    ASSERT_EQ(played.size(), 1u);
    EXPECT_EQ(played[0].what, 'p');
}

TEST(PopUpPickerSections, HeadingsAreShownButNeverChosen)
{
    PopUpPicker picker;
    picker.addItem(QStringLiteral("One"), 1);
    picker.addSection(QStringLiteral("Family"));
    picker.addItem(QStringLiteral("Two"), 2);
    // Index 1 is the heading, which cannot become current, so nothing is selected.
    picker.setCurrentIndex(1);
    EXPECT_EQ(picker.currentIndex(), -1);
    EXPECT_EQ(picker.findValue(QVariant()), -1) << "a heading holds no value";
    picker.setCurrentIndex(2);
    picker.showMenu();
    ASSERT_NE(picker.menu(), nullptr);
    const QList<QAction *> actions = picker.menu()->actions();
    // The menu shows all three entries, the heading disabled and the current item, "Two", checked.
    ASSERT_EQ(actions.size(), 3);
    EXPECT_EQ(actions[1]->text(), QStringLiteral("Family"));
    EXPECT_FALSE(actions[1]->isEnabled());
    EXPECT_TRUE(actions[2]->isChecked());
    // Closing the menu so it does not outlive the test.
    picker.menu()->close();
}

TEST_F(CustomizeTest, EachSliderPreviewsWhenLetGo)
{
    SoundSection section(context);
    section.resize(472, section.sizeHint().height());
    section.show();
    struct Case
    {
        const char *name;
        ThemeSlider *slider;
        double value;
        const char *played;
    };
    // Each slider is dragged up by 0.1 to the value and then given a second: tone, release and
    // variation play press and release pairs, press level only a press, scroll level three ticks
    // 70 ms apart.
    const Case cases[] = {
        {"tone", section.tone()->slider(), 0.5, "p@0 r@80"},
        {"variation", section.variation()->slider(), 0.3, "p@0 r@70 p@160 r@230 p@320 r@390 p@480 r@550"},
        {"press", section.pressLevel()->slider(), 0.4, "p@0"},
        {"release", section.releaseLevel()->slider(), 0.6, "p@0 r@80"},
        {"scroll", section.scrollLevel()->slider(), 0.7, "t@0 t@70 t@140"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        played.clear();
        const double start = scheduler.now();
        drag(c.slider, c.value - 0.1, c.value);
        // Nothing may be recorded before the drag began.
        EXPECT_TRUE(played.empty() || played[0].at >= start);
        advance(1);
        EXPECT_EQ(sequence(start), c.played);
    }
    // The tolerance allows for the knob's position being rounded to whole pixels.
    EXPECT_NEAR(settings.tone(), 0.5, 0.02);
    EXPECT_NEAR(settings.pressLevel(), 0.4, 0.02);

    // Stereo and the hover switch write and play nothing.
    played.clear();
    // Stereo segment 2 is Wide.
    QTest::mouseClick(section.stereo(), Qt::LeftButton, {}, section.stereo()->segmentRect(2).center().toPoint());
    EXPECT_EQ(settings.stereo(), StereoMode::Wide);
    QTest::mouseClick(section.hoverPreview(), Qt::LeftButton);
    EXPECT_FALSE(settings.hoverPreview());
    advance(1);
    EXPECT_TRUE(played.empty());
    // The stereo control keeps its fixed width kStereoWidth.
    EXPECT_EQ(section.stereo()->width(), SoundSection::kStereoWidth);
}

TEST_F(CustomizeTest, ToneLetGoNearTheMiddlePlaysAtNeutral)
{
    SoundSection section(context);
    section.resize(472, section.sizeHint().height());
    section.show();
    // Starts at 1, so a preview that never ran or ran before the snap would fail the check.
    double toneAtPress = 1;
    model.playPress = [&](const SoundChoice &) { toneAtPress = settings.tone(); };
    // Letting go at 0.03 stores exactly 0, and the press preview already sees 0, so the snap is
    // stored before the preview plays.
    drag(section.tone()->slider(), 0.5, 0.03);
    EXPECT_DOUBLE_EQ(settings.tone(), 0);
    EXPECT_DOUBLE_EQ(toneAtPress, 0);
}

TEST_F(CustomizeTest, ReleaseAndScrollRowsRestWhileTheirSoundsAreOff)
{
    SoundSection section(context);
    section.resize(472, section.sizeHint().height());
    section.show();
    EXPECT_DOUBLE_EQ(section.releaseRowOpacity(), 1);
    EXPECT_DOUBLE_EQ(section.scrollRowOpacity(), 1);

    settings.setReleaseSoundsEnabled(false);
    settings.setScrollTicksEnabled(false);
    // The rows need 0.2 s of virtual time to fade to half.
    advance(0.2);
    EXPECT_DOUBLE_EQ(section.releaseRowOpacity(), 0.5);
    EXPECT_DOUBLE_EQ(section.scrollRowOpacity(), 0.5);

    QSignalSpy writes(&settings, &Settings::changed);
    played.clear();
    // Each resting slider gets a click at 0.2 and a drag from 0.9 to 0.3; none may write or play.
    for (PercentSlider *slider : {section.releaseLevel(), section.scrollLevel()}) {
        QTest::mouseClick(slider->slider(), Qt::LeftButton, {}, at(slider->slider(), 0.2));
        drag(slider->slider(), 0.9, 0.3);
    }
    advance(1);
    EXPECT_EQ(writes.count(), 0);
    EXPECT_TRUE(played.empty());
    // Release level keeps its stored 1.
    EXPECT_DOUBLE_EQ(settings.releaseLevel(), 1);

    // Only release sounds come back on, so only the release row wakes while the scroll row stays
    // dimmed.
    settings.setReleaseSoundsEnabled(true);
    advance(0.2);
    EXPECT_DOUBLE_EQ(section.releaseRowOpacity(), 1);
    EXPECT_DOUBLE_EQ(section.scrollRowOpacity(), 0.5);
    QTest::mouseClick(section.releaseLevel()->slider(), Qt::LeftButton, {}, at(section.releaseLevel()->slider(), 0.2));
    // The woken slider writes again, within the tolerance for whole-pixel positions.
    EXPECT_NEAR(settings.releaseLevel(), 0.2, 0.02);
}

TEST_F(CustomizeTest, ColumnPlacesItsSectionsWithTheirGaps)
{
    ClickShortcutStore store(temp.defaults());
    context.shortcutStore = &store;
    for (const bool withRecordings : {false, true}) {
        SCOPED_TRACE(withRecordings);
        QWidget *recordings = nullptr;
        // With recordings, the factory builds a plain widget and keeps it, so the test can find
        // where the column placed it.
        context.recordingsSection = withRecordings
            ? SettingsContext::Factory([&](const SettingsContext &) { return recordings = new QWidget; })
            : SettingsContext::Factory();
        CustomizePane pane(context);
        pane.resize(520, 600);
        pane.show();
        QCoreApplication::processEvents();
        // Positions are measured in the scroll area's column widget, not in the pane.
        QWidget *column = pane.widget();
        const auto top = [&](QWidget *w) { return w->mapTo(column, QPoint(0, 0)).y(); };
        const auto bottom = [&](QWidget *w) { return top(w) + w->height(); };
        // The strip sits 8 from the column's top and 24 from its left.
        EXPECT_EQ(top(pane.presetStrip()), 8);
        EXPECT_EQ(pane.presetStrip()->mapTo(column, QPoint(0, 0)).x(), 24);
        EXPECT_EQ(top(pane.soundSection()) - bottom(pane.presetStrip()), 10 + 12);
        ASSERT_NE(pane.clickShortcuts(), nullptr);
        // The sections after the sound section, in order, each 16 below the one before.
        std::vector<QWidget *> sections {pane.soundSection(), pane.scrollSection(), pane.momentsSection(),
            pane.rippleSection(), pane.behaviourSection()};
        if (withRecordings)
            sections.push_back(recordings);
        sections.push_back(pane.clickShortcuts());
        sections.push_back(pane.privacySection());
        for (std::size_t i = 1; i < sections.size(); ++i) {
            SCOPED_TRACE(i);
            // Each section after the sound section starts 10 + 16 below the bottom of the one
            // before, with the recordings section between the behaviour section and the click
            // shortcuts when present.
            EXPECT_EQ(top(sections[i]) - bottom(sections[i - 1]), 10 + 16);
        }
        EXPECT_EQ(top(pane.resetRow()) - bottom(pane.privacySection()), 10 + 14);
        EXPECT_EQ(column->height() - bottom(pane.resetRow()), 24) << "the column's bottom padding";
    }
}

// The right edge of what a pane draws in its top 400 rows, left of the overlay bar: the groups' rims.
int rightEdge(QWidget &pane, ColorScheme scheme)
{
    // Fills with the pane background, so any other pixel is something the pane drew.
    QImage image(pane.size(), QImage::Format_RGB32);
    const QColor background = Theme::paneBackground().resolve(scheme);
    image.fill(background);
    pane.render(&image, QPoint(), QRegion(), QWidget::DrawChildren);
    int edge = -1;
    // Each row is scanned right to left from just left of the overlay bar, stopping at the first
    // drawn pixel; a row only looks right of the edge found so far, so the result is the rightmost
    // drawn pixel across the 400 rows.
    for (int y = 0; y < 400; ++y)
        for (int x = pane.width() - PaneScrollArea::kBarWidth - 1; x > edge; --x)
            if (image.pixel(x, y) != background.rgb()) {
                edge = x;
                break;
            }
    return edge;
}

TEST_F(CustomizeTest, ColumnFitsItsPaneAsBasicsDoes)
{
    for (const ColorScheme scheme : {ColorScheme::Light, ColorScheme::Dark}) {
        SCOPED_TRACE(scheme == ColorScheme::Dark ? "dark" : "light");
        Appearance::shared().overrideColorScheme(scheme);
        CustomizePane customize(context);
        ControlsPane basics(context);
        for (PaneScrollArea *pane : {static_cast<PaneScrollArea *>(&customize), static_cast<PaneScrollArea *>(&basics)}) {
            // Both panes get the same size so their right edges compare.
            pane->resize(439, 448); // the settings window's pane
            pane->show();
        }
        // Several rounds of events let both columns finish their layout before they are measured.
        for (int i = 0; i < 5; ++i)
            QCoreApplication::processEvents();
        EXPECT_EQ(customize.widget()->width(), customize.viewport()->width()) << "no wider than the pane";
        EXPECT_EQ(customize.horizontalScrollBar()->maximum(), 0);
        const int edge = rightEdge(customize, scheme);
        EXPECT_EQ(edge, rightEdge(basics, scheme)) << "the same right margin as Basics";
        // The last drawn column is 439 − 24 − 1 = 414, a 24-pixel right margin.
        EXPECT_EQ(edge, 439 - 24 - 1);
    }
}

TEST_F(CustomizeTest, TurningASectionOnKeepsTheFocusInThePaneWithoutScrolling)
{
    // Scroll ticks are off before the pane is built, so the scroll section shows its off note.
    settings.setScrollTicksEnabled(false);
    CustomizePane pane(context);
    pane.resize(439, 448);
    pane.show();
    pane.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&pane));
    OffNote *note = nullptr;
    // Takes the last visible note in the pane.
    for (OffNote *candidate : pane.findChildren<OffNote *>())
        if (candidate->isVisible())
            note = candidate;
    ASSERT_NE(note, nullptr);
    // The pane is scrolled to the note first, and that position is kept to check that turning the
    // section on does not move it.
    pane.ensureWidgetVisible(note);
    const int scrolled = pane.verticalScrollBar()->value();
    QWidget *turnOn = note->findChild<LinkButton *>();
    ASSERT_NE(turnOn, nullptr);
    turnOn->setFocus(Qt::TabFocusReason);
    ASSERT_TRUE(turnOn->hasFocus());
    // Space on the focused link button turns scroll ticks back on, which hides the note holding
    // the focus.
    QTest::keyClick(turnOn, Qt::Key_Space);
    for (int i = 0; i < 5; ++i)
        QCoreApplication::processEvents();
    ASSERT_TRUE(settings.scrollTicksEnabled());
    EXPECT_FALSE(note->isVisible());
    EXPECT_EQ(QApplication::focusWidget(), &pane) << "the focus stays with the pane";
    EXPECT_EQ(pane.verticalScrollBar()->value(), scrolled) << "the column did not move";
}
