// The Customize tab's ripple, scroll and moments sections offscreen in virtual time, with recording play
// closures: which swatch the stored colour rings, what swatches and the colour dialog write, the opacity's
// words, the groups resting while their feature is off and the notes that switch it back on; a scroll chip's
// press (marked played, written, three ticks) and hover sample, density and the touchpad slider's tens; the
// drag and moment previews, and the haptics group that exists only when unlocked.
#include "feedback/Haptics.h"
#include "model/AppModel.h"
#include "model/LaunchAtLogin.h"
#include "model/Settings.h"
#include "settings-ui/ColorRow.h"
#include "settings-ui/ColorWell.h"
#include "settings-ui/HapticsGroup.h"
#include "settings-ui/HoverPreviewer.h"
#include "settings-ui/MomentsSection.h"
#include "settings-ui/OffNote.h"
#include "settings-ui/PercentSlider.h"
#include "settings-ui/RippleSection.h"
#include "settings-ui/ScrollSection.h"
#include "settings-ui/ScrollStyleChip.h"
#include "settings-ui/SettingSwitch.h"
#include "settings-ui/SettingsContext.h"
#include "settings-ui/SwatchButton.h"
#include "support/TempDefaults.h"
#include "theme/CompactRow.h"
#include "theme/Icons.h"
#include "theme/LinkButton.h"
#include "theme/PlayButton.h"
#include "theme/PopUpPicker.h"
#include "theme/SectionTitle.h"
#include "theme/SegmentedControl.h"
#include "theme/TextLabel.h"
#include "theme/Theme.h"
#include "theme/ThemeSlider.h"
#include "../theme/ThemeTestSupport.h"

#include <QAccessible>
#include <QColorDialog>
#include <QSignalSpy>
#include <QTest>

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// Fixture for the section tests: the settings sit on temporary defaults, and the model's play and
// drag closures are replaced so that each playback is only recorded, as a kind letter with the
// virtual time, instead of making sound.
class SectionsTest : public ThemeFixture
{
protected:
    SectionsTest()
    {
        // Letters used in the expected sequences: p press, r release, t plain tick, s styled tick,
        // m moment, d drag start, u drag update, e drag end; tests also log w for a settings
        // write.
        model.playPress = [this](const SoundChoice &) { log('p'); };
        model.playRelease = [this](const SoundChoice &) { log('r'); };
        model.playTick = [this] { log('t'); };
        // The styled tick also keeps the scroll sound's id in styles, so a test can check which
        // sound each tick used, for example three "bubble" entries for one sample.
        model.playStyledTick = [this](const std::optional<SoundChoice> &, const ScrollSound &sound, double) {
            log('s');
            styles.push_back(sound.id());
        };
        model.playMoment = [this](Moment) { log('m'); };
        model.startDrag = [this](DragStyle) { log('d'); };
        model.updateDrag = [this](double) { log('u'); };
        model.endDrag = [this] { log('e'); };
    }

    // Times are stamped in seconds from the scheduler; sequence turns them into milliseconds
    // relative to a start.
    void log(char what) { played.push_back({scheduler.now(), what}); }

    // What played since `since`, as "s@0 s@75 s@150": the kind and the time in milliseconds.
    std::string sequence(double since) const
    {
        std::string out;
        // Entries come out in the order they were logged, not sorted, so "w@0 s@0" also proves the
        // write came before the first tick at the same instant.
        for (const auto &[at, what] : played) {
            if (!out.empty())
                out += ' ';
            out += what;
            // The offset is rounded to the nearest millisecond: an entry 0.0749 s after since
            // reads "@75", one at since itself reads "@0".
            out += '@' + std::to_string(int(std::lround((at - since) * 1000)));
        }
        return out;
    }

    // Reads the accessibility state, which is what assistive technology sees, rather than a widget
    // property; a widget without an interface counts as not selected.
    static bool selected(QWidget *widget)
    {
        QAccessibleInterface *a = QAccessible::queryAccessibleInterface(widget);
        return a && a->state().selected;
    }

    // Clicks at the centre of the segment's own rectangle, so the click lands on the intended
    // segment whatever width the control has.
    static void clickSegment(SegmentedControl *control, int index)
    {
        QTest::mouseClick(control, Qt::LeftButton, {}, control->segmentRect(index).center().toPoint());
    }

    template <class W>
    static void show(W &widget)
    {
        // Rows whose subtitles wrap need the height for the width.
        widget.resize(472, std::max(widget.sizeHint().height(), widget.heightForWidth(472)));
        // Processing events after showing lets layout and polish run before any geometry or state
        // is asserted.
        widget.show();
        QCoreApplication::processEvents();
    }

