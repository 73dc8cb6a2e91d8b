// The sound picker offscreen in virtual time: which family shows (the chosen one, else the current sound's,
// else the first) as custom sounds come and go and the sound changes; chips, dot and tagline; the cards of a
// family in order with their titles, swatches and waveforms; a card's press choosing and sounding once, its
// release left to the desktop while listening; hover samples through the real previewer with their gates;
// the card's press and release from the mouse, keys and assistive technology; the waveform's bars and
// replay; a family change coming in, with and without Reduce Motion. Real clicks on the real program are
// the desktop test's.
#include "feedback/CustomSounds.h"
#include "model/AppModel.h"
#include "model/LaunchAtLogin.h"
#include "model/Settings.h"
#include "settings-ui/FamilyChip.h"
#include "settings-ui/FamilySwitcher.h"
#include "settings-ui/HoverPreviewer.h"
#include "settings-ui/PaneScrollArea.h"
#include "settings-ui/ProfileCard.h"
#include "settings-ui/SettingsContext.h"
#include "settings-ui/SoundPicker.h"
#include "settings-ui/WaveformGlyph.h"
#include "support/TempDefaults.h"
#include "theme/TextLabel.h"
#include "../theme/ThemeTestSupport.h"

#include <QAccessible>
#include <QGraphicsOpacityEffect>
#include <QPointer>
#include <QProcess>
#include <QScrollBar>
#include <QSignalSpy>
#include <QSpontaneKeyEvent>
#include <QTemporaryDir>
#include <QTest>
#include <QVBoxLayout>
#include <QWheelEvent>

#include <gtest/gtest.h>

namespace {

using ID = SoundProfile::ID;

// A short decaying tone written by ffmpeg, the kind of file a user imports.
bool writeClick(const QString &path)
{
    QProcess p;
    p.start(QStringLiteral("ffmpeg"),
        {QStringLiteral("-v"), QStringLiteral("error"), QStringLiteral("-y"), QStringLiteral("-f"),
            QStringLiteral("lavfi"), QStringLiteral("-i"),
            QStringLiteral("aevalsrc='0.9*sin(2*PI*900*t)*exp(-t*40)':s=48000:d=0.2"), path});
    return p.waitForFinished(30000) && p.exitCode() == 0;
}

class SoundPickerTest : public ThemeFixture
{
protected:
    SoundPickerTest()
    {
        model.playPress = [this](const SoundChoice &c) { log.append(QStringLiteral("press ") + c.id()); };
        model.playRelease = [this](const SoundChoice &c) { log.append(QStringLiteral("release ") + c.id()); };
        model.claimOwnPress = [this] { log.append(QStringLiteral("claim")); };
        AppModel::Waveforms waveforms;
        for (const SoundProfile &p : SoundProfile::all())
            waveforms[p.id] = std::vector<float>(22, 0.5f);
        model.setWaveforms(waveforms);
        context.customSounds = &custom;
        context.hoverPreviewer = &previewer;
    }

    void importPress()
    {
        const QString file = files.filePath(QStringLiteral("snap.wav"));
        ASSERT_TRUE(writeClick(file));
        custom.importFile(file, CustomSounds::Slot::Press);
        ASSERT_TRUE(custom.hasPress()) << custom.lastError().value_or(QString()).toStdString();
    }

    static QStringList chipTitles(const SoundPicker &picker)
    {
        QStringList titles;
        for (const FamilyChip *chip : picker.switcher()->chips())
            titles.append(chip->text());
        return titles;
    }
    static QStringList dotted(const SoundPicker &picker)
    {
        QStringList ids;
        for (const FamilyChip *chip : picker.switcher()->chips())
            if (chip->showsDot())
                ids.append(chip->familyID());
        return ids;
    }
    static QStringList cardTitles(const SoundPicker &picker)
    {
        QStringList titles;
        for (const ProfileCard *card : picker.cards())
            titles.append(card->title());
        return titles;
    }

