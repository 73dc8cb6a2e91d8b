// The Customize tab's ripple, scroll and moments sections offscreen in virtual time, with recording play
// closures: which swatch the stored colour rings, what swatches and the colour dialog write, the opacity's
// words, the groups resting while their feature is off and the notes that switch it back on.
#include "app/AppModel.h"
#include "app/LaunchAtLogin.h"
#include "app/Settings.h"
#include "settings-ui/ColorRow.h"
#include "settings-ui/ColorWell.h"
#include "settings-ui/LinkButton.h"
#include "settings-ui/OffNote.h"
#include "settings-ui/PercentSlider.h"
#include "settings-ui/RippleSection.h"
#include "settings-ui/SegmentedControl.h"
#include "settings-ui/SettingSwitch.h"
#include "settings-ui/SettingsContext.h"
#include "settings-ui/SwatchButton.h"
#include "settings-ui/TextLabel.h"
#include "settings-ui/Theme.h"
#include "settings-ui/ThemeSlider.h"
#include "support/TempDefaults.h"
#include "ThemeTestSupport.h"

#include <QAccessible>
#include <QColorDialog>
#include <QSignalSpy>
#include <QTest>

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

class SectionsTest : public ThemeFixture
{
protected:
    SectionsTest()
    {
        model.playPress = [this](const SoundChoice &) { log('p'); };
        model.playRelease = [this](const SoundChoice &) { log('r'); };
        model.playTick = [this] { log('t'); };
        model.playStyledTick = [this](const std::optional<SoundChoice> &, const ScrollSound &sound, double) {
            log('s');
            styles.push_back(sound.id());
        };
        model.playMoment = [this](Moment) { log('m'); };
        model.startDrag = [this](DragStyle) { log('d'); };
        model.updateDrag = [this](double) { log('u'); };
        model.endDrag = [this] { log('e'); };
    }

    void log(char what) { played.push_back({scheduler.now(), what}); }

    // What played since `since`, as "s@0 s@75 s@150": the kind and the time in milliseconds.
    std::string sequence(double since) const
    {
        std::string out;
        for (const auto &[at, what] : played) {
            if (!out.empty())
                out += ' ';
            out += what;
            out += '@' + std::to_string(int(std::lround((at - since) * 1000)));
        }
        return out;
    }

    static bool selected(QWidget *widget)
    {
        QAccessibleInterface *a = QAccessible::queryAccessibleInterface(widget);
        return a && a->state().selected;
    }

    static void clickSegment(SegmentedControl *control, int index)
    {
        QTest::mouseClick(control, Qt::LeftButton, {}, control->segmentRect(index).center().toPoint());
    }

    template <class W>
    static void show(W &widget)
    {
        widget.resize(472, widget.sizeHint().height());
        widget.show();
        QCoreApplication::processEvents();
    }

    TempDefaults temp;
    Settings settings {temp.defaults()};
    LaunchAtLogin login {QStringLiteral("/usr/bin/zinnet")};
    AppModel model {settings, login, scheduler};
    SettingsContext context {model};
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
        found = found == -1 ? i : -2;
    }
    return found;
}

} // namespace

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
        for (int i = 0; i < 8; ++i)
            EXPECT_EQ(selected(left->swatches()[size_t(i)]), i == c.ring);
        EXPECT_EQ(settings.leftColor(), QString::fromLatin1(c.stored)) << "showing it changes nothing";
    }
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

    QSignalSpy writes(&settings, &Settings::changed);
    QTest::mouseClick(pink, Qt::LeftButton);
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
    const Pick picks[] = {
        {QColor(0xFF, 0x4F, 0xA3), "#FF4FA3", 0, 3}, // the colour already stored: no change published
        {QColor(0x12, 0x34, 0x56), "#123456", 1, -1},
        {QColor::fromRgbF(0.5f, 0.25f, 1.0f), "#8040FF", 1, -1}, // components rounded half away from zero
        {QColor(0x8B, 0x5C, 0xF6), "#8B5CF6", 1, 4}, // a pick equal to a swatch rings it
        {QColor::fromHsvF(0.5f, 1.0f, 1.0f), "#00FFFF", 1, -1},
    };
    for (const Pick &p : picks) {
        SCOPED_TRACE(p.stored);
        writes.clear();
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

    QTest::mouseClick(well, Qt::LeftButton);
    QColorDialog *dialog = well->dialog();
    ASSERT_NE(dialog, nullptr);
    EXPECT_TRUE(dialog->isVisible());
    EXPECT_TRUE(dialog->isModal() || dialog->windowModality() != Qt::NonModal);
    EXPECT_EQ(dialog->windowTitle(), QStringLiteral("Custom left colour"));
    EXPECT_FALSE(dialog->testOption(QColorDialog::ShowAlphaChannel));
    EXPECT_EQ(dialog->currentColor(), QColor(0x2F, 0x6B, 0xFF));

    // Trying colours in the dialog writes nothing; Cancel leaves the stored one.
    dialog->setCurrentColor(QColor(0x11, 0x22, 0x33));
    EXPECT_EQ(writes.count(), 0);
    dialog->reject();
    QCoreApplication::processEvents();
    EXPECT_EQ(writes.count(), 0);
    EXPECT_EQ(settings.leftColor(), QStringLiteral("#2F6BFF"));

    QTest::mouseClick(well, Qt::LeftButton);
    dialog = well->dialog();
    ASSERT_NE(dialog, nullptr);
    dialog->setCurrentColor(QColor(0x11, 0x22, 0x33));
    dialog->accept();
    EXPECT_EQ(writes.count(), 1);
    EXPECT_EQ(settings.leftColor(), QStringLiteral("#112233"));
    EXPECT_EQ(well->color(), QColor(0x11, 0x22, 0x33));

    // OK on the stored colour: nothing published.
    writes.clear();
    QCoreApplication::processEvents();
    QTest::mouseClick(well, Qt::LeftButton);
    ASSERT_NE(well->dialog(), nullptr);
    well->dialog()->accept();
    EXPECT_EQ(writes.count(), 0);
}