    // Members are built in declaration order, so the temporary defaults exist before settings
    // reads them, and settings, login and the scheduler exist before the model that takes them.
    TempDefaults temp;
    Settings settings {temp.defaults()};
    LaunchAtLogin login {QStringLiteral("/usr/bin/zinnet")};
    AppModel model {settings, login, scheduler};
    // Tests attach a hover previewer or haptics to the context before building a section from it.
    SettingsContext context {model};
    // Each entry is the virtual time in seconds and the kind letter logged.
    std::vector<std::pair<double, char>> played;
    std::vector<QString> styles;
};

// The index of the one ringed swatch, -1 for none, -2 for more than one.
int ringed(const ColorRow *row)
{
    int found = -1;
    for (int i = 0; i < int(row->swatches().size()); ++i) {
        if (!row->swatches()[size_t(i)]->isSelected())
            continue;
        // A second selected swatch turns found into -2 and later ones keep it there: selections at
        // 1 and 5 give 1, then -2.
        found = found == -1 ? i : -2;
    }
    return found;
}

} // namespace

// Each case writes the left colour, then checks which swatch rings, what the well shows, the
// accessible selected state of all eight swatches, and that showing the colour wrote nothing back.
TEST_F(SectionsTest, StoredColourRingsItsSwatchAndFillsTheWell)
{
    RippleSection section(settings);
    show(section);
    ColorRow *left = section.leftColor();
    EXPECT_EQ(left->well()->accessibleName(), QStringLiteral("Custom left colour"));
    EXPECT_EQ(section.otherColor()->well()->accessibleName(), QStringLiteral("Custom other colour"));
    struct Case
    {
        const char *stored;
        int ring;
        QRgb well;
    };
    // Ringing compares the stored text exactly, while the well parses it: "FF4FA3" without the
    // hash rings nothing yet still fills the well with that pink.
    const Case cases[] = {
        {"#2F6BFF", 0, 0x2F6BFF}, // the default
        {"#FF4FA3", 3, 0xFF4FA3},
        {"#FFFFFF", 7, 0xFFFFFF},
        {"#123456", -1, 0x123456},
        {"#ff4fa3", -1, 0xFF4FA3}, // a swatch rings only its own text, character for character
        {"FF4FA3", -1, 0xFF4FA3},
        {"pink", -1, 0x2F6BFF}, // no colour: the ripples' fallback blue
        {"", -1, 0x2F6BFF},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.stored);
        settings.setLeftColor(QString::fromLatin1(c.stored));
        EXPECT_EQ(ringed(left), c.ring);
        EXPECT_EQ(left->well()->color(), QColor(c.well));
        // Exactly one swatch, or none when ring is -1, reports selected to accessibility.
        for (int i = 0; i < 8; ++i)
            EXPECT_EQ(selected(left->swatches()[size_t(i)]), i == c.ring);
        EXPECT_EQ(settings.leftColor(), QString::fromLatin1(c.stored)) << "showing it changes nothing";
    }
    // The right and other rows ring their own stored colours, swatches 1 and 2, untouched by the
    // left writes above.
    EXPECT_EQ(ringed(section.rightColor()), 1) << "the other rows keep their own";
    EXPECT_EQ(ringed(section.otherColor()), 2);
}

TEST_F(SectionsTest, SwatchesAndTheDialogWriteOnlyWhatChanges)
{
    RippleSection section(settings);
    show(section);
    ColorRow *right = section.rightColor();
    SwatchButton *pink = right->swatches()[3];
    EXPECT_EQ(pink->accessibleName(), QStringLiteral("Colour #FF4FA3"));

    // Counts Settings::changed emissions, so each expectation is the number of settings changes a
    // click or pick caused.
    QSignalSpy writes(&settings, &Settings::changed);
    QTest::mouseClick(pink, Qt::LeftButton);
    // One click on the pink swatch is one write, and the row rings it and marks it selected at
    // once.
    EXPECT_EQ(writes.count(), 1);
    EXPECT_EQ(settings.rightColor(), QStringLiteral("#FF4FA3"));
    EXPECT_EQ(ringed(right), 3);
    EXPECT_TRUE(selected(pink));

    // Outside the round face, in the swatch's corner: no click.
    QTest::mouseClick(right->swatches()[4], Qt::LeftButton, {}, QPoint(1, 1));
    EXPECT_EQ(writes.count(), 1);

    struct Pick
    {
        QColor colour;
        const char *stored; // after the pick
        int writes; // settings changes it caused
        int ring;
    };
    // Picks run in order against the stored right colour, so the first pick repeats what the pink
    // swatch just wrote. For the float colour, 0.5 × 255 = 127.5 becomes 0x80 and 0.25 × 255 =
    // 63.75 becomes 0x40.
    const Pick picks[] = {
        {QColor(0xFF, 0x4F, 0xA3), "#FF4FA3", 0, 3}, // the colour already stored: no change published
        {QColor(0x12, 0x34, 0x56), "#123456", 1, -1},
        {QColor::fromRgbF(0.5f, 0.25f, 1.0f), "#8040FF", 1, -1}, // components rounded half away from zero
        {QColor(0x8B, 0x5C, 0xF6), "#8B5CF6", 1, 4}, // a pick equal to a swatch rings it
        {QColor::fromHsvF(0.5f, 1.0f, 1.0f), "#00FFFF", 1, -1},
    };
    for (const Pick &p : picks) {
        SCOPED_TRACE(p.stored);
        // Cleared per pick so each count belongs to that pick alone.
        writes.clear();
        // pick is called directly, without the dialog, to test what the row stores for a chosen
        // colour.
        right->pick(p.colour);
        EXPECT_EQ(settings.rightColor(), QString::fromLatin1(p.stored));
        EXPECT_EQ(writes.count(), p.writes);
        EXPECT_EQ(ringed(right), p.ring);
    }
}