    TempDefaults temp;
    QTemporaryDir files;
    Settings settings {temp.defaults()};
    LaunchAtLogin login {QStringLiteral("/usr/bin/zinnet")};
    AppModel model {settings, login, scheduler};
    CustomSounds custom {files.filePath(QStringLiteral("CustomSounds"))};
    HoverPreviewer previewer {scheduler};
    SettingsContext context {model};
    QStringList log;
};

} // namespace

TEST_F(SoundPickerTest, ShownFamilyFollowsTheChoiceTheSoundAndTheCustomSound)
{
    SoundPicker picker(context);
    picker.resize(391, 600);
    picker.show();
    const QStringList catalogue {"Arena", "Desk", "Studio", "Toybox", "Tingle", "Fidget", "Analog", "Spooky"};

    // The default sound's family, no dot beside the chip on show.
    EXPECT_EQ(chipTitles(picker), catalogue);
    EXPECT_EQ(picker.shownFamily()->id, QStringLiteral("arena"));
    EXPECT_EQ(picker.switcher()->selected(), QStringLiteral("arena"));
    EXPECT_EQ(dotted(picker), QStringList());
    EXPECT_EQ(picker.tagline()->text(), QStringLiteral("Fast, bright and tight."));
    EXPECT_EQ(cardTitles(picker), QStringList({"Crisp", "Blitz", "Carbon", "Optic"}));
    EXPECT_TRUE(picker.card(SoundChoice::builtin(ID::Crisp))->isSelected());

    // With no chip chosen, the picker follows the sound to its family.
    settings.setSound(SoundChoice::builtin(ID::Ghost));
    EXPECT_EQ(picker.shownFamily()->id, QStringLiteral("spooky"));
    EXPECT_TRUE(picker.card(SoundChoice::builtin(ID::Ghost))->isSelected());

    // A chip click shows its family and keeps the sound; the dot marks the sound's family.
    QSignalSpy writes(&settings, &Settings::changed);
    QTest::mouseClick(picker.switcher()->chip(QStringLiteral("desk")), Qt::LeftButton);
    EXPECT_EQ(writes.count(), 0);
    EXPECT_EQ(settings.sound().id(), QStringLiteral("ghost"));
    EXPECT_EQ(picker.shownFamily()->id, QStringLiteral("desk"));
    EXPECT_EQ(picker.tagline()->text(), QStringLiteral("Office plastic, old and new."));
    EXPECT_EQ(dotted(picker), QStringList({"spooky"}));
    EXPECT_EQ(cardTitles(picker), QStringList({"Beige", "Rollerball", "Ledger", "Walnut"}));
    EXPECT_EQ(picker.switcher()->chip(QStringLiteral("desk"))->isChosen(), true);
    // From now on the picker stays there whatever the sound becomes.
    settings.setSound(SoundChoice::builtin(ID::Tink));
    EXPECT_EQ(picker.shownFamily()->id, QStringLiteral("desk"));
    EXPECT_EQ(dotted(picker), QStringList({"toybox"}));

    // Importing a press sound adds a last chip, "Custom", with its tagline and card.
    importPress();
    EXPECT_EQ(chipTitles(picker), catalogue + QStringList {"Custom"});
    QTest::mouseClick(picker.switcher()->chip(QStringLiteral("custom")), Qt::LeftButton);
    EXPECT_EQ(picker.tagline()->text(), QStringLiteral("Your own sounds, from Customize."));
    ASSERT_EQ(picker.cards().size(), 1u);
    ProfileCard *card = picker.cards().front();
    EXPECT_EQ(card->title(), QStringLiteral("Custom"));
    EXPECT_EQ(card->blurb(), QStringLiteral("snap.wav"));
    EXPECT_EQ(card->swatch()->name(), QStringLiteral("#2f6bff"));
    EXPECT_EQ(card->glyph()->peaks(), custom.slots().at(CustomSounds::Slot::Press).peaks);

    // The chosen Custom family gone: the first family, not the sound's.
    custom.remove(CustomSounds::Slot::Press);
    EXPECT_EQ(chipTitles(picker), catalogue);
    EXPECT_EQ(picker.shownFamily()->id, QStringLiteral("arena"));
}