TEST(SwatchButton, TextThatIsNoColourDrawsGrey)
{
    Appearance::shared().overrideColorScheme(ColorScheme::Light);
    EXPECT_EQ(SwatchButton(QStringLiteral("#14B8A6")).fill(), QColor(0x14, 0xB8, 0xA6));
    EXPECT_EQ(SwatchButton(QStringLiteral("teal")).fill(), Theme::system(Theme::SystemColor::Gray).light());
    Appearance::shared().overrideColorScheme(std::nullopt);
}

TEST_F(SectionsTest, PickersAndOpacityWriteTheLook)
{
    RippleSection section(settings);
    show(section);
    for (SegmentedControl *picker : {section.style(), section.thickness(), section.speed()})
        EXPECT_EQ(picker->width(), RippleSection::kPickerWidth);
    EXPECT_EQ(section.style()->accessibleName(), QStringLiteral("Style"));
    EXPECT_EQ(section.style()->title(1), QStringLiteral("Double"));
    EXPECT_EQ(section.style()->segmentAccessibleName(1), QStringLiteral("Double ring"));
    EXPECT_EQ(section.style()->segmentAccessibleName(2), QStringLiteral("Soft glow"));
    EXPECT_EQ(section.style()->segmentAccessibleName(3), QStringLiteral("Dot"));

    clickSegment(section.style(), 2);
    clickSegment(section.thickness(), 0);
    clickSegment(section.speed(), 2);
    EXPECT_EQ(settings.rippleStyle(), Settings::RippleStyle::Glow);
    EXPECT_EQ(settings.rippleThickness(), Settings::RippleThickness::Hairline);
    EXPECT_EQ(settings.rippleSpeed(), Settings::RippleSpeed::Relaxed);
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
    for (const Case c : {Case {0.3, "30%", "30 percent"}, Case {1, "100%", "100 percent"}, Case {0.875, "88%", "88 percent"}}) {
        SCOPED_TRACE(c.opacity);
        settings.setRippleOpacity(c.opacity);
        EXPECT_EQ(opacity->percentage()->text(), QString::fromLatin1(c.shown));
        EXPECT_EQ(opacity->slider()->valueText(c.opacity), QString::fromLatin1(c.spoken));
    }
    // The track ends at 0.3: a press at its far left stores 0.3; letting go plays nothing.
    QTest::mouseClick(opacity->slider(), Qt::LeftButton, {}, QPoint(0, opacity->slider()->height() / 2));
    EXPECT_DOUBLE_EQ(settings.rippleOpacity(), 0.3);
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
    advance(0.3);
    EXPECT_DOUBLE_EQ(section.groupOpacity(), 0.5);
    EXPECT_TRUE(section.offNote()->isVisible());
    EXPECT_EQ(section.offNote()->text(), QStringLiteral("Ripples are off. Turn them on in Basics."));

    QSignalSpy writes(&settings, &Settings::changed);
    QTest::mouseClick(section.leftColor()->swatches()[4], Qt::LeftButton);
    clickSegment(section.style(), 1);
    QTest::mouseClick(section.echo(), Qt::LeftButton);
    QTest::mouseClick(section.opacity()->slider(), Qt::LeftButton, {}, QPoint(2, 10));
    QTest::mouseClick(section.leftColor()->well(), Qt::LeftButton);
    EXPECT_EQ(writes.count(), 0);
    EXPECT_EQ(section.leftColor()->well()->dialog(), nullptr);

    QTest::mouseClick(section.offNote()->turnOnButton(), Qt::LeftButton);
    EXPECT_TRUE(settings.ripplesEnabled());
    EXPECT_EQ(writes.count(), 1);
    advance(0.3);
    EXPECT_DOUBLE_EQ(section.groupOpacity(), 1);
    EXPECT_FALSE(section.offNote()->isVisible());
    QTest::mouseClick(section.leftColor()->swatches()[4], Qt::LeftButton);
    EXPECT_EQ(settings.leftColor(), QStringLiteral("#8B5CF6"));
}