TEST_F(SectionsTest, WellOpensAModalDialogThatWritesOnOkOnly)
{
    RippleSection section(settings);
    show(section);
    ColorWell *well = section.leftColor()->well();
    QSignalSpy writes(&settings, &Settings::changed);

    // A click on the well opens its colour dialog, which the well then hands out through dialog().
    QTest::mouseClick(well, Qt::LeftButton);
    QColorDialog *dialog = well->dialog();
    ASSERT_NE(dialog, nullptr);
    EXPECT_TRUE(dialog->isVisible());
    // Either the dialog's modal flag or a window modality satisfies this.
    EXPECT_TRUE(dialog->isModal() || dialog->windowModality() != Qt::NonModal);
    EXPECT_EQ(dialog->windowTitle(), QStringLiteral("Custom left colour"));
    EXPECT_FALSE(dialog->testOption(QColorDialog::ShowAlphaChannel));
    // The dialog opens on the stored colour, here the default blue, with no alpha channel offered.
    EXPECT_EQ(dialog->currentColor(), QColor(0x2F, 0x6B, 0xFF));

    // Trying colours in the dialog writes nothing; Cancel leaves the stored one.
    dialog->setCurrentColor(QColor(0x11, 0x22, 0x33));
    EXPECT_EQ(writes.count(), 0);
    dialog->reject();
    // Events are processed after Cancel so that any deferred handling of the rejection would show
    // up in the count.
    QCoreApplication::processEvents();
    EXPECT_EQ(writes.count(), 0);
    EXPECT_EQ(settings.leftColor(), QStringLiteral("#2F6BFF"));

    QTest::mouseClick(well, Qt::LeftButton);
    // The dialog is fetched again after the second click rather than reusing the earlier pointer.
    dialog = well->dialog();
    ASSERT_NE(dialog, nullptr);
    dialog->setCurrentColor(QColor(0x11, 0x22, 0x33));
    dialog->accept();
    EXPECT_EQ(writes.count(), 1);
    EXPECT_EQ(settings.leftColor(), QStringLiteral("#112233"));
    EXPECT_EQ(well->color(), QColor(0x11, 0x22, 0x33));

    // OK on the stored colour: nothing published.
    writes.clear();
    // Lets the accepted dialog's events settle before the well is clicked a third time.
    QCoreApplication::processEvents();
    QTest::mouseClick(well, Qt::LeftButton);
    ASSERT_NE(well->dialog(), nullptr);
    // The dialog opens on the stored #112233, so OK without touching it chooses the same colour.
    well->dialog()->accept();
    EXPECT_EQ(writes.count(), 0);
}

TEST(SwatchButton, TextThatIsNoColourDrawsGrey)
{
    // Forces the light scheme so the expected grey is its light variant, and clears the override
    // afterwards so later tests see the normal scheme.
    Appearance::shared().overrideColorScheme(ColorScheme::Light);
    EXPECT_EQ(SwatchButton(QStringLiteral("#14B8A6")).fill(), QColor(0x14, 0xB8, 0xA6));
    // A text that does not give a colour to the swatch fills it with the system grey rather than
    // some default colour.
    EXPECT_EQ(SwatchButton(QStringLiteral("teal")).fill(), Theme::system(Theme::SystemColor::Gray).light());
    Appearance::shared().overrideColorScheme(std::nullopt);
}