TEST_F(SoundPickerTest, CustomSoundWithoutAPressShowsTheFirstFamilyWithoutADot)
{
    settings.setSound(SoundChoice::custom());
    SoundPicker picker(context);
    picker.resize(391, 600);
    EXPECT_EQ(picker.currentFamilyID(), QStringLiteral("custom"));
    EXPECT_EQ(picker.shownFamily()->id, QStringLiteral("arena"));
    EXPECT_EQ(dotted(picker), QStringList());
    EXPECT_EQ(picker.card(SoundChoice::custom()), nullptr);
    for (const ProfileCard *card : picker.cards())
        EXPECT_FALSE(card->isSelected()) << card->title().toStdString();

    // Its press imported: the Custom family shows, selected, and its chip needs no dot.
    importPress();
    EXPECT_EQ(picker.shownFamily()->id, QStringLiteral("custom"));
    ASSERT_NE(picker.card(SoundChoice::custom()), nullptr);
    EXPECT_TRUE(picker.card(SoundChoice::custom())->isSelected());
    EXPECT_EQ(dotted(picker), QStringList());
}

TEST_F(SoundPickerTest, CardPressChoosesAndSoundsOnceAndReleaseIsLeftToTheDesktopWhileListening)
{
    SoundPicker picker(context);
    picker.resize(391, 600);
    picker.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&picker));
    ProfileCard *blitz = picker.card(SoundChoice::builtin(ID::Blitz));
    ASSERT_NE(blitz, nullptr);

    // Listening: the press is claimed (it sounds once, from the own-window arbiter), the release is the desktop's.
    QTest::mousePress(blitz, Qt::LeftButton, {}, QPoint(20, 20));
    EXPECT_EQ(settings.sound().id(), QStringLiteral("blitz"));
    EXPECT_EQ(previewer.visited(), QStringLiteral("card-blitz")) << "counted as heard for this visit";
    QTest::mouseRelease(blitz, Qt::LeftButton, {}, QPoint(20, 20));
    EXPECT_EQ(log, QStringList({"claim"}));
    EXPECT_TRUE(blitz->isSelected());
    EXPECT_FALSE(picker.card(SoundChoice::builtin(ID::Crisp))->isSelected());

    // Switched off: the card sounds its press at down and, with release sounds on, its release at up.
    struct Case
    {
        bool releaseSounds;
        QStringList expected;
    };
    settings.setEnabled(false);
    for (const Case &c : {Case {true, {"press optic", "release optic"}}, Case {false, {"press optic"}}}) {
        SCOPED_TRACE(c.releaseSounds);
        settings.setReleaseSoundsEnabled(c.releaseSounds);
        log.clear();
        ProfileCard *optic = picker.card(SoundChoice::builtin(ID::Optic));
        QTest::mousePress(optic, Qt::LeftButton, {}, QPoint(20, 20));
        EXPECT_EQ(log, c.expected.mid(0, 1)) << "only the press at down";
        QTest::mouseRelease(optic, Qt::LeftButton, {}, QPoint(20, 20));
        EXPECT_EQ(log, c.expected);
    }
}

TEST_F(SoundPickerTest, HoverSamplesAreGatedButStillCounted)
{
    SoundPicker picker(context);
    picker.resize(391, 600);
    picker.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&picker));
    ProfileCard *carbon = picker.card(SoundChoice::builtin(ID::Carbon));
    const QString key = SoundPicker::previewKey(SoundChoice::builtin(ID::Carbon));
    EXPECT_EQ(key, QStringLiteral("card-carbon"));

    QTest::mouseMove(carbon, QPoint(30, 30));
    advance(0.3);
    EXPECT_EQ(log, QStringList({"press carbon", "release carbon"}));

    struct Case
    {
        const char *name;
        bool hover, enabled;
        int x;
    };
    for (const Case &c : {Case {"hover previews off", false, true, 40}, Case {"master switch off", true, false, 50}}) {
        SCOPED_TRACE(c.name);
        settings.setHoverPreview(c.hover);
        settings.setEnabled(c.enabled);
        QEvent leave(QEvent::Leave);
        QCoreApplication::sendEvent(carbon, &leave);
        advance(1);
        log.clear();
        QTest::mouseMove(carbon, QPoint(c.x, 30));
        advance(0.2);
        EXPECT_EQ(log, QStringList()) << "silent";
        EXPECT_EQ(previewer.visited(), key) << "but heard for this visit";
        EXPECT_NEAR(*previewer.lastPlayed(key), scheduler.now() - 0.05, 1e-6);
    }
}

TEST_F(SoundPickerTest, CardPressReleaseFromMouseKeysAndAssistiveTechnology)
{
    int presses = 0, releases = 0;
    const auto track = [&](ProfileCard &card) {
        card.onPress = [&] { ++presses; };
        card.onRelease = [&] { ++releases; };
    };
    QWidget window;
    window.resize(400, 200);
    auto *card = new ProfileCard(QStringLiteral("Crisp"), QStringLiteral("A sharp snap."), QColor(Qt::red),
        std::vector<float>(22, 0.5f), false, &window);
    card->setGeometry(0, 0, 190, card->sizeHint().height());
    track(*card);
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));

    // Held, moved and released outside: one press, one release; the card scales back.
    QTest::mousePress(card, Qt::LeftButton, {}, QPoint(50, 30));
    advance(0.2);
    EXPECT_NEAR(card->currentScale(), 0.97, 1e-9);
    for (const QPoint to : {QPoint(60, 30), QPoint(150, 40), QPoint(300, 150)}) {
        QMouseEvent move(QEvent::MouseMove, QPointF(to), card->mapToGlobal(QPointF(to)), Qt::NoButton, Qt::LeftButton,
            Qt::NoModifier);
        QCoreApplication::sendEvent(card, &move);
    }
    QTest::mouseRelease(card, Qt::LeftButton, {}, QPoint(300, 150));
    advance(0.2);
    EXPECT_EQ(presses, 1);
    EXPECT_EQ(releases, 1);
    EXPECT_DOUBLE_EQ(card->currentScale(), 1.0);

    // The right button does nothing.
    QTest::mouseClick(card, Qt::RightButton, {}, QPoint(50, 30));
    EXPECT_EQ(presses + releases, 2);

    // Space and Return on a focused card, and the default action: press then release at once.
    card->setFocus();
    QTest::keyClick(card, Qt::Key_Space);
    QTest::keyClick(card, Qt::Key_Return);
    QAccessibleInterface *face = QAccessible::queryAccessibleInterface(card);
    ASSERT_NE(face, nullptr);
    face->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
    EXPECT_EQ(presses, 4);
    EXPECT_EQ(releases, 4);

    EXPECT_EQ(face->role(), QAccessible::Button);
    EXPECT_EQ(face->text(QAccessible::Name), QStringLiteral("Crisp sound"));
    EXPECT_EQ(face->text(QAccessible::Description), QStringLiteral("A sharp snap."));
    EXPECT_EQ(face->childCount(), 0);
    EXPECT_FALSE(face->state().selected);
    card->setSelected(true);
    EXPECT_TRUE(face->state().selected);

    // Under Reduce Motion a held card keeps its size.
    Appearance::shared().overrideReduceMotion(true);
    QTest::mousePress(card, Qt::LeftButton, {}, QPoint(50, 30));
    advance(0.2);
    EXPECT_DOUBLE_EQ(card->currentScale(), 1.0);
    QTest::mouseRelease(card, Qt::LeftButton, {}, QPoint(50, 30));

    // No blurb: the same height, two blank lines kept.
    ProfileCard bare(QStringLiteral("Crisp"), std::nullopt, std::nullopt, {}, false);
    EXPECT_EQ(bare.sizeHint().height(), card->sizeHint().height());
    EXPECT_GE(card->sizeHint().height(), 80);
}