TEST_F(SectionsTest, PickersAndOpacityWriteTheLook)
{
    RippleSection section(settings);
    show(section);
    // All three pickers share the fixed width kPickerWidth.
    for (SegmentedControl *picker : {section.style(), section.thickness(), section.speed()})
        EXPECT_EQ(picker->width(), RippleSection::kPickerWidth);
    EXPECT_EQ(section.style()->accessibleName(), QStringLiteral("Style"));
    // A segment's title can be shorter than its accessible name: "Double" shows, "Double ring" is
    // spoken.
    EXPECT_EQ(section.style()->title(1), QStringLiteral("Double"));
    EXPECT_EQ(section.style()->segmentAccessibleName(1), QStringLiteral("Double ring"));
    EXPECT_EQ(section.style()->segmentAccessibleName(2), QStringLiteral("Soft glow"));
    EXPECT_EQ(section.style()->segmentAccessibleName(3), QStringLiteral("Dot"));

    // Segment index to value, as the expectations below show: style 2 is Glow, thickness 0 is
    // Hairline, speed 2 is Relaxed.
    clickSegment(section.style(), 2);
    clickSegment(section.thickness(), 0);
    clickSegment(section.speed(), 2);
    EXPECT_EQ(settings.rippleStyle(), Settings::RippleStyle::Glow);
    EXPECT_EQ(settings.rippleThickness(), Settings::RippleThickness::Hairline);
    EXPECT_EQ(settings.rippleSpeed(), Settings::RippleSpeed::Relaxed);
    // A write made outside the section moves the control: Dot is segment 3.
    settings.setRippleStyle(Settings::RippleStyle::Dot);
    EXPECT_EQ(section.style()->currentIndex(), 3) << "follows a change made elsewhere";

    struct Case
    {
        double opacity;
        const char *shown;
        const char *spoken;
    };
    PercentSlider *opacity = section.opacity();
    EXPECT_EQ(opacity->slider()->accessibleName(), QStringLiteral("Ripple opacity"));
    // Each case sets the opacity from outside and checks the label and the spoken text; 0.875 is
    // 87.5 percent and reads as 88.
    for (const Case c : {Case {0.3, "30%", "30 percent"}, Case {1, "100%", "100 percent"}, Case {0.875, "88%", "88 percent"}}) {
        SCOPED_TRACE(c.opacity);
        settings.setRippleOpacity(c.opacity);
        EXPECT_EQ(opacity->percentage()->text(), QString::fromLatin1(c.shown));
        EXPECT_EQ(opacity->slider()->valueText(c.opacity), QString::fromLatin1(c.spoken));
    }
    // The track ends at 0.3: a press at its far left stores 0.3; letting go plays nothing.
    QTest::mouseClick(opacity->slider(), Qt::LeftButton, {}, QPoint(0, opacity->slider()->height() / 2));
    EXPECT_DOUBLE_EQ(settings.rippleOpacity(), 0.3);
    // A second of virtual time is enough for any delayed preview to have been logged.
    advance(1);
    EXPECT_TRUE(played.empty());
}

TEST_F(SectionsTest, RipplesOffRestTheGroupsUntilTurnedOn)
{
    RippleSection section(settings);
    show(section);
    EXPECT_DOUBLE_EQ(section.groupOpacity(), 1);
    EXPECT_FALSE(section.offNote()->isVisible());

    settings.setRipplesEnabled(false);
    // The fade to half opacity needs the 0.3 s of virtual time before it reads 0.5.
    advance(0.3);
    EXPECT_DOUBLE_EQ(section.groupOpacity(), 0.5);
    EXPECT_TRUE(section.offNote()->isVisible());
    EXPECT_EQ(section.offNote()->text(), QStringLiteral("Ripples are off. Turn them on in Basics."));

    // While ripples are off, swatch, style, echo, opacity slider and well are all tried; none may
    // write and the well may open no dialog.
    QSignalSpy writes(&settings, &Settings::changed);
    QTest::mouseClick(section.leftColor()->swatches()[4], Qt::LeftButton);
    clickSegment(section.style(), 1);
    QTest::mouseClick(section.echo(), Qt::LeftButton);
    QTest::mouseClick(section.opacity()->slider(), Qt::LeftButton, {}, QPoint(2, 10));
    QTest::mouseClick(section.leftColor()->well(), Qt::LeftButton);
    EXPECT_EQ(writes.count(), 0);
    EXPECT_EQ(section.leftColor()->well()->dialog(), nullptr);

    // The note's turn-on button writes exactly one change, ripplesEnabled, and the groups fade
    // back in over the next 0.3 s.
    QTest::mouseClick(section.offNote()->turnOnButton(), Qt::LeftButton);
    EXPECT_TRUE(settings.ripplesEnabled());
    EXPECT_EQ(writes.count(), 1);
    advance(0.3);
    EXPECT_DOUBLE_EQ(section.groupOpacity(), 1);
    EXPECT_FALSE(section.offNote()->isVisible());
    QTest::mouseClick(section.leftColor()->swatches()[4], Qt::LeftButton);
    // Once on again, swatch 4 writes its colour, the same one the pick table rings at index 4.
    EXPECT_EQ(settings.leftColor(), QStringLiteral("#8B5CF6"));
}

TEST_F(SectionsTest, ChipsShowEverySoundWithItsWords)
{
    ScrollSection section(context);
    show(section);
    // There is one chip per scroll sound, in the order of ScrollSound::all(); the symbol list
    // below follows that order.
    ASSERT_EQ(section.chips().size(), ScrollSound::all().size());
    const char *symbols[] = {"link", "minus", "gearshape", "circle.dotted", "drop", "bubble.left", "line.3.horizontal",
        "phone", "speaker.slash"};
    for (std::size_t i = 0; i < section.chips().size(); ++i) {
        ScrollStyleChip *chip = section.chips()[i];
        const ScrollSound &sound = ScrollSound::all()[i];
        SCOPED_TRACE(sound.id().toStdString());
        EXPECT_EQ(chip->sound(), sound);
        EXPECT_EQ(ScrollStyleChip::symbolFor(sound), QString::fromLatin1(symbols[i]));
        // Each chip's symbol must be one the icon set can draw.
        EXPECT_TRUE(Icons::exists(ScrollStyleChip::symbolFor(sound)));
        EXPECT_EQ(chip->accessibleName(), sound.name() + QStringLiteral(" scroll sound"));
        EXPECT_EQ(chip->accessibleDescription(), sound.blurb());
        EXPECT_EQ(chip->toolTip(), sound.blurb());
        EXPECT_EQ(chip->height(), ScrollStyleChip::kHeight);
        // Only the first chip, match, is selected on a fresh default.
        EXPECT_EQ(selected(chip), i == 0) << "match is the default";
    }
    // Three equal columns, 6 apart.
    const QRect a = section.chips()[0]->geometry(), b = section.chips()[1]->geometry(), d = section.chips()[3]->geometry();
    // QRect::right() is the last pixel inside, so the gap between chips is left minus right minus
    // one.
    EXPECT_EQ(b.left() - a.right() - 1, ScrollSection::kChipSpacing);
    EXPECT_LE(std::abs(a.width() - b.width()), 1);
    // Chip 3 starts the second row, directly under chip 0 and one spacing below it.
    EXPECT_EQ(d.top() - a.bottom() - 1, ScrollSection::kChipSpacing);
    EXPECT_EQ(d.left(), a.left());
}

TEST_F(SectionsTest, ChipPressMarksItPlayedWritesThenPlaysThreeTicks)
{
    // The previewer runs on the same scheduler and is attached to the context before the section
    // is built, so the section can use it.
    HoverPreviewer previewer(scheduler);
    context.hoverPreviewer = &previewer;
    ScrollSection section(context);
    show(section);
    QString keyAtWrite;
    // On each write, the handler logs w and looks for the sound key that the previewer records as
    // played at this very instant; finding the chip's key proves it was marked played before the
    // settings changed.
    QObject::connect(&settings, &Settings::changed, &section, [&] {
        log('w');
        for (const ScrollSound &s : ScrollSound::all())
            if (previewer.lastPlayed(QStringLiteral("scroll-") + s.id()) == scheduler.now())
                keyAtWrite = QStringLiteral("scroll-") + s.id();
    });
    struct Case
    {
        const char *name;
        int chip;
        bool hoverPreview;
        bool writes; // the chosen style again changes no setting, so nothing is written
    };
    // The cases run in order: chip 2 chosen, chip 2 again with nothing to write, then chip 5 with
    // hover previews off.
    for (const Case c : {Case {"another style", 2, true, true}, Case {"the chosen one again", 2, true, false},
             Case {"with hover previews off", 5, false, true}}) {
        SCOPED_TRACE(c.name);
        settings.setHoverPreview(c.hoverPreview);
        // A second of virtual time lets everything from the setup or the previous case finish
        // before the logs are reset.
        advance(1);
        played.clear();
        styles.clear();
        keyAtWrite.clear();
        ScrollStyleChip *chip = section.chips()[size_t(c.chip)];
        const QString id = chip->sound().id();
        const double start = scheduler.now();
        QTest::mouseClick(chip, Qt::LeftButton);
        advance(1);
        // The press writes first, then plays three styled ticks 75 ms apart, at 0, 75 and 150; a
        // press on the chosen chip plays the same ticks without the write.
        EXPECT_EQ(sequence(start), c.writes ? "w@0 s@0 s@75 s@150" : "s@0 s@75 s@150");
        EXPECT_EQ(keyAtWrite, c.writes ? QString(QStringLiteral("scroll-") + id) : QString())
            << "marked as played before the write";
        EXPECT_EQ(settings.scrollSound(), chip->sound());
        EXPECT_EQ(styles, std::vector<QString>(3, id));
        EXPECT_TRUE(chip->isSelected());
        EXPECT_TRUE(selected(chip));
        // The section title's detail follows the hover preview setting, not the case's chip.
        EXPECT_EQ(section.title()->detail(),
            c.hoverPreview ? QStringLiteral("Rest on a style to hear it") : QStringLiteral("Pick a style to hear it"));
    }
}