TEST(WaveformGlyphBars, Geometry)
{
    const QRectF area(0, 0, 66, 24);
    const QList<QRectF> bars = WaveformGlyph::barRects(std::vector<float>(22, 1.0f), area);
    ASSERT_EQ(bars.size(), 22);
    EXPECT_NEAR(bars[0].width(), 45.0 / 22, 1e-9); // about 2.045
    EXPECT_NEAR(bars[0].left(), 0, 1e-9);
    EXPECT_NEAR(bars[21].right(), 66, 1e-9);
    EXPECT_NEAR(bars[1].left() - bars[0].right(), 1, 1e-9);

    struct Case
    {
        float peak;
        double height;
    };
    for (const Case c : {Case {0, 1.5}, Case {0.01f, 1.5}, Case {0.5f, 12}, Case {1, 24}}) {
        SCOPED_TRACE(c.peak);
        const QRectF bar = WaveformGlyph::barRects({c.peak}, area).front();
        EXPECT_NEAR(bar.height(), c.height, 1e-5);
        EXPECT_NEAR(bar.center().y(), 12, 1e-9) << "centred vertically";
        EXPECT_NEAR(bar.width(), 66, 1e-9) << "one bar takes the whole width";
    }
    EXPECT_TRUE(WaveformGlyph::barRects({}, area).isEmpty());
    // Too many bars for the width: each keeps 1 pt, and the row stays centred.
    const QList<QRectF> crowded = WaveformGlyph::barRects(std::vector<float>(40, 1.0f), QRectF(0, 0, 20, 10));
    EXPECT_DOUBLE_EQ(crowded[0].width(), 1.0);
    EXPECT_NEAR(crowded.front().left() + crowded.back().right(), 20, 1e-9);
}

TEST_F(SoundPickerTest, WaveformReplaysWhenItBecomesActive)
{
    WaveformGlyph glyph(std::vector<float>(22, 1.0f), false);
    glyph.setActive(true);
    EXPECT_DOUBLE_EQ(glyph.barScale(0), WaveformGlyph::kDroppedScale) << "down at once";
    scheduler.runDue();
    EXPECT_TRUE(glyph.isGrown()) << "springing back from the next turn";
    advance(0.05);
    EXPECT_GT(glyph.barScale(0), glyph.barScale(21)) << "left to right";
    advance(2);
    for (int i = 0; i < 22; ++i)
        EXPECT_DOUBLE_EQ(glyph.barScale(i), 1.0);

    glyph.setActive(false);
    EXPECT_DOUBLE_EQ(glyph.barScale(0), 1.0) << "losing the selection greys without a replay";
    Appearance::shared().overrideReduceMotion(true);
    glyph.setActive(true);
    EXPECT_DOUBLE_EQ(glyph.barScale(0), 1.0) << "no replay under Reduce Motion";
    EXPECT_FALSE(glyph.isReplaying());
}

TEST_F(SoundPickerTest, FamilyChangeComesInRisingOrFading)
{
    struct Case
    {
        bool reduceMotion;
        double settled; // seconds until the new grid stands still
        int risenAtStart;
    };
    for (const Case c : {Case {false, 0.32, 6}, Case {true, 0.15, 0}}) {
        SCOPED_TRACE(c.reduceMotion);
        Appearance::shared().overrideReduceMotion(c.reduceMotion);
        SoundPicker picker(context);
        picker.resize(391, 600);
        picker.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&picker));
        EXPECT_DOUBLE_EQ(picker.gridEntrance(), 1.0) << "the first family is there at once";

        QWidget *old = picker.grid();
        QPointer<QWidget> gone(old);
        picker.select(QStringLiteral("studio"));
        EXPECT_TRUE(gone.isNull()) << "the old grid goes at once";
        EXPECT_EQ(picker.grid()->y(), c.risenAtStart);
        auto *fade = qobject_cast<QGraphicsOpacityEffect *>(picker.grid()->graphicsEffect());
        ASSERT_NE(fade, nullptr);
        EXPECT_DOUBLE_EQ(fade->opacity(), 0.0);
        advance(c.settled / 2);
        EXPECT_GT(fade->opacity(), 0.0);
        EXPECT_LT(fade->opacity(), 1.0);
        advance(c.settled / 2 + 0.02);
        EXPECT_EQ(picker.grid()->y(), 0);
        EXPECT_EQ(picker.grid()->graphicsEffect(), nullptr) << "settled: drawn without an effect again";
        EXPECT_DOUBLE_EQ(picker.gridEntrance(), 1.0);
        // The chosen chip glides over the same time and is scrolled towards the middle.
        EXPECT_DOUBLE_EQ(picker.switcher()->pillPosition(), 2.0);
    }
}