TEST_F(SectionsTest, RestingOnAChipPlaysItsSampleOnlyWithHoverPreviews)
{
    HoverPreviewer previewer(scheduler);
    context.hoverPreviewer = &previewer;
    ScrollSection section(context);
    show(section);
    // The window must be exposed for the mouse move to produce real hover events.
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&section));
    ScrollStyleChip *bubble = section.chips()[5];
    QTest::mouseMove(bubble, QPoint(20, 10));
    const double start = scheduler.now();
    advance(1);
    // Resting on a chip plays its sample 150 ms later, as three ticks 75 ms apart.
    EXPECT_EQ(sequence(start), "s@150 s@225 s@300");
    EXPECT_EQ(styles, std::vector<QString>(3, QStringLiteral("bubble")));
    EXPECT_EQ(settings.scrollSound(), ScrollSound::match()) << "resting chooses nothing";

    settings.setHoverPreview(false);
    // The Leave event is sent by hand so that the hover on the bubble chip ends before the next
    // chip is entered.
    QEvent leave(QEvent::Leave);
    QCoreApplication::sendEvent(bubble, &leave);
    advance(1);
    played.clear();
    // With hover previews off, resting on chip 6 must stay silent for a whole second.
    QTest::mouseMove(section.chips()[6], QPoint(20, 12));
    advance(1);
    EXPECT_TRUE(played.empty()) << "hover samples are silent with hover previews off";
}

TEST_F(SectionsTest, DensityWritesThenPlaysTenNotches)
{
    ScrollSection section(context);
    show(section);
    // Writes are logged as w in the same list, so their position among the ticks can be checked.
    QObject::connect(&settings, &Settings::changed, &section, [&] { log('w'); });
    EXPECT_EQ(section.density()->width(), section.density()->sizeHint().width()) << "at its own size";
    // Density values 2, 3 and 1 are segments 1, 2 and 0, and each write is followed by the same
    // ten ticks.
    for (const int every : {2, 3, 1}) {
        SCOPED_TRACE(every);
        played.clear();
        const double start = scheduler.now();
        clickSegment(section.density(), every - 1);
        EXPECT_EQ(settings.scrollEvery(), every);
        advance(1);
        // The write comes at 0; the gaps between ticks start at 110 ms and shrink by 9 ms each, so
        // the ticks land at 110, 211, 303, 386, 460, 525, 581, 628, 666 and 695 ms.
        std::string expected = "w@0";
        double at = 0;
        for (int k = 0; k < 10; ++k) {
            at += 0.11 - 0.009 * k;
            expected += " t@" + std::to_string(int(std::lround(at * 1000)));
        }
        EXPECT_EQ(sequence(start), expected);
    }
    // The fast-scroll button plays the same, writing nothing.
    played.clear();
    const double start = scheduler.now();
    QTest::mouseClick(section.playFeel(), Qt::LeftButton);
    advance(1);
    // Only the count and the first tick's time are checked for the play button.
    EXPECT_EQ(played.size(), 10u);
    EXPECT_NEAR(played.front().first - start, 0.11, 1e-9);
    QTest::mouseClick(section.speedPitch(), Qt::LeftButton);
    // The speed pitch switch starts off; one click turns it on.
    EXPECT_TRUE(settings.scrollSpeedPitch());
}

TEST_F(SectionsTest, TouchpadSliderStopsOnTheTensAndPlaysNothing)
{
    ScrollSection section(context);
    show(section);
    ThemeSlider *slider = section.touchpad();
    EXPECT_EQ(slider->accessibleName(), QStringLiteral("Touchpad scrolling per tick"));
    // The default touchpad value, 70, is spoken with its unit.
    EXPECT_EQ(slider->valueText(settings.trackpadPoints()), QStringLiteral("70 points"));
    // pointsWords drops the fraction rather than rounding: 89.9 reads "89 points".
    EXPECT_EQ(ScrollSection::pointsWords(89.9), QStringLiteral("89 points"));
    std::vector<double> written;
    // Records the touchpad value after each settings change, to see every step the drag wrote.
    QObject::connect(&settings, &Settings::changed, &section, [&] { written.push_back(settings.trackpadPoints()); });

    // A slow drag from end to end and back, a pixel at a time.
    const int y = slider->height() / 2;
    QTest::mousePress(slider, Qt::LeftButton, {}, QPoint(0, y));
    // One move event per pixel from the left end to the right end inclusive, sent directly with
    // the left button held.
    for (int x = 0; x <= slider->width(); ++x) {
        QMouseEvent move(QEvent::MouseMove, QPointF(x, y), slider->mapToGlobal(QPointF(x, y)), Qt::NoButton,
            Qt::LeftButton, Qt::NoModifier);
        QCoreApplication::sendEvent(slider, &move);
        EXPECT_EQ(std::fmod(slider->doubleValue(), 10.0), 0.0) << "the knob rests on a ten";
    }
    QTest::mouseRelease(slider, Qt::LeftButton, {}, QPoint(slider->width(), y));
    advance(1);
    EXPECT_TRUE(played.empty());
    ASSERT_FALSE(written.empty());
    // The press at the far left writes 30 and the drag climbs to 150 a ten at a time: (150 − 30) /
    // 10 + 1 = 13 writes, each exactly 10 above the last.
    EXPECT_EQ(written.front(), 30);
    EXPECT_EQ(written.back(), 150);
    for (std::size_t i = 0; i < written.size(); ++i) {
        EXPECT_EQ(std::fmod(written[i], 10.0), 0.0) << written[i];
        if (i > 0) {
            EXPECT_EQ(written[i] - written[i - 1], 10) << "one write per ten, none in between";
        }
    }
    EXPECT_EQ(written.size(), 13u);

    // From the keyboard: a ten per arrow.
    written.clear();
    slider->setFocus();
    // One Left arrow from 150 steps down a single ten, to 140.
    QTest::keyClick(slider, Qt::Key_Left);
    EXPECT_EQ(settings.trackpadPoints(), 140);
    EXPECT_EQ(slider->valueText(settings.trackpadPoints()), QStringLiteral("140 points"));
}

TEST_F(SectionsTest, ScrollTicksOffRestTheGroupUntilTurnedOn)
{
    HoverPreviewer previewer(scheduler);
    // With the previewer attached, a resting chip would play a sample were the group not resting.
    context.hoverPreviewer = &previewer;
    ScrollSection section(context);
    show(section);
    EXPECT_FALSE(section.offNote()->isVisible());
    settings.setScrollTicksEnabled(false);
    advance(0.3);
    EXPECT_DOUBLE_EQ(section.groupOpacity(), 0.5);
    ASSERT_TRUE(section.offNote()->isVisible());
    EXPECT_EQ(section.offNote()->text(), QStringLiteral("Scroll ticks are off."));

    QSignalSpy writes(&settings, &Settings::changed);
    played.clear();
    // Resting on chip 4 for a second would normally play its sample.
    QTest::mouseMove(section.chips()[4], QPoint(20, 10));
    advance(1);
    EXPECT_TRUE(played.empty()) << "no hover sample from a resting chip";
    // Chip, density segment, touchpad slider, play button and speed pitch switch are all tried
    // while ticks are off; none may write or play.
    QTest::mouseClick(section.chips()[3], Qt::LeftButton);
    clickSegment(section.density(), 2);
    QTest::mouseClick(section.touchpad(), Qt::LeftButton, {}, QPoint(2, 10));
    QTest::mouseClick(section.playFeel(), Qt::LeftButton);
    QTest::mouseClick(section.speedPitch(), Qt::LeftButton);
    advance(1);
    EXPECT_EQ(writes.count(), 0);
    EXPECT_TRUE(played.empty());

    // The note's button turns ticks back on and the group fades to full opacity over 0.3 s.
    QTest::mouseClick(section.offNote()->turnOnButton(), Qt::LeftButton);
    EXPECT_TRUE(settings.scrollTicksEnabled());
    advance(0.3);
    EXPECT_DOUBLE_EQ(section.groupOpacity(), 1);
    EXPECT_FALSE(section.offNote()->isVisible());
}

TEST_F(SectionsTest, DragChoiceWritesThenPlaysItsDrag)
{
    MomentsSection section(context);
    show(section);
    // Writes are logged as w so the order of write and drag preview can be checked.
    QObject::connect(&settings, &Settings::changed, &section, [&] { log('w'); });
    SegmentedControl *drag = section.drag();
    EXPECT_EQ(drag->accessibleName(), QStringLiteral("Drag sound"));
    EXPECT_EQ(drag->width(), drag->sizeHint().width()) << "at its own size";
    // The first tooltip is the one for Off, the choice a fresh default shows.
    EXPECT_EQ(drag->toolTip(), QStringLiteral("Silent while dragging."));
    struct Case
    {
        int index;
        DragStyle style;
        const char *played;
        const char *help;
    };
    // A drag preview starts and updates at 0, updates every 70 ms up to 560, nine updates in all,
    // and ends at 630; Off writes and plays nothing.
    const Case cases[] = {
        {1, DragStyle::Pencil, "w@0 d@0 u@0 u@70 u@140 u@210 u@280 u@350 u@420 u@490 u@560 e@630",
            "Graphite scratching across paper."},
        {3, DragStyle::Hum, "w@0 d@0 u@0 u@70 u@140 u@210 u@280 u@350 u@420 u@490 u@560 e@630", "A low, gentle hum."},
        {0, DragStyle::Off, "w@0", "Silent while dragging."},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.index);
        played.clear();
        const double start = scheduler.now();
        clickSegment(drag, c.index);
        EXPECT_EQ(settings.dragStyle(), c.style);
        advance(1);
        EXPECT_EQ(sequence(start), c.played);
        // The tooltip follows the chosen drag style.
        EXPECT_EQ(drag->toolTip(), QString::fromLatin1(c.help));
    }
}