// The wheel over the chip row moves the row while it can move that way, and the pane around it otherwise, so
// the pointer crossing the chips never stops the pane's scrolling. Sent as the window system's events are,
// so that an event the row leaves goes on to its parents.
TEST_F(SoundPickerTest, TheWheelGoesOnToThePaneAtTheRowsEnds)
{
    settings.setSound(SoundChoice::builtin(ID::Ghost));
    PaneScrollArea pane(QMargins(24, 16, 24, 16), 16);
    auto *picker = new SoundPicker(context);
    pane.addPiece(picker);
    auto *below = new QWidget;
    below->setFixedHeight(2000);
    pane.addPiece(below);
    pane.resize(439, 448);
    pane.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&pane));
    FamilySwitcher *switcher = picker->switcher();
    ASSERT_GT(switcher->maxScrollOffset(), 0);
    QScrollBar *bar = pane.verticalScrollBar();
    const auto wheel = [&](int angle) {
        const QPointF at(100, 10);
        QWheelEvent event(at, switcher->mapToGlobal(at), QPoint(), QPoint(0, angle), Qt::NoButton, Qt::NoModifier,
            Qt::NoScrollPhase, false);
        QSpontaneKeyEvent::setSpontaneous(&event);
        qApp->notify(switcher, &event); // as QTest delivers its events: sendEvent would make it not spontaneous
    };

    // Spooky, last, is shown at the row's end: a notch down goes on to the pane.
    ASSERT_DOUBLE_EQ(switcher->scrollOffset(), switcher->maxScrollOffset());
    ASSERT_EQ(bar->value(), 0);
    wheel(-120);
    EXPECT_DOUBLE_EQ(switcher->scrollOffset(), switcher->maxScrollOffset());
    EXPECT_GT(bar->value(), 0) << "the pane scrolls down";
    // A notch up moves the row, and only the row.
    const int paneAt = bar->value();
    wheel(120);
    EXPECT_DOUBLE_EQ(switcher->scrollOffset(), switcher->maxScrollOffset() - 40);
    EXPECT_EQ(bar->value(), paneAt);
    // At the row's start, up goes on to the pane.
    switcher->scrollTo(0);
    wheel(120);
    EXPECT_DOUBLE_EQ(switcher->scrollOffset(), 0);
    EXPECT_LT(bar->value(), paneAt) << "the pane scrolls up";
}