TEST_F(SectionsTest, MomentButtonsPlayWhateverTheSwitchesSay)
{
    MomentsSection section(context);
    show(section);
    EXPECT_EQ(section.playHold()->accessibleName(), QStringLiteral("Play a long press"));
    EXPECT_EQ(section.holdSwitch()->accessibleName(), QStringLiteral("Long-press sound"));
    EXPECT_EQ(section.doubleSwitch()->accessibleName(), QStringLiteral("Double-click sound"));
    // Both switches start on; one click on each turns its sound off.
    QTest::mouseClick(section.holdSwitch(), Qt::LeftButton);
    QTest::mouseClick(section.doubleSwitch(), Qt::LeftButton);
    EXPECT_FALSE(settings.holdSound());
    EXPECT_FALSE(settings.doubleClickSound());

    played.clear();
    double start = scheduler.now();
    QTest::mouseClick(section.playHold(), Qt::LeftButton);
    advance(1);
    // Even with its switch off, the long-press preview plays the press, the hold moment at 450 ms
    // and the release at 800 ms.
    EXPECT_EQ(sequence(start), "p@0 m@450 r@800") << "press, hold tone, release";

    played.clear();
    start = scheduler.now();
    QTest::mouseClick(section.playDouble(), Qt::LeftButton);
    advance(1);
    // The double-click preview plays two press and release pairs 160 ms apart, each release 70 ms
    // after its press, with the moment at the second press.
    EXPECT_EQ(sequence(start), "p@0 r@70 p@160 m@160 r@230");

    // Even with everything that could rest switched off, the moments stay live.
    settings.setScrollTicksEnabled(false);
    settings.setRipplesEnabled(false);
    EXPECT_TRUE(section.playHold()->isEnabled());
    EXPECT_TRUE(section.holdSwitch()->isEnabled());
}

TEST_F(SectionsTest, HapticsGroupOnlyWhenUnlocked)
{
    {
        Haptics locked(temp.defaults(), scheduler);
        context.haptics = &locked;
        MomentsSection section(context);
        EXPECT_EQ(section.haptics(), nullptr);
    }
    // With this defaults key set before the next Haptics is built, that one reports itself
    // unlocked.
    temp.defaults().setValue(QStringLiteral("hapticsLab"), QStringLiteral("YES"));
    Haptics haptics(temp.defaults(), scheduler);
    ASSERT_TRUE(haptics.isUnlocked());
    std::vector<HapticStrength> pulses;
    // Pulses are recorded instead of performed.
    haptics.perform = [&](HapticStrength s) { pulses.push_back(s); };
    context.haptics = &haptics;
    MomentsSection section(context);
    show(section);
    HapticsGroup *group = section.haptics();
    ASSERT_NE(group, nullptr);
    PopUpPicker *strength = group->strength();
    EXPECT_EQ(strength->accessibleName(), QStringLiteral("Haptic clicks"));
    ASSERT_EQ(strength->count(), 4);
    // The strength picker has four entries and starts on Off, when the scroll row is hidden.
    EXPECT_EQ(strength->currentText(), QStringLiteral("Off"));
    EXPECT_FALSE(group->scrollRow()->isVisible()) << "no scroll row while Off";

    struct Case
    {
        int index;
        HapticStrength stored;
        bool scrollRow;
    };
    // Scroll haptics are turned on first, so the cases can check that hiding the row leaves the
    // setting alone.
    settings.setHapticScroll(true);
    for (const Case c : {Case {2, HapticStrength::Medium, true}, Case {0, HapticStrength::Off, false},
             Case {3, HapticStrength::Firm, true}}) {
        SCOPED_TRACE(c.index);
        pulses.clear();
        // The signal is emitted directly, as choosing a menu entry would, for each case in turn:
        // Medium, Off, then Firm.
        Q_EMIT strength->activated(c.index);
        EXPECT_EQ(settings.hapticClicks(), c.stored);
        EXPECT_EQ(group->scrollRow()->isVisible(), c.scrollRow);
        EXPECT_TRUE(settings.hapticScroll()) << "hiding the row keeps its setting";
        // Each strength other than Off plays one pulse of itself as a preview; Off plays none.
        EXPECT_EQ(pulses, c.stored == HapticStrength::Off ? std::vector<HapticStrength>() : std::vector {c.stored});
    }
    QTest::mouseClick(group->scrollSwitch(), Qt::LeftButton);
    // The scroll switch, visible again after Firm, turns scroll haptics off.
    EXPECT_FALSE(settings.hapticScroll());
}