TEST_F(SoundPickerTest, GridHeightFollowsTheChangeSoWhatLiesBelowMovesWithIt)
{
    // Two rows of cards to three and back, the second change taken over half-way: the grid's height (and with
    // it whatever the window lays out below the picker) goes from the old family's height to the new one's
    // with the change's own progress, never jumping to the end first.
    for (const bool reduceMotion : {false, true}) {
        SCOPED_TRACE(reduceMotion);
        const double step = (reduceMotion ? 0.15 : 0.32) / 6; // of the change's length
        Appearance::shared().overrideReduceMotion(reduceMotion);
        QWidget window;
        auto *column = new QVBoxLayout(&window);
        column->setContentsMargins(0, 0, 0, 0);
        column->setSpacing(0);
        auto *picker = new SoundPicker(context);
        auto *below = new QWidget;
        below->setFixedHeight(20);
        column->addWidget(picker);
        column->addWidget(below);
        column->addStretch(1);
        window.resize(391, 700);
        window.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));

        picker->select(QStringLiteral("arena"));
        advance(0.5);
        const int two = picker->gridHeight();
        picker->select(QStringLiteral("studio"));
        const int three = picker->gridTargetHeight();
        ASSERT_GT(three, two) << "studio has a third row of cards";
        EXPECT_EQ(picker->gridHeight(), two) << "the height starts where it was";
        const auto expected = [&](int from, int to) {
            return from + (to - from) * picker->gridEntrance();
        };
        int last = two;
        for (int i = 0; i < 4; ++i) {
            advance(step);
            QCoreApplication::processEvents();
            EXPECT_NEAR(picker->gridHeight(), expected(two, three), 0.5);
            EXPECT_GE(picker->gridHeight(), last);
            last = picker->gridHeight();
            EXPECT_EQ(below->y(), picker->geometry().bottom() + 1) << "the row below follows";
        }
        ASSERT_LT(picker->gridEntrance(), 1.0) << "still on its way";
        EXPECT_GT(picker->gridHeight(), two);

        // Back to two rows from part of the way: from the height reached, not from either end.
        const int reached = picker->gridHeight();
        picker->select(QStringLiteral("arena"));
        EXPECT_EQ(picker->gridHeight(), reached);
        advance(step);
        EXPECT_NEAR(picker->gridHeight(), expected(reached, two), 0.5);
        advance(0.5);
        QCoreApplication::processEvents();
        EXPECT_EQ(picker->gridHeight(), two);
        EXPECT_EQ(picker->grid()->height(), two);
    }
}

TEST_F(SoundPickerTest, ChipRowScrollsAndCentresTheChosenChip)
{
    settings.setSound(SoundChoice::builtin(ID::Ghost));
    SoundPicker picker(context);
    picker.resize(391, 600);
    picker.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&picker));
    FamilySwitcher *switcher = picker.switcher();
    ASSERT_GT(switcher->maxScrollOffset(), 0) << "eight families do not fit 391 points";
    // Spooky, last, is shown at once scrolled as far as it goes.
    EXPECT_DOUBLE_EQ(switcher->scrollOffset(), switcher->maxScrollOffset());

    // The wheel scrolls the row sideways, within its ends.
    QWheelEvent wheel(QPointF(100, 10), switcher->mapToGlobal(QPointF(100, 10)), QPoint(), QPoint(0, 120), Qt::NoButton,
        Qt::NoModifier, Qt::NoScrollPhase, false);
    QCoreApplication::sendEvent(switcher, &wheel);
    EXPECT_DOUBLE_EQ(switcher->scrollOffset(), switcher->maxScrollOffset() - 40);
    for (int i = 0; i < 40; ++i)
        QCoreApplication::sendEvent(switcher, &wheel);
    EXPECT_DOUBLE_EQ(switcher->scrollOffset(), 0);

    // Choosing a chip centres it over 0.30 s.
    picker.select(QStringLiteral("tingle"));
    advance(0.15);
    const double midway = switcher->scrollOffset();
    advance(0.2);
    const FamilyChip *tingle = switcher->chip(QStringLiteral("tingle"));
    EXPECT_GT(midway, 0);
    EXPECT_NEAR(tingle->geometry().center().x(), switcher->width() / 2.0, 1.5);

    QAccessibleInterface *group = QAccessible::queryAccessibleInterface(switcher);
    EXPECT_EQ(group->text(QAccessible::Name), QStringLiteral("Sound family"));
    QAccessibleInterface *chip = QAccessible::queryAccessibleInterface(switcher->chip(QStringLiteral("tingle")));
    EXPECT_TRUE(chip->state().selected);
    EXPECT_FALSE(QAccessible::queryAccessibleInterface(switcher->chip(QStringLiteral("arena")))->state().selected);
}
